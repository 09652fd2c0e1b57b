// The program's "Outbar" page: an out bar with two groups of shortcuts and
// the buttons, switches, boxes, menu and links that act on it.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "platform/app/MessageBox.h"
#include "platform/app/Shell.h"
#include "platform/base/Exception.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/Screen.h"
#include "tests/controls/EditingFixture.h"
#include "tests/support/EnvironmentScope.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

Lines Captions(TZvVertListView* list)
{
    Lines captions;
    for (int i = 0; i < list->Items().Count(); ++i) captions.push_back(list->Items()[i]->Caption());
    return captions;
}

TPoint Centre(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

class OutbarPage : public EditingFixture {
protected:
    OutbarPage()
    {
        App().CreateForm(Form);
        Form->Show();
        Settle();
        Bar = Form->ZvOutBar1;
    }

    TZvVertListView* Outlook() { return FindVertListView(Bar->Groups(1)); }
    TZvVertListView* Other() { return FindVertListView(Bar->Groups(0)); }

    void ClickButton(TControl* button) { Click(button, button->Width() / 2, button->Height() / 2); }
    void OpenGroup(int index)
    {
        const TRect r = Bar->GetButtonRect(index);
        Click(Bar, r.Left + 20, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(Bar->ActiveGroupIndex(), index);
    }
    // The user picks a line of a drop-down list box from its list.
    void Choose(TComboBox* box, int index)
    {
        Click(box, box->Width() - 8, box->Height() / 2);
        TCustomListBox* list = box->DropDownList();
        ASSERT_TRUE(list);
        const TRect r = list->ItemRect(index);
        Click(list, r.Left + 10, (r.Top + r.Bottom) / 2);
        ASSERT_EQ(box->ItemIndex(), index);
    }
    // Runs one step each time a modal loop (the open dialog, a message box)
    // waits for input.
    void Drive(std::vector<std::function<void()>> steps)
    {
        auto next = std::make_shared<std::size_t>(0);
        Display().SetIdleHandler([steps, next] {
            if (*next >= steps.size()) return false;
            steps[(*next)++]();
            return true;
        });
    }
    void Key(std::uint16_t key)
    {
        Display().KeyDown(key);
        Display().KeyUp(key);
    }
    void Chars(const std::string& text)
    {
        for (char c : text) Display().Char(static_cast<unsigned char>(c));
    }

    TDemoProgram FProgram;
    TForm1* Form = nullptr;
    TZvOutBar* Bar = nullptr;
};

TEST_F(OutbarPage, StartsOnOutlookWithLargeShortcutsAndTheBoxesInStep)
{
    ASSERT_EQ(Bar->GroupCount(), 2);
    EXPECT_EQ(Bar->Groups(0)->Caption(), "Other");
    EXPECT_EQ(Bar->Groups(1)->Caption(), "Outlook");
    EXPECT_EQ(Bar->ActiveGroupIndex(), 1);
    EXPECT_EQ(Outlook()->ViewStyle(), vsIcon);
    EXPECT_EQ(Captions(Outlook()), (Lines{"Outlook", "Text", "Send", "Address Book", "Attach"}));
    EXPECT_EQ(Other()->ViewStyle(), vsSmallIcon);
    EXPECT_EQ(Captions(Other()), (Lines{"Mail", "Copy", "Note"}));
    EXPECT_EQ(Other()->Items()[2]->ImageIndex(), 7);
    EXPECT_EQ(Outlook()->LargeImages(), Form->LargeImageList);
    EXPECT_EQ(Other()->SmallImages(), Form->SmallImageList);
    EXPECT_EQ(Outlook()->Color(), clGray);
    EXPECT_EQ(Outlook()->HighlightColor(), clGreen);

    EXPECT_EQ(Bar->Parent(), Form->ZvOutBarGroup5);
    EXPECT_EQ(Bar->Width(), 153);
    EXPECT_EQ(Bar->Height(), Form->ZvOutBarGroup5->ClientHeight());
    EXPECT_TRUE(Form->Button1->Showing());
    EXPECT_FALSE(Form->Label2->Visible());
    EXPECT_EQ(Form->lblWWW->Cursor(), crHandPoint);
    EXPECT_EQ(Form->lblEMail->Cursor(), crHandPoint);
    EXPECT_EQ(Form->NewItemNumber(), 1);

    // The switches start as the out bar's values are.
    EXPECT_EQ(Form->chkFlat->Checked(), Bar->FlatGroups());
    EXPECT_EQ(Form->CheckBox5->Checked(), Bar->DragEnabled());
    EXPECT_FALSE(Form->chkHotTrack->Checked());
    // The boxes show the open list: large icons, no background.
    EXPECT_TRUE(Form->Icon1->Checked());
    EXPECT_FALSE(Form->List1->Checked());
    EXPECT_EQ(Form->cbxViewStyle->Text(), "Icon");
    EXPECT_EQ(Form->cbxBackgroundStyle->Text(), "None");
    EXPECT_EQ(Form->cbxStartGradientColor->Text(), "clBlue");
    EXPECT_EQ(Form->cbxStopGradientColor->Text(), "clBlack");
    EXPECT_FALSE(Form->cbxStartGradientColor->Enabled());
    EXPECT_FALSE(Form->cbxStopGradientColor->Enabled());
    const Lines& colours = Form->cbxStartGradientColor->Items().Items();
    ASSERT_EQ(colours.size(), 42u);
    EXPECT_EQ(colours.front(), "clBlack");
    EXPECT_EQ(colours[16], "clScrollBar");
    EXPECT_EQ(colours.back(), "clNone");
    EXPECT_EQ(Form->cbxStopGradientColor->Items().Items(), colours);

    // The large icons are drawn: the first shortcut's picture stands out
    // from the list's grey.
    const TPoint icon = Centre(Outlook()->Items()[0]->DisplayRect(drIcon));
    int painted = 0;
    for (int dx = -10; dx <= 10; dx += 5)
        for (int dy = -10; dy <= 10; dy += 5)
            if (Pixel(Outlook(), icon.X + dx, icon.Y + dy) != ColorToRGB(clGray)) ++painted;
    EXPECT_GT(painted, 10);
    Screenshot(Form, "outbar-page");
}

TEST_F(OutbarPage, ShortcutsGetNumberedNamesAcrossGroupsAndGoOnlyWithAHotItem)
{
    ClickButton(Form->Button4);
    OpenGroup(0);
    ClickButton(Form->Button4);
    ClickButton(Form->Button4);
    EXPECT_EQ(Captions(Outlook()).back(), "New Item1");
    EXPECT_EQ(Captions(Other()), (Lines{"Mail", "Copy", "Note", "New Item2", "New Item3"}));
    EXPECT_EQ(Form->NewItemNumber(), 4);

    // The pointer is on the buttons, not on a shortcut: no hot item.
    ASSERT_EQ(Other()->HotItem(), nullptr);
    Form->DeleteIcon1Click(Form->DeleteIcon1);
    Form->EditClick(Form->Edit);
    EXPECT_EQ(Other()->Items().Count(), 5);
    EXPECT_FALSE(Other()->IsEditing());

    // Over "Copy" it is the hot item: renaming edits it, removing deletes it.
    const TPoint copy = Centre(Other()->Items()[1]->DisplayRect(drIcon));
    MoveTo(Other(), copy.X, copy.Y);
    Advance(20);
    ASSERT_TRUE(Other()->HotItem());
    ASSERT_EQ(Other()->HotItem()->Caption(), "Copy");
    Form->EditClick(Form->Edit);
    Settle();
    EXPECT_TRUE(Other()->IsEditing());
    TapKey(VK_ESCAPE);
    Form->DeleteIcon1Click(Form->DeleteIcon1);
    EXPECT_EQ(Captions(Other()), (Lines{"Mail", "Note", "New Item2", "New Item3"}));
}

// The list grows past its bottom; each added shortcut is scrolled to.
TEST_F(OutbarPage, AnAddedShortcutIsScrolledIntoView)
{
    for (int i = 0; i < 8; ++i) {
        ClickButton(Form->Button4);
        TListItem* added = Outlook()->Items()[Outlook()->Items().Count() - 1];
        const TRect r = added->DisplayRect(drBounds);
        EXPECT_GE(r.Top, 0) << added->Caption();
        EXPECT_LE(r.Bottom, Outlook()->ClientHeight()) << added->Caption();
    }
}

TEST_F(OutbarPage, GroupsAreAddedRenamedAndDeletedByTheButtons)
{
    ClickButton(Form->Button1);
    ASSERT_EQ(Bar->GroupCount(), 3);
    TZvVertListView* added = FindVertListView(Bar->Groups(2));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->LargeImages(), Form->LargeImageList);
    EXPECT_EQ(added->SmallImages(), Form->SmallImageList);
    ASSERT_TRUE(Bar->CaptionEditor()->Visible());
    Type("Mine");
    Enter();
    EXPECT_EQ(Bar->Groups(2)->Caption(), "Mine");

    OpenGroup(2);
    ClickButton(Form->Button2);
    EXPECT_TRUE(Bar->CaptionEditor()->Visible());
    TapKey(VK_ESCAPE);
    ClickButton(Form->Button3);
    ASSERT_EQ(Bar->GroupCount(), 2);
    EXPECT_EQ(Bar->FindGroupByCaption("Mine"), nullptr);
}

// Each group keeps its own style; the boxes and the menu's marks follow the
// open one.
TEST_F(OutbarPage, BoxesAndMenuMarksFollowTheOpenGroup)
{
    Choose(Form->cbxBackgroundStyle, bkmGradientVert);
    EXPECT_EQ(Outlook()->BackgroundMode(), bkmGradientVert);
    EXPECT_TRUE(Form->cbxStartGradientColor->Enabled());
    EXPECT_TRUE(Form->cbxStopGradientColor->Enabled());
    Choose(Form->cbxStartGradientColor, 6);  // clTeal
    EXPECT_EQ(Outlook()->GradientBeginColor(), clTeal);
    EXPECT_EQ(Outlook()->GradientEndColor(), clBlack);

    OpenGroup(0);
    EXPECT_TRUE(Form->List1->Checked());
    EXPECT_FALSE(Form->Icon1->Checked());
    EXPECT_EQ(Form->cbxViewStyle->Text(), "Small Icon");
    EXPECT_EQ(Form->cbxBackgroundStyle->Text(), "None");
    EXPECT_EQ(Form->cbxStartGradientColor->Text(), "clBlue");
    EXPECT_FALSE(Form->cbxStartGradientColor->Enabled());

    OpenGroup(1);
    EXPECT_TRUE(Form->Icon1->Checked());
    EXPECT_EQ(Form->cbxBackgroundStyle->Text(), "Vertical Gradient");
    EXPECT_EQ(Form->cbxStartGradientColor->Text(), "clTeal");
    EXPECT_TRUE(Form->cbxStopGradientColor->Enabled());

    // Only the two gradient styles let the colours be chosen.
    for (int style = bkmNone; style <= bkmTile; ++style) {
        Choose(Form->cbxBackgroundStyle, style);
        const bool gradient = style == bkmGradientHorz || style == bkmGradientVert;
        EXPECT_EQ(Form->cbxStartGradientColor->Enabled(), gradient) << style;
        EXPECT_EQ(Form->cbxStopGradientColor->Enabled(), gradient) << style;
        EXPECT_EQ(Outlook()->BackgroundMode(), style);
    }

    Choose(Form->cbxViewStyle, 1);
    EXPECT_EQ(Outlook()->ViewStyle(), vsSmallIcon);
    EXPECT_TRUE(Form->List1->Checked());
    Form->List1Click(Form->Icon1);
    EXPECT_EQ(Outlook()->ViewStyle(), vsIcon);
    EXPECT_EQ(Form->cbxViewStyle->ItemIndex(), 0);
    EXPECT_TRUE(Form->Icon1->Checked());
}

// A colour name is checked once it is complete: Enter, leaving the box or
// a choice from the list. Nothing is said while it is typed; a name that is
// no colour is reported once and the colours set stay.
TEST_F(OutbarPage, AColourNameIsCheckedWhenItIsComplete)
{
    Choose(Form->cbxBackgroundStyle, bkmGradientHorz);
    std::vector<std::string> errors;
    App().OnException = [&](TObject*, const std::exception& error) {
        errors.push_back(error.what());
        App().ShowException(error);
    };
    // Only a message box's loop waits here; the user answers each one.
    int boxesAnswered = 0;
    Display().SetIdleHandler([&] {
        ++boxesAnswered;
        Key(VK_RETURN);
        return true;
    });

    Click(Form->cbxStopGradientColor, 20, 8);
    TapKey(VK_END);
    for (int i = 0; i < 5; ++i) Backspace();  // "clBlack" -> "cl"
    Type("Red");
    EXPECT_EQ(Form->cbxStopGradientColor->Text(), "clRed");
    EXPECT_EQ(Outlook()->GradientEndColor(), clBlack) << "taken before it was complete";
    Enter();
    EXPECT_EQ(Outlook()->GradientBeginColor(), clBlue);
    EXPECT_EQ(Outlook()->GradientEndColor(), clRed);
    EXPECT_EQ(errors, Lines{});

    // Leaving the box with a name that is no colour: one message box, the
    // colours stay, and the focus goes where the user sent it.
    Click(Form->cbxStartGradientColor, 20, 8);
    TapKey(VK_END);
    Type("x");
    EXPECT_EQ(errors, Lines{});
    TapKey(VK_TAB);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'clBluex' is not a valid colour"), std::string::npos) << errors[0];
    EXPECT_EQ(boxesAnswered, 1);
    EXPECT_EQ(Form->ActiveControl(), Form->cbxStopGradientColor);
    EXPECT_EQ(Outlook()->GradientBeginColor(), clBlue);
    EXPECT_EQ(Outlook()->GradientEndColor(), clRed);
    // Reported once: leaving the other box, untouched, says nothing.
    TapKey(VK_TAB);
    EXPECT_EQ(errors.size(), 1u);

    // A choice from the list is complete at once.
    Choose(Form->cbxStartGradientColor, 6);  // clTeal
    EXPECT_EQ(Outlook()->GradientBeginColor(), clTeal);
    EXPECT_EQ(Outlook()->GradientEndColor(), clRed);
    EXPECT_EQ(errors.size(), 1u);
    Display().SetIdleHandler(nullptr);
}

class OutbarPageBackground : public OutbarPage {
protected:
    OutbarPageBackground()
    {
        Dir = fs::temp_directory_path() / ("outbar-page-" + std::to_string(getpid()));
        fs::create_directories(Dir);
        TBitmap picture(20, 20);
        picture.Canvas().Brush().SetColor(clRed);
        picture.Canvas().FillRect(Rect(0, 0, 20, 20));
        picture.SaveToFile((Dir / "red.bmp").string());
        std::ofstream(Dir / "broken.bmp") << "BM this is not a picture";
        Form->OpenDialog1->SetInitialDir(Dir.string());
    }
    ~OutbarPageBackground() override { fs::remove_all(Dir); }

    // "Change Background", then the file's name typed into the dialog.
    void ChangeBackgroundTo(const std::string& name, std::vector<std::function<void()>> after = {})
    {
        std::vector<std::function<void()>> steps = {[this, name] {
            Chars(name);
            Key(VK_RETURN);
        }};
        steps.insert(steps.end(), after.begin(), after.end());
        Drive(steps);
        ClickButton(Form->Button5);
        Display().SetIdleHandler(nullptr);
    }

    fs::path Dir;
};

TEST_F(OutbarPageBackground, APictureShowsCentredAndAFileThatIsNotOneLeavesAMessage)
{
    EXPECT_EQ(Form->OpenDialog1->Filter(), "Bitmap|*.bmp|All Files|*.*");
    ChangeBackgroundTo("red.bmp");
    EXPECT_EQ(Outlook()->Background().Width(), 20);
    EXPECT_EQ(Form->cbxBackgroundStyle->Text(), "Center");
    EXPECT_EQ(Outlook()->BackgroundMode(), bkmCenter);
    const TPoint middle = Centre(Outlook()->ClientRect());
    // The middle of the list may hold a shortcut; look beside the icons.
    EXPECT_EQ(Pixel(Outlook(), middle.X + 8, middle.Y), ColorToRGB(clRed));
    EXPECT_EQ(Form->OpenDialog1->InitialDir(), Dir.string());

    // With another style than "None" the style stays.
    Choose(Form->cbxBackgroundStyle, bkmTile);
    ChangeBackgroundTo("red.bmp");
    EXPECT_EQ(Outlook()->BackgroundMode(), bkmTile);

    // A broken picture: the message box shows, the user answers it, and
    // the list keeps its picture and style.
    std::vector<std::string> errors;
    App().OnException = [&](TObject*, const std::exception& error) {
        errors.push_back(error.what());
        App().ShowException(error);
    };
    bool boxShown = false;
    ChangeBackgroundTo("broken.bmp", {[&] {
                           for (int i = 0; i < Screen().FormCount(); ++i)
                               if (Screen().Forms(i)->Showing() && Screen().Forms(i) != Form) boxShown = true;
                           Key(VK_RETURN);
                       }});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(Outlook()->Background().Width(), 20);
    EXPECT_EQ(Outlook()->BackgroundMode(), bkmTile);
    ClickButton(Form->Button4);
    EXPECT_EQ(Outlook()->Items().Count(), 6);
}

TEST_F(OutbarPage, SwitchesInvertTheOutBarsValues)
{
    struct Case {
        TCheckBox* Box;
        std::function<bool()> Value;
    };
    const std::vector<Case> cases = {
        {Form->chkFlat, [&] { return Bar->FlatGroups(); }},
        {Form->chkHotTrack, [&] { return Bar->HotTrack(); }},
        {Form->chkOneSelected, [&] { return Bar->OneSelected(); }},
        {Form->CheckBox3, [&] { return Bar->SelectionType() == stExpanded; }},
        {Form->CheckBox4, [&] { return Bar->SunkSelected(); }},
        {Form->CheckBox5, [&] { return Bar->DragEnabled(); }},
        {Form->cbxHighlightSelection, [&] { return Bar->HighlightSelection(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Box->Caption());
        for (int i = 0; i < 2; ++i) {
            ClickButton(c.Box);
            EXPECT_EQ(c.Value(), c.Box->Checked());
        }
    }
    // The lists that inherit follow the bar.
    ClickButton(Form->CheckBox4);
    EXPECT_TRUE(Outlook()->SunkSelected());
    EXPECT_TRUE(Other()->SunkSelected());
}

TEST_F(OutbarPage, AClickedShortcutNamesItselfInTheTitleAndTheLinksOpenThroughTheDesktop)
{
    std::vector<Lines> started;
    const TProcessLauncher old = SetProcessLauncher([&](const Lines& argv, const std::string&) {
        started.push_back(argv);
        return true;
    });
    const TPoint send = Centre(Outlook()->Items()[2]->DisplayRect(drIcon));
    Click(Outlook(), send.X, send.Y);
    EXPECT_EQ(Form->Caption(), "Zarvo Outbar Demo \"Send\" Clicked");

    Click(Form->lblWWW, 10, 8);
    Click(Form->lblEMail, 10, 8);
    SetProcessLauncher(old);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (Lines{"xdg-open", "http://www.example.org"}));
    EXPECT_EQ(started[1], (Lines{"xdg-open", "mailto:info@example.org"}));
}

// A link that nothing can open says so: at once when the desktop's opener
// cannot be started, and once the opener has ended when it found nothing
// to open the link with; an opener that succeeds is not second-guessed.
TEST_F(OutbarPage, ALinkThatNothingCanOpenSaysSo)
{
    const fs::path bin = fs::temp_directory_path() / ("zv-opener-" + std::to_string(getpid()));
    fs::create_directories(bin);
    const fs::path opener = bin / "xdg-open";
    const auto writeOpener = [&](const std::string& body) {
        std::ofstream(opener) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(opener, fs::perms::owner_all);
    };
    TEnvironmentScope environment;
    environment.Set("PATH", bin.c_str());
    std::vector<std::string> errors;
    App().OnException = [&](TObject*, const std::exception& error) { errors.push_back(error.what()); };
    // The opener is a real program; the loop hears of its end when idle.
    const auto letTheOpenerRun = [&](int rounds, const std::function<bool()>& done) {
        for (int i = 0; i < rounds && !done(); ++i) {
            usleep(10'000);
            App().ProcessMessages();
        }
    };

    Click(Form->lblWWW, 10, 8);
    EXPECT_EQ(errors, Lines{"No program could open \"www.example.org\"."});

    errors.clear();
    writeOpener("exit 3");
    Click(Form->lblEMail, 10, 8);
    letTheOpenerRun(500, [&] { return !errors.empty(); });
    EXPECT_EQ(errors, Lines{"No program could open \"mailto:info@example.org\"."});

    errors.clear();
    const fs::path opened = bin / "opened";
    writeOpener(": > '" + opened.string() + "'");
    Click(Form->lblWWW, 10, 8);
    letTheOpenerRun(500, [&] { return fs::exists(opened); });
    ASSERT_TRUE(fs::exists(opened));
    // It ends right after; a few more rounds hear of that.
    letTheOpenerRun(20, [] { return false; });
    EXPECT_EQ(errors, Lines{});
    fs::remove_all(bin);
}

TEST_F(OutbarPage, FilesDroppedOnAGroupsListBecomeShortcutsThatOpenThem)
{
    const fs::path folder = fs::temp_directory_path() / ("zv-outbar-drop-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "minutes.txt").string();
    std::ofstream(file) << "minutes\n";
    const std::string photo = (folder / "photo.bmp").string();
    TBitmap(4, 4).SaveToFile(photo);

    // Between "Text" and "Send" of the open group, each with the picture of
    // its kind: the text page, the folder, the framed picture.
    const TPoint gap = Outlook()->ClientToScreen({40, Outlook()->Items()[2]->DisplayRect(drBounds).Top - 3});
    Display().DropFiles(gap, {file, folder.string(), photo});
    Settle();
    EXPECT_EQ(Captions(Outlook()), (Lines{"Outlook", "Text", "minutes.txt", folder.filename().string(), "photo.bmp",
                                          "Send", "Address Book", "Attach"}));
    EXPECT_EQ(Outlook()->Items()[2]->ImageIndex(), 1);
    EXPECT_EQ(Outlook()->Items()[3]->ImageIndex(), 8);
    EXPECT_EQ(Outlook()->Items()[4]->ImageIndex(), 9);
    Screenshot(Form, "outbar-page-files-dropped");

    std::vector<Lines> started;
    const TProcessLauncher old = SetProcessLauncher([&](const Lines& argv, const std::string&) {
        started.push_back(argv);
        return true;
    });
    const TPoint minutes = Centre(Outlook()->Items()[2]->DisplayRect(drIcon));
    Click(Outlook(), minutes.X, minutes.Y);
    SetProcessLauncher(old);
    EXPECT_EQ(started, (std::vector<Lines>{{"xdg-open", file}}));
    EXPECT_EQ(Form->Caption(), "Zarvo Outbar Demo \"minutes.txt\" Clicked");

    // A group added later takes files too.
    ClickButton(Form->Button1);
    Enter();
    OpenGroup(2);
    TZvVertListView* added = FindVertListView(Bar->Groups(2));
    ASSERT_TRUE(added);
    Display().DropFiles(added->ClientToScreen({40, 10}), {file});
    Settle();
    EXPECT_EQ(Captions(added), (Lines{"minutes.txt"}));
    EXPECT_EQ(added->Items()[0]->ImageIndex(), 1) << "the text page picture";
    fs::remove_all(folder);
}

TEST_F(OutbarPage, TheRightClickMenuSwitchesToSmallIcons)
{
    const TPoint text = Centre(Outlook()->Items()[1]->DisplayRect(drLabel));
    bool menuShown = false;
    Drive({[&] {
        TMenuWindow* window = Form->PopupMenu1->Window();
        menuShown = window != nullptr;
        if (!window) return Key(VK_ESCAPE);
        const TPoint small = window->ClientToScreen(Centre(window->ItemRect(1)));
        Display().MouseMove(small);
        Display().MouseDown(mbLeft, small);
        Display().MouseUp(mbLeft, small);
    }});
    Click(Outlook(), text.X, text.Y, mbRight);
    Display().SetIdleHandler(nullptr);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(Outlook()->ViewStyle(), vsSmallIcon);
    EXPECT_TRUE(Form->List1->Checked());
    EXPECT_EQ(Form->cbxViewStyle->Text(), "Small Icon");
}

// The commands the right-click menu offers at a point of `control`, and
// whether it stayed open through a click on each one it shows disabled.
struct Offer {
    Lines Enabled;
    bool DisabledLeftOpen = false;
};

TEST_F(OutbarPage, TheRightClickMenuOffersOnlyWhatCanAct)
{
    const auto offeredAt = [&](TControl* control, TPoint p) {
        Offer offer;
        std::vector<int> disabled;
        bool inspected = false;
        std::size_t tried = 0;
        Display().SetIdleHandler([&] {
            TMenuWindow* window = Form->PopupMenu1->Window();
            if (!window) return false;
            TMenuItem& items = Form->PopupMenu1->Items();
            for (int i = 0; !inspected && i < items.Count(); ++i) {
                TMenuItem* item = items.Items(i);
                if (item->IsLine()) continue;
                // Disabled commands are drawn engraved in grey, the others
                // in the menu's dark text colour.
                const TRect r = window->ItemRect(i);
                int darkest = 255;
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x) {
                        const TColor c = Pixel(window, x, y);
                        darkest = std::min(darkest, (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3);
                    }
                if (item->Enabled()) {
                    offer.Enabled.push_back(item->Caption());
                    if (i != window->HotIndex()) {
                        EXPECT_LT(darkest, 0x40) << item->Caption();
                    }
                } else {
                    disabled.push_back(i);
                    EXPECT_GE(darkest, GetRValue(ColorToRGB(clGrayText)) - 8) << item->Caption();
                }
            }
            inspected = true;
            if (tried == disabled.size()) {
                offer.DisabledLeftOpen = true;
                Key(VK_ESCAPE);
                return true;
            }
            const TPoint at = window->ClientToScreen(Centre(window->ItemRect(disabled[tried++])));
            Display().MouseMove(at);
            Display().MouseDown(mbLeft, at);
            Display().MouseUp(mbLeft, at);
            return true;
        });
        Click(control, p.X, p.Y, mbRight);
        Display().SetIdleHandler(nullptr);
        EXPECT_TRUE(inspected) << "no menu";
        return offer;
    };
    const Lines all = {"Lar&ge Icons",  "S&mall Icons", "&Add New Group", "R&emove Group",
                       "&Rename Group", "Add Shortcut", "Remove Shortcut", "Rename Shortcut"};
    const Lines withoutShortcut = {"Lar&ge Icons",  "S&mall Icons", "&Add New Group",
                                   "R&emove Group", "&Rename Group", "Add Shortcut"};

    const Offer onText = offeredAt(Outlook(), Centre(Outlook()->Items()[1]->DisplayRect(drIcon)));
    EXPECT_EQ(onText.Enabled, all);
    const int below = Outlook()->Items()[4]->DisplayRect(drBounds).Bottom + 20;
    ASSERT_LT(below, Outlook()->ClientHeight());
    const Offer onEmptySpace = offeredAt(Outlook(), {40, below});
    EXPECT_EQ(onEmptySpace.Enabled, withoutShortcut);
    EXPECT_TRUE(onEmptySpace.DisabledLeftOpen);
    EXPECT_EQ(Outlook()->Items().Count(), 5);

    // No groups: only a new group can be made.
    ClickButton(Form->Button3);
    ClickButton(Form->Button3);
    ASSERT_EQ(Bar->GroupCount(), 0);
    const Offer onEmptyBar = offeredAt(Bar, {40, 40});
    EXPECT_EQ(onEmptyBar.Enabled, Lines{"&Add New Group"});
    EXPECT_TRUE(onEmptyBar.DisabledLeftOpen);
    EXPECT_EQ(Bar->GroupCount(), 0);
}

// The menu opens under the pointer, which then moves onto it: its shortcut
// commands still act on the shortcut it was opened over, chosen by mouse or
// by keys.
TEST_F(OutbarPage, TheRightClickMenuRenamesAndRemovesTheShortcutItWasOpenedOver)
{
    const auto openMenuOver = [&](int item, std::function<void(TMenuWindow*)> choose) {
        const TPoint icon = Centre(Outlook()->Items()[item]->DisplayRect(drIcon));
        Drive({[&] {
            TMenuWindow* window = Form->PopupMenu1->Window();
            if (!window) return Key(VK_ESCAPE);
            // Crossing onto the menu is the list's mouse leave.
            Display().MouseMove(window->ClientToScreen({5, 5}));
            choose(window);
        }});
        MoveTo(Outlook(), icon.X, icon.Y);
        Click(Outlook(), icon.X, icon.Y, mbRight);
        Display().SetIdleHandler(nullptr);
    };

    openMenuOver(1, [&](TMenuWindow* window) {
        const TPoint rename = window->ClientToScreen(Centre(window->ItemRect(9)));
        Display().MouseMove(rename);
        Display().MouseDown(mbLeft, rename);
        Display().MouseUp(mbLeft, rename);
    });
    Settle();
    ASSERT_TRUE(Outlook()->IsEditing());
    Chars("Notes");
    Key(VK_RETURN);
    Settle();
    EXPECT_EQ(Captions(Outlook())[1], "Notes");

    // Up, Up, Enter: "Remove Shortcut", the last command but one.
    openMenuOver(2, [&](TMenuWindow*) {
        Key(VK_UP);
        Key(VK_UP);
        Key(VK_RETURN);
    });
    EXPECT_EQ(Captions(Outlook()), (Lines{"Outlook", "Notes", "Address Book", "Attach"}));
}

// Held over another group's button, a dragged shortcut opens that group and
// goes on into its list: the marker shows there and the release drops it.
TEST_F(OutbarPage, AShortcutIsDraggedIntoAnotherGroupThroughItsButton)
{
    TZvVertListView* from = Outlook();
    const TPoint text = Centre(from->Items()[1]->DisplayRect(drIcon));
    Press(from, text.X, text.Y);
    MoveTo(from, text.X, text.Y + 10);
    ASSERT_TRUE(from->ItemDragging());
    const TRect other = Bar->GetButtonRect(0);
    const TPoint button = Bar->ClientToScreen(Centre(other));
    Display().MouseMove(button);
    Settle();
    Advance(600);
    ASSERT_EQ(Bar->ActiveGroupIndex(), 0);
    ASSERT_TRUE(from->ItemDragging());

    // Into the gap between "Mail" and "Copy".
    const TPoint gap{Other()->ClientWidth() / 2, Other()->Items()[1]->DisplayRect(drBounds).Top - 3};
    MoveTo(Other(), gap.X, gap.Y);
    EXPECT_EQ(Other()->DragPlaceIndex(), 1);
    Release(Other(), gap.X, gap.Y);
    EXPECT_FALSE(from->ItemDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Captions(Other()), (Lines{"Mail", "Text", "Copy", "Note"}));
    EXPECT_EQ(Captions(from), (Lines{"Outlook", "Send", "Address Book", "Attach"}));
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

}  // namespace
