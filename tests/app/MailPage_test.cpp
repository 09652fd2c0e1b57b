// The program's "Outbar Controls" page: a mail client's window built from
// nested splitter panels, an out bar, a header with a drop-down folder list,
// a message list with a preview pane, and a status bar with pane switches.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "platform/controls/ListItems.h"
#include "tests/controls/EditingFixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

TPoint Centre(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

class MailPage : public EditingFixture {
protected:
    MailPage()
    {
        App().CreateForm(Form);
        Form->Show();
        Settle();
    }

    void Open()
    {
        TZvGroupBar* bar = Form->ZvGroupBar2;
        const TRect r = bar->GetButtonRect(1);
        Click(bar, r.Left + 20, (r.Top + r.Bottom) / 2);
        Advance(1000);
        ASSERT_EQ(bar->ActiveGroupIndex(), 1);
    }
    // A click on a shortcut of the out bar's open group.
    void ClickShortcut(const std::string& caption)
    {
        TZvVertListView* list = Form->ZvOutBar->ActiveListView();
        ASSERT_TRUE(list);
        for (int i = 0; i < list->Items().Count(); ++i) {
            TListItem* item = list->Items()[i];
            if (item->Caption() != caption) continue;
            Click(list, Centre(item->DisplayRect(drIcon)).X, Centre(item->DisplayRect(drIcon)).Y);
            return;
        }
        FAIL() << caption << " is not in the open group";
    }
    TTreeNode* Node(const std::string& text)
    {
        TTreeNodes& nodes = Form->tvFolderList->Items();
        for (int i = 0; i < nodes.Count(); ++i)
            if (nodes[i]->Text() == text) return nodes[i];
        return nullptr;
    }
    void ClickNode(const std::string& text)
    {
        Form->tvFolderList->FullExpand();
        Settle();
        TTreeNode* node = Node(text);
        ASSERT_TRUE(node);
        const TPoint p = Centre(node->DisplayRect(true));
        Click(Form->tvFolderList, p.X, p.Y);
    }
    // Where a control lies in the form's client area.
    TRect PlaceOf(TControl* control)
    {
        const TPoint origin = Form->ScreenToClient(control->ClientToScreen({0, 0}));
        return Bounds(origin.X, origin.Y, control->Width(), control->Height());
    }
    TListItem* SelectedShortcut()
    {
        TZvVertListView* list = Form->ZvOutBar->ActiveListView();
        return list ? list->Selected() : nullptr;
    }

    TDemoProgram Program;
    TForm1* Form = nullptr;
};

TEST_F(MailPage, ThePreviewIsFilledAtStart)
{
    EXPECT_EQ(Form->lblFrom->Caption(), "Zarvo Company");
    EXPECT_EQ(Form->lblSubject->Caption(), "Welcome to Zarvo Outbar Controls");
    EXPECT_TRUE(Form->SyncEnabled());
    // The letter: 18 lines, each control's paragraph after a middle dot.
    TStrings letter;
    letter.SetText(Form->txtLetter->Text());
    EXPECT_EQ(letter.Count(), 18);
    EXPECT_EQ(letter[2].rfind("\u00B7 TZvOutBar", 0), 0u) << letter[2];
    EXPECT_EQ(letter[14].rfind("\u00B7 TZvSplitterPanel", 0), 0u) << letter[14];
    EXPECT_FALSE(Node("Outbar Today")->Expanded());
}

// The page's parts where the description puts them, read from the controls
// and spot-checked in pixels.
TEST_F(MailPage, TheLayoutAfterStartUp)
{
    Open();
    Screenshot(Form, "mail-page");
    EXPECT_EQ(Form->OutlookBarPanel->Width(), 106);
    EXPECT_EQ(Form->ZvOutHeader->Height(), 30);
    EXPECT_EQ(Form->FolderListPanel->Width(), 130);
    EXPECT_EQ(Form->ZvSplitterPanel5->Height(), 159);
    EXPECT_EQ(Form->Panel1->Height(), 23);
    const TRect header = PlaceOf(Form->ZvOutHeader);
    EXPECT_EQ(header.Left, PlaceOf(Form->OutlookBarPanel).Right + 3);
    EXPECT_EQ(PlaceOf(Form->FolderListPanel).Top, header.Bottom);
    EXPECT_EQ(PlaceOf(Form->Panel1).Bottom, PlaceOf(Form->ZvOutBarGroup8).Bottom) << "along the page's bottom";
    EXPECT_EQ(Form->hpFolderList->StripHeight(), 20);
    EXPECT_EQ(PlaceOf(Form->tvFolderList).Top, header.Bottom + 20);
    // The header's gradient: blue at its left edge, black at its right.
    EXPECT_EQ(Pixel(Form->ZvOutHeader, 0, 2), clBlue);
    EXPECT_LT(GetRValue(Pixel(Form->ZvOutHeader, header.Width() - 1, 2)) + GetBValue(Pixel(Form->ZvOutHeader, header.Width() - 1, 2)), 8);
    // The folder strip's etched top edge, and the tree below it.
    EXPECT_EQ(Pixel(Form->hpFolderList, 60, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(Form->tvFolderList, 100, 300), clWhite);
}

// The letter's window is made when the page first shows; it is laid out
// in it as after any later showing: the same rows, the bar in its place.
TEST_F(MailPage, TheLetterShowsAtFirstAsAfterAPageSwitch)
{
    TMemo* letter = Form->txtLetter;
    const auto picture = [&] {
        std::vector<TColor> pixels;
        for (int y = 0; y < letter->Height(); ++y)
            for (int x = 0; x < letter->Width(); ++x) pixels.push_back(Pixel(letter, x, y));
        return pixels;
    };
    Open();
    const std::vector<TColor> first = picture();
    Screenshot(Form, "mail-page-letter-first");
    const TRect outbar = Form->ZvGroupBar2->GetButtonRect(0);
    Click(Form->ZvGroupBar2, outbar.Left + 20, (outbar.Top + outbar.Bottom) / 2);
    Advance(1000);
    Open();
    const std::vector<TColor> again = picture();
    const auto differs = std::mismatch(first.begin(), first.end(), again.begin());
    EXPECT_EQ(differs.first, first.end()) << "first differs at x " << (differs.first - first.begin()) % letter->Width()
                                         << ", y " << (differs.first - first.begin()) / letter->Width();
}

TEST_F(MailPage, AClickedShortcutNamesItselfAndSelectsItsFolder)
{
    Open();
    ClickShortcut("Inbox");
    EXPECT_EQ(Form->Caption(), "Zarvo Outbar Demo \"Inbox\" Clicked");
    EXPECT_EQ(Form->ZvOutHeader->Caption(), "Inbox");
    EXPECT_EQ(Form->ZvOutHeader->ImageIndex(), 1);
    EXPECT_EQ(Form->StatusPanel->Caption(), "Inbox");
    ASSERT_TRUE(Form->tvFolderList->Selected());
    EXPECT_EQ(Form->tvFolderList->Selected()->Text(), "Inbox");
    EXPECT_TRUE(Form->SyncEnabled());
    // The header shows the shortcut's picture at its right end.
    EXPECT_EQ(Form->ZvOutHeader->RightButton().ImageIndex(), 1);
    EXPECT_EQ(Form->ZvOutHeader->RightButton().GetImageSize(), (TSize{16, 16}));
}

TEST_F(MailPage, DroppedFilesGetMailFolderPictures)
{
    Open();
    TZvVertListView* list = Form->ZvOutBar->ActiveListView();
    ASSERT_TRUE(list);
    const int count = list->Items().Count();
    // A folder gets the folder, a document the journal, a picture the
    // framed picture.
    const std::string document = testing::TempDir() + "zv-mail-drop.txt";
    std::ofstream(document) << "a letter\n";
    const std::string photo = testing::TempDir() + "zv-mail-drop.png";
    std::ofstream(photo) << "a picture\n";
    Display().DropFiles(list->ClientToScreen({40, 2}), {testing::TempDir(), document, photo});
    Settle();
    ASSERT_EQ(list->Items().Count(), count + 3);
    EXPECT_EQ(list->Items()[0]->ImageIndex(), 11);
    EXPECT_EQ(list->Items()[1]->ImageIndex(), 5);
    EXPECT_EQ(list->Items()[2]->ImageIndex(), 12);
    std::remove(document.c_str());
    std::remove(photo.c_str());
}

TEST_F(MailPage, AChosenFolderSelectsItsShortcut)
{
    Open();
    // "My shortcuts" is open; "Notes" lives in "Outbar Today" only.
    const TRect other = Form->ZvOutBar->GetButtonRect(1);
    Click(Form->ZvOutBar, other.Left + 20, (other.Top + other.Bottom) / 2);
    Advance(1000);
    ASSERT_EQ(Form->ZvOutBar->ActiveGroupIndex(), 1);
    ClickNode("Notes");
    Advance(1000);
    EXPECT_EQ(Form->ZvOutBar->ActiveGroupIndex(), 0);
    ASSERT_TRUE(SelectedShortcut());
    EXPECT_EQ(SelectedShortcut()->Caption(), "Notes");
    EXPECT_EQ(Form->ZvOutHeader->Caption(), "Outbar Today") << "a folder choice leaves the header alone";
    EXPECT_EQ(Form->Caption(), "Zarvo OutBar demo");
    EXPECT_TRUE(Form->SyncEnabled());

    // Inbox is in both groups: the open group is searched first.
    ClickNode("Inbox");
    Advance(1000);
    EXPECT_EQ(Form->ZvOutBar->ActiveGroupIndex(), 0);
    EXPECT_EQ(SelectedShortcut()->Caption(), "Inbox");
    // Sent Items only in "My shortcuts".
    ClickNode("Sent Items");
    Advance(1000);
    EXPECT_EQ(Form->ZvOutBar->ActiveGroupIndex(), 1);
    EXPECT_EQ(SelectedShortcut()->Caption(), "Sent Items");
}

// Unchecking slides the pane closed in ten steps and then hides the panel,
// which the header offers as a drop-down; the cross closes it at once.
TEST_F(MailPage, TheFolderListSwitchSlidesAndTheCrossDoesNot)
{
    Open();
    std::vector<int> widths;
    Display().SetPresentHandler([this, &widths](TWindow*, const TRect&) {
        const int w = Form->FolderListPanel->Width();
        if (widths.empty() || widths.back() != w) widths.push_back(w);
    });
    Click(Form->chkFolderList, 8, 8);
    Settle();
    Display().SetPresentHandler(nullptr);
    // From 130 to 0 in ten steps (the hidden pane keeps its size for later).
    const auto closed = std::find(widths.begin(), widths.end(), 0);
    ASSERT_NE(closed, widths.end()) << ::testing::PrintToString(widths);
    EXPECT_EQ(closed - widths.begin(), 10) << ::testing::PrintToString(widths);
    EXPECT_FALSE(Form->FolderListPanel->Visible());
    EXPECT_FALSE(Form->hpFolderList->Visible());
    EXPECT_TRUE(Form->ZvOutHeader->ButtonInCaption());

    // Checked again: back in place, sliding open.
    Click(Form->chkFolderList, 8, 8);
    Settle();
    EXPECT_TRUE(Form->FolderListPanel->Visible());
    EXPECT_FALSE(Form->ZvOutHeader->ButtonInCaption());
    EXPECT_EQ(Form->FolderListPanel->Width(), 130);

    widths.clear();
    Display().SetPresentHandler([this, &widths](TWindow*, const TRect&) {
        const int w = Form->FolderListPanel->Width();
        if (widths.empty() || widths.back() != w) widths.push_back(w);
    });
    TZvCustomHotButton& cross = Form->hpFolderList->HotButton();
    Click(&cross, 8, 7);
    Display().SetPresentHandler(nullptr);
    EXPECT_LE(widths.size(), 1u) << "no slide";
    EXPECT_FALSE(Form->FolderListPanel->Visible());
    EXPECT_FALSE(Form->chkFolderList->Checked());
    EXPECT_TRUE(Form->ZvOutHeader->ButtonInCaption());
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

TEST_F(MailPage, ThePinBringsTheFolderListBack)
{
    Open();
    Click(&Form->hpFolderList->HotButton(), 8, 7);
    TZvCustomHeaderButton& caption = Form->ZvOutHeader->LeftButton();
    Click(&caption, caption.ButtonRect().Left + 5, caption.Height() / 2);
    ASSERT_TRUE(Form->hpFolderList->Visible());
    EXPECT_EQ(Form->hpFolderList->Parent(), Form);
    Screenshot(Form, "mail-page-folder-list-dropped");
    Click(&Form->hpFolderList->HotButton(), 8, 7);
    EXPECT_EQ(Form->hpFolderList->Parent(), Form->FolderListPanel);
    EXPECT_TRUE(Form->FolderListPanel->Visible());
    EXPECT_TRUE(Form->chkFolderList->Checked());
    EXPECT_FALSE(Form->ZvOutHeader->ButtonInCaption());
    EXPECT_EQ(Form->FolderListPanel->Width(), 130);
    EXPECT_EQ(PlaceOf(Form->tvFolderList).Width(), 130);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

}  // namespace
