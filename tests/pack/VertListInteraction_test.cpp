/*
 * Drives a vertical icon list with simulated mouse, key, focus and modal-box input. It checks hot,
 * pressed and sunk frames by sampling pixels, and checks the order of item, click and mouse
 * events, selection, scrolling into view, popup menu requests and how item commands reach an
 * external opener. The fixture builds the list on FForm and supplies the input helpers; MoveTo,
 * Press, Release and Click send input, and Advance moves the clock. Most steps end by requiring
 * the screen to equal a full repaint, so incremental redraws can leave no stale pixels.
 * RecordClicks and FEvents turn callback order into comparable strings, and FrameColours and Frame
 * compare the four frame lines.
 */
#include "tests/pack/VertListFixture.h"

#include "platform/app/MessageBox.h"
#include "platform/app/Shell.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Menus.h"
#include "platform/core/Input.h"
#include "platform/core/Keys.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Adds event recording and frame sampling to the list fixture; every handler the tests install
// writes into the one FEvents vector, so tests clear it before the step whose events they compare.
class VertListInteraction : public VertListFixture {
protected:
    // Every click of the list, as "event:caption".
    void RecordClicks(TZvVertListView* list)
    {
        // Leaves the processed flag untouched, so the list still goes on to launch the item's
        // command after recording.
        list->OnExecuteItem = [this](TObject*, TZvVertListItem* item, bool&) {
            FEvents.push_back("execute:" + item->Caption());
        };
        // In a click this fires after the item's own OnItemClick, as the expected event order in
        // the click test shows.
        list->OnButtonClick = [this](TObject*, TListItem* item) { FEvents.push_back("click:" + item->Caption()); };
    }

    // The colours of an item's frame lines: left, top, right and bottom.
    std::vector<TColor> FrameColours(TZvVertListView* list, TListItem* item)
    {
        // Samples one pixel at the middle of each edge, so corners where two lines meet are never
        // read; for a frame (10,20)-(50,60) the samples are (10,40), (30,20), (50,40) and (30,60),
        // which relies on the right and bottom lines lying on Right and Bottom themselves.
        const TRect r = list->ItemFrameRect(item);
        const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
        return {Pixel(list, r.Left, midY), Pixel(list, midX, r.Top), Pixel(list, r.Right, midY),
                Pixel(list, midX, r.Bottom)};
    }

    // Builds the expected colours in the same left, top, right, bottom order: raised is the light
    // colour top-left and black bottom-right, sunk swaps them; ColorToRGB turns named and system
    // colours into the RGB values Pixel returns.
    static std::vector<TColor> Frame(TColor topLeft, TColor bottomRight)
    {
        return {ColorToRGB(topLeft), ColorToRGB(topLeft), ColorToRGB(bottomRight), ColorToRGB(bottomRight)};
    }

    // Event strings such as "execute:Item 2", appended in the order the handlers run.
    std::vector<std::string> FEvents;
};

}  // namespace

TEST_F(VertListInteraction, TheHotItemIsFramedRaisedAndSunkWhilePressed)
{
    // Highlight selection changes the frame's light line from silver to white and fills the frame
    // with the highlight colour instead of the window colour.
    struct Case {
        bool highlight;
        TColor light;
        TColor inside;  // between the image and the frame's right line
    };
    // Each round builds a new list and frees the form at its end, so one round's hot or pressed
    // state cannot leak into the next.
    for (const Case& c : {Case{false, clSilver, clWindow}, Case{true, clWhite, clLime}}) {
        TZvVertListView* list = MakeList(3);
        list->SetHighlightSelection(c.highlight);
        list->SetHighlightColor(clLime);
        TListItem* item = list->Items()[1];
        const TPoint centre = IconCentre(item);
        const TRect frame = list->ItemFrameRect(item);

        MoveTo(list, centre.X, centre.Y);
        EXPECT_EQ(list->HotItem(), item);
        EXPECT_EQ(FrameColours(list, item), Frame(c.light, clBlack)) << c.highlight;
        // One pixel inside the right line at icon height shows the frame's fill: window colour
        // without highlight, lime with it.
        EXPECT_EQ(Pixel(list, frame.Right - 1, centre.Y), ColorToRGB(c.inside));
        // An empty string means no pixel differs between what was shown and a full repaint.
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");

        // Holding the button sinks the frame by swapping its light and dark lines.
        Press(list, centre.X, centre.Y);
        EXPECT_EQ(FrameColours(list, item), Frame(clBlack, c.light)) << c.highlight;
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
        Release(list, centre.X, centre.Y);
        // Released over the same item it is still hot, so the frame is raised again.
        EXPECT_EQ(FrameColours(list, item), Frame(c.light, clBlack)) << c.highlight;

        // Onto the gap between items: no hot item, no frame.
        MoveTo(list, centre.X, ItemBounds(item).Bottom + 3);
        // The gap three pixels below the item belongs to no item.
        EXPECT_EQ(list->HotItem(), nullptr);
        // The frame's former left line now shows plain window colour, so the old frame was erased.
        EXPECT_EQ(Pixel(list, frame.Left, centre.Y), ColorToRGB(clWindow));
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
        // Frees the list with the form before the next round calls MakeList.
        FForm->Free();
    }
}

// The highlight font colour shows only when both the expanded selection type and highlight
// selection are on.
TEST_F(VertListInteraction, TheHighlightFontColourNeedsTheExpandedHighlight)
{
    TZvVertListView* list = MakeList(3);
    list->SetHighlightFontColor(clRed);
    list->SetHighlightColor(clYellow);
    TListItem* item = list->Items()[0];
    const TRect label = item->DisplayRect(drLabel);
    // Text is blended into what is under it: red text on yellow or white
    // leaves pixels with much red and little green, black text none.
    const auto redInCaption = [&] {
        // Counts caption pixels that are strongly red and weak in green.
        int n = 0;
        for (int y = label.Top; y < label.Bottom; ++y)
            for (int x = label.Left; x < label.Right; ++x) {
                const TColor c = Pixel(list, x, y);
                // A yellow (FFFF00) or white background pixel has full green and is not counted,
                // while pure red text (FF0000) is, so any count above zero means red text was
                // drawn.
                n += GetRValue(c) >= 0xC0 && GetGValue(c) <= 0x80;
            }
        return n;
    };
    // The first item is made hot; the settings below change how its caption is drawn.
    MoveTo(list, IconCentre(item).X, IconCentre(item).Y);
    // Of the three combinations only expanded with highlight gives red text; standard with
    // highlight and expanded without highlight both keep black text.
    for (const auto& [type, highlight, red] : {std::tuple{stStandard, true, false}, std::tuple{stExpanded, false, false},
                                               std::tuple{stExpanded, true, true}}) {
        list->SetSelectionType(type);
        list->SetHighlightSelection(highlight);
        // Lets pending repaints run before the caption pixels are read.
        Settle();
        EXPECT_EQ(redInCaption() > 0, red) << type << highlight;
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    }
    // The expanded frame spans the list and is filled behind the caption.
    EXPECT_EQ(Pixel(list, 3, label.Top + 1), ColorToRGB(clYellow));
    // In the 100-pixel-wide list x 0 is the expanded frame's white light line and x 99 its black
    // dark line, while x 3 lies inside the yellow fill.
    EXPECT_EQ(Pixel(list, 0, label.Top + 1), ColorToRGB(clWhite));
    EXPECT_EQ(Pixel(list, 99, label.Top + 1), ColorToRGB(clBlack));
}

// A selected item drawn sunk keeps the sunk frame while hot, instead of being raised.
TEST_F(VertListInteraction, ASunkSelectedItemStaysSunkWhenHot)
{
    TZvVertListView* list = MakeList(3);
    list->SetSunkSelected(true);
    TListItem* item = list->Items()[1];
    list->SelectItem(item);
    Settle();
    // Sunk without highlight: black top-left and silver bottom-right.
    EXPECT_EQ(FrameColours(list, item), Frame(clBlack, clSilver));
    MoveTo(list, IconCentre(item).X, IconCentre(item).Y);
    EXPECT_EQ(list->HotItem(), item);
    EXPECT_EQ(FrameColours(list, item), Frame(clBlack, clSilver));
    list->SetHighlightSelection(true);
    Settle();
    // Highlight selection turns the sunk frame's light line white.
    EXPECT_EQ(FrameColours(list, item), Frame(clBlack, clWhite));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    // Another hot item is raised beside it.
    MoveTo(list, IconCentre(list->Items()[0]).X, IconCentre(list->Items()[0]).Y);
    // The hot neighbour is raised while the selected item keeps its sunk frame.
    EXPECT_EQ(FrameColours(list, list->Items()[0]), Frame(clWhite, clBlack));
    EXPECT_EQ(FrameColours(list, item), Frame(clBlack, clWhite));
    list->SetSunkSelected(false);
    Settle();
    // With sunk selection off and the mouse on another item, the selected item loses its frame.
    EXPECT_EQ(Pixel(list, list->ItemFrameRect(item).Left, IconCentre(item).Y), ColorToRGB(clWindow));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListInteraction, TheHotItemGoesWhenTheMouseDoes)
{
    // Eight items overflow the list, so the down arrow is shown.
    TZvVertListView* list = MakeList(8);
    TListItem* item = list->Items()[0];
    MoveTo(list, IconCentre(item).X, IconCentre(item).Y);
    ASSERT_EQ(list->HotItem(), item);
    // Onto the visible down button.
    TZvScrollButton* down = list->ScrollDownButton();
    ASSERT_TRUE(down->Visible());
    // The arrow lies over the list's client area, yet pointing at it clears the hot item.
    MoveTo(list, down->Left() + 3, down->Top() + 3);
    EXPECT_EQ(list->HotItem(), nullptr);

    MoveTo(list, IconCentre(item).X, IconCentre(item).Y);
    ASSERT_EQ(list->HotItem(), item);
    // Moving onto the form outside the list clears the hot item only after time passes, so the
    // clock is advanced before the check.
    MoveTo(FForm, 150, 100);
    Advance(20);
    EXPECT_EQ(list->HotItem(), nullptr);
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListInteraction, AClickSelectsExecutesAndReportsTheItemOnce)
{
    TZvVertListView* list = MakeList(3);
    RecordClicks(list);
    std::vector<std::vector<std::string>> started;
    // Replaces process starting with a recorder that reports success; the previous launcher is
    // kept and put back once launching is no longer under test.
    const TProcessLauncher old = SetProcessLauncher([&](const std::vector<std::string>& argv, const std::string&) {
        started.push_back(argv);
        return true;
    });
    auto* item = dynamic_cast<TZvVertListItem*>(list->Items()[2]);
    ASSERT_TRUE(item);
    item->SetCommand("https://example.org/mail");
    // The item's click handler is called with the list as sender.
    item->OnItemClick = [&](TObject* sender) { FEvents.push_back(std::string("item:") + (sender == list ? "list" : "?")); };

    Click(list, IconCentre(item).X, IconCentre(item).Y);
    EXPECT_EQ(list->Selected(), item);
    // One click gives one of each event: execute, then the item's handler, then the list's button
    // click.
    EXPECT_EQ(FEvents, (std::vector<std::string>{"execute:Item 2", "item:list", "click:Item 2"}));
    ASSERT_EQ(started.size(), 1u);
    // The command goes to the desktop opener as its single argument.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org/mail"}));

    // Clicking the selected item clicks it again; a handler that processed
    // it stops the desktop, not the events.
    list->OnExecuteItem = [this](TObject*, TZvVertListItem*, bool& processed) {
        FEvents.push_back("processed");
        processed = true;
    };
    FEvents.clear();
    // Clicking the item that is already selected still runs the whole click.
    Click(list, IconCentre(item).X, IconCentre(item).Y);
    EXPECT_EQ(FEvents, (std::vector<std::string>{"processed", "item:list", "click:Item 2"}));
    EXPECT_EQ(started.size(), 1u);
    SetProcessLauncher(old);

    // Empty space: the mouse events only.
    FEvents.clear();
    list->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { FEvents.push_back("down"); };
    list->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { FEvents.push_back("up"); };
    list->OnClick = [this](TObject*) { FEvents.push_back("onclick"); };
    // (50,195) is empty space below the three items: only mouse events fire, OnClick between down
    // and up, and the selection stays.
    Click(list, 50, 195);
    EXPECT_EQ(FEvents, (std::vector<std::string>{"down", "onclick", "up"}));
    EXPECT_EQ(list->Selected(), item);
}

TEST_F(VertListInteraction, ADoubleClickIsAPressThenTheDoubleClickEvents)
{
    TZvVertListView* list = MakeList(3);
    RecordClicks(list);
    // Without an execute handler the clicks below record only click, mouse and double-click
    // events.
    list->OnExecuteItem = nullptr;
    const auto button = [](TMouseButton b) { return std::string(b == mbLeft ? "L" : "R"); };
    list->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState shift, int, int) {
        FEvents.push_back("down" + button(b) + (shift.Contains(ssDouble) ? "+double" : ""));
    };
    list->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int) { FEvents.push_back("up" + button(b)); };
    list->OnClick = [this](TObject*) { FEvents.push_back("onclick"); };
    list->OnDblClick = [this](TObject*) { FEvents.push_back("dblclick"); };

    // The item is clicked at both releases.
    const TPoint p = IconCentre(list->Items()[1]);
    Click(list, p.X, p.Y);
    Click(list, p.X, p.Y);
    // The second press gives a plain down, then OnDblClick, then a down with ssDouble; the item is
    // clicked on each release.
    EXPECT_EQ(FEvents, (std::vector<std::string>{"downL", "click:Item 1", "onclick", "upL", "downL", "dblclick",
                                                 "downL+double", "click:Item 1", "onclick", "upL"}));

    // Waits long enough that the next clicks are not taken as part of the previous double click.
    Advance(1000);
    FEvents.clear();
    Click(list, 50, 195, mbRight);
    Click(list, 50, 195, mbRight);
    // A right double click on empty space still raises OnDblClick but no item or OnClick events.
    EXPECT_EQ(FEvents, (std::vector<std::string>{"downR", "upR", "downR", "dblclick", "downR+double", "upR"}));
}

TEST_F(VertListInteraction, SelectingFromCodeClicksOnlyTheItemThatGainsTheSelection)
{
    TZvVertListView* list = MakeList(6);
    RecordClicks(list);
    list->OnExecuteItem = nullptr;
    // Each item that gains the selection from code is clicked once; focusing the item that is
    // already selected adds no click.
    list->Items()[0]->SetSelected(true);
    list->Items()[0]->SetFocused(true);
    list->Items()[1]->SetSelected(true);
    list->SelectItem(list->Items()[2]);
    // Renaming or re-imaging the selected item is no click.
    list->Items()[2]->SetCaption("Renamed");
    list->Items()[2]->SetImageIndex(4);
    EXPECT_EQ(FEvents, (std::vector<std::string>{"click:Item 0", "click:Item 1", "click:Item 2"}));

    // An item selected from code below the visible part is scrolled to.
    list->SetHeight(150);
    list->Items()[5]->SetSelected(true);
    EXPECT_GE(ItemBounds(list->Items()[5]).Top, 5);
    EXPECT_LE(ItemBounds(list->Items()[5]).Bottom, 150);
}

TEST_F(VertListInteraction, ArrowKeysMoveTheSelectionOnlyWhenItIsShown)
{
    TZvVertListView* list = MakeList(4);
    RecordClicks(list);
    list->OnExecuteItem = nullptr;
    int keyDowns = 0;
    // Counts key-down events the list passes on to its handler.
    list->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { ++keyDowns; };
    Click(list, IconCentre(list->Items()[1]).X, IconCentre(list->Items()[1]).Y);
    FEvents.clear();
    // Without sunk selection the selection is not shown: the arrow key neither moves it nor
    // reaches OnKeyDown.
    TapKey(VK_DOWN);
    EXPECT_EQ(list->Selected(), list->Items()[1]);
    EXPECT_EQ(keyDowns, 0);
    EXPECT_TRUE(FEvents.empty());

    list->SetSunkSelected(true);
    // With sunk selection on, the key moves the selection down, reaches OnKeyDown and clicks the
    // new item.
    TapKey(VK_DOWN);
    EXPECT_EQ(list->Selected(), list->Items()[2]);
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(FEvents, (std::vector<std::string>{"click:Item 2"}));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

TEST_F(VertListInteraction, TheRightButtonAsksForTheMenuOfTheItemUnderTheMouse)
{
    TZvVertListView* list = MakeList(3);
    std::vector<TListItem*> asked;
    // Records the item under the mouse and sets the menu to nullptr, so no menu is shown.
    list->OnPopupMenu = [&](TObject*, TListItem* item, TPopupMenu*& menu) {
        asked.push_back(item);
        menu = nullptr;
    };
    auto* menu = new TPopupMenu(FForm);
    list->SetPopupMenu(menu);
    Click(list, IconCentre(list->Items()[1]).X, IconCentre(list->Items()[1]).Y, mbRight);
    Click(list, 50, 195, mbRight);
    // Over an item the handler gets that item, over empty space nullptr; a right click never
    // selects.
    EXPECT_EQ(asked, (std::vector<TListItem*>{list->Items()[1], nullptr}));
    EXPECT_EQ(list->Selected(), nullptr);
}

TEST_F(VertListInteraction, APressThatLosesTheMouseEndsWithoutAClick)
{
    TZvVertListView* list = MakeList(3);
    RecordClicks(list);
    TListItem* item = list->Items()[1];
    const TPoint centre = IconCentre(item);

    // The program loses the focus while an item is held.
    Press(list, centre.X, centre.Y);
    ASSERT_EQ(list->PressedItem(), item);
    // Posts an application deactivation while the item is still held.
    TInputEvent deactivate;
    deactivate.Type = TInputEvent::AppDeactivate;
    Display().Post(deactivate);
    Settle();
    // Losing the focus ends the press.
    EXPECT_EQ(list->PressedItem(), nullptr);
    // The mouse still rests on the item, so it stays hot with a raised frame.
    EXPECT_EQ(FrameColours(list, item), Frame(clSilver, clBlack));
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
    // Releasing afterwards neither clicks nor selects the item.
    Release(list, centre.X, centre.Y);
    EXPECT_TRUE(FEvents.empty());
    EXPECT_EQ(list->Selected(), nullptr);
}

TEST_F(VertListInteraction, APressWhoseFocusChangeWaitsInAMessageBoxIsOverWhenTheButtonIsUp)
{
    TZvVertListView* list = MakeList(3);
    RecordClicks(list);
    auto* edit = new TEdit(FForm);
    edit->SetParent(FForm);
    edit->SetBounds(110, 10, 80, 22);
    // Leaving the edit opens a modal message box, so the list's press starts a modal loop while
    // the focus moves.
    edit->OnExit = [](TObject*) { MessageBox("Check the entry.", "Zarvo", MB_OK); };
    // The edit must hold the focus first for pressing the list to trigger its exit handler.
    edit->SetFocus();
    Settle();

    // The user lets go of the mouse while the box is open, then answers it.
    EXPECT_GE(PressAnsweredInAModalLoop(list->ClientToScreen(IconCentre(list->Items()[1]))), 1) << "the box never opened";
    // After the box is answered no window holds the mouse capture and no item stays pressed or
    // clicked.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(list->PressedItem(), nullptr);
    EXPECT_TRUE(FEvents.empty());
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

// Every look the mouse gives an item, in every combination of the settings
// that shape frames and captions, is what a full repaint draws.
TEST_F(VertListInteraction, EveryLookMatchesAFullRepaint)
{
    // The list is built once, so each combination starts from the state the previous one left.
    TZvVertListView* list = MakeList(4);
    list->SetHighlightColor(clYellow);
    list->SetHighlightFontColor(clRed);
    list->Items()[1]->SetSelected(true);
    const auto at = [&](int index) { return IconCentre(list->Items()[index]); };
    // 2 views times 2 image settings times 2 selection types times 8 flag values give 64
    // combinations.
    for (TViewStyle view : {vsIcon, vsSmallIcon})
        for (bool images : {true, false})
            for (TSelectionType type : {stStandard, stExpanded})
                for (int flags = 0; flags < 8; ++flags) {
                    // Bit 1 turns on highlight selection, bit 2 sunk selection and bit 4 dragging;
                    // flags 5, for example, is highlight plus dragging.
                    list->SetViewStyle(view);
                    list->SetLargeImages(images ? FLarge : nullptr);
                    list->SetSmallImages(images ? FSmall : nullptr);
                    list->SetSelectionType(type);
                    list->SetHighlightSelection(flags & 1);
                    list->SetSunkSelected(flags & 2);
                    list->SetDragEnabled(flags & 4);
                    SCOPED_TRACE(testing::Message() << "view " << view << " images " << images << " type " << type
                                                    << " flags " << flags);
                    const auto check = [&](const char* step) {
                        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "") << step;
                    };
                    MoveTo(list, at(0).X, at(0).Y);
                    check("hot");
                    MoveTo(list, at(1).X, at(1).Y);
                    check("hot selected");
                    Press(list, at(1).X, at(1).Y);
                    check("pressed selected");
                    MoveTo(list, at(2).X, at(2).Y);
                    check("held over another");
                    // (50,198) is empty space near the bottom, below every item.
                    MoveTo(list, 50, 198);
                    check("held over nothing");
                    Release(list, 50, 198);
                    check("released");
                    // Leaving the list and advancing the clock lets the hot item clear.
                    MoveTo(FForm, 150, 50);
                    Advance(20);
                    check("left");
                }
}

// Commands and parameters reach the program that opens them as exactly one
// argument each: a stand-in opener first in PATH writes what it got.
TEST_F(VertListInteraction, ItemCommandsReachTheOpenerAsOneArgumentEach)
{
    // The process id keeps the directory apart from other test runs.
    const std::string dir = testing::TempDir() + "zv-opener-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string out = dir + "/arguments";
    // The same script is written twice: under the name the list launches through PATH, and as a
    // program called by its full path.
    for (const char* name : {"xdg-open", "opener"}) {
        const std::string path = dir + "/" + name;
        // The script prints each argument in brackets on its own line into a temporary file and
        // then renames it, so the output file only appears once it is complete.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"[$a]\"; done > \"" << out << ".tmp\"\nmv \""
                            << out << ".tmp\" \"" << out << "\"\n";
        // owner_all makes the scripts executable.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Putting the directory first in PATH makes the launch find this script before any system
    // opener.
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    // Builds a one-item list with the given command and parameters, clicks it and returns the
    // lines the script wrote.
    const auto opened = [&](const std::string& command, const std::string& parameters) {
        std::filesystem::remove(out);
        TZvVertListView* list = MakeList(1);
        auto* item = dynamic_cast<TZvVertListItem*>(list->Items()[0]);
        item->SetCommand(command);
        item->SetParameters(parameters);
        Click(list, IconCentre(item).X, IconCentre(item).Y);
        FForm->Free();
        // The opener runs on its own; wait for what it wrote.
        for (int i = 0; i < 400 && !std::filesystem::exists(out); ++i) usleep(5000);
        // If the script never ran within the wait, the file is missing and an empty vector is
        // returned.
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    // A command beginning with a dash is passed with "./" in front, so the opener cannot take it
    // for an option.
    EXPECT_EQ(opened("-rf --help", ""), (std::vector<std::string>{"[./-rf --help]"}));
    // Shell characters in the command arrive unchanged as one argument; no shell interprets them.
    EXPECT_EQ(opened("a;b $(touch x) \"q\" `id`", ""), (std::vector<std::string>{"[a;b $(touch x) \"q\" `id`]"}));
    // Parameters are split at spaces; double quotes group words and a doubled quote inside them
    // gives one literal quote, so this string yields five arguments.
    EXPECT_EQ(opened(dir + "/opener", "-x \"two words\" ; $(id) \"say \"\"hi\"\"\""),
              (std::vector<std::string>{"[-x]", "[two words]", "[;]", "[$(id)]", "[say \"hi\"]"}));
    // Restores PATH and removes the scripts and their output.
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(VertListInteraction, AClickHandlerMayDeleteTheClickedItem)
{
    // Each handler deletes the item; the events after it hear of no item.
    for (int handler = 0; handler < 4; ++handler) {
        TZvVertListView* list = MakeList(3);
        RecordClicks(list);
        auto* item = dynamic_cast<TZvVertListItem*>(list->Items()[1]);
        item->OnItemClick = [this](TObject*) { FEvents.push_back("item"); };
        // Deletes the second item, the one the test clicks.
        const auto remove = [list] { list->Items()[1]->Delete(); };
        switch (handler) {
        // The count guard makes the change handler delete only once, not again on the change
        // caused by the deletion.
        case 0: list->OnChange = [&](TObject*, TListItem*, TItemChange) { if (list->Items().Count() == 3) remove(); }; break;
        case 1: list->OnExecuteItem = [&](TObject*, TZvVertListItem*, bool&) { remove(); }; break;
        case 2: item->OnItemClick = [&](TObject*) { remove(); }; break;
        default: list->OnButtonClick = [&](TObject*, TListItem*) { remove(); }; break;
        }
        FEvents.clear();
        Click(list, IconCentre(item).X, IconCentre(item).Y);
        // The item is gone, and the former third item has moved to index 1.
        ASSERT_EQ(list->Items().Count(), 2) << handler;
        EXPECT_EQ(list->Items()[1]->Caption(), "Item 2");
        // The hot item is cleared rather than left pointing at the deleted item.
        EXPECT_EQ(list->HotItem(), nullptr);
        // Only events recorded before the deleting handler appear: none when deleting on change or
        // execute, "execute" when the item's handler deletes, and execute plus item when the
        // button click handler deletes.
        EXPECT_EQ(FEvents.size(), handler == 0 ? 0u : static_cast<std::size_t>(handler - 1)) << handler;
        EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
        FForm->Free();
    }
}
