#pragma once

#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBar.h"
#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/OutHeader.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/app/OpenDialog.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Panel.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/ImageList.h"

#include <string>
#include <vector>

// The program's one window, read from the description "TFORM1": a group bar
// whose pages are "Outbar", "Outbar Controls" and "GroupBar".
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    // The components of the description, set while it is read and null once
    // a component is gone.
    TZvGroupBar* ZvGroupBar2 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup5 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup8 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup6 = nullptr;

    // The "Outbar" page: an out bar and the controls that change it.
    TLabel* Label2 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* lblWWW = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* lblEMail = nullptr;
    TLabel* Label5 = nullptr;
    TZvOutBar* ZvOutBar1 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup1 = nullptr;
    TZvOutBarVertListView* ZvOutBarVertListView1 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup3 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TCheckBox* chkFlat = nullptr;
    TCheckBox* chkHotTrack = nullptr;
    TCheckBox* chkOneSelected = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label7 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
    TComboBox* cbxViewStyle = nullptr;
    TComboBox* cbxBackgroundStyle = nullptr;
    TComboBox* cbxStartGradientColor = nullptr;
    TComboBox* cbxStopGradientColor = nullptr;
    TCheckBox* cbxHighlightSelection = nullptr;

    // The "Outbar Controls" page: a mail client's window of nested splitter
    // panels over a status bar with pane switches.
    TZvSplitterPanel* ZvSplitterPanel1 = nullptr;
    TZvSplitterPanel* OutlookBarPanel = nullptr;
    TZvOutBar* ZvOutBar = nullptr;
    TZvOutBarGroup* ZvOutBarGroup9 = nullptr;
    TZvOutBarVertListView* ZvOutBarVertListView2 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup10 = nullptr;
    TZvOutBarVertListView* ZvOutBarVertListView4 = nullptr;
    TZvSplitterPanel* ZvSplitterPanel3 = nullptr;
    TZvSplitterPanel* ZvSplitterPanel2 = nullptr;
    TZvOutHeader* ZvOutHeader = nullptr;
    TZvSplitterPanel* TreeListPanel = nullptr;
    TZvSplitterPanel* FolderListPanel = nullptr;
    TZvHeaderPanel* hpFolderList = nullptr;
    TTreeView* TreeView2 = nullptr;
    TTreeView* tvFolderList = nullptr;
    TZvSplitterPanel* ZvSplitterPanel6 = nullptr;
    TZvSplitterPanel* ZvSplitterPanel5 = nullptr;
    TListView* lvMessages = nullptr;
    TZvSplitterPanel* PreviewPanePanel = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* lblFrom = nullptr;
    TLabel* lblSubject = nullptr;
    TMemo* txtLetter = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* StatusPanel = nullptr;
    TPanel* Panel3 = nullptr;
    TCheckBox* chkOutbar = nullptr;
    TCheckBox* chkFolderList = nullptr;
    TCheckBox* chkPreviewPane = nullptr;

    // The "GroupBar" page.
    TLabel* Label6 = nullptr;
    TZvGroupBar* ZvGroupBar1 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup2 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TZvOutBarGroup* ZvOutBarGroup4 = nullptr;
    TMemo* Memo1 = nullptr;

    // The out bar's right-click menu.
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Icon1 = nullptr;
    TMenuItem* List1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* Addnewgroup1 = nullptr;
    TMenuItem* DeleteGroup1 = nullptr;
    TMenuItem* EditCaption1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* AddIcon1 = nullptr;
    TMenuItem* DeleteIcon1 = nullptr;
    TMenuItem* Edit = nullptr;

    TImageList* SmallImageList = nullptr;
    TImageList* LargeImageList = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TImageList* SmallImages = nullptr;
    TImageList* LargeImages = nullptr;

    // The number the next "New Item" shortcut gets.
    int NewItemNumber() const { return FNewItemNumber; }

    // Applies a saved layout (RestoreLayout) and sets the switches and boxes
    // to what it restored; returns the entries that were left out.
    std::vector<std::string> ApplyLayout(const std::string& text);

    // Handlers of the "Outbar" page, bound by name in the description.
    void Addnewgroup1Click(TObject* sender);
    void DeleteGroup1Click(TObject* sender);
    void EditCaption1Click(TObject* sender);
    void AddIcon1Click(TObject* sender);
    void DeleteIcon1Click(TObject* sender);
    void EditClick(TObject* sender);
    void List1Click(TObject* sender);
    void cbxViewStyleClick(TObject* sender);
    void cbxBackgroundStyleChange(TObject* sender);
    void cbxStartGradientColorChange(TObject* sender);
    void cbxGradientColorChange(TObject* sender);
    void cbxGradientColorExit(TObject* sender);
    void cbxGradientColorKeyPress(TObject* sender, char32_t& key);
    void Button5Click(TObject* sender);
    void chkFlatClick(TObject* sender);
    void chkHotTrackClick(TObject* sender);
    void chkOneSelectedClick(TObject* sender);
    void CheckBox3Click(TObject* sender);
    void CheckBox4Click(TObject* sender);
    void CheckBox5Click(TObject* sender);
    void cbxHighlightSelectionClick(TObject* sender);
    void ZvOutBar1ButtonClick(TObject* sender, TListItem* item);
    void ZvOutBar1Change(TObject* sender);
    void Label3Click(TObject* sender);
    void lblEMailClick(TObject* sender);

    // Handlers of the "Outbar Controls" page.
    void chkOutbarClick(TObject* sender);
    void chkPreviewPaneClick(TObject* sender);
    void chkFolderListClick(TObject* sender);
    void hpFolderListRightButtonClick(TObject* sender);
    void ZvOutBarButtonClick(TObject* sender, TListItem* item);
    void tvFolderListChange(TObject* sender, TTreeNode* node);
    void lvMessagesChange(TObject* sender, TListItem* item, TItemChange change);

    // The out bar and the folder tree follow each other only while this is
    // set: from FormCreate on, except while the tree leads.
    bool SyncEnabled() const { return FSyncEnabled; }

private:
    void DeclareFields();
    void DeclareHandlers();
    template <typename Event, typename... Args>
    void DeclareHandler(const std::string& name, void (TForm1::*handler)(Args...));
    void FormCreate(TObject* sender);
    // A group added to ZvOutBar1 shows the page's shortcut pictures.
    void GiveGroupImages(TZvOutBarGroup* group);
    bool OutbarPageLive() const;
    // The list of ZvOutBar1's open group, or null.
    TZvVertListView* ActiveList() const;
    // The right-click menu shows disabled what could not act now.
    void PopupMenu1Popup(TObject* sender);
    // The gradient colour boxes can be used only with a gradient style.
    void EnableGradientColorBoxes();
    // The mail page: a clicked shortcut names itself in the title, the
    // header and the status bar, and selects its folder; a chosen folder
    // selects its shortcut.
    void ShowClickedItem(TListItem* item);
    void SelectFolderForItem(TListItem* item);
    void SelectOutBarItemForNode(TTreeNode* node);
    bool SelectItemInGroup(TZvOutBarGroup* group, int imageIndex);

    int FNewItemNumber = 0;
    // A colour name is being typed into a gradient colour box and has not
    // been checked yet.
    bool FGradientColorTyped = false;
    // Set while the folder list's own button moves the check box, so the
    // box's handler leaves the panes alone.
    bool FFolderCheckLock = false;
    bool FSyncEnabled = false;
};
