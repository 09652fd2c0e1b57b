#include "tests/pack/VertListFixture.h"

#include "pack/outbar/OutBarUnit.h"
#include "platform/app/FileKind.h"
#include "platform/app/FileShortcut.h"
#include "platform/app/Shell.h"
#include "platform/controls/Panel.h"
#include "platform/core/Keys.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A list that accepts files on a form, and a folder of files to drop that
// goes with the test.
class VertListFileDrop : public VertListFixture {
protected:
    VertListFileDrop()
    {
        InitializeOutBarUnit();
        FFolder = fs::temp_directory_path() /
                  ("zv-file-drop-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(FFolder);
        App().OnException = [this](TObject*, const std::exception& error) { FErrors.push_back(error.what()); };
    }
    ~VertListFileDrop() override
    {
        std::error_code ignored;
        fs::remove_all(FFolder, ignored);
    }

    TZvVertListView* MakeAcceptingList(int items)
    {
        TZvVertListView* list = MakeList(items, 100, 300);
        list->SetAcceptFiles(true);
        return list;
    }

    // A file of the folder with some contents; `executable` sets its
    // execute bits.
    std::string MakeFile(const std::string& name, bool executable = false)
    {
        const fs::path path = FFolder / name;
        std::ofstream(path) << "contents\n";
        if (executable) fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add);
        return path.string();
    }

    // The desktop lets `files` go at a client point of `control`.
    void Drop(TControl* control, TPoint p, std::vector<std::string> files)
    {
        Display().DropFiles(control->ClientToScreen(p), std::move(files));
        Settle();
    }

    static std::vector<std::string> Captions(TZvVertListView* list)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < list->Items().Count(); ++i) captions.push_back(list->Items()[i]->Caption());
        return captions;
    }

    static TZvVertListItem* Item(TZvVertListView* list, int index)
    {
        return dynamic_cast<TZvVertListItem*>(list->Items()[index]);
    }

    // The place an item dragged from another list shows its marker at for
    // a client point of `list`.
    int MarkerPlaceAt(TZvVertListView* list, TPoint p)
    {
        TZvVertListView* source = AddList(FForm, Bounds(120, 0, 80, 200));
        AddItems(source, 1);
        Settle();
        StartDrag(source, 0);
        MoveTo(list, p.X, p.Y);
        const int place = list->DragPlaceIndex();
        TapKey(VK_ESCAPE);
        Release(list, p.X, p.Y);
        source->Free();
        Settle();
        return place;
    }

    fs::path FFolder;
    std::vector<std::string> FErrors;
};

}  // namespace

TEST_F(VertListFileDrop, AFileLandsWhereTheMarkerShowsAsAShortcutToIt)
{
    // The gap above the first item, between two items, and after the last.
    for (const int gapAbove : {0, 1, 3}) {
        SCOPED_TRACE(gapAbove);
        TZvVertListView* list = MakeAcceptingList(3);
        const std::string file = MakeFile("Quarterly report.txt");
        const TPoint p = gapAbove < 3 ? TPoint{50, ItemBounds(list->Items()[gapAbove]).Top - 3}
                                      : TPoint{50, ItemBounds(list->Items()[2]).Bottom + 3};
        const int marker = MarkerPlaceAt(list, p);
        ASSERT_EQ(marker, gapAbove);

        Drop(list, p, {file});
        ASSERT_EQ(list->Items().Count(), 4);
        TZvVertListItem* item = Item(list, marker);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Caption(), "Quarterly report.txt");
        EXPECT_EQ(item->Command(), file);
        EXPECT_EQ(item->Parameters(), "");
        EXPECT_EQ(item->ImageIndex(), 0) << "unless told otherwise, the list's first image";
        EXPECT_EQ(list->DragPlaceIndex(), -1);
        EXPECT_EQ(FErrors, std::vector<std::string>{});
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
        FForm->Free();
    }
}

TEST_F(VertListFileDrop, SeveralFilesKeepTheirOrderAndAPointOnAnItemTakesTheNearerGap)
{
    TZvVertListView* list = MakeAcceptingList(3);
    // The upper half of item 0: before it.
    Drop(list, {50, ItemBounds(list->Items()[0]).Top + 2}, {MakeFile("d.txt")});
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"d.txt", "Item 0", "Item 1", "Item 2"}));
    // The lower half of item 1: after it.
    const std::vector<std::string> files = {MakeFile("b.txt"), MakeFile("a.txt"), MakeFile("c.txt")};
    Drop(list, {50, ItemBounds(list->Items()[2]).Bottom - 2}, files);
    EXPECT_EQ(Captions(list),
              (std::vector<std::string>{"d.txt", "Item 0", "Item 1", "b.txt", "a.txt", "c.txt", "Item 2"}));
    // The last one dropped is brought into view.
    EXPECT_TRUE(list->IsItemVisible(list->Items()[5], false));
    EXPECT_EQ(FErrors, std::vector<std::string>{});
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListFileDrop, EachKindOfFileGetsItsImage)
{
    fs::create_directories(FFolder / "Photos");
    const struct {
        std::string Path;
        TFileKind Kind;
    } cases[] = {
        {(FFolder / "Photos").string(), fkFolder},
        {(FFolder / "Photos/").string(), fkFolder},
        {MakeFile("holiday.JPG"), fkPicture},
        // The extension wins over an execute bit that every file on some
        // file systems has.
        {MakeFile("scan.png", true), fkPicture},
        {MakeFile("letter.pdf"), fkDocument},
        {MakeFile("backup.tar.gz"), fkArchive},
        {MakeFile("install", true), fkProgram},
        {MakeFile("start.sh"), fkProgram},
        {MakeFile("data.xyz"), fkOther},
        {MakeFile(".profile"), fkOther},
        {MakeFile("Makefile"), fkOther},
        // Gone since it was dragged: by its name alone.
        {(FFolder / "gone.docx").string(), fkDocument},
    };
    for (const auto& c : cases) EXPECT_EQ(FileKindOf(c.Path), c.Kind) << c.Path;

    TZvVertListView* list = MakeAcceptingList(0);
    list->SetLargeImages(MakeImages(32, 4));
    for (int kind = 0; kind < kFileKindCount; ++kind) list->SetFileKindImageIndex(static_cast<TFileKind>(kind), kind);
    list->SetFileKindImageIndex(fkOther, -1);
    const std::vector<std::string> files = {cases[0].Path, cases[2].Path, cases[4].Path,
                                            cases[6].Path, cases[5].Path, cases[8].Path};
    Drop(list, {50, 5}, files);
    // Folder 0, picture 1, document 2, program 3; the archive's image 4 is
    // past the list's four images, so image 0; other: none.
    std::vector<int> images;
    for (int i = 0; i < list->Items().Count(); ++i) images.push_back(list->Items()[i]->ImageIndex());
    EXPECT_EQ(images, (std::vector<int>{0, 1, 2, 3, 0, -1}));
    EXPECT_EQ(list->Items()[0]->Caption(), "Photos");

    EXPECT_THROW(list->SetFileKindImageIndex(fkFolder, -2), Exception);
    EXPECT_THROW(list->SetFileKindImageIndex(static_cast<TFileKind>(kFileKindCount), 0), Exception);
}

TEST_F(VertListFileDrop, ADropWhereNoListTakesFilesChangesNothing)
{
    TZvVertListView* list = MakeAcceptingList(2);
    TZvVertListView* refusing = AddList(FForm, Bounds(120, 0, 80, 200));
    auto* panel = new TPanel(FForm);
    panel->SetParent(FForm);
    panel->SetBounds(120, 210, 60, 40);
    Settle();
    const std::string file = MakeFile("a.txt");
    std::vector<std::string> formDrops;
    FForm->OnDropFiles = [&](TObject*, const std::vector<std::string>& files, int x, int y) {
        formDrops.push_back(files.at(0) + " at " + std::to_string(x) + "," + std::to_string(y));
    };

    // Beside the list, on a list that does not accept files, on a panel, and
    // off the program's windows.
    Drop(FForm, {150, 250}, {file});
    Drop(refusing, {40, 100}, {file});
    Drop(panel, {10, 10}, {file});
    Display().DropFiles({5, 5}, {file});
    Settle();
    EXPECT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(refusing->Items().Count(), 0);
    EXPECT_EQ(FErrors, std::vector<std::string>{});
    // Until the form takes files: then every drop but the one off its window
    // reaches it, in its own client coordinates.
    EXPECT_EQ(formDrops, std::vector<std::string>{});
    FForm->SetAcceptFiles(true);
    Drop(refusing, {40, 100}, {file});
    Drop(panel, {10, 10}, {file});
    EXPECT_EQ(formDrops, (std::vector<std::string>{file + " at 160,100", file + " at 130,220"}));

    // A disabled list leaves them to its parent.
    list->SetEnabled(false);
    Drop(list, {50, 5}, {file});
    EXPECT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(formDrops.size(), 3u);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListFileDrop, OddPathsGiveSaneItemsOrAClearMessage)
{
    TZvVertListView* list = MakeAcceptingList(0);
    const std::string quoted = MakeFile("say \"hi\" & 'bye'; $(rm -rf x).txt");
    const std::string newline = MakeFile("two\nlines.txt");
    const std::string latin1 = MakeFile("caf\xe9.txt");
    const std::string missing = (FFolder / "deleted meanwhile.txt").string();
    std::vector<std::string> dropped;
    list->OnDropFiles = [&](TObject*, const std::vector<std::string>& files, int, int) { dropped = files; };

    Drop(list, {50, 5}, {quoted, "", newline, missing, latin1});
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"say \"hi\" & 'bye'; $(rm -rf x).txt", "two lines.txt",
                                                          "caf\xEF\xBF\xBD.txt"}));
    // What is opened is the path byte for byte.
    EXPECT_EQ(Item(list, 0)->Command(), quoted);
    EXPECT_EQ(Item(list, 1)->Command(), newline);
    EXPECT_EQ(Item(list, 2)->Command(), latin1);
    // The handler hears of every file; the two that made no item are named
    // in one message.
    EXPECT_EQ(dropped.size(), 5u);
    ASSERT_EQ(FErrors.size(), 1u);
    EXPECT_NE(FErrors[0].find("without a path"), std::string::npos) << FErrors[0];
    EXPECT_NE(FErrors[0].find("\"" + missing + "\" does not exist"), std::string::npos) << FErrors[0];

    // A relative path and a folder's trailing slash are made whole.
    fs::create_directories(FFolder / "sub");
    const fs::path before = fs::current_path();
    fs::current_path(FFolder);
    Drop(list, {50, 5}, {"sub/../sub/"});
    fs::current_path(before);
    EXPECT_EQ(Item(list, 0)->Command(), (FFolder / "sub").string());
    EXPECT_EQ(Item(list, 0)->Caption(), "sub");
}

// A caption shows the file's real name and extension on one line, and the
// shortcut opens the file that was dropped.
TEST_F(VertListFileDrop, ShortcutsShowAndOpenWhatWasDropped)
{
    const struct {
        const char* Name;
        const char* Caption;
    } captions[] = {
        {"photo\xE2\x80\xAEgpj.exe", "photo gpj.exe"},  // right-to-left override
        {"a\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9z.sh", "a     z.sh"},
        {"one\xE2\x80\xA8two\xE2\x80\xA9three.txt", "one two three.txt"},
        {"c1\xC2\x85\xC2\x9F\xC2\x80.txt", "c1   .txt"},
        {"caf\xC3\xA9 \xE2\x80\x94 ok.txt", "caf\xC3\xA9 \xE2\x80\x94 ok.txt"},
    };
    for (const auto& c : captions) EXPECT_EQ(FileShortcut(MakeFile(c.Name)).Caption, c.Caption) << c.Caption;

    // "link/.." is the folder above where the link leads, not "a" itself.
    fs::create_directories(FFolder / "a");
    fs::create_directories(FFolder / "elsewhere" / "deep");
    fs::create_directory_symlink(FFolder / "elsewhere" / "deep", FFolder / "a" / "link");
    MakeFile("a/f.txt");
    MakeFile("elsewhere/f.txt");
    const struct {
        fs::path Dropped;
        fs::path Command;
    } paths[] = {
        {FFolder / "a" / "link" / ".." / "f.txt", FFolder / "a" / "link" / ".." / "f.txt"},
        {FFolder / "a" / "." / "link" / ".." / ".." / "a" / "f.txt", FFolder / "a" / "f.txt"},
    };
    for (const auto& c : paths) EXPECT_EQ(FileShortcut(c.Dropped.string()).Command, c.Command.string()) << c.Dropped;
}

TEST_F(VertListFileDrop, ClickingADroppedShortcutOpensItsPathAsOneArgument)
{
    TZvVertListView* list = MakeAcceptingList(1);
    const std::string file = MakeFile("-my notes \"draft\".txt");
    Drop(list, {50, ItemBounds(list->Items()[0]).Bottom + 3}, {file});
    ASSERT_EQ(list->Items().Count(), 2);

    std::vector<std::vector<std::string>> started;
    const TProcessLauncher old = SetProcessLauncher([&](const std::vector<std::string>& argv, const std::string&) {
        started.push_back(argv);
        return true;
    });
    Click(list, IconCentre(list->Items()[1]).X, IconCentre(list->Items()[1]).Y);
    SetProcessLauncher(old);
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", file}}));
}
