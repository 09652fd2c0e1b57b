#include "app/MainForm.h"

#include "pack/layout/PackLayout.h"
#include "pack/outbar/OutBarUnit.h"
#include "platform/base/Exception.h"
#include "platform/base/FlagScope.h"
#include "platform/base/Resources.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FormReader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <typeinfo>
#include <vector>

namespace {

// Where the links of the "Outbar" page lead; the labels show them too.
const char* const kWebHost = "www.example.org";
const char* const kMailAddress = "info@example.org";

const char* const kShortcutCaptions[] = {"Outlook", "Text", "Send", "Address Book", "Attach", "Mail", "Copy", "Note"};

// The shortcut pictures files dropped on the Outbar page get, by file kind:
// a folder the folder, a picture the framed picture, a document the text
// page, a program the mail client, an archive the paper clip, anything else
// the copy.
constexpr std::array<int, kFileKindCount> kOutbarFileImages{8, 9, 1, 0, 4, 6};
// The mail folder pictures files dropped on the mail page get: a folder the
// folder, a picture the framed picture, a document the journal, a program
// the tasks, an archive the outbox, anything else the drafts.
constexpr std::array<int, kFileKindCount> kMailFileImages{11, 12, 5, 4, 10, 8};

// Files dragged from the file manager onto a list become shortcuts with the
// picture `images` gives their kind.
void AcceptFilesWithImages(TZvVertListView* list, const std::array<int, kFileKindCount>& images)
{
    list->SetAcceptFiles(true);
    for (int kind = 0; kind < kFileKindCount; ++kind)
        list->SetFileKindImageIndex(static_cast<TFileKind>(kind), images[static_cast<std::size_t>(kind)]);
}

void AcceptFilesOnLists(TZvOutBar* bar, const std::array<int, kFileKindCount>& images)
{
    for (int i = 0; i < bar->GroupCount(); ++i)
        if (TZvVertListView* list = FindVertListView(bar->Groups(i))) AcceptFilesWithImages(list, images);
}

const char* const kGroupBarInfo =
    "You can put any control inside the TZvGroupBar. And not only one control - you may put as many controls as you "
    "need in every group. For example, place a TTreeView control in the one group and TMemo in the other. "
    "Possibilities that are opened before you now are really unlimited! TZvGroupBar is a control for the real "
    "programmers!";

// The preview pane's first letter: a welcome and a line on each control.
const char* const kWelcomeLetter =
    "Welcome to Zarvo Outbar, a pack of eight controls for navigation and layout. Here is what it holds:\r\n"
    "\r\n"
    "\u00B7 TZvOutBar gives your program the interface and features of a well-known mail client's shortcut bar: "
    "groups of large or small shortcuts, gradients, pictures and drag and drop.\r\n"
    "\r\n"
    "\u00B7 TZvGroupBar is an advanced page control with the same interface: any controls in every group.\r\n"
    "\r\n"
    "\u00B7 TZvVertListView is a list view with real hot tracking and vertically ordered items. With it comes a "
    "transparent scroll bar, which this program does not show.\r\n"
    "\r\n"
    "\u00B7 TZvScrollButton is a scroll button that works without a scroll bar and shows the standard window "
    "glyphs.\r\n"
    "\r\n"
    "\u00B7 TZvOutHeader is the header of that mail client's window: captions, a picture, a gradient, and a panel "
    "that drops down from it.\r\n"
    "\r\n"
    "\u00B7 A header control with sections you can press and drag, which this program does not show.\r\n"
    "\r\n"
    "\u00B7 TZvSplitterPanel gives you horizontal and vertical splitter panels that slide open and closed.\r\n"
    "\r\n"
    "\r\n"
    "Write better programs, faster and easier!";

TSize NeededClientSize(TWinControl* container);

// The room a control takes in its parent: its own size, or what its
// contents need with its frame around them.
TSize NeededSize(TControl* control)
{
    auto* container = dynamic_cast<TWinControl*>(control);
    if (!container) return {control->Width(), control->Height()};
    const TSize inner = NeededClientSize(container);
    const TRect client = container->ClientRect();
    return {inner.cx + control->Width() - client.Width(), inner.cy + control->Height() - client.Height()};
}

// The smallest client area of `container` in which every visible control
// the form put there keeps its size: a placed control its place too, one
// aligned to a side its width or height and what its own contents need the
// other way, one that fills the rest what its contents need. A group bar
// keeps its buttons and gives its page what the most demanding of its
// pages needs. The parts a control makes and places itself (a list's
// scroll buttons, a memo's bars) are its own affair: a list, tree or memo
// scrolls.
TSize NeededClientSize(TWinControl* container)
{
    if (auto* bar = dynamic_cast<TCustomZvGroupBar*>(container)) {
        TSize page;
        for (int i = 0; i < bar->GroupCount(); ++i) {
            const TSize needed = NeededClientSize(bar->Groups(i));
            page = {std::max(page.cx, needed.cx), std::max(page.cy, needed.cy)};
        }
        const TRect client = bar->ClientRect(), pageRect = bar->GetPageRect();
        return {page.cx + client.Width() - pageRect.Width(), page.cy + client.Height() - pageRect.Height()};
    }
    TSize placed, across, sides, rest;
    int sidesWidth = 0, topsHeight = 0;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* control = container->Controls(i);
        if (!control->Visible() || control->Owner() != GetParentForm(container)) continue;
        switch (control->Align()) {
        case alTop:
        case alBottom:
            topsHeight += control->Height();
            across.cx = std::max(across.cx, NeededSize(control).cx);
            break;
        case alLeft:
        case alRight:
            sidesWidth += control->Width();
            sides.cy = std::max(sides.cy, NeededSize(control).cy);
            break;
        case alClient: rest = NeededSize(control); break;
        default:
            placed = {std::max(placed.cx, control->Left() + control->Width()),
                      std::max(placed.cy, control->Top() + control->Height())};
            break;
        }
    }
    return {std::max({placed.cx, across.cx, sidesWidth + rest.cx}),
            std::max(placed.cy, topsHeight + std::max(sides.cy, rest.cy))};
}

std::string DescriptionText(std::string_view name)
{
    const auto data = FindResource(TResourceType::Description, name);
    if (!data) throw Exception("The program's resources hold no form description " + std::string(name));
    return {reinterpret_cast<const char*>(data->data()), data->size()};
}

// The folder a person keeps pictures in: the desktop's pictures folder,
// else the home folder, else the current one.
std::string PicturesFolder()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures) candidates.emplace_back(pictures);
    if (const char* home = std::getenv("HOME"); home && *home) {
        candidates.push_back(fs::path(home) / "Pictures");
        candidates.emplace_back(home);
    }
    std::error_code error;
    for (const fs::path& folder : candidates)
        if (fs::is_directory(folder, error)) return folder.string();
    return {};
}

const TClassInfo& DescribeForm1()
{
    static const TClassInfo& info = DefineClass<TForm1, TForm>("TForm1").Info();
    return info;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    DeclareFields();
    DeclareHandlers();
    DescribeForm1();
    ReadComponentDescription(this, DescriptionText("TFORM1"), {FindClassInfo(typeid(TZvGroupBar))});
    for (const std::string& name : FieldNames())
        if (!FindComponent(name)) throw Exception("The main form's description has no " + name);
    OpenDialog1->SetInitialDir(PicturesFolder());
}

void TForm1::DeclareFields()
{
    DeclareField("ZvGroupBar2", ZvGroupBar2);
    DeclareField("ZvOutBarGroup5", ZvOutBarGroup5);
    DeclareField("ZvOutBarGroup8", ZvOutBarGroup8);
    DeclareField("ZvOutBarGroup6", ZvOutBarGroup6);

    DeclareField("Label2", Label2);
    DeclareField("Label8", Label8);
    DeclareField("Label3", Label3);
    DeclareField("lblWWW", lblWWW);
    DeclareField("Label4", Label4);
    DeclareField("lblEMail", lblEMail);
    DeclareField("Label5", Label5);
    DeclareField("ZvOutBar1", ZvOutBar1);
    DeclareField("ZvOutBarGroup1", ZvOutBarGroup1);
    DeclareField("ZvOutBarVertListView1", ZvOutBarVertListView1);
    DeclareField("ZvOutBarGroup3", ZvOutBarGroup3);
    DeclareField("Button1", Button1);
    DeclareField("Button3", Button3);
    DeclareField("Button2", Button2);
    DeclareField("Button4", Button4);
    DeclareField("Button5", Button5);
    DeclareField("GroupBox2", GroupBox2);
    DeclareField("chkFlat", chkFlat);
    DeclareField("chkHotTrack", chkHotTrack);
    DeclareField("chkOneSelected", chkOneSelected);
    DeclareField("GroupBox3", GroupBox3);
    DeclareField("Label1", Label1);
    DeclareField("Label9", Label9);
    DeclareField("Label7", Label7);
    DeclareField("CheckBox3", CheckBox3);
    DeclareField("CheckBox4", CheckBox4);
    DeclareField("CheckBox5", CheckBox5);
    DeclareField("cbxViewStyle", cbxViewStyle);
    DeclareField("cbxBackgroundStyle", cbxBackgroundStyle);
    DeclareField("cbxStartGradientColor", cbxStartGradientColor);
    DeclareField("cbxStopGradientColor", cbxStopGradientColor);
    DeclareField("cbxHighlightSelection", cbxHighlightSelection);

    DeclareField("ZvSplitterPanel1", ZvSplitterPanel1);
    DeclareField("OutlookBarPanel", OutlookBarPanel);
    DeclareField("ZvOutBar", ZvOutBar);
    DeclareField("ZvOutBarGroup9", ZvOutBarGroup9);
    DeclareField("ZvOutBarVertListView2", ZvOutBarVertListView2);
    DeclareField("ZvOutBarGroup10", ZvOutBarGroup10);
    DeclareField("ZvOutBarVertListView4", ZvOutBarVertListView4);
    DeclareField("ZvSplitterPanel3", ZvSplitterPanel3);
    DeclareField("ZvSplitterPanel2", ZvSplitterPanel2);
    DeclareField("ZvOutHeader", ZvOutHeader);
    DeclareField("TreeListPanel", TreeListPanel);
    DeclareField("FolderListPanel", FolderListPanel);
    DeclareField("hpFolderList", hpFolderList);
    DeclareField("TreeView2", TreeView2);
    DeclareField("tvFolderList", tvFolderList);
    DeclareField("ZvSplitterPanel6", ZvSplitterPanel6);
    DeclareField("ZvSplitterPanel5", ZvSplitterPanel5);
    DeclareField("lvMessages", lvMessages);
    DeclareField("PreviewPanePanel", PreviewPanePanel);
    DeclareField("Panel2", Panel2);
    DeclareField("Label11", Label11);
    DeclareField("Label12", Label12);
    DeclareField("lblFrom", lblFrom);
    DeclareField("lblSubject", lblSubject);
    DeclareField("txtLetter", txtLetter);
    DeclareField("Panel1", Panel1);
    DeclareField("StatusPanel", StatusPanel);
    DeclareField("Panel3", Panel3);
    DeclareField("chkOutbar", chkOutbar);
    DeclareField("chkFolderList", chkFolderList);
    DeclareField("chkPreviewPane", chkPreviewPane);

    DeclareField("Label6", Label6);
    DeclareField("ZvGroupBar1", ZvGroupBar1);
    DeclareField("ZvOutBarGroup2", ZvOutBarGroup2);
    DeclareField("TreeView1", TreeView1);
    DeclareField("ZvOutBarGroup4", ZvOutBarGroup4);
    DeclareField("Memo1", Memo1);

    DeclareField("PopupMenu1", PopupMenu1);
    DeclareField("Icon1", Icon1);
    DeclareField("List1", List1);
    DeclareField("N2", N2);
    DeclareField("Addnewgroup1", Addnewgroup1);
    DeclareField("DeleteGroup1", DeleteGroup1);
    DeclareField("EditCaption1", EditCaption1);
    DeclareField("N1", N1);
    DeclareField("AddIcon1", AddIcon1);
    DeclareField("DeleteIcon1", DeleteIcon1);
    DeclareField("Edit", Edit);

    DeclareField("SmallImageList", SmallImageList);
    DeclareField("LargeImageList", LargeImageList);
    DeclareField("OpenDialog1", OpenDialog1);
    DeclareField("SmallImages", SmallImages);
    DeclareField("LargeImages", LargeImages);
}

template <typename Event, typename... Args>
void TForm1::DeclareHandler(const std::string& name, void (TForm1::*handler)(Args...))
{
    DeclareMethod(name, Event([this, handler](Args... args) { (this->*handler)(args...); }));
}

void TForm1::DeclareHandlers()
{
    DeclareHandler<TNotifyEvent>("FormCreate", &TForm1::FormCreate);
    DeclareHandler<TNotifyEvent>("Addnewgroup1Click", &TForm1::Addnewgroup1Click);
    DeclareHandler<TNotifyEvent>("DeleteGroup1Click", &TForm1::DeleteGroup1Click);
    DeclareHandler<TNotifyEvent>("EditCaption1Click", &TForm1::EditCaption1Click);
    DeclareHandler<TNotifyEvent>("AddIcon1Click", &TForm1::AddIcon1Click);
    DeclareHandler<TNotifyEvent>("DeleteIcon1Click", &TForm1::DeleteIcon1Click);
    DeclareHandler<TNotifyEvent>("EditClick", &TForm1::EditClick);
    DeclareHandler<TNotifyEvent>("List1Click", &TForm1::List1Click);
    DeclareHandler<TNotifyEvent>("cbxViewStyleClick", &TForm1::cbxViewStyleClick);
    DeclareHandler<TNotifyEvent>("cbxBackgroundStyleChange", &TForm1::cbxBackgroundStyleChange);
    DeclareHandler<TNotifyEvent>("cbxStartGradientColorChange", &TForm1::cbxStartGradientColorChange);
    DeclareHandler<TNotifyEvent>("cbxGradientColorChange", &TForm1::cbxGradientColorChange);
    DeclareHandler<TNotifyEvent>("cbxGradientColorExit", &TForm1::cbxGradientColorExit);
    DeclareHandler<TKeyPressEvent>("cbxGradientColorKeyPress", &TForm1::cbxGradientColorKeyPress);
    DeclareHandler<TNotifyEvent>("Button5Click", &TForm1::Button5Click);
    DeclareHandler<TNotifyEvent>("chkFlatClick", &TForm1::chkFlatClick);
    DeclareHandler<TNotifyEvent>("chkHotTrackClick", &TForm1::chkHotTrackClick);
    DeclareHandler<TNotifyEvent>("chkOneSelectedClick", &TForm1::chkOneSelectedClick);
    DeclareHandler<TNotifyEvent>("CheckBox3Click", &TForm1::CheckBox3Click);
    DeclareHandler<TNotifyEvent>("CheckBox4Click", &TForm1::CheckBox4Click);
    DeclareHandler<TNotifyEvent>("CheckBox5Click", &TForm1::CheckBox5Click);
    DeclareHandler<TNotifyEvent>("cbxHighlightSelectionClick", &TForm1::cbxHighlightSelectionClick);
    DeclareHandler<TZvButtonClickEvent>("ZvOutBar1ButtonClick", &TForm1::ZvOutBar1ButtonClick);
    DeclareHandler<TNotifyEvent>("ZvOutBar1Change", &TForm1::ZvOutBar1Change);
    DeclareHandler<TNotifyEvent>("Label3Click", &TForm1::Label3Click);
    DeclareHandler<TNotifyEvent>("lblEMailClick", &TForm1::lblEMailClick);
    DeclareHandler<TNotifyEvent>("chkOutbarClick", &TForm1::chkOutbarClick);
    DeclareHandler<TNotifyEvent>("chkPreviewPaneClick", &TForm1::chkPreviewPaneClick);
    DeclareHandler<TNotifyEvent>("chkFolderListClick", &TForm1::chkFolderListClick);
    DeclareHandler<TNotifyEvent>("hpFolderListRightButtonClick", &TForm1::hpFolderListRightButtonClick);
    DeclareHandler<TZvButtonClickEvent>("ZvOutBarButtonClick", &TForm1::ZvOutBarButtonClick);
    DeclareHandler<TTVChangedEvent>("tvFolderListChange", &TForm1::tvFolderListChange);
    DeclareHandler<TLVChangeEvent>("lvMessagesChange", &TForm1::lvMessagesChange);
}

void TForm1::FormCreate(TObject*)
{
    const auto addShortcuts = [](TZvOutBarGroup* group, int first, int last) {
        TZvVertListView* list = FindVertListView(group);
        if (!list) return;
        for (int i = first; i <= last; ++i) {
            TListItem* item = list->Items().Add();
            item->SetCaption(kShortcutCaptions[i]);
            item->SetImageIndex(i);
        }
    };
    addShortcuts(ZvOutBar1->Groups(1), 0, 4);
    addShortcuts(ZvOutBar1->Groups(0), 5, 7);
    LargeImageList->ResourceLoad(TResourceType::Bitmap, "BITMAP2", clFuchsia);
    SmallImageList->ResourceLoad(TResourceType::Bitmap, "BITMAP1", clFuchsia);
    AcceptFilesOnLists(ZvOutBar1, kOutbarFileImages);
    AcceptFilesOnLists(ZvOutBar, kMailFileImages);
    TreeView1->FullExpand();
    ZvGroupBar1->SetActiveGroupIndex(0);
    Memo1->SetText(kGroupBarInfo);
    if (TZvVertListView* list = ActiveList()) cbxBackgroundStyle->SetItemIndex(list->BackgroundMode());
    ZvGroupBar2->SetActiveGroupIndex(0);
    PopupMenu1->OnPopup = [this](TObject* sender) { PopupMenu1Popup(sender); };
    lblWWW->SetCursor(crHandPoint);
    lblEMail->SetCursor(crHandPoint);
    FNewItemNumber = 1;
    LargeImages->ResourceLoad(TResourceType::Bitmap, "LARGEIMAGES", clFuchsia);
    SmallImages->ResourceLoad(TResourceType::Bitmap, "SMALLIMAGES", clFuchsia);
    if (lvMessages->Items().Count() > 0) lvMessages->SetSelected(lvMessages->Items()[0]);
    FSyncEnabled = true;
    txtLetter->SetWordWrap(false);
    txtLetter->SetText(kWelcomeLetter);
    txtLetter->SetWordWrap(true);
    GetColorValues([this](const std::string& name) {
        cbxStartGradientColor->Items().Add(name);
        cbxStopGradientColor->Items().Add(name);
    });
    cbxStartGradientColor->SetText(ColorToString(ZvOutBar1->GradientBeginColor()));
    cbxStopGradientColor->SetText(ColorToString(ZvOutBar1->GradientEndColor()));
    cbxStartGradientColor->SetEnabled(false);
    cbxStopGradientColor->SetEnabled(false);
    // Smaller, the window would cut off controls of one page or another.
    const TSize needed = NeededClientSize(this);
    Constraints().SetMinWidth(needed.cx + Width() - ClientWidth());
    Constraints().SetMinHeight(needed.cy + Height() - ClientHeight());
}

// Code may free any control; the page's handlers act only while the out
// bar and the controls that show its state are all there.
bool TForm1::OutbarPageLive() const
{
    return ZvOutBar1 && cbxViewStyle && cbxBackgroundStyle && cbxStartGradientColor && cbxStopGradientColor &&
           Icon1 && List1;
}

TZvVertListView* TForm1::ActiveList() const
{
    return OutbarPageLive() ? ZvOutBar1->ActiveListView() : nullptr;
}

void TForm1::EnableGradientColorBoxes()
{
    const int style = cbxBackgroundStyle->ItemIndex();
    const bool gradient = style == bkmGradientHorz || style == bkmGradientVert;
    cbxStartGradientColor->SetEnabled(gradient);
    cbxStopGradientColor->SetEnabled(gradient);
}

// Decided when the menu opens, for the list and the shortcut under the
// pointer then: a shortcut command over empty space, or any list command
// on a bar without groups, would do nothing.
void TForm1::PopupMenu1Popup(TObject*)
{
    TZvVertListView* list = ActiveList();
    const bool hot = list && list->HotItem();
    for (TMenuItem* item : {Icon1, List1, DeleteGroup1, EditCaption1, AddIcon1})
        if (item) item->SetEnabled(list != nullptr);
    for (TMenuItem* item : {DeleteIcon1, Edit})
        if (item) item->SetEnabled(hot);
}

void TForm1::Addnewgroup1Click(TObject*)
{
    if (!OutbarPageLive()) return;
    GiveGroupImages(ZvOutBar1->AddGroup());
}

void TForm1::GiveGroupImages(TZvOutBarGroup* group)
{
    if (TZvVertListView* list = FindVertListView(group)) {
        list->SetLargeImages(LargeImageList);
        list->SetSmallImages(SmallImageList);
        AcceptFilesWithImages(list, kOutbarFileImages);
    }
}

std::vector<std::string> TForm1::ApplyLayout(const std::string& text)
{
    // The restore runs handlers, which may free this form.
    const TDispatchGuard keep(this);
    std::vector<std::string> skipped = RestoreLayout(this, text, [this](TZvOutBarGroup* group) {
        if (ZvOutBar1 && group->GroupBar() == ZvOutBar1) GiveGroupImages(group);
    });
    if (IsBeingDestroyed()) return skipped;
    // The switches follow the panes: their handlers find each pane as it
    // should be already, and the folder list's, which would also move the
    // header panel, is held off.
    const TFlagScope lock(FFolderCheckLock);
    if (chkOutbar && OutlookBarPanel) chkOutbar->SetChecked(OutlookBarPanel->Visible());
    if (chkFolderList && FolderListPanel) chkFolderList->SetChecked(FolderListPanel->Visible());
    if (chkPreviewPane && PreviewPanePanel) chkPreviewPane->SetChecked(PreviewPanePanel->Visible());
    ZvOutBar1Change(this);
    return skipped;
}

void TForm1::DeleteGroup1Click(TObject*)
{
    if (ActiveList()) ZvOutBar1->DeleteGroup(ZvOutBar1->ActiveGroup());
}

void TForm1::EditCaption1Click(TObject*)
{
    if (ActiveList()) ZvOutBar1->EditActiveGroupCaption();
}

void TForm1::AddIcon1Click(TObject*)
{
    TZvVertListView* list = ActiveList();
    if (!list) return;
    TListItem* item = list->Items().Add();
    item->SetCaption("New Item" + std::to_string(FNewItemNumber));
    ++FNewItemNumber;
    // A list longer than its room would add the shortcut out of sight.
    item->MakeVisible(false);
}

void TForm1::DeleteIcon1Click(TObject*)
{
    TZvVertListView* list = ActiveList();
    if (list && list->HotItem()) list->HotItem()->Delete();
}

void TForm1::EditClick(TObject*)
{
    TZvVertListView* list = ActiveList();
    if (list && list->HotItem()) list->HotItem()->EditCaption();
}

void TForm1::List1Click(TObject* sender)
{
    TZvVertListView* list = ActiveList();
    const auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!list || !item) return;
    list->SetViewStyle(static_cast<TViewStyle>(item->Tag()));
    cbxViewStyle->SetItemIndex(list->ViewStyle());
    cbxViewStyleClick(sender);
}

void TForm1::cbxViewStyleClick(TObject*)
{
    TZvVertListView* list = ActiveList();
    const int style = cbxViewStyle->ItemIndex();
    if (!list || style < 0) return;
    list->SetViewStyle(static_cast<TViewStyle>(style));
    Icon1->SetChecked(style == 0);
    List1->SetChecked(style != 0);
}

void TForm1::cbxBackgroundStyleChange(TObject*)
{
    if (!OutbarPageLive()) return;
    const int style = cbxBackgroundStyle->ItemIndex();
    if (TZvVertListView* list = ActiveList(); list && style >= 0)
        list->SetBackgroundMode(static_cast<TBackgroundModeGlobal>(style));
    EnableGradientColorBoxes();
}

// A choice from either list sets both colours; so does a typed name once it
// is complete.
void TForm1::cbxStartGradientColorChange(TObject*)
{
    // Checked once: a name that is no colour is reported here, not again
    // when the box is left.
    FGradientColorTyped = false;
    TZvVertListView* list = ActiveList();
    if (!list) return;
    list->SetGradientBeginColor(StringToColor(cbxStartGradientColor->Text()));
    list->SetGradientEndColor(StringToColor(cbxStopGradientColor->Text()));
}

// Part of a name is no colour: what is typed waits until Enter or leaving
// the box says it is complete.
void TForm1::cbxGradientColorChange(TObject*)
{
    FGradientColorTyped = true;
}

void TForm1::cbxGradientColorExit(TObject* sender)
{
    if (FGradientColorTyped) cbxStartGradientColorChange(sender);
}

void TForm1::cbxGradientColorKeyPress(TObject* sender, char32_t& key)
{
    if (key == U'\r') cbxGradientColorExit(sender);
}

void TForm1::Button5Click(TObject*)
{
    if (!ActiveList() || !OpenDialog1 || !OpenDialog1->Execute()) return;
    // The dialog's loop may have run code that changed the page.
    TZvVertListView* list = ActiveList();
    if (!list) return;
    // The next time the dialog opens where this picture was.
    OpenDialog1->SetInitialDir(std::filesystem::path(OpenDialog1->FileName()).parent_path().string());
    list->LoadBackground(OpenDialog1->FileName());
    if (cbxBackgroundStyle->ItemIndex() == bkmNone) {
        cbxBackgroundStyle->SetItemIndex(bkmCenter);
        list->SetBackgroundMode(bkmCenter);
    }
}

void TForm1::chkFlatClick(TObject*)
{
    if (ZvOutBar1) ZvOutBar1->SetFlatGroups(!ZvOutBar1->FlatGroups());
}

void TForm1::chkHotTrackClick(TObject*)
{
    if (ZvOutBar1) ZvOutBar1->SetHotTrack(!ZvOutBar1->HotTrack());
}

void TForm1::chkOneSelectedClick(TObject*)
{
    if (ZvOutBar1 && chkOneSelected) ZvOutBar1->SetOneSelected(chkOneSelected->Checked());
}

void TForm1::CheckBox3Click(TObject*)
{
    if (ZvOutBar1) ZvOutBar1->SetSelectionType(ZvOutBar1->SelectionType() == stStandard ? stExpanded : stStandard);
}

void TForm1::CheckBox4Click(TObject*)
{
    if (ZvOutBar1) ZvOutBar1->SetSunkSelected(!ZvOutBar1->SunkSelected());
}

void TForm1::CheckBox5Click(TObject*)
{
    if (ZvOutBar1) ZvOutBar1->SetDragEnabled(!ZvOutBar1->DragEnabled());
}

void TForm1::cbxHighlightSelectionClick(TObject*)
{
    if (ZvOutBar1 && cbxHighlightSelection) ZvOutBar1->SetHighlightSelection(cbxHighlightSelection->Checked());
}

void TForm1::ZvOutBar1ButtonClick(TObject*, TListItem* item)
{
    SetCaption("Zarvo Outbar Demo \"" + item->Caption() + "\" Clicked");
}

void TForm1::ZvOutBar1Change(TObject*)
{
    TZvVertListView* list = ActiveList();
    if (!list) return;
    Icon1->SetChecked(list->ViewStyle() == vsIcon);
    List1->SetChecked(list->ViewStyle() == vsSmallIcon);
    cbxViewStyle->SetItemIndex(list->ViewStyle());
    cbxBackgroundStyle->SetItemIndex(list->BackgroundMode());
    cbxStartGradientColor->SetText(ColorToString(list->GradientBeginColor()));
    cbxStopGradientColor->SetText(ColorToString(list->GradientEndColor()));
    EnableGradientColorBoxes();
}

void TForm1::Label3Click(TObject*)
{
    ShellOpen(kWebHost);
}

void TForm1::lblEMailClick(TObject*)
{
    ShellOpen(std::string("mailto:") + kMailAddress);
}

// The panes slide closed and open through their containers' settings.
void TForm1::chkOutbarClick(TObject*)
{
    if (OutlookBarPanel && chkOutbar) OutlookBarPanel->SetVisible(chkOutbar->Checked());
}

void TForm1::chkPreviewPaneClick(TObject*)
{
    if (PreviewPanePanel && chkPreviewPane) PreviewPanePanel->SetVisible(chkPreviewPane->Checked());
}

// Opening: the header panel goes back in its place before the pane slides
// open. Closing: the pane slides closed with the folder list in it, then the
// hidden panel becomes the header's drop-down.
void TForm1::chkFolderListClick(TObject*)
{
    if (FFolderCheckLock || !FolderListPanel || !hpFolderList || !chkFolderList) return;
    // Each step may run handlers that free the other control.
    if (chkFolderList->Checked()) {
        hpFolderList->SetVisible(true);
        if (FolderListPanel) FolderListPanel->SetVisible(true);
    } else {
        FolderListPanel->SetVisible(false);
        if (hpFolderList) hpFolderList->SetVisible(false);
    }
}

// The folder list's cross (in its pane) or pin (dropped from the header):
// the pane closes or opens at once, and the check box follows without its
// handler. The header's own handling of the click comes after.
void TForm1::hpFolderListRightButtonClick(TObject*)
{
    if (!ZvOutHeader || !TreeListPanel || !FolderListPanel || !chkFolderList) return;
    const bool open = ZvOutHeader->ButtonInCaption();
    TreeListPanel->SetSmoothVisible(false);
    FolderListPanel->SetVisible(open);
    // The pane's handlers may have freed the others.
    if (TreeListPanel) TreeListPanel->SetSmoothVisible(true);
    const TFlagScope lock(FFolderCheckLock);
    if (chkFolderList) chkFolderList->SetChecked(open);
}

// ---- The mail page: the out bar, the header and the folder tree in step ----

void TForm1::ShowClickedItem(TListItem* item)
{
    const std::string caption = item->Caption();
    const int image = item->ImageIndex();
    SetCaption("Zarvo Outbar Demo \"" + caption + "\" Clicked");
    if (ZvOutHeader) {
        ZvOutHeader->SetCaption(caption);
        ZvOutHeader->SetImageIndex(image);
    }
    if (StatusPanel) StatusPanel->SetCaption(caption);
}

void TForm1::SelectFolderForItem(TListItem* item)
{
    if (!FSyncEnabled || !tvFolderList) return;
    if (!item) {
        tvFolderList->SetSelected(nullptr);
        return;
    }
    TTreeNodes& nodes = tvFolderList->Items();
    for (int i = 0; i < nodes.Count(); ++i)
        if (nodes[i]->ImageIndex() == item->ImageIndex()) {
            tvFolderList->SetSelected(nodes[i]);
            return;
        }
}

// The out bar's reaction must not lead back to the tree, so syncing is off
// until this returns, however it returns.
void TForm1::SelectOutBarItemForNode(TTreeNode* node)
{
    if (!ZvOutBar) return;
    FSyncEnabled = false;
    struct TSyncAgain {
        bool& Flag;
        ~TSyncAgain() { Flag = true; }
    } syncAgain{FSyncEnabled};
    const int image = node->ImageIndex();
    if (TZvOutBarGroup* group = ZvOutBar->ActiveGroup(); group && SelectItemInGroup(group, image)) return;
    for (int i = 0; ZvOutBar && i < ZvOutBar->GroupCount(); ++i)
        if (SelectItemInGroup(ZvOutBar->Groups(i), image)) return;
}

bool TForm1::SelectItemInGroup(TZvOutBarGroup* group, int imageIndex)
{
    TZvVertListView* list = FindVertListView(group);
    if (!list) return false;
    TListItems& items = list->Items();
    for (int i = 0; i < items.Count(); ++i) {
        if (items[i]->ImageIndex() != imageIndex) continue;
        // Opening the group runs the switch and its handlers; the list may
        // not outlive them.
        const TDispatchGuard keep(list);
        ZvOutBar->ActivateGroup(group);
        if (!list->IsBeingDestroyed() && i < list->Items().Count()) list->SetSelected(list->Items()[i]);
        return true;
    }
    return false;
}

// A selection the folder tree makes (syncing is off then) is no click of the
// user's: the title and the header stay as they are.
void TForm1::ZvOutBarButtonClick(TObject*, TListItem* item)
{
    if (!item || !FSyncEnabled) return;
    ShowClickedItem(item);
    SelectFolderForItem(item);
}

void TForm1::tvFolderListChange(TObject*, TTreeNode* node)
{
    if (tvFolderList && tvFolderList->Showing() && node) SelectOutBarItemForNode(node);
}

void TForm1::lvMessagesChange(TObject*, TListItem* item, TItemChange)
{
    if (!item) return;
    if (lblFrom) lblFrom->SetCaption(item->Caption());
    if (lblSubject && item->SubItems().Count() > 0) lblSubject->SetCaption(item->SubItems()[0]);
}
