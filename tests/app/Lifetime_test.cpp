// The program's main form with handlers that free part of it: for every event
// the form and the pack offer, a handler frees the form (Free or Release), a
// group bar, a page, a group or the tree view, and the user sets the event
// off with the mouse, the keyboard or time. Afterwards a few hundred seeded
// pseudo-random inputs go over the screen area the form covered. A row
// passes when the freed object is gone, no error reached the application and
// the loop goes on; the sanitizer build also checks that nothing touched
// freed memory.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "pack/outbar/OutBar.h"
#include "pack/outbar/ScrollButton.h"
#include "pack/outbar/VertListView.h"
#include "platform/app/Shell.h"
#include "platform/app/Timer.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Menus.h"
#include "tests/controls/EditingFixture.h"

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// What a row's handler frees. Page is the outer bar's "GroupBar" page that
// holds the inner bar; Group is the inner bar's "Zarvo Products" group that
// holds the tree view. Application: the program ends and destroys its
// application object, which takes the form along.
// ShortcutList: the icon list of the "Outlook" group of the out bar on the
// outer bar's "Outbar" page. ShortcutBar: that out bar. ShortcutGroup: that
// "Outlook" group. SplitterPane: the out bar's pane on the "Outbar Controls"
// page; SplitterContainer: the splitter panel that holds it. OutHeader and
// HeaderPanel: the mail page's header and the folder list it drops down.
enum class Victim {
    // FormFree and FormRelease both target the form and differ only in FreeVictim, where
    // FormRelease calls Release instead of Free. VictimComponent returns the form for Application
    // too, so that row's watch follows the form. The one Application row ends the program, and its
    // Run never calls FreeVictim.
    FormFree, FormRelease, OuterBar, InnerBar, Page, Group, TreeView, ShortcutList, ShortcutBar, ShortcutGroup,
    SplitterPane, SplitterContainer, OutHeader, HeaderPanel, Application
};

// Gives the victim half of each test name and the failure text. Every enumerator has a case, so
// "?" is reached only for a value outside the enum.
const char* VictimName(Victim victim)
{
    switch (victim) {
    case Victim::FormFree: return "FormFree";
    case Victim::FormRelease: return "FormRelease";
    case Victim::OuterBar: return "OuterBar";
    case Victim::InnerBar: return "InnerBar";
    case Victim::Page: return "Page";
    case Victim::Group: return "Group";
    case Victim::TreeView: return "TreeView";
    case Victim::ShortcutList: return "ShortcutList";
    case Victim::ShortcutBar: return "ShortcutBar";
    case Victim::ShortcutGroup: return "ShortcutGroup";
    case Victim::SplitterPane: return "SplitterPane";
    case Victim::SplitterContainer: return "SplitterContainer";
    case Victim::OutHeader: return "OutHeader";
    case Victim::HeaderPanel: return "HeaderPanel";
    case Victim::Application: return "Application";
    }
    return "?";
}

// Hears of the end of one component.
class TFreeWatch : public TComponent {
public:
    // The watch has no owner, so only the fixture's optional destroys it. The constructor
    // registers with the watched component so that its end is reported through Notification below.
    explicit TFreeWatch(TComponent* watched) : TComponent(nullptr), FWatched(watched) { FreeNotification(watched); }
    bool Gone() const { return FGone; }

    // The base class handles the notice first. Only the watched component's removal sets the flag;
    // removals of other components are ignored. FGone never goes back to false.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == FWatched) FGone = true;
    }

private:
    // After registration this pointer is only compared by address, never dereferenced.
    TComponent* FWatched;
    bool FGone = false;
};

class Lifetime;

// One scripted user action shared by several rows. Each entry in Victims makes a row, so the same
// Run is repeated with a different object freed by the same handler.
struct Event {
    // Becomes the first half of each row's test name, so it holds only letters and digits.
    const char* Name;
    // Shown through SCOPED_TRACE when a check of the row fails.
    const char* How;
    // Installs the handler (which calls FreeVictim) and sets the event off.
    std::function<void(Lifetime&)> Run;
    // The objects this event's handler is tried on; order decides the order of the generated rows.
    std::vector<Victim> Victims;
    // The row ends the program instead of going on after the event.
    bool EndsProgram = false;
};

struct Row;
// Declared next to Row, before Row is complete, so that googletest finds it and prints a row as
// its name instead of its bytes.
void PrintTo(const Row& row, std::ostream* os);

struct Row {
    // Points into the static vector built by Events(), which lives until the program ends, so
    // holding it by address is sound.
    const Event* Source;
    Victim Freed;
    // For example, event "FormTimer" with Victim::Page gives "FormTimer_Page". Names stay unique
    // while event names are unique and each event lists a victim once.
    std::string Name() const { return std::string(Source->Name) + "_" + VictimName(Freed); }
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.Name();
}

// Turns the row name into a 32-bit seed. Start from a fixed value; for each byte, xor it in and
// multiply, wrapping at 32 bits. Each row thus gets its own repeatable input sequence, and
// renaming a row changes its inputs. The cast to unsigned char makes bytes above 127 hash the same
// whether char is signed or not.
std::uint32_t Seed(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Integer midpoint that rounds toward zero. A rect spanning 10..21 gives 15 on that axis.
TPoint Centre(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Each row runs SetUp first, which builds and shows the main form and starts watching the row's
// victim. The row's Run then installs a handler that calls FreeVictim and sets the event off. The
// test body checks the outcome and wanders over the old form area. The using lines lift the base
// fixtures' input helpers into public view so the event lambdas in Events() can call them.
class Lifetime : public EditingFixture, public testing::WithParamInterface<Row> {
public:
    using AppFixture::Advance;
    using AppFixture::App;
    using AppFixture::Settle;
    using AppFixture::TapKey;
    using AppFixture::Type;
    using EditingFixture::Enter;

    // Order matters here. The exception hook and the idle handler go in before the form is
    // created, so errors and modal loops during creation are already covered. The screen areas are
    // read while the form still exists. The watch is set last, once every victim exists.
    void SetUp() override
    {
        // The wandering input follows links and opens shortcuts: nothing is
        // started, and everything it opens opens.
        FLauncher = SetProcessLauncher([](const std::vector<std::string>&, const std::string&) { return true; });
        // Every exception that reaches the application is recorded here instead of being shown.
        // The test expects the list to stay empty, both after the event and after wandering.
        App().OnException = [this](TObject*, const std::exception& error) { Errors.push_back(error.what()); };
        // Modal loops such as a popup menu call Idle when they wait for input; Idle below answers
        // them.
        Display().SetIdleHandler([this] { return Idle(); });
        // Sets Form. The test body later expects App().MainForm() to be this form whenever the
        // form was not freed.
        App().CreateForm(Form);
        Form->Show();
        Settle();
        // The window rect in screen coordinates, frame included. It is kept because Wander runs
        // after the form may already be gone.
        FormArea = GetWindowRect(Form->Handle());
        const TPoint origin = Form->ClientToScreen({0, 0});
        // The client rect in screen coordinates: the origin comes from ClientToScreen of (0,0),
        // and the size from the client width and height.
        ClientArea = Bounds(origin.X, origin.Y, Form->ClientWidth(), Form->ClientHeight());
        // For the ShortcutList victim, VictimComponent calls ShortcutList(), which fills the list
        // to eight shortcuts here, before Run.
        Watch.emplace(VictimComponent(GetParam().Freed));
    }

    // Puts back the launcher that SetUp replaced, so later tests start processes as before.
    void TearDown() override { SetProcessLauncher(FLauncher); }

    // True for the three victims whose end takes the form with them. It decides whether the close
    // handlers veto, and what MainForm must be afterwards.
    bool FreesForm() const
    {
        const Victim v = GetParam().Freed;
        return v == Victim::FormFree || v == Victim::FormRelease || v == Victim::Application;
    }

    // The handlers' action; later calls find it done, since the handlers
    // stay installed while the input goes on.
    void FreeVictim()
    {
        // The handlers stay installed and may be entered again, during the free itself or by
        // Wander's input. The flag makes sure the victim is freed at most once.
        if (Fired) return;
        Fired = true;
        // Release is called on the form itself. Every other victim, FormFree included, is freed
        // through the component VictimComponent maps it to.
        if (GetParam().Freed == Victim::FormRelease)
            Form->Release();
        else
            VictimComponent(GetParam().Freed)->Free();
    }
    // Wraps FreeVictim for events that pass only a sender. The lambda captures this, so it is only
    // valid while the fixture lives.
    TNotifyEvent Freer()
    {
        return [this](TObject*) { FreeVictim(); };
    }

    // Screen points, taken before anything is freed.
    TPoint ButtonAt(TCustomZvGroupBar* bar, int index) { return bar->ClientToScreen(Centre(bar->GetButtonRect(index))); }
    // Centre of the node's text rect (DisplayRect(true)), in screen coordinates. Indexes follow
    // the tree's Items order, so node `index` must exist.
    TPoint TreeNodeAt(int index)
    {
        TTreeView* tree = Form->TreeView1;
        return tree->ClientToScreen(Centre(tree->Items()[index]->DisplayRect(true)));
    }

    // Every input helper settles after its step, so the handlers have run before the next step
    // begins.
    void Move(TPoint screen)
    {
        Display().MouseMove(screen);
        Settle();
    }
    // The pointer moves first, so the press lands where the pointer is, as a real press would.
    void Down(TPoint screen, TMouseButton button = mbLeft)
    {
        Display().MouseMove(screen);
        Display().MouseDown(button, screen);
        Settle();
    }
    void Up(TPoint screen, TMouseButton button = mbLeft)
    {
        Display().MouseMove(screen);
        Display().MouseUp(button, screen);
        Settle();
    }
    // With the default button this is a left click. Callers pass mbRight to open context menus and
    // popups.
    void ClickAt(TPoint screen, TMouseButton button = mbLeft)
    {
        Down(screen, button);
        Up(screen, button);
        // The next press is a click of its own, not the second of a double click.
        Advance(600);
    }
    // A drag of a tree node by the mouse to `to`, where the button is
    // released after `wait` milliseconds.
    void DragTreeNodeTo(TPoint to, unsigned wait = 0)
    {
        // Node 1 is the node dragged in every tree drag row. Its point is read before the press,
        // while nothing is freed yet.
        const TPoint from = TreeNodeAt(1);
        Down(from);
        // Two moves end on `to`: first 4 and 3 pixels beside it, then the point itself.
        // Over-events therefore reach the target before the release.
        Move({to.X + 4, to.Y + 3});
        Move(to);
        // With wait 0 the release follows at once. The hold-to-open rows pass 700 so the bar's
        // timer can open the button under the resting pointer.
        Advance(wait);
        Up(to);
    }
    // The window manager resizes the form's window (the outer bar fills it).
    void ResizeWindow(int width, int height)
    {
        TInputEvent event;
        event.Type = TInputEvent::Resize;
        event.Window = Form->Handle();
        event.Size = {width, height};
        // Posted to the form's window rather than set on the form. Settle then delivers it, so the
        // resize handlers have run before this returns.
        Display().Post(event);
        Settle();
    }
    // The window manager's close button.
    void CloseWindow()
    {
        TInputEvent event;
        event.Type = TInputEvent::Close;
        event.Window = Form->Handle();
        // Like ResizeWindow, a window event. OnCloseQuery and OnClose run during the Settle that
        // follows.
        Display().Post(event);
        Settle();
    }

    // The list of the out bar's open group ("Outlook"), given eight
    // shortcuts by the program's "Add Shortcut" so that it scrolls, and
    // shown from its top again (the command shows each shortcut it adds).
    TZvVertListView* ShortcutList()
    {
        // Cached after the first call, so the list is filled only once in a row.
        if (FShortcutList) return FShortcutList;
        // The open group's list of the form's out bar. The loop below adds through the program's
        // own command until eight items exist.
        FShortcutList = Form->ZvOutBar1->ActiveListView();
        while (FShortcutList->Items().Count() < 8) Form->AddIcon1Click(nullptr);
        // Settle after the scroll, so the DisplayRect calls in ShortcutAt read final positions.
        FShortcutList->Items()[0]->MakeVisible(false);
        Settle();
        return FShortcutList;
    }
    TZvOutBar* ShortcutBar() { return Form->ZvOutBar1; }
    // Unlike ShortcutAt, this reads the bar's active list each time and adds nothing, so it works
    // on the list as the form made it. `index` must exist there.
    TPoint BarShortcutAt(int index)
    {
        TZvVertListView* list = ShortcutBar()->ActiveListView();
        return list->ClientToScreen(Centre(list->Items()[index]->DisplayRect(drIcon)));
    }
    // Centre of the item's icon rect in screen coordinates. It calls ShortcutList(), so the first
    // use may fill the list.
    TPoint ShortcutAt(int index)
    {
        TListItem* item = ShortcutList()->Items()[index];
        return ShortcutList()->ClientToScreen(Centre(item->DisplayRect(drIcon)));
    }

    // Drags shortcut `index` by the mouse to the gap above shortcut `place`
    // and drops it there.
    void DragShortcut(int index, int place)
    {
        TZvVertListView* list = ShortcutList();
        const TPoint from = ShortcutAt(index);
        // x = 50 in the list's client coordinates, y 3 pixels above the top of item `place`'s
        // bounds. That is the gap before `place`; an item top of 120 gives client point (50, 117).
        const TPoint to = list->ClientToScreen({50, list->Items()[place]->DisplayRect(drBounds).Top - 3});
        Down(from);
        // A 10-pixel move straight down starts the drag before the pointer heads for the drop
        // point.
        Move({from.X, from.Y + 10});
        Move(to);
        Up(to);
    }

    // The desktop drops two files on the gap above shortcut 1.
    void DropFilesOnShortcutList()
    {
        TZvVertListView* list = ShortcutList();
        const TPoint at = list->ClientToScreen({50, list->Items()[1]->DisplayRect(drBounds).Top - 3});
        // The file goes under googletest's temp directory. The drop carries it together with the
        // directory itself: one file and one folder.
        const std::string file = testing::TempDir() + "zv-lifetime-drop.txt";
        // The temporary stream closes at the end of this statement, so the file is written before
        // the drop.
        std::ofstream(file) << "dropped\n";
        // The same gap as in DragShortcut, here above item 1. It needs at least two items, which
        // ShortcutList provides.
        Display().DropFiles(at, {file, testing::TempDir()});
        Settle();
    }

    void OpenMailPage()
    {
        // Outer button 1 opens the page that holds the out bar's pane. The check confirms the
        // click reached it.
        ClickAt(ButtonAt(Form->ZvGroupBar2, 1));
        EXPECT_TRUE(Form->OutlookBarPanel->Showing());
    }
    void OpenGroupBarPage()
    {
        // Outer button 2 opens the page with the inner bar, the tree and Label6.
        ClickAt(ButtonAt(Form->ZvGroupBar2, 2));
        EXPECT_TRUE(Form->TreeView1->Showing());
    }
    // The program's rename command opens the editor over the inner bar's
    // open group; the user types a new caption.
    void StartRenamingInnerGroup()
    {
        Form->ZvGroupBar1->EditActiveGroupCaption();
        Settle();
        // The editor must hold focus, or the typed text and the Enter that follows would go
        // elsewhere.
        EXPECT_TRUE(Form->ZvGroupBar1->CaptionEditor()->Focused());
        Type("Renamed");
    }
    // The folder list's cross (or pin), and the header's caption button.
    TPoint FolderListCross()
    {
        // The same hot button serves as the cross or the pin, depending on the folder list's
        // state, so both rows click this point.
        TZvCustomHotButton& button = Form->hpFolderList->HotButton();
        return button.ClientToScreen(Centre(button.ClientRect()));
    }
    TPoint HeaderCaption()
    {
        TZvCustomHeaderButton& button = Form->ZvOutHeader->LeftButton();
        // 5 pixels into the left button's rect horizontally, at half the button's height.
        return button.ClientToScreen({button.ButtonRect().Left + 5, button.Height() / 2});
    }
    // Opens the caption editor on shortcut `index` and types into it.
    void RenameShortcut(int index)
    {
        // Opens the editor directly, without a click, so no click or selection events come before
        // the rename.
        ShortcutList()->Items()[index]->EditCaption();
        Settle();
        // The editor must be open for the typed text, and for any Enter or focus change, to count
        // as a rename.
        EXPECT_TRUE(ShortcutList()->IsEditing());
        Type("Renamed");
    }
    TTimer* FormTimer(unsigned interval)
    {
        // Owned by the form, so freeing the form also frees the timer. Its handler is FreeVictim,
        // which acts only once however often the timer ticks. The rows advance past the interval
        // (100 to 150, 300 to 450) so it fires at least once.
        auto* timer = new TTimer(Form);
        timer->SetInterval(interval);
        timer->SetOnTimer(Freer());
        return timer;
    }
    // The next menu loop that waits for input gets a click on child `index`.
    void ChooseFromMenu(TPopupMenu* menu, int index)
    {
        // Idle reads these once a menu window is up. MenuToChoose is cleared on that use, so a
        // plan serves a single menu.
        MenuToChoose = menu;
        MenuIndex = index;
    }

    // Pointer moves, presses and releases of both buttons, keys and time
    // over the screen area `frame` of the form (its client area `client`),
    // the same for every run with the same seed. Many points fall where the
    // bars' buttons and the tree lie: the top and bottom strips of the
    // client area and its left column.
    void Wander(std::uint32_t seed, const TRect& frame, const TRect& client, int count)
    {
        // The generator is seeded per row, so a failing row replays the same input.
        std::mt19937 random(seed);
        // random() % n is a value in 0..n-1. n must be positive.
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // Half-open: a point can hit left and top but never right or bottom.
        const auto within = [&](int left, int top, int right, int bottom) {
            return TPoint{left + below(right - left), top + below(bottom - top)};
        };
        // Cases 0 to 2 each take one draw in five: the top 100-pixel strip of the client area, its
        // bottom 50-pixel strip, or its left 200-pixel column. The other two in five fall anywhere
        // in the window, frame included.
        const auto somewhere = [&] {
            switch (below(5)) {
            case 0: return within(client.Left, client.Top, client.Right, client.Top + 100);
            case 1: return within(client.Left, client.Bottom - 50, client.Right, client.Bottom);
            case 2: return within(client.Left, client.Top, client.Left + 200, client.Bottom);
            default: return within(frame.Left, frame.Top, frame.Right, frame.Bottom);
            }
        };
        // Thirteen keys. The two letters also produce lower-case characters, and space a space.
        static constexpr std::uint16_t keys[] = {VK_RETURN, VK_ESCAPE, VK_TAB, VK_F2,    VK_LEFT, VK_RIGHT,
                                                 VK_UP,     VK_DOWN,   VK_DELETE, VK_BACK, VK_SPACE, 'A', 'X'};
        // Per-button state, so presses and releases alternate for each button and the end releases
        // what is still held.
        bool leftHeld = false, rightHeld = false;
        TPoint at = somewhere();
        for (int i = 0; i < count; ++i) {
            // Ten-way draw: 3 in 10 jump to a new point, 1 in 10 nudges, 2 in 10 toggle the left
            // button, 1 in 10 the right button, 1 in 10 taps a key, and 2 in 10 let time pass.
            switch (below(10)) {
            case 0:
            case 1:
            case 2:
                at = somewhere();
                Display().MouseMove(at);
                break;
            case 3:
                // Each axis moves by -10..10 pixels. The point may leave the form's area.
                at = {at.X + below(21) - 10, at.Y + below(21) - 10};
                Display().MouseMove(at);
                break;
            case 4:
            case 5:
                if (leftHeld)
                    Display().MouseUp(mbLeft, at);
                else
                    Display().MouseDown(mbLeft, at);
                leftHeld = !leftHeld;
                break;
            case 6:
                if (rightHeld)
                    Display().MouseUp(mbRight, at);
                else
                    Display().MouseDown(mbRight, at);
                rightHeld = !rightHeld;
                break;
            case 7: {
                // A uniform pick from the keys table above.
                const std::uint16_t key = keys[below(static_cast<int>(std::size(keys)))];
                Display().KeyDown(key);
                // Virtual keys 'A' and 'X' type 'a' and 'x'.
                if (key >= 'A' && key <= 'Z') Display().Char(static_cast<char32_t>(key - 'A' + 'a'));
                if (key == VK_SPACE) Display().Char(U' ');
                Display().KeyUp(key);
                break;
            }
            default:
                // Lets 1..300 ms of time pass. The continue skips the Settle below.
                Advance(1 + static_cast<unsigned>(below(300)));
                continue;
            }
            Settle();
        }
        // No button is left pressed once the wandering ends.
        if (leftHeld) Display().MouseUp(mbLeft, at);
        if (rightHeld) Display().MouseUp(mbRight, at);
        Settle();
    }

    // The rest of a row that ends the program, in a child process: after
    // the event, main's order after its loop (the units stop, then the
    // application object goes, and its forms with it), then the process
    // ends with 0 when everything went.
    [[noreturn]] void EndProgram(const Row& row)
    {
        // Runs in the child process that EXPECT_EXIT starts, so this fixture there is a copy of
        // the parent's state at that point.
        row.Source->Run(*this);
        // Read before the application object is deleted, because App() is not used after that.
        const bool terminated = App().Terminated();
        Program.reset();
        // The application object is deleted here, which takes its forms along. After this line
        // only the watch, the display and the recorded errors are read.
        delete &App();
        std::string failures;
        if (!terminated) failures += " the loop was not told to end;";
        // The watch lives outside the application and has no owner, so it survives to report the
        // form's end.
        if (!Watch->Gone()) failures += " the form outlived the application;";
        if (!Display().Windows().empty()) failures += " windows outlived the application;";
        for (const std::string& error : Errors) failures += " error: " + error + ";";
        if (!failures.empty()) std::fprintf(stderr, "%s\n", failures.c_str());
        // A normal exit, so that a leak check at exit sees what the
        // application left behind.
        std::exit(failures.empty() ? 0 : 3);
    }

    // Set by CreateForm in SetUp.
    TForm1* Form = nullptr;
    TRect FormArea;
    TRect ClientArea;
    // Optional so it can be built in SetUp, once the form and its parts exist.
    std::optional<TFreeWatch> Watch;
    std::vector<std::string> Errors;
    // Set by FreeVictim. The test body expects it true after Run.
    bool Fired = false;
    // Built in place with the fixture, before SetUp. EndProgram resets it ahead of deleting the
    // application.
    std::optional<TDemoProgram> Program{std::in_place};
    // The launcher in place before SetUp, restored by TearDown.
    TProcessLauncher FLauncher;

private:
    // Maps each victim to the form's member. FormFree, FormRelease and Application fall to the
    // default, the form. ShortcutList may fill the list as a side effect.
    TComponent* VictimComponent(Victim victim)
    {
        switch (victim) {
        case Victim::OuterBar: return Form->ZvGroupBar2;
        case Victim::InnerBar: return Form->ZvGroupBar1;
        case Victim::Page: return Form->ZvOutBarGroup6;
        case Victim::Group: return Form->ZvOutBarGroup2;
        case Victim::TreeView: return Form->TreeView1;
        case Victim::ShortcutList: return ShortcutList();
        case Victim::ShortcutBar: return ShortcutBar();
        case Victim::ShortcutGroup: return Form->ZvOutBarGroup3;
        case Victim::SplitterPane: return Form->OutlookBarPanel;
        case Victim::SplitterContainer: return Form->ZvSplitterPanel1;
        case Victim::OutHeader: return Form->ZvOutHeader;
        case Victim::HeaderPanel: return Form->hpFolderList;
        default: return Form;
        }
    }

    // A modal loop (a popup menu) waits for input: choose the planned item,
    // or end the menu with Escape. A loop that Escape does not end fails
    // the row instead of hanging it.
    bool Idle()
    {
        // Acts only when the planned menu's window is open: the centre of item MenuIndex is
        // clicked. MenuToChoose is cleared first, so later idle calls fall through to Escape.
        if (MenuToChoose && MenuToChoose->Window()) {
            TMenuWindow* window = MenuToChoose->Window();
            const TPoint p = window->ClientToScreen(Centre(window->ItemRect(MenuIndex)));
            MenuToChoose = nullptr;
            Display().MouseMove(p);
            Display().MouseDown(mbLeft, p);
            Display().MouseUp(mbLeft, p);
            // True keeps the loop going with the click now queued.
            return true;
        }
        // Escapes counts over the whole row and is never reset. After 500 idle calls without a
        // planned click, Idle returns false.
        if (++Escapes > 500) return false;
        Display().KeyDown(VK_ESCAPE);
        Display().KeyUp(VK_ESCAPE);
        return true;
    }

    // Set by ChooseFromMenu and read only by Idle.
    TPopupMenu* MenuToChoose = nullptr;
    TZvVertListView* FShortcutList = nullptr;
    int MenuIndex = -1;
    int Escapes = 0;
};

// The seven victims tried for events on the GroupBar page: the form both ways, both bars, the
// page, the group and the tree.
const std::vector<Victim> kEveryVictim = {Victim::FormFree, Victim::FormRelease, Victim::OuterBar, Victim::InnerBar,
                                          Victim::Page,     Victim::Group,       Victim::TreeView};

// For events raised by the shortcut list itself: the form both ways, the outer bar, and the list.
const std::vector<Victim> kShortcutVictims = {Victim::FormFree, Victim::FormRelease, Victim::OuterBar,
                                              Victim::ShortcutList};

// For the pane rows: the form both ways, the outer bar, the pane, and the splitter panel that
// holds it.
const std::vector<Victim> kSplitterVictims = {Victim::FormFree, Victim::FormRelease, Victim::OuterBar,
                                              Victim::SplitterPane, Victim::SplitterContainer};

// The shortcut bar and its list, besides the form both ways and the outer bar.
const std::vector<Victim> kOutBarVictims = {Victim::FormFree, Victim::FormRelease, Victim::OuterBar,
                                            Victim::ShortcutBar, Victim::ShortcutList};

// kOutBarVictims plus the group whose list holds the shortcuts.
const std::vector<Victim> kRestoreVictims = {Victim::FormFree,    Victim::FormRelease,  Victim::OuterBar,
                                             Victim::ShortcutBar, Victim::ShortcutList, Victim::ShortcutGroup};

// The out bar's layout with its "Outlook" group first and given two
// shortcuts, a group made anew and the "Other" group deleted.
const char* const kOutBarLayout = "object Layout: TZvPackLayout\n  Format = 1\n  object ZvOutBar1: TZvOutBar\n"
                                  "    Groups = <\n      item\n        Name = 'ZvOutBarGroup3'\n"
                                  "        Items = <\n          item\n            Caption = 'Restored'\n          end\n"
                                  "          item\n            Caption = 'Restored too'\n          end>\n      end\n"
                                  "      item\n        Caption = 'Made anew'\n      end>\n  end\nend\n";

// The splitter panel, the header and the folder list, besides the form both ways and the outer
// bar.
const std::vector<Victim> kHeaderVictims = {Victim::FormFree, Victim::FormRelease, Victim::OuterBar,
                                            Victim::SplitterContainer, Victim::OutHeader, Victim::HeaderPanel};

// A function-local static, built on first call and kept until the program ends, so every
// Row::Source stays valid.
const std::vector<Event>& Events()
{
    static const std::vector<Event> events = {
        {"MenuCommand", "right-click the tree, choose 'Remove Group' in PopupMenu1",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             TPopupMenu* menu = t.Form->PopupMenu1;
             // Found by component name. ASSERT_TRUE in this void lambda returns only from Run, and
             // the test body still runs its checks.
             auto* remove = dynamic_cast<TMenuItem*>(t.Form->FindComponent("DeleteGroup1"));
             ASSERT_TRUE(remove);
             remove->OnClick = t.Freer();
             // The menu is attached to the tree here, so the right-click on a node opens it.
             t.Form->TreeView1->SetPopupMenu(menu);
             // Planned before the click, because the menu's loop calls Idle only once it waits for
             // input.
             t.ChooseFromMenu(menu, menu->Items().IndexOf(remove));
             t.ClickAt(t.TreeNodeAt(2), mbRight);
         },
         kEveryVictim},
        {"OuterOnChange", "click the outer bar's 'GroupBar' button",
         [](Lifetime& t) {
             // Button 2 opens the GroupBar page; the change of page raises the handler.
             t.Form->ZvGroupBar2->OnChange = t.Freer();
             t.ClickAt(t.ButtonAt(t.Form->ZvGroupBar2, 2));
         },
         kEveryVictim},
        {"InnerOnChange", "open 'GroupBar', click the inner bar's 'Groupbar Info' button (animated switch)",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             // Button 1 of the inner bar. The handler frees while the switch is still animating.
             t.Form->ZvGroupBar1->OnChange = t.Freer();
             t.ClickAt(t.ButtonAt(t.Form->ZvGroupBar1, 1));
         },
         kEveryVictim},
        {"CaptionChangingOnEnter", "rename the inner bar's open group, type, Enter",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             // The handler ignores the new text and the allow flag and only frees.
             t.Form->ZvGroupBar1->OnGroupCaptionChanging = [&t](TObject*, TZvOutBarGroup*, const std::string&,
                                                                bool&) { t.FreeVictim(); };
             t.StartRenamingInnerGroup();
             // Enter commits the typed caption, which raises the handler.
             t.Enter();
         },
         kEveryVictim},
        {"CaptionChangedOnEnter", "rename the inner bar's open group, type, Enter",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->ZvGroupBar1->OnGroupCaptionChanged = [&t](TObject*, TZvOutBarGroup*) { t.FreeVictim(); };
             t.StartRenamingInnerGroup();
             t.Enter();
         },
         kEveryVictim},
        {"CaptionChangedOnFocusLossToOuterButton",
         "rename the inner bar's open group, type, click the outer bar's 'Outbar' button (hiding the page commits)",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->ZvGroupBar1->OnGroupCaptionChanged = [&t](TObject*, TZvOutBarGroup*) { t.FreeVictim(); };
             t.StartRenamingInnerGroup();
             // Button 0 opens the Outbar page. Hiding the GroupBar page takes focus from the
             // editor and commits it.
             t.ClickAt(t.ButtonAt(t.Form->ZvGroupBar2, 0));
         },
         kEveryVictim},
        {"CaptionChangingOnFocusLossToTree", "rename the inner bar's open group, type, click a tree node",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->ZvGroupBar1->OnGroupCaptionChanging = [&t](TObject*, TZvOutBarGroup*, const std::string&,
                                                                bool&) { t.FreeVictim(); };
             t.StartRenamingInnerGroup();
             // A click on node 3 moves focus to the tree, which commits the pending caption.
             t.ClickAt(t.TreeNodeAt(3));
         },
         kEveryVictim},
        {"DragOverLabel", "drag a tree node onto Label6, whose OnDragOver frees",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             // A press on a node then starts a drag by itself, with no code calling BeginDrag.
             t.Form->TreeView1->SetDragMode(dmAutomatic);
             t.Form->Label6->OnDragOver = [&t](TObject*, TObject*, int, int, TDragState, bool& accept) {
                 // Accepts before freeing, so the drag treats the label as a target.
                 accept = true;
                 t.FreeVictim();
             };
             t.DragTreeNodeTo(t.Form->Label6->ClientToScreen({20, 20}));
         },
         kEveryVictim},
        {"DragDropLabel", "drag a tree node onto Label6 and drop it there",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->TreeView1->SetDragMode(dmAutomatic);
             // Only accepts, so the release counts as a drop on the label and reaches OnDragDrop.
             t.Form->Label6->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
             t.Form->Label6->OnDragDrop = [&t](TObject*, TObject*, int, int) { t.FreeVictim(); };
             t.DragTreeNodeTo(t.Form->Label6->ClientToScreen({20, 20}));
         },
         kEveryVictim},
        {"EndDragTree", "drag a tree node onto Label6 and drop it; the tree's OnEndDrag frees",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->TreeView1->SetDragMode(dmAutomatic);
             t.Form->Label6->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
             // The tree is the drag's source, so its OnEndDrag runs once the drop on the label is
             // done.
             t.Form->TreeView1->OnEndDrag = [&t](TObject*, TObject*, int, int) { t.FreeVictim(); };
             t.DragTreeNodeTo(t.Form->Label6->ClientToScreen({20, 20}));
         },
         kEveryVictim},
        {"StartDragTree", "press a tree node that drags automatically; the tree's OnStartDrag frees",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->TreeView1->SetDragMode(dmAutomatic);
             // Fires when the drag starts from node 1, before the pointer reaches Label6.
             t.Form->TreeView1->OnStartDrag = [&t](TObject*, TDragObject*&) { t.FreeVictim(); };
             t.DragTreeNodeTo(t.Form->Label6->ClientToScreen({20, 20}));
         },
         kEveryVictim},
        {"OuterCanResize", "the window manager makes the form smaller; the outer bar's OnCanResize frees",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             // 500 by 420. The outer bar fills the form, so the resize reaches its OnCanResize.
             t.Form->ZvGroupBar2->OnCanResize = [&t](TObject*, int&, int&, bool&) { t.FreeVictim(); };
             t.ResizeWindow(500, 420);
         },
         kEveryVictim},
        {"OuterConstrainedResize", "the window manager makes the form larger; the outer bar's OnConstrainedResize frees",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->ZvGroupBar2->OnConstrainedResize = [&t](TObject*, int&, int&, int&, int&) { t.FreeVictim(); };
             // 700 by 600. The outer bar's OnConstrainedResize runs while the new size is worked
             // out.
             t.ResizeWindow(700, 600);
         },
         kEveryVictim},
        {"InnerDragOverTimer",
         "drag a tree node onto the inner 'Groupbar Info' button and hold it there until the bar opens it",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->TreeView1->SetDragMode(dmAutomatic);
             t.Form->ZvGroupBar1->OnChange = t.Freer();
             // Held 700 ms over the inner button, long enough for the bar to open the group under
             // a drag.
             t.DragTreeNodeTo(t.ButtonAt(t.Form->ZvGroupBar1, 1), 700);
         },
         kEveryVictim},
        {"OuterDragOverTimer",
         "drag a tree node onto the outer 'Outbar' button and hold it there until the bar opens it",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->TreeView1->SetDragMode(dmAutomatic);
             t.Form->ZvGroupBar2->OnChange = t.Freer();
             // Button 0 of the outer bar. Opening it hides the GroupBar page that holds the
             // dragged tree.
             t.DragTreeNodeTo(t.ButtonAt(t.Form->ZvGroupBar2, 0), 700);
         },
         kEveryVictim},
        // The window stays open unless the form itself is freed.
        {"FormCloseQuery", "the window manager's close button",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->OnCloseQuery = [&t](TObject*, bool& canClose) {
                 t.FreeVictim();
                 // The close is vetoed unless the form itself was freed, so the window and the
                 // loop go on.
                 if (!t.FreesForm()) canClose = false;
             };
             t.CloseWindow();
         },
         kEveryVictim},
        {"FormClose", "the window manager's close button",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             t.Form->OnClose = [&t](TObject*, TCloseAction& action) {
                 t.FreeVictim();
                 // caNone keeps the window open, as canClose = false does in the row above.
                 if (!t.FreesForm()) action = caNone;
             };
             t.CloseWindow();
         },
         kEveryVictim},
        {"FormTimer", "a TTimer on the form, 100 ms, time passes",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             // 100 ms interval, 150 ms passed: one tick frees.
             t.FormTimer(100);
             t.Advance(150);
         },
         kEveryVictim},
        {"FormTimerWhileTreeEdits", "select a tree node, F2 opens its editor, then a TTimer on the form fires",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             // Node 1 is selected first, so F2 opens the editor on it.
             t.ClickAt(t.TreeNodeAt(1));
             t.TapKey(VK_F2);
             EXPECT_TRUE(t.Form->TreeView1->IsEditing());
             t.Type("x");
             t.FormTimer(100);
             t.Advance(150);
         },
         {Victim::FormFree, Victim::FormRelease, Victim::Group, Victim::TreeView}},
        {"FormTimerWhileListViewEdits",
         "a list view on the 'Outbar' page: click an item, F2 opens its editor, then a TTimer on the form fires",
         [](Lifetime& t) {
             // Owned by the form, so it goes with the form. Its parent is a group of the outer bar
             // on the Outbar page.
             auto* list = new TListView(t.Form);
             list->SetParent(t.Form->ZvOutBarGroup5);
             list->SetBounds(8, 8, 260, 180);
             for (const char* caption : {"Inbox", "Calendar", "Contacts"}) list->Items().Add()->SetCaption(caption);
             t.Settle();
             // A click on item 1's label selects it, so F2 then edits it.
             t.ClickAt(list->ClientToScreen(Centre(list->Items()[1]->DisplayRect(drLabel))));
             t.TapKey(VK_F2);
             EXPECT_TRUE(list->IsEditing());
             t.Type("x");
             t.FormTimer(100);
             t.Advance(150);
         },
         {Victim::FormFree, Victim::FormRelease, Victim::OuterBar}},
        {"ShortcutRenameTimer", "rename a shortcut, type; a TTimer on the form frees while the editor is open",
         [](Lifetime& t) {
             // The editor stays open with typed text while the timer fires and frees.
             t.RenameShortcut(1);
             t.FormTimer(100);
             t.Advance(150);
         },
         kRestoreVictims},
        {"ShortcutRenameOtherClick", "rename a shortcut, type, click 'Change Background', whose OnClick frees",
         [](Lifetime& t) {
             t.RenameShortcut(1);
             // A click on Button5 takes focus from the editor before its OnClick frees.
             t.Form->Button5->OnClick = t.Freer();
             t.ClickAt(t.Form->Button5->ClientToScreen({10, 10}));
         },
         kRestoreVictims},
        {"ShortcutRenameOnEditing", "rename a shortcut; the list's OnEditing frees",
         [](Lifetime& t) {
             // Frees when the editor is about to open. No typing or Enter follows.
             t.ShortcutList()->OnEditing = [&t](TObject*, TListItem*, bool&) { t.FreeVictim(); };
             t.ShortcutList()->Items()[1]->EditCaption();
             t.Settle();
         },
         kRestoreVictims},
        {"ShortcutRenameOnEdited", "rename a shortcut, type, Enter; the list's OnEdited frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnEdited = [&t](TObject*, TListItem*, std::string&) { t.FreeVictim(); };
             t.RenameShortcut(1);
             t.Enter();
         },
         kRestoreVictims},
        {"ShortcutRenameOnChange", "rename a shortcut, type, Enter; the list's OnChange (the new caption) frees",
         [](Lifetime& t) {
             t.RenameShortcut(1);
             // Installed after the rename starts, so selection changes made during RenameShortcut
             // do not fire it; only the committed caption does.
             t.ShortcutList()->OnChange = [&t](TObject*, TListItem*, TItemChange) { t.FreeVictim(); };
             t.Enter();
         },
         kRestoreVictims},
        {"ShortcutButtonClick", "click a shortcut of the out bar's open list on the 'Outbar' page",
         [](Lifetime& t) {
             // Frees on the click of item 1.
             t.ShortcutList()->OnButtonClick = [&t](TObject*, TListItem*) { t.FreeVictim(); };
             t.ClickAt(t.ShortcutAt(1));
         },
         kShortcutVictims},
        {"ShortcutExecuteItem", "click a shortcut; OnExecuteItem frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnExecuteItem = [&t](TObject*, TZvVertListItem*, bool& processed) {
                 // Marks the item handled, so the program's own execution of the shortcut does not
                 // follow the free.
                 processed = true;
                 t.FreeVictim();
             };
             t.ClickAt(t.ShortcutAt(2));
         },
         kShortcutVictims},
        {"ShortcutItemClick", "click a shortcut; the item's own click event frees",
         [](Lifetime& t) {
             // Items are TListItem pointers; the cast reaches the item type that carries
             // OnItemClick. ASSERT_TRUE ends Run if the cast fails.
             auto* item = dynamic_cast<TZvVertListItem*>(t.ShortcutList()->Items()[0]);
             ASSERT_TRUE(item);
             item->OnItemClick = t.Freer();
             t.ClickAt(t.ShortcutAt(0));
         },
         kShortcutVictims},
        {"ShortcutSelectionChange", "click a shortcut; the list's OnChange (the selection) frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnChange = [&t](TObject*, TListItem*, TItemChange) { t.FreeVictim(); };
             t.ClickAt(t.ShortcutAt(1));
         },
         kShortcutVictims},
        {"ShortcutPopupMenu", "right-click a shortcut; OnPopupMenu frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnPopupMenu = [&t](TObject*, TListItem*, TPopupMenu*& menu) {
                 // No menu is shown, so no modal loop waits and Idle is not asked.
                 menu = nullptr;
                 t.FreeVictim();
             };
             t.ClickAt(t.ShortcutAt(1), mbRight);
         },
         kShortcutVictims},
        {"ShortcutDragOver", "drag a shortcut within its list; the list's OnDragOver frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnDragOver = [&t](TObject*, TObject*, int, int, TDragState, bool& accept) {
                 accept = true;
                 t.FreeVictim();
             };
             // Drags item 0 to the gap above item 2.
             t.DragShortcut(0, 2);
         },
         kShortcutVictims},
        {"ShortcutDragIntoGroup",
         "drag a shortcut onto the 'Other' button and hold it there; the out bar's OnChange frees as it opens "
         "the group, then the drag goes on into the list shown and is let go there",
         [](Lifetime& t) {
             // Taken first: the handler may free what they are read from.
             const TPoint from = t.ShortcutAt(0);
             // Button 0 of the shortcut bar, read while the bar still exists.
             const TPoint other = t.ButtonAt(t.ShortcutBar(), 0);
             t.ShortcutBar()->OnChange = t.Freer();
             t.Down(from);
             t.Move({from.X, from.Y + 10});
             t.Move(other);
             // Held 700 ms, so the bar opens the group under the drag and its OnChange frees.
             t.Advance(700);
             // 60 pixels below the button, inside the list now shown, where the drag is let go.
             t.Move({other.X, other.Y + 60});
             t.Up({other.X, other.Y + 60});
         },
         kRestoreVictims},
        {"ShortcutDragDrop", "drag a shortcut within its list and drop it; OnDragDrop frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnDragDrop = [&t](TObject*, TObject*, int, int) { t.FreeVictim(); };
             t.DragShortcut(0, 2);
         },
         kShortcutVictims},
        {"ShortcutEndDrag", "drag a shortcut within its list and drop it; OnEndDrag frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnEndDrag = [&t](TObject*, TObject*, int, int) { t.FreeVictim(); };
             // Item 1 to the gap above item 0, the other direction from the rows above.
             t.DragShortcut(1, 0);
         },
         kShortcutVictims},
        {"ShortcutDragCancelled", "drag a shortcut, Escape; OnEndDrag (no target) frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnEndDrag = [&t](TObject*, TObject*, int, int) { t.FreeVictim(); };
             const TPoint from = t.ShortcutAt(0);
             t.Down(from);
             t.Move({from.X, from.Y + 10});
             // Escape during the drag cancels it, so OnEndDrag gets no target. The release after
             // it ends the held button.
             t.TapKey(VK_ESCAPE);
             t.Up({from.X, from.Y + 10});
         },
         kShortcutVictims},
        {"ShortcutFileDrop", "drop two files from the desktop on the shortcut list; its OnDropFiles frees",
         [](Lifetime& t) {
             t.ShortcutList()->OnDropFiles = [&t](TObject*, const std::vector<std::string>&, int, int) {
                 t.FreeVictim();
             };
             t.DropFilesOnShortcutList();
         },
         kOutBarVictims},
        {"ShortcutFileDropInsert", "drop two files on the shortcut list; OnInsert of the first new item frees",
         [](Lifetime& t) {
             // The drop inserts two items. FreeVictim acts on the first OnInsert, and the guard
             // ignores the second.
             t.ShortcutList()->OnInsert = [&t](TObject*, TListItem*) { t.FreeVictim(); };
             t.DropFilesOnShortcutList();
         },
         kOutBarVictims},
        {"RestoreLayoutOutBarChange", "restore a saved layout that deletes a group of the out bar; its OnChange frees",
         [](Lifetime& t) {
             t.ShortcutBar()->OnChange = t.Freer();
             // A throw escaping ApplyLayout fails the row, as an error reaching the application
             // does.
             EXPECT_NO_THROW(t.Form->ApplyLayout(kOutBarLayout));
         },
         kRestoreVictims},
        {"RestoreLayoutShortcutInsert", "restore a saved layout with shortcuts; OnInsert of the first restored item frees",
         [](Lifetime& t) {
             // The layout restores two items, so OnInsert fires twice; only the first acts.
             t.ShortcutList()->OnInsert = [&t](TObject*, TListItem*) { t.FreeVictim(); };
             EXPECT_NO_THROW(t.Form->ApplyLayout(kOutBarLayout));
         },
         kRestoreVictims},
        {"OutBarButtonClick", "click a shortcut of the out bar on the 'Outbar' page; the bar's OnButtonClick frees",
         [](Lifetime& t) {
             t.ShortcutBar()->OnButtonClick = [&t](TObject*, TListItem*) { t.FreeVictim(); };
             // BarShortcutAt reads the bar's active list as the form made it.
             t.ClickAt(t.BarShortcutAt(1));
         },
         kOutBarVictims},
        {"OutBarExecuteItem", "click a shortcut of the out bar; the bar's OnExecuteItem frees",
         [](Lifetime& t) {
             t.ShortcutBar()->OnExecuteItem = [&t](TObject*, TZvVertListItem*, bool& processed) {
                 processed = true;
                 t.FreeVictim();
             };
             t.ClickAt(t.BarShortcutAt(0));
         },
         kOutBarVictims},
        {"OutBarPopupMenu", "right-click a shortcut of the out bar; the bar's OnPopupMenu frees",
         [](Lifetime& t) {
             t.ShortcutBar()->OnPopupMenu = [&t](TObject*, TListItem*, TPopupMenu*& menu) {
                 menu = nullptr;
                 t.FreeVictim();
             };
             // Right-click on item 2, with the menu suppressed as in ShortcutPopupMenu.
             t.ClickAt(t.BarShortcutAt(2), mbRight);
         },
         kOutBarVictims},
        {"HeldScrollArrow", "press the icon list's down arrow and hold it; a TTimer on the form frees; release",
         [](Lifetime& t) {
             // The arrow exists only because ShortcutList added enough shortcuts to scroll.
             TZvScrollButton* arrow = t.ShortcutList()->ScrollDownButton();
             ASSERT_TRUE(arrow->Visible());
             const TPoint at = arrow->ClientToScreen({5, 5});
             t.Down(at);
             // 300 ms timer, 450 ms passed while the arrow is held, so the free comes while the
             // arrow repeats.
             t.FormTimer(300);
             t.Advance(450);
             t.Up(at);
         },
         kShortcutVictims},
        {"SmoothVisibleHiding", "open 'Outbar Controls', uncheck 'Outbar'; the pane's OnSmoothVisible frees before the slide",
         [](Lifetime& t) {
             t.OpenMailPage();
             // The handler frees on the first call, before the pane slides out.
             t.Form->OutlookBarPanel->OnSmoothVisible = [&t](TObject*, bool) { t.FreeVictim(); };
             t.ClickAt(t.Form->chkOutbar->ClientToScreen({8, 8}));
         },
         kSplitterVictims},
        {"SmoothVisibleShown", "uncheck and check 'Outbar'; the pane's OnSmoothVisible frees after the slide in",
         [](Lifetime& t) {
             t.OpenMailPage();
             // Read once, before the pane changes, and reused for both clicks.
             const TPoint box = t.Form->chkOutbar->ClientToScreen({8, 8});
             t.ClickAt(box);
             // Installed after the first click, so only the show frees.
             t.Form->OutlookBarPanel->OnSmoothVisible = [&t](TObject*, bool shown) {
                 if (shown) t.FreeVictim();
             };
             t.ClickAt(box);
         },
         kSplitterVictims},
        {"HeldSplitterBar", "press the splitter bar beside the out bar, move, hold; a TTimer on the form frees; release",
         [](Lifetime& t) {
             t.OpenMailPage();
             TZvSplitterPanel* container = t.Form->ZvSplitterPanel1;
             // The bar's rect in the splitter panel's client coordinates.
             const TRect bar = container->GetSplitterRect();
             // One pixel into the bar from its left edge, at y = 100 in the panel.
             const TPoint at = container->ClientToScreen({bar.Left + 1, 100});
             t.Down(at);
             t.Move({at.X + 40, at.Y});
             // The 40-pixel move must have started a splitter drag before the timer frees.
             EXPECT_TRUE(container->Dragging());
             t.FormTimer(300);
             t.Advance(450);
             t.Up({at.X + 40, at.Y});
         },
         kSplitterVictims},
        {"HeaderPanelCross", "open 'Outbar Controls', click the folder list's cross; its OnRightButtonClick frees",
         [](Lifetime& t) {
             t.OpenMailPage();
             // OnRightButtonClick() returns a reference to the handler, which is assigned here.
             t.Form->hpFolderList->OnRightButtonClick() = t.Freer();
             t.ClickAt(t.FolderListCross());
         },
         kHeaderVictims},
        {"OutHeaderDropDown", "close the folder list, press the header's caption; its OnButtonClick frees",
         [](Lifetime& t) {
             t.OpenMailPage();
             // The first click on the cross closes the folder list. The header's caption then
             // drops it down.
             t.ClickAt(t.FolderListCross());
             t.Form->ZvOutHeader->OnButtonClick = t.Freer();
             t.ClickAt(t.HeaderCaption());
         },
         kHeaderVictims},
        {"OutHeaderTrackMouse", "drop the folder list down, press the letter; the header's OnTrackMouse frees",
         [](Lifetime& t) {
             t.OpenMailPage();
             t.ClickAt(t.FolderListCross());
             t.ClickAt(t.HeaderCaption());
             // The header's button stays down while the folder list is dropped down.
             EXPECT_TRUE(t.Form->ZvOutHeader->ButtonDown());
             t.Form->ZvOutHeader->OnTrackMouse = [&t](TObject*, bool&) { t.FreeVictim(); };
             // A click in the letter area, away from the dropped list, makes the header track the
             // mouse.
             t.ClickAt(t.Form->txtLetter->ClientToScreen({40, 40}));
         },
         kHeaderVictims},
        {"HeaderPanelPin", "drop the folder list down, click its push pin; its OnRightButtonClick frees",
         [](Lifetime& t) {
             t.OpenMailPage();
             t.ClickAt(t.FolderListCross());
             t.ClickAt(t.HeaderCaption());
             // The handler is set after the list has been dropped down, so only the pin click
             // frees.
             t.Form->hpFolderList->OnRightButtonClick() = t.Freer();
             t.ClickAt(t.FolderListCross());
         },
         kHeaderVictims},
        {"HeldOuterButton", "press the outer 'Outbar Controls' button and hold it; the program frees; release",
         [](Lifetime& t) {
             // Read before anything is freed. The release goes to the same point whether or not
             // the bar still exists.
             const TPoint button = t.ButtonAt(t.Form->ZvGroupBar2, 1);
             t.Down(button);
             // No handler here: the test frees while the button is held, as the program itself
             // would.
             t.FreeVictim();
             t.Settle();
             t.Up(button);
         },
         {Victim::FormFree, Victim::FormRelease, Victim::OuterBar}},
        {"HeldInnerButton", "open 'GroupBar', press the inner 'Groupbar Info' button and hold it; the program frees; release",
         [](Lifetime& t) {
             t.OpenGroupBarPage();
             // Button 1 of the inner bar, on the GroupBar page.
             const TPoint button = t.ButtonAt(t.Form->ZvGroupBar1, 1);
             t.Down(button);
             t.FreeVictim();
             t.Settle();
             t.Up(button);
         },
         {Victim::FormFree, Victim::FormRelease, Victim::InnerBar, Victim::Page}},
        {"ProgramEndsWhileOuterButtonHeld",
         "press the outer 'Outbar Controls' button and hold it; the close button ends the loop; the units stop and "
         "the application object is destroyed",
         [](Lifetime& t) {
             // Pressed and never released. The close button then ends the loop, and EndProgram
             // deletes the application.
             t.Down(t.ButtonAt(t.Form->ZvGroupBar2, 1));
             t.CloseWindow();
         },
         {Victim::Application}, true},
    };
    return events;
}

// One row per event and victim, in Events order.
std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (const Event& event : Events())
        for (Victim victim : event.Victims) rows.push_back({&event, victim});
    return rows;
}

TEST_P(Lifetime, AHandlerFreesAndTheProgramGoesOn)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.Source->How);
    // Rows that end the program run in a child process.
    if (row.Source->EndsProgram) {
        // Run in a child process, as the program's own end: the fixture
        // cannot go on without its application object.
        EXPECT_EXIT(EndProgram(row), testing::ExitedWithCode(0), "");
        return;
    }

    // The fixture has already built the form and the watch in SetUp.
    row.Source->Run(*this);
    // An extra Settle delivers anything queued by the event's last step, such as a Release.
    Settle();
    EXPECT_TRUE(Fired) << "the handler never ran";
    // The watch heard the victim's removal.
    EXPECT_TRUE(Watch->Gone()) << VictimName(row.Freed) << " is still there";
    EXPECT_EQ(Errors, std::vector<std::string>{});
    // Freeing the form clears the main form; any other victim leaves it in place.
    if (FreesForm()) {
        EXPECT_EQ(App().MainForm(), nullptr);
    } else {
        EXPECT_EQ(App().MainForm(), Form);
    }

    // 400 inputs over the areas taken in SetUp, with the row name as the seed.
    Wander(Seed(row.Name()), FormArea, ClientArea, 400);
    EXPECT_EQ(Errors, std::vector<std::string>{});
    // After wandering, a freed main form must still be gone.
    if (FreesForm()) {
        EXPECT_EQ(App().MainForm(), nullptr);
    }
}

// An empty prefix; each row is named by Row::Name, such as FormTimer_Page.
INSTANTIATE_TEST_SUITE_P(, Lifetime, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.Name(); });

}  // namespace
