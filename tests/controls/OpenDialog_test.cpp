/*
 * Tests parsing and matching of file filters, then drives the open dialog while Execute runs it
 * modally. The fixture creates a fresh temporary folder per test with two folders, files of
 * several kinds and a hidden file. Drive runs one step each time the dialog's loop waits for
 * input; the helpers find the showing dialog by its "FileList" component and find its controls by
 * name. Entries, DoubleClickEntry and MessageShown read or act on the dialog from inside those
 * steps, and the checks after Execute compare what the steps recorded.
 */
#include "platform/app/OpenDialog.h"
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Screen.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

TEST(FileFilter, SplitsDescriptionsAndPatterns)
{
    // Pairs are description then patterns; patterns split on ";" with spaces trimmed, and the
    // trailing "|" adds no filter.
    const auto filters = ParseFileFilter("Pictures|*.bmp; *.dib|All files|*.*|");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].Description, "Pictures");
    EXPECT_EQ(filters[0].Patterns, (Lines{"*.bmp", "*.dib"}));
    EXPECT_EQ(filters[1].Patterns, Lines{"*.*"});
    EXPECT_TRUE(ParseFileFilter("").empty());
    // A description with no patterns, an unpaired description, and patterns that are only blanks
    // are each rejected.
    for (const char* bad : {"Pictures", "Pictures|*.bmp|Text", "Pictures| ; "}) {
        EXPECT_THROW(ParseFileFilter(bad), Exception) << bad;
        TOpenDialog dialog(nullptr);
        dialog.SetFilter("Text|*.txt");
        EXPECT_THROW(dialog.SetFilter(bad), Exception) << bad;
        // A rejected SetFilter leaves the previous filter in place.
        EXPECT_EQ(dialog.Filter(), "Text|*.txt");
    }
}

TEST(FileFilter, MatchesStarsAndQuestionMarksIgnoringCase)
{
    struct Case {
        const char* Name;
        const char* Pattern;
        bool Expected;
    };
    // "?" takes one character, so each non-ASCII letter in "dätä" counts once; "*ab?" must let "*"
    // skip past the first "ab"; an empty name matches "*" but an empty pattern matches nothing.
    for (const Case c : {Case{"photo.BMP", "*.bmp", true}, Case{"photo.bmp.txt", "*.bmp", false},
                         Case{"README", "*.*", true}, Case{"README", "*", true}, Case{"a.b.c", "*.c", true},
                         Case{"data1.csv", "data?.csv", true}, Case{"data12.csv", "data?.csv", false},
                         Case{"dätä.csv", "d?t?.csv", true}, Case{"abcabd", "*ab?", true},
                         Case{"", "*", true}, Case{"x", "", false}, Case{"report.txt", "rep*t.*t", true}}) {
        EXPECT_EQ(MatchesFilePattern(c.Name, c.Pattern), c.Expected) << c.Name << " ~ " << c.Pattern;
    }
}

class OpenDialog : public AppFixture {
protected:
    using Steps = std::vector<std::function<void()>>;

    OpenDialog()
    {
        // The process id and test name keep separate runs and tests apart; remove_all clears
        // anything left from an earlier run.
        Dir = fs::temp_directory_path() /
              ("open-dialog-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        for (const char* folder : {"Sub", "alpha"}) fs::create_directories(Dir / folder);
        for (const char* file : {"b.txt", "A.TXT", "c.bmp", "notes.md", ".hidden.txt", "Sub/inner.txt", "Sub/pic.bmp"})
            std::ofstream(Dir / file) << "x";
        MakeForm(200, 100);
    }
    ~OpenDialog() override { fs::remove_all(Dir); }

    // The dialog's window while it shows.
    TCustomForm* Dialog()
    {
        for (int i = 0; i < Screen().FormCount(); ++i)
            if (Screen().Forms(i)->Showing() && Screen().Forms(i)->FindComponent("FileList")) return Screen().Forms(i);
        return nullptr;
    }
    template <typename T>
    T* Find(const std::string& name)
    {
        // Null when no dialog shows or the named component is not a T.
        return Dialog() ? dynamic_cast<T*>(Dialog()->FindComponent(name)) : nullptr;
    }
    // Dereferences Find without a check, so it may be called only while the dialog shows.
    Lines Entries() { return Find<TListBox>("FileList")->Items().Items(); }

    // Runs one step each time the dialog's loop waits for input.
    void Drive(Steps steps)
    {
        auto next = std::make_shared<std::size_t>(0);
        // Unlike the menu tests, there is no window check: steps run until they are used up.
        Display().SetIdleHandler([steps, next] {
            if (*next >= steps.size()) return false;
            steps[(*next)++]();
            return true;
        });
    }

    void Key(std::uint16_t key, bool shift = false)
    {
        // Shift is held around the key, so Tab becomes a backward tab.
        if (shift) Display().KeyDown(VK_SHIFT);
        Display().KeyDown(key);
        Display().KeyUp(key);
        if (shift) Display().KeyUp(VK_SHIFT);
    }

    void DoubleClickEntry(const std::string& text)
    {
        TListBox* list = Find<TListBox>("FileList");
        const Lines entries = Entries();
        const auto it = std::find(entries.begin(), entries.end(), text);
        // ASSERT in a void helper returns early, so a missing entry gets no click.
        ASSERT_NE(it, entries.end()) << text;
        const TRect r = list->ItemRect(static_cast<int>(it - entries.begin()));
        const TPoint p = list->ClientToScreen({r.Left + 10, (r.Top + r.Bottom) / 2});
        // Two full click cycles at the same point make the double click; x is 10 pixels into the
        // row and y its middle.
        for (int i = 0; i < 2; ++i) {
            Display().MouseMove(p);
            Display().MouseDown(mbLeft, p);
            Display().MouseUp(mbLeft, p);
        }
    }

    // The text of the message box showing, if any.
    std::string MessageShown()
    {
        for (int i = 0; i < Screen().FormCount(); ++i) {
            TCustomForm* form = Screen().Forms(i);
            if (!form->Showing() || form->FindComponent("FileList")) continue;
            // A showing form other than the dialog with a multi-line caption is taken as the
            // message box.
            for (int c = 0; c < form->ControlCount(); ++c)
                if (form->Controls(c)->Caption().find('\n') != std::string::npos) return form->Controls(c)->Caption();
        }
        return {};
    }

    fs::path Dir;
};

TEST_F(OpenDialog, KeysEnterASubfolderChangeTheFilterAndPickAFile)
{
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Text files|*.txt|Bitmaps|*.bmp;*.dib|All files|*.*");
    dialog.SetInitialDir(Dir.string());
    Lines first, inSub, bitmaps;
    std::string folderShown;
    Drive({
        [&] {
            first = Entries();
            Screenshot(Dialog(), "open-dialog");
            EXPECT_TRUE(Find<TEdit>("FileNameEdit")->Focused());
            Display().Char(U'S');
            Display().Char(U'u');
            Display().Char(U'b');
            // Typing a folder's name and pressing Return opens that folder instead of closing the
            // dialog.
            Key(VK_RETURN);  // a folder's name: into it
        },
        [&] {
            inSub = Entries();
            folderShown = Find<TControl>("FolderLabel")->Caption();
            Key(VK_TAB);  // to the filter
            // Down in the filter box moves from Text files to Bitmaps.
            Key(VK_DOWN);
        },
        [&] {
            bitmaps = Entries();
            Key(VK_TAB, true);  // back to the name, then the list
            Key(VK_TAB, true);
            // Two Downs reach pic.bmp, the second row, and the name box takes the selected file's
            // name.
            Key(VK_DOWN);
            Key(VK_DOWN);
        },
        [&] {
            EXPECT_EQ(Find<TEdit>("FileNameEdit")->Text(), "pic.bmp");
            Key(VK_RETURN);
        },
    });
    ASSERT_TRUE(dialog.Execute());
    // Folders first, then the files the filter lets through, ignoring case;
    // hidden files stay out.
    EXPECT_EQ(first, (Lines{"[..]", "[alpha]", "[Sub]", "A.TXT", "b.txt"}));
    EXPECT_EQ(inSub, (Lines{"[..]", "inner.txt"}));
    EXPECT_EQ(folderShown, (Dir / "Sub").string());
    EXPECT_EQ(bitmaps, (Lines{"[..]", "pic.bmp"}));
    EXPECT_EQ(dialog.FileName(), (Dir / "Sub" / "pic.bmp").string());
    // Bitmaps is the second filter, and the index counts from one.
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(OpenDialog, DoubleClicksEnterFoldersAndPickFilesAndCancelKeepsTheName)
{
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("All files|*.*");
    dialog.SetFileName((Dir / "earlier.txt").string());  // starts in its folder
    Lines sub, back;
    Drive({
        [&] {
            EXPECT_EQ(Find<TEdit>("FileNameEdit")->Text(), "earlier.txt");
            DoubleClickEntry("[Sub]");
        },
        [&] {
            sub = Entries();
            DoubleClickEntry("[..]");
        },
        [&] {
            back = Entries();
            TButton* cancel = Find<TButton>("CancelButton");
            const TPoint p = cancel->ClientToScreen({10, 10});
            Display().MouseMove(p);
            Display().MouseDown(mbLeft, p);
            Display().MouseUp(mbLeft, p);
        },
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(sub, (Lines{"[..]", "inner.txt", "pic.bmp"}));
    // With All files, c.bmp and notes.md show too, but the hidden file still does not.
    EXPECT_EQ(back, (Lines{"[..]", "[alpha]", "[Sub]", "A.TXT", "b.txt", "c.bmp", "notes.md"}));
    // Cancel leaves FileName as it was before Execute.
    EXPECT_EQ(dialog.FileName(), (Dir / "earlier.txt").string());

    Drive({[&] { DoubleClickEntry("c.bmp"); }});
    // The same dialog runs again; a double click on a file chooses it and closes the dialog.
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), (Dir / "c.bmp").string());
}

TEST_F(OpenDialog, MissingFilesAndUnreadableFoldersGetAMessageAndTheDialogStays)
{
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir(Dir.string());
    // Made before Execute, so the first listing includes [gone].
    fs::create_directories(Dir / "gone");
    std::string notFound, unreadable;
    Lines afterMissing, afterGone;
    Drive({
        [&] {
            for (char32_t c : std::u32string(U"missing.txt")) Display().Char(c);
            Key(VK_RETURN);
        },
        [&] {
            notFound = MessageShown();
            // Return dismisses the message box and leaves the dialog open.
            Key(VK_RETURN);  // OK
        },
        [&] {
            afterMissing = Entries();
            // Deleted after listing, so opening it fails while its entry still shows.
            fs::remove_all(Dir / "gone");
            DoubleClickEntry("[gone]");
        },
        [&] {
            unreadable = MessageShown();
            Key(VK_RETURN);
        },
        [&] {
            afterGone = Entries();
            Key(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_NE(notFound.find("File not found"), std::string::npos) << notFound;
    EXPECT_NE(notFound.find("missing.txt"), std::string::npos) << notFound;
    EXPECT_FALSE(afterMissing.empty());  // still the same folder
    EXPECT_NE(unreadable.find((Dir / "gone").string()), std::string::npos) << unreadable;
    // After the failed read the list is empty, yet the dialog still shows to take the Escape.
    EXPECT_TRUE(afterGone.empty());
}
