// The main window's layout carried from one run to the next: arranged by
// the user's input, saved, read onto a new window; damaged and foreign files.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "app/SavedLayout.h"
#include "pack/layout/PackLayout.h"
#include "platform/base/Exception.h"
#include "platform/controls/ListItems.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FormReader.h"
#include "tests/controls/EditingFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

TPoint Centre(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

Lines Captions(TZvVertListView* list)
{
    Lines captions;
    for (int i = 0; i < list->Items().Count(); ++i) captions.push_back(list->Items()[i]->Caption());
    return captions;
}

class SavedLayout : public EditingFixture {
protected:
    SavedLayout()
    {
        App().CreateForm(Form);
        Form->Show();
        Settle();
        Dir = fs::temp_directory_path() / ("zv-saved-layout-" + std::to_string(getpid()));
        fs::remove_all(Dir);
    }
    ~SavedLayout() override { fs::remove_all(Dir); }

    // The next run's window: the program keeps one main form at a time.
    // The program restores its layout before showing it.
    TForm1* NewMainForm(bool show = true)
    {
        Form->Free();
        Settle();
        App().CreateForm(Form);
        if (!show) return Form;
        Form->Show();
        Settle();
        return Form;
    }
    // What the form descriptions say of the controls a layout changes.
    Lines Descriptions()
    {
        Lines texts;
        for (const char* name : {"ZvGroupBar2", "ZvOutBar1", "OutlookBarPanel", "ZvSplitterPanel5", "FolderListPanel",
                                 "hpFolderList"})
            texts.push_back(WriteComponentDescription(Form->FindComponent(name)));
        return texts;
    }
    void ClickButton(TControl* control) { Click(control, control->Width() / 2, control->Height() / 2); }
    void OpenPage(int index)
    {
        const TRect r = Form->ZvGroupBar2->GetButtonRect(index);
        Click(Form->ZvGroupBar2, r.Left + 20, Centre(r).Y);
        Advance(1000);
        ASSERT_EQ(Form->ZvGroupBar2->ActiveGroupIndex(), index);
    }
    // Drags shortcut `index` of `list` to the gap above shortcut `place`.
    void DragShortcut(TZvVertListView* list, int index, int place)
    {
        const TPoint from = Centre(list->Items()[index]->DisplayRect(drIcon));
        const int to = list->Items()[place]->DisplayRect(drBounds).Top - 3;
        Press(list, from.X, from.Y);
        MoveTo(list, from.X, from.Y + 10);
        MoveTo(list, 50, to);
        Release(list, 50, to);
    }
    void Write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TDemoProgram Program;
    TForm1* Form = nullptr;
    fs::path Dir;
};

TEST_F(SavedLayout, AWindowArrangedByTheUserComesBackOnANewWindow)
{
    // The "Outbar" page: a shortcut dragged down, a group added and named.
    TZvVertListView* outlook = Form->ZvOutBar1->ActiveListView();
    DragShortcut(outlook, 0, 2);
    ASSERT_EQ(Captions(outlook), (Lines{"Text", "Outlook", "Send", "Address Book", "Attach"}));
    ClickButton(Form->Button1);
    Type("Mine");
    Enter();
    ASSERT_EQ(Form->ZvOutBar1->Groups(2)->Caption(), "Mine");
    // The mail page: the out bar's pane dragged wider by its bar, the folder
    // list closed by its switch (its header panel detached with it).
    OpenPage(1);
    TZvSplitterPanel* container = Form->ZvSplitterPanel1;
    const TRect bar = container->GetSplitterRect();
    Press(container, bar.Left + 1, 100);
    MoveTo(container, bar.Left + 41, 100);
    Release(container, bar.Left + 41, 100);
    ASSERT_EQ(Form->OutlookBarPanel->Width(), 146);
    Click(Form->chkFolderList, 8, 8);
    Settle();
    ASSERT_FALSE(Form->FolderListPanel->Visible());
    ASSERT_TRUE(Form->ZvOutHeader->HeaderPanelDetached());

    const fs::path file = Dir / "zarvo" / "layout.txt";
    SaveLayoutFile(*Form, file);
    const std::string saved = SaveLayout(Form);
    const Lines described = Descriptions();
    const Lines arranged = Captions(outlook);
    // A save killed before its rename left its new file; the start tidies
    // it away.
    const fs::path abandoned = Dir / "zarvo" / "layout.txt.q7Rt2k";
    std::ofstream(abandoned) << "half a layout";

    TForm1* second = NewMainForm();
    EXPECT_EQ(RestoreSavedLayout(*second, file).Message, "");
    EXPECT_FALSE(fs::exists(abandoned));
    Settle();
    EXPECT_EQ(SaveLayout(second), saved);
    EXPECT_EQ(Descriptions(), described);
    EXPECT_EQ(Captions(FindVertListView(second->ZvOutBar1->Groups(1))), arranged);
    EXPECT_EQ(second->ZvOutBar1->Groups(2)->Caption(), "Mine");
    EXPECT_EQ(FindVertListView(second->ZvOutBar1->Groups(2))->LargeImages(), second->LargeImageList);
    EXPECT_EQ(second->ZvGroupBar2->ActiveGroupIndex(), 1);
    EXPECT_EQ(second->OutlookBarPanel->Width(), 146);
    EXPECT_TRUE(second->ZvOutHeader->HeaderPanelDetached());
    // The switch shows the pane's state, and opening the list again brings
    // it back at its own width.
    EXPECT_FALSE(second->chkFolderList->Checked());
    Click(second->chkFolderList, 8, 8);
    Settle();
    EXPECT_TRUE(second->FolderListPanel->Visible());
    EXPECT_EQ(second->FolderListPanel->Width(), 130);
    EXPECT_EQ(second->hpFolderList->Parent(), second->FolderListPanel);
    EXPECT_EQ(DifferenceFromFullRepaint(second), "");
}

// A hidden preview pane (the fill pane) leaves the message list filling the
// page; the list's own height is what comes back when the pane shows.
TEST_F(SavedLayout, AHiddenFillPaneKeepsTheDockedPanesSizeForLater)
{
    OpenPage(1);
    Click(Form->chkPreviewPane, 8, 8);
    Settle();
    ASSERT_FALSE(Form->PreviewPanePanel->Visible());
    const std::string saved = SaveLayout(Form);
    const Lines described = Descriptions();
    TForm1* second = NewMainForm();
    EXPECT_TRUE(second->ApplyLayout(saved).empty());
    EXPECT_EQ(SaveLayout(second), saved);
    EXPECT_EQ(Descriptions(), described);
    EXPECT_FALSE(second->chkPreviewPane->Checked());
    second->PreviewPanePanel->SetVisible(true);
    Settle();
    EXPECT_EQ(second->ZvSplitterPanel5->Height(), 159);
}

// Each gives one message, and the window starts as its description has it
// and works. The file is kept aside, each one replacing the one before, and
// the end of the run saves a layout that reads back.
TEST_F(SavedLayout, ADamagedOrUnusableFileGivesOneMessageAndTheUsualWindow)
{
    const std::string usual = SaveLayout(Form);
    struct Case {
        const char* Name;
        std::string Text;
        const char* Says;
    };
    const std::vector<Case> cases = {
        {"cut short", usual.substr(0, usual.size() / 2), "is damaged"},
        {"older", "object Layout: TZvPackLayout\n  Format = 0\nend\n", "older version"},
        {"newer", "object Layout: TZvPackLayout\n  Format = 2\nend\n", "newer version"},
        {"foreign", "object Form1: TForm1\n  Caption = 'x'\nend\n", "not a saved layout"},
        {"no format", "object Layout: TZvPackLayout\nend\n", "no format number"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "is damaged"},
    };
    const fs::path file = Dir / "layout.txt";
    for (const Case& c : cases) {
        Write(file, c.Text);
        TForm1* form = NewMainForm();
        const TSavedLayoutStart start = RestoreSavedLayout(*form, file);
        const std::string& message = start.Message;
        EXPECT_NE(message.find(c.Says), std::string::npos) << c.Name << ": " << message;
        EXPECT_NE(message.find("kept as " + UnusableLayoutPath(file).string()), std::string::npos) << c.Name;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.Name << ": one message";
        EXPECT_EQ(SaveLayout(form), usual) << c.Name;
        EXPECT_EQ(Read(UnusableLayoutPath(file)), c.Text) << c.Name;
        const TRect r = form->ZvGroupBar2->GetButtonRect(2);
        Click(form->ZvGroupBar2, r.Left + 20, Centre(r).Y);
        Advance(1000);
        EXPECT_EQ(form->ZvGroupBar2->ActiveGroupIndex(), 2) << c.Name;

        SaveLayoutAtExit(*form, file, start);
        EXPECT_EQ(Read(file), SaveLayout(form)) << c.Name;
        EXPECT_EQ(RestoreSavedLayout(*NewMainForm(), file).Message, "") << c.Name;
        EXPECT_EQ(Form->ZvGroupBar2->ActiveGroupIndex(), 2) << c.Name;
        fs::remove(file);
    }
    // No file at all is the first start: nothing to say.
    EXPECT_EQ(RestoreSavedLayout(*Form, Dir / "none.txt").Message, "");
}

// A file that can be neither used nor moved aside stays as it is: the end
// of the run does not save over it, and the message says so.
TEST_F(SavedLayout, AnUnusableFileThatCannotBeMovedAsideIsNotSavedOver)
{
    const fs::path file = Dir / "layout.txt";
    const std::string newer = "object Layout: TZvPackLayout\n  Format = 2\nend\n";
    Write(file, newer);
    Write(UnusableLayoutPath(file) / "occupied", "");
    TForm1* form = NewMainForm();
    const TSavedLayoutStart start = RestoreSavedLayout(*form, file);
    EXPECT_FALSE(start.SaveAtExit);
    EXPECT_NE(start.Message.find("will not be saved"), std::string::npos) << start.Message;
    SaveLayoutAtExit(*form, file, start);
    EXPECT_EQ(Read(file), newer);
}

// An error raised while an entry is applied (here by a handler the restore
// sets off) leaves that entry out with one message, and the rest of the
// layout still comes: the file was usable and stays. An error that is not
// one of the program's own counts as an unusable file and does not end the
// start.
TEST_F(SavedLayout, AnErrorWhileAnEntryIsAppliedLeavesOnlyThatEntryOut)
{
    // Opening the Outlook group's new place fires the bar's OnChange.
    const std::string text = "object Layout: TZvPackLayout\n  Format = 1\n"
                             "  object ZvOutBar1: TZvOutBar\n    Groups = <\n"
                             "      item\n        Name = 'ZvOutBarGroup3'\n      end\n"
                             "      item\n        Name = 'ZvOutBarGroup1'\n      end>\n  end\n"
                             "  object OutlookBarPanel: TZvSplitterPanel\n    Size = 120\n  end\nend\n";
    struct Case {
        const char* Name;
        std::function<void()> Throw;
        const char* Says;
        bool Unusable;
    };
    const std::vector<Case> cases = {
        {"Exception", [] { throw Exception("The handler failed."); },
         "Line 3: ZvOutBar1 was stopped part way: The handler failed.; left out.", false},
        {"other", [] { throw std::runtime_error("out of order"); }, "out of order", true},
    };
    const fs::path file = Dir / "layout.txt";
    for (const Case& c : cases) {
        Write(file, text);
        fs::remove(UnusableLayoutPath(file));
        TForm1* form = NewMainForm();
        form->ZvOutBar1->OnChange = [&c](TObject*) { c.Throw(); };
        const TSavedLayoutStart start = RestoreSavedLayout(*form, file);
        EXPECT_NE(start.Message.find(c.Says), std::string::npos) << c.Name << ": " << start.Message;
        EXPECT_EQ(fs::exists(UnusableLayoutPath(file)), c.Unusable) << c.Name;
        EXPECT_EQ(fs::exists(file), !c.Unusable) << c.Name;
        EXPECT_TRUE(start.SaveAtExit) << c.Name;
        if (!c.Unusable) {
            EXPECT_EQ(form->OutlookBarPanel->Width(), 120) << c.Name << ": the next entry is applied";
        }
    }
}

// The program restores before the window is first shown; shown then, it
// has the saved layout and paints as a full repaint does.
TEST_F(SavedLayout, AWindowRestoredBeforeItIsShownComesUpAsSaved)
{
    Form->ZvGroupBar2->SetActiveGroupIndex(1);
    Form->OutlookBarPanel->SetWidth(146);
    Form->PreviewPanePanel->SetVisible(false);
    Form->ZvOutBar1->CreateGroup()->SetCaption("Mine");
    Form->ZvOutBar1->SetActiveGroupIndex(0);
    Settle();
    const std::string saved = SaveLayout(Form);

    TForm1* form = NewMainForm(false);
    EXPECT_EQ(form->ApplyLayout(saved), Lines{});
    form->Show();
    Settle();
    EXPECT_EQ(SaveLayout(form), saved);
    EXPECT_EQ(form->OutlookBarPanel->Width(), 146);
    EXPECT_EQ(DifferenceFromFullRepaint(form), "");
}

// Each entry that no longer fits the window is left out with one message
// naming its line; the rest of the layout is applied.
TEST_F(SavedLayout, EachEntryThatNoLongerFitsIsLeftOutWithOneMessage)
{
    const std::string outBarGroups = "  Groups = <\n"
                                     "    item\n      Name = 'ZvOutBarGroup1'\n    end\n"
                                     "    item\n      Name = 'ZvOutBarGroup3'\n";
    struct Case {
        const char* Name;
        std::string Entry;
        const char* Says;
    };
    const std::vector<Case> cases = {
        {"gone", "object Gone1: TZvSplitterPanel\n  Visible = False\nend\n", "Line 6: the window has no Gone1"},
        {"other class", "object ZvOutBar1: TZvSplitterPanel\nend\n", "ZvOutBar1 is a TZvOutBar now"},
        {"no layout", "object Button1: TButton\nend\n", "Button1 keeps no saved layout"},
        {"container", "object ZvSplitterPanel1: TZvSplitterPanel\n  Visible = False\nend\n", "keeps no saved layout"},
        {"unknown property", "object FolderListPanel: TZvSplitterPanel\n  Colour = clRed\nend\n", "keeps no Colour"},
        {"size", "object FolderListPanel: TZvSplitterPanel\n  Size = -5\nend\n", "between 0 and 100000, not -5"},
        {"kind", "object FolderListPanel: TZvSplitterPanel\n  Visible = 'yes'\nend\n", "True or False"},
        {"fill size", "object PreviewPanePanel: TZvSplitterPanel\n  Size = 50\nend\n", "not docked to a side"},
        {"open group", "object ZvOutBar1: TZvOutBar\n  ActiveGroupIndex = 7\nend\n", "between -1 and 1, not 7"},
        {"no such group", "object ZvGroupBar1: TZvGroupBar\n  Groups = <\n    item\n      Name = 'Nope'\n    end>\nend\n",
         "ZvGroupBar1 has no group Nope"},
        {"new page", "object ZvGroupBar1: TZvGroupBar\n  Groups = <\n    item\n      Caption = 'x'\n    end>\nend\n",
         "makes no new pages"},
        {"twice", "object ZvOutBar1: TZvOutBar\n" + outBarGroups + "    end\n    item\n      Name = 'ZvOutBarGroup1'\n    end>\nend\n",
         "listed twice"},
        {"item", "object ZvOutBar1: TZvOutBar\n" + outBarGroups + "      Items = <\n        item\n          ImageIndex = -2\n        end>\n    end>\nend\n",
         "ImageIndex must be between -1"},
        {"view style", "object ZvOutBar1: TZvOutBar\n" + outBarGroups + "      ViewStyle = vsHuge\n    end>\nend\n",
         "'vsHuge' is not a value of ViewStyle"},
        {"page without list", "object ZvGroupBar1: TZvGroupBar\n  Groups = <\n    item\n      Name = 'ZvOutBarGroup2'\n      Items = <>\n    end>\nend\n",
         "ZvOutBarGroup2 has no icon list"},
        {"header panel", "object hpFolderList: TZvHeaderPanel\n  Docked = 1\nend\n", "Docked needs True or False"},
    };
    for (const Case& c : cases) {
        TForm1* form = NewMainForm();
        const std::string text = "object Layout: TZvPackLayout\n  Format = 1\nobject OutlookBarPanel: TZvSplitterPanel\n"
                                 "  Size = 120\nend\n" + c.Entry + "end\n";
        const std::vector<std::string> messages = form->ApplyLayout(text);
        ASSERT_EQ(messages.size(), 1u) << c.Name << ":\n" << testing::PrintToString(messages);
        EXPECT_NE(messages[0].find(c.Says), std::string::npos) << c.Name << ": " << messages[0];
        EXPECT_EQ(messages[0].rfind("Line ", 0), 0u) << c.Name << ": " << messages[0];
        EXPECT_EQ(form->OutlookBarPanel->Width(), 120) << c.Name << ": the entry that fits is applied";
        EXPECT_EQ(form->ZvOutBar1->GroupCount(), 2) << c.Name;
    }
}

// Pages a program makes in code have no name; made again in the same order
// at the next start, they take their saved captions and order back.
TEST_F(SavedLayout, ProgramMadePagesAreMatchedInOrder)
{
    const auto addPages = [](TForm1* form) {
        for (const char* caption : {"Made first", "Made second"}) form->ZvGroupBar1->CreateGroup()->SetCaption(caption);
    };
    addPages(Form);
    const int count = Form->ZvGroupBar1->GroupCount();
    Form->ZvGroupBar1->Groups(count - 2)->SetCaption("Renamed");
    Form->ZvGroupBar1->Groups(count - 1)->SetGroupIndex(0);
    const std::string saved = SaveLayout(Form);

    TForm1* form = NewMainForm();
    addPages(form);
    EXPECT_EQ(form->ApplyLayout(saved), Lines{});
    EXPECT_EQ(form->ZvGroupBar1->Groups(0)->Caption(), "Made second");
    EXPECT_EQ(form->ZvGroupBar1->Groups(count - 1)->Caption(), "Renamed");
    EXPECT_EQ(SaveLayout(form), saved);
}

// An out bar its user emptied comes back empty, with no group open.
TEST_F(SavedLayout, AnEmptiedOutBarComesBackEmpty)
{
    while (Form->ZvOutBar1->GroupCount() > 0) Form->ZvOutBar1->DeleteGroup(Form->ZvOutBar1->Groups(0));
    const std::string saved = SaveLayout(Form);
    TForm1* form = NewMainForm();
    EXPECT_EQ(form->ApplyLayout(saved), Lines{});
    EXPECT_EQ(form->ZvOutBar1->GroupCount(), 0);
    EXPECT_EQ(SaveLayout(form), saved);
}

// A bar whose description opened none of its pages saves -1, which
// restores as it is.
TEST_F(SavedLayout, ABarWithPagesButNoneOpenRestoresAsItIs)
{
    const char* const description = R"(object Form: TForm
  object Pages: TZvGroupBar
    object Page1: TZvOutBarGroup
      Caption = 'First'
    end
    object Page2: TZvOutBarGroup
      Caption = 'Second'
    end
  end
end
)";
    TForm form(nullptr);
    ReadComponentDescription(&form, description, {FindClassInfo(typeid(TZvGroupBar))});
    const std::string saved = SaveLayout(&form);
    ASSERT_NE(saved.find("ActiveGroupIndex = -1"), std::string::npos) << saved;
    EXPECT_EQ(RestoreLayout(&form, saved), Lines{});
    EXPECT_EQ(SaveLayout(&form), saved);
}

TEST_F(SavedLayout, LivesInTheUsersConfigurationFolder)
{
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto config = keep("XDG_CONFIG_HOME"), home = keep("HOME");
    struct Case {
        const char* Config;
        const char* Home;
        fs::path Path;
    };
    const std::vector<Case> cases = {
        {"/cfg", "/home/u", "/cfg/zarvo/layout.txt"},
        {nullptr, "/home/u", "/home/u/.config/zarvo/layout.txt"},
        {"", "/home/u", "/home/u/.config/zarvo/layout.txt"},
        {"relative/cfg", "/home/u", "/home/u/.config/zarvo/layout.txt"},
        {nullptr, nullptr, ""},
    };
    const auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        set("XDG_CONFIG_HOME", c.Config);
        set("HOME", c.Home);
        EXPECT_EQ(SavedLayoutPath(), c.Path) << (c.Config ? c.Config : "(unset)");
    }
    set("XDG_CONFIG_HOME", config ? config->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
