// A random-input soak of the demonstration program: the program's own
// start-up on the headless display and a manual clock, then a long seeded
// stream of mouse, keyboard, clock and code-level events, with the
// invariants of Invariants.h checked at every settled point. The same seed
// and event count always replay the same run, so a failure reported at
// event E replays with --events E.
//
//   zv_soak [--seed S] [--events N] [--check-every K] [--keep-going]
//           [--dump-dir DIR] [--trace-from E]

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "pack/layout/PackLayout.h"
#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBar.h"
#include "pack/outbar/ScrollButton.h"
#include "pack/outbar/VertListView.h"
#include "platform/app/Application.h"
#include "platform/app/HintWindow.h"
#include "platform/app/MessageBox.h"
#include "platform/app/Shell.h"
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Screen.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Motion.h"
#include "platform/core/Timers.h"
#include "tests/soak/Invariants.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Where the run is, for the last words of a crash: a fault that kills the
// process must still name its seed and event so it can be replayed.
std::uint64_t gSeed = 0;
volatile long gEvent = 0;

void WriteCrashNote()
{
    char text[160];
    const int n = std::snprintf(text, sizeof text, "Soak crashed: seed %llu, event %ld (replay: --seed %llu --events %ld)\n",
                                static_cast<unsigned long long>(gSeed), gEvent, static_cast<unsigned long long>(gSeed),
                                gEvent);
    if (n > 0) [[maybe_unused]] auto written = write(STDERR_FILENO, text, static_cast<std::size_t>(n));
}

void OnCrashSignal(int signal)
{
    WriteCrashNote();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallCrashNote()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers handle the signals themselves and report first.
    __sanitizer_set_death_callback(WriteCrashNote);
#endif
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, OnCrashSignal);
}

struct TOptions {
    std::uint64_t Seed = 1;
    long Events = 20000;
    // The full-repaint comparison is the costly check; the others run at
    // every settled point.
    int CheckEvery = 1;
    bool KeepGoing = false;
    std::string DumpDir;
    // Events from here on are printed as they are sent (and pictures of
    // screen mismatches written to DumpDir).
    long TraceFrom = -1;
};

TOptions ParseOptions(int argc, char** argv)
{
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue)
            options.Seed = std::stoull(argv[++i]);
        else if (arg == "--events" && hasValue)
            options.Events = std::stol(argv[++i]);
        else if (arg == "--check-every" && hasValue)
            options.CheckEvery = std::max(1, std::stoi(argv[++i]));
        else if (arg == "--trace-from" && hasValue)
            options.TraceFrom = std::stol(argv[++i]);
        else if (arg == "--dump-dir" && hasValue)
            options.DumpDir = argv[++i];
        else if (arg == "--keep-going")
            options.KeepGoing = true;
        else
            throw std::invalid_argument("unknown option '" + arg +
                                        "'. Options: --seed S, --events N, --check-every K, --keep-going, "
                                        "--dump-dir DIR, --trace-from E");
    }
    return options;
}

// Resident and peak resident memory in kB, from /proc/self/status.
struct TMemory {
    long Rss = 0, Peak = 0;
};

TMemory ReadMemory()
{
    TMemory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) memory.Rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) memory.Peak = std::atol(line.c_str() + 6);
    }
    return memory;
}

// The hover timer of the group bar ends a hot look within this time once
// the pointer has left the buttons; the slack covers the timer's phase.
constexpr std::uint64_t kHoverSettle = 100 + 20;
// Modal windows (menus, message boxes, dialogs) open at once at most; beyond
// that the soak only closes them, so every run ends.
constexpr int kMaxModalDepth = 3;
constexpr int kMaxGroups = 7;
constexpr int kMaxShortcuts = 40;
constexpr int kMaxDialogs = 2;
constexpr long kMemorySampleEvents = 100000;
constexpr std::uint32_t kCodeActionMessage = WM_USER + 0x53;

class TSoak {
public:
    TSoak(const TOptions& options, TScreenDisplay& display, TManualClock& clock, TApplication& app, TForm1& form,
          const TMemory& startMemory)
        : FOptions(options), FDisplay(display), FClock(clock), FApp(app), FForm(form), FRandom(options.Seed),
          FStartMemory(startMemory)
    {
        MakePicturesFolder();
        MakeDropFolder();
    }
    ~TSoak()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPictures, ignored);
        std::filesystem::remove_all(FDrops, ignored);
    }

    int Run();

private:
    // --- Random choices --------------------------------------------------
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(FRandom) < p; }
    template <typename T>
    T Pick(const std::vector<T>& items) { return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1))]; }
    TPoint PointIn(const TRect& r) { return {Uniform(r.Left, std::max(r.Left, r.Right - 1)), Uniform(r.Top, std::max(r.Top, r.Bottom - 1))}; }

    // --- Where the pointer goes -------------------------------------------
    std::vector<TCustomZvGroupBar*> Bars() { return GroupBarsOf(&FForm); }
    std::vector<TZvVertListView*> Lists() { return IconListsOf(&FForm); }
    std::vector<HWND> OpenWindows();
    HWND TopOpenWindow();
    static TRect ScreenRect(TControl* control);
    TPoint PickPoint();
    TPoint ButtonPoint();
    TPoint IconPoint();

    // --- Input -------------------------------------------------------------
    bool Tracing() const { return FOptions.TraceFrom >= 0 && FEvent >= FOptions.TraceFrom; }
    void Send(const TInputEvent& e);
    void Post(TInputEvent::Kind kind, TPoint at = {}, TMouseButton button = mbLeft);
    void Key(TInputEvent::Kind kind, std::uint16_t key);
    void Char(char32_t character);
    void MoveTo(TPoint p);
    void Press(TMouseButton button, TPoint p);
    void Release(TMouseButton button, TPoint p);
    void TapKey(std::uint16_t key, char32_t character = 0);
    void ReleaseEverything();
    bool AnyButtonDown() const { return FDown[0] || FDown[1] || FDown[2]; }

    // One random event. In a modal loop it only posts; false asks the loop
    // to sleep until its next timer.
    bool Step(bool inLoop);
    void KeyEvent();
    void TypeText();
    void WindowEvent();
    void DropFiles();
    void PostCodeAction();
    void RunCodeAction();
    void ChangeBar(TCustomZvGroupBar* bar);
    void ChangeList(TZvVertListView* list);
    void ChangeOutBar(TZvOutBar* bar);
    void RestoreLayoutJustSaved();
    void ChangeGroup(TCustomZvGroupBar* bar);
    void OpenDialogForm();
    void ClickDuringPresent();

    // --- Time and settling ---------------------------------------------
    void Settle() { FApp.ProcessMessages(); }
    void PassTime(std::uint64_t milliseconds);
    bool OnIdle();
    bool WindDown();

    // --- Checks ------------------------------------------------------------
    // A folder the open dialog starts in, the same on every machine: a
    // picture and a file that is not one.
    void MakePicturesFolder();
    // Files of every kind, and one with an odd name, that the desktop drops.
    void MakeDropFolder();
    void InstallProgramHandlers();
    void CheckSettled(bool inLoop);
    void Record(const TViolations& violations);
    [[noreturn]] void Abort(const std::string& invariant, const std::string& detail);
    void PrintSummary(double seconds, const TMemory& start);

    const TOptions& FOptions;
    TScreenDisplay& FDisplay;
    TManualClock& FClock;
    TApplication& FApp;
    TForm1& FForm;
    std::mt19937_64 FRandom;

    long FEvent = 0;
    std::array<bool, 3> FDown{};
    std::vector<std::uint16_t> FHeldKeys;
    int FDragMoves = 0;
    std::uint64_t FLastInput = 0;
    struct TLayout {
        int Active = -2, Count = -1;
        TRect Screen;
        bool operator==(const TLayout&) const = default;
    };
    std::unordered_map<TCustomZvGroupBar*, TLayout> FLayouts;
    std::uint64_t FLastLayoutChange = 0;
    int FPendingActions = 0;  // code actions posted and not yet run
    int FHook = 0;
    int FDialogs = 0;
    // The next present posts a click on a group button: input that comes
    // while a slide is being drawn.
    bool FClickAtNextPresent = false;
    long FSlideClicks = 0, FMotionToggles = 0;

    std::filesystem::path FPictures;
    std::filesystem::path FDrops;
    std::vector<std::string> FDropFiles;
    TProcessLauncher FLauncher;

    HWND FWindDownWindow = nullptr;
    int FWindDownTries = 0;
    long FWindDownCalls = 0;

    struct TFinding {
        long Count = 0;
        long FirstEvent = 0;
    };
    std::map<std::string, TFinding> FFindings;
    long FChecks = 0, FRepaintChecks = 0, FIdleCalls = 0, FCodeActions = 0;
    int FDeepest = 0;
    int FDumps = 0;
    std::chrono::steady_clock::time_point FStarted;
    TMemory FStartMemory;
    TMemory FShownMemory;  // once the form is shown and settled
    long FNextMemorySample = kMemorySampleEvents;
};

// --- Where the pointer goes --------------------------------------------------

// The visible top-level windows above the main form: menus, message boxes,
// dialogs (the hint window aside), bottom to top.
std::vector<HWND> TSoak::OpenWindows()
{
    std::vector<HWND> open;
    for (HWND top : TopLevelWindows()) {
        if (!top->Visible() || (FForm.HandleAllocated() && top == FForm.Handle())) continue;
        if (dynamic_cast<THintWindow*>(FindControl(top))) continue;
        open.push_back(top);
    }
    return open;
}

HWND TSoak::TopOpenWindow()
{
    const std::vector<HWND> open = OpenWindows();
    return open.empty() ? nullptr : open.back();
}

TRect TSoak::ScreenRect(TControl* control)
{
    const TPoint origin = control->ClientToScreen({0, 0});
    return Bounds(origin.X, origin.Y, control->ClientWidth(), control->ClientHeight());
}

// A point on a group button of a showing bar, now and then on the rows and
// columns around a button's edge, where one button ends and the next begins.
TPoint TSoak::ButtonPoint()
{
    std::vector<TCustomZvGroupBar*> bars;
    for (TCustomZvGroupBar* bar : Bars())
        if (bar->HandleAllocated() && bar->Showing() && bar->GroupCount() > 0) bars.push_back(bar);
    if (bars.empty()) return PointIn(GetWindowRect(FForm.Handle()));
    TCustomZvGroupBar* bar = Pick(bars);
    TRect r = bar->GetButtonRect(Uniform(0, bar->GroupCount() - 1));
    const TPoint origin = bar->ClientToScreen({0, 0});
    r = OffsetRect(r, origin.X, origin.Y);
    TPoint p = PointIn(r);
    if (Chance(0.2)) p.Y = Pick(std::vector<int>{r.Top - 1, r.Top, r.Top + 1, r.Bottom - 1, r.Bottom, r.Bottom + 1});
    if (Chance(0.1)) p.X = Pick(std::vector<int>{r.Left - 1, r.Left, r.Right - 1, r.Right});
    return p;
}

// A point on an item or an arrow of a showing icon list, now and then on the
// rows around an item's edge or in the gaps between items.
TPoint TSoak::IconPoint()
{
    std::vector<TZvVertListView*> lists;
    for (TZvVertListView* list : Lists())
        if (list->HandleAllocated() && list->Showing()) lists.push_back(list);
    if (lists.empty()) return ButtonPoint();
    TZvVertListView* list = Pick(lists);
    const TPoint origin = list->ClientToScreen({0, 0});
    std::vector<TRect> targets;
    for (int i = 0; i < list->Items().Count(); ++i) {
        TListItem* item = list->Items()[i];
        targets.push_back(item->DisplayRect(Chance(0.5) ? drIcon : drBounds));
    }
    for (TZvScrollButton* arrow : {list->ScrollUpButton(), list->ScrollDownButton()})
        if (arrow->Visible()) targets.push_back(arrow->BoundsRect());
    if (targets.empty()) return PointIn(ScreenRect(list));
    const TRect r = OffsetRect(Pick(targets), origin.X, origin.Y);
    TPoint p = PointIn(r);
    if (Chance(0.2)) p.Y = Pick(std::vector<int>{r.Top - 5, r.Top - 1, r.Top, r.Bottom - 1, r.Bottom, r.Bottom + 4});
    return p;
}

TPoint TSoak::PickPoint()
{
    // An open menu or dialog draws the pointer most of the time: its
    // controls, else anywhere on and around it.
    if (HWND top = TopOpenWindow(); top && Chance(0.6)) {
        std::vector<TControl*> controls;
        if (auto* root = FindControl(top)) {
            const std::function<void(TWinControl*)> walk = [&](TWinControl* parent) {
                for (int i = 0; i < parent->ControlCount(); ++i) {
                    TControl* c = parent->Controls(i);
                    if (!c->Visible()) continue;
                    auto* win = dynamic_cast<TWinControl*>(c);
                    if (win && !win->HandleAllocated()) continue;
                    controls.push_back(c);
                    if (win) walk(win);
                }
            };
            walk(root);
        }
        if (!controls.empty() && Chance(0.6)) return PointIn(ScreenRect(Pick(controls)));
        return PointIn(InflateRect(GetWindowRect(top), 4, 4));
    }
    const int kind = Uniform(0, 99);
    if (kind < 40) return ButtonPoint();
    if (kind < 50) return IconPoint();
    if (kind < 60) {
        // A windowed control of the form: the caption editor, the tree, the memo, a page.
        std::vector<TWinControl*> shown;
        const std::function<void(TWinControl*)> walk = [&](TWinControl* parent) {
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (auto* c = dynamic_cast<TWinControl*>(parent->Controls(i)); c && c->HandleAllocated() && c->Showing()) {
                    shown.push_back(c);
                    walk(c);
                }
        };
        walk(&FForm);
        if (!shown.empty()) return PointIn(ScreenRect(Pick(shown)));
    }
    if (kind < 85) return PointIn(ScreenRect(&FForm));
    if (kind < 95) return PointIn(InflateRect(GetWindowRect(FForm.Handle()), 3, 3));
    return PointIn({0, 0, FDisplay.ScreenSize().cx, FDisplay.ScreenSize().cy});
}

// --- Input -------------------------------------------------------------------

// Every input goes through here: the display queues it, and a trace shows it.
void TSoak::Send(const TInputEvent& e)
{
    FDisplay.Post(e);
    FLastInput = FClock.Now();
    if (!Tracing()) return;
    static const char* const kinds[] = {"move", "down", "up", "wheel", "key down", "key up", "char", "activate",
                                        "deactivate", "close", "resize", "move window", "expose", "quit", "drop files"};
    std::printf("  event %ld at %llu ms: %s", FEvent, static_cast<unsigned long long>(FClock.Now()), kinds[e.Type]);
    switch (e.Type) {
    case TInputEvent::MouseMove:
    case TInputEvent::Move: std::printf(" (%d,%d)", e.Position.X, e.Position.Y); break;
    case TInputEvent::MouseDown:
    case TInputEvent::MouseUp:
        std::printf(" %s (%d,%d)", e.Button == mbLeft ? "left" : e.Button == mbRight ? "right" : "middle", e.Position.X,
                    e.Position.Y);
        break;
    case TInputEvent::MouseWheel: std::printf(" %d", e.WheelDelta); break;
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp: std::printf(" 0x%02X", e.Key); break;
    case TInputEvent::Char: std::printf(" U+%04X", static_cast<unsigned>(e.Character)); break;
    case TInputEvent::Resize: std::printf(" %dx%d", e.Size.cx, e.Size.cy); break;
    case TInputEvent::Close: std::printf(" %s", DescribeWindow(e.Window).c_str()); break;
    case TInputEvent::DropFiles: std::printf(" %zu files (%d,%d)", e.Files.size(), e.Position.X, e.Position.Y); break;
    default: break;
    }
    std::printf("\n");
}

void TSoak::Post(TInputEvent::Kind kind, TPoint at, TMouseButton button)
{
    TInputEvent e;
    e.Type = kind;
    e.Position = at;
    e.Button = button;
    Send(e);
}

void TSoak::Key(TInputEvent::Kind kind, std::uint16_t key)
{
    TInputEvent e;
    e.Type = kind;
    e.Key = key;
    Send(e);
}

void TSoak::Char(char32_t character)
{
    TInputEvent e;
    e.Type = TInputEvent::Char;
    e.Character = character;
    Send(e);
}

void TSoak::MoveTo(TPoint p)
{
    Post(TInputEvent::MouseMove, p);
}

void TSoak::Press(TMouseButton button, TPoint p)
{
    MoveTo(p);
    Post(TInputEvent::MouseDown, p, button);
    FDown[button] = true;
}

void TSoak::Release(TMouseButton button, TPoint p)
{
    MoveTo(p);
    Post(TInputEvent::MouseUp, p, button);
    FDown[button] = false;
}

// A key as the display reports it: down, the character it types, up.
void TSoak::TapKey(std::uint16_t key, char32_t character)
{
    Key(TInputEvent::KeyDown, key);
    if (character) Char(character);
    Key(TInputEvent::KeyUp, key);
}

void TSoak::ReleaseEverything()
{
    for (int b = 0; b < 3; ++b)
        if (FDown[static_cast<std::size_t>(b)]) Release(static_cast<TMouseButton>(b), GetCursorPos());
    for (std::uint16_t key : FHeldKeys) Key(TInputEvent::KeyUp, key);
    FHeldKeys.clear();
    FDragMoves = 0;
}

bool TSoak::Step(bool inLoop)
{
    gEvent = ++FEvent;
    // A little time passes between two inputs. A modal loop fires the
    // timers itself, so there the clock stops at the next one.
    const auto pause = static_cast<std::uint64_t>(Uniform(0, 20));
    if (!inLoop) {
        PassTime(pause);
    } else {
        const auto due = WindowTimers::NextDue();
        FClock.SetNow(due ? std::max(FClock.Now(), std::min(FClock.Now() + pause, *due)) : FClock.Now() + pause);
    }

    // A drag under way mostly goes on moving, then lets go.
    if (FDragMoves > 0 && Chance(0.85)) {
        const TPoint from = GetCursorPos();
        MoveTo(Chance(0.5) ? PickPoint() : TPoint{from.X + Uniform(-40, 40), from.Y + Uniform(-40, 40)});
        if (--FDragMoves == 0 && FDown[mbLeft]) Release(mbLeft, GetCursorPos());
        return true;
    }
    // A button held without a drag is let go soon.
    if (AnyButtonDown() && Chance(0.3)) {
        for (int b = 0; b < 3; ++b)
            if (FDown[static_cast<std::size_t>(b)]) {
                Release(static_cast<TMouseButton>(b), Chance(0.5) ? GetCursorPos() : PickPoint());
                break;
            }
        return true;
    }

    const auto button = [&] {
        const int r = Uniform(0, 9);
        return r < 7 ? mbLeft : r < 9 ? mbRight : mbMiddle;
    };
    const int kind = Uniform(0, 999);
    if (kind < 260) {
        MoveTo(PickPoint());
    } else if (kind < 420) {
        const TMouseButton b = button();
        const TPoint p = PickPoint();
        if (FDown[b]) Release(b, p);
        Press(b, p);
        Release(b, p);
        // Now and then the second click of a double click.
        if (Chance(0.1)) {
            Press(b, p);
            Release(b, p);
        }
        // Now and then another click comes while what this one set off
        // is drawn (a group switch or a pane sliding).
        if (Chance(0.1)) FClickAtNextPresent = true;
    } else if (kind < 450) {
        const TMouseButton b = button();
        if (!FDown[b]) Press(b, PickPoint());
    } else if (kind < 500) {
        if (!FDown[mbLeft]) {
            Press(mbLeft, Chance(0.7) ? ButtonPoint() : PickPoint());
            FDragMoves = Uniform(2, 8);
        }
    } else if (kind < 530) {
        TInputEvent e;
        e.Type = TInputEvent::MouseWheel;
        e.Position = GetCursorPos();
        e.WheelDelta = Pick(std::vector<int>{-240, -120, 120, 240});
        Send(e);
    } else if (kind < 650) {
        KeyEvent();
    } else if (kind < 700) {
        TypeText();
    } else if (kind < 870) {
        // Time alone: short waits, hover and hint delays, long pauses. A
        // modal loop sleeps until its next timer instead.
        if (inLoop) {
            if (WindowTimers::NextDue()) {
                if (Tracing()) std::printf("  event %ld at %llu ms: sleep to the next timer\n", FEvent, static_cast<unsigned long long>(FClock.Now()));
                return false;
            }
            MoveTo(GetCursorPos());
        } else {
            const int r = Uniform(0, 9);
            const int pause = r < 4 ? Uniform(1, 60) : r < 9 ? Uniform(90, 700) : Uniform(1000, 5000);
            if (Tracing()) std::printf("  event %ld at %llu ms: %d ms pass\n", FEvent, static_cast<unsigned long long>(FClock.Now()), pause);
            PassTime(static_cast<std::uint64_t>(pause));
        }
    } else if (kind < 940) {
        PostCodeAction();
    } else if (kind < 950) {
        WindowEvent();
    } else if (kind < 960) {
        DropFiles();
    } else {
        // The pointer leaves the window, or comes back.
        MoveTo(Chance(0.5) ? PointIn({0, 0, 40, 40}) : PickPoint());
    }
    return true;
}

void TSoak::KeyEvent()
{
    const int kind = Uniform(0, 99);
    if (kind < 30) {
        const int letter = Uniform(0, 25);
        const bool shift = std::find(FHeldKeys.begin(), FHeldKeys.end(), VK_SHIFT) != FHeldKeys.end();
        const bool control = std::find(FHeldKeys.begin(), FHeldKeys.end(), VK_CONTROL) != FHeldKeys.end();
        const char32_t character = control ? static_cast<char32_t>(letter + 1) : static_cast<char32_t>((shift ? 'A' : 'a') + letter);
        TapKey(static_cast<std::uint16_t>('A' + letter), character);
    } else if (kind < 55) {
        // The keys that end edits, close windows and move the focus.
        static const std::pair<std::uint16_t, char32_t> keys[] = {
            {VK_RETURN, U'\r'}, {VK_ESCAPE, 27}, {VK_TAB, 9}, {VK_BACK, 8}, {VK_SPACE, U' '}};
        const auto& [key, character] = keys[Uniform(0, 4)];
        TapKey(key, character);
    } else if (kind < 85) {
        static const std::uint16_t keys[] = {VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN, VK_DELETE, VK_HOME,
                                             VK_END,  VK_PRIOR, VK_NEXT, VK_F2,   VK_INSERT, VK_APPS};
        TapKey(keys[Uniform(0, 11)]);
    } else if (kind < 95) {
        // Shift or Control held over the next events, or let go.
        const std::uint16_t key = Chance(0.5) ? VK_SHIFT : VK_CONTROL;
        const auto held = std::find(FHeldKeys.begin(), FHeldKeys.end(), key);
        if (held == FHeldKeys.end()) {
            Key(TInputEvent::KeyDown, key);
            FHeldKeys.push_back(key);
        } else {
            Key(TInputEvent::KeyUp, key);
            FHeldKeys.erase(held);
        }
    } else {
        TapKey(Chance(0.5) ? VK_MENU : VK_F10);
    }
}

void TSoak::TypeText()
{
    static const char32_t characters[] = {U'a', U'q', U'Z', U'0', U'7', U' ', U'.', U'-', U'&', U'\u00e9', U'\u20ac', U'\u4e2d'};
    for (int n = Uniform(1, 8); n > 0; --n) Char(characters[Uniform(0, 11)]);
}

// What the display does to the window: resize, move, or the program losing
// and regaining the user (which ends captures and menus).
void TSoak::WindowEvent()
{
    TInputEvent e;
    e.Window = FForm.Handle();
    const int kind = Uniform(0, 2);
    if (kind == 0 && OpenWindows().empty()) {
        e.Type = TInputEvent::Resize;
        e.Size = {Uniform(160, 1100), Uniform(120, 900)};
        Send(e);
    } else if (kind == 1 && OpenWindows().empty()) {
        e.Type = TInputEvent::Move;
        e.Position = {Uniform(0, 600), Uniform(20, 500)};
        Send(e);
    } else {
        e.Type = TInputEvent::AppDeactivate;
        Send(e);
        e.Type = TInputEvent::AppActivate;
        Send(e);
        // Buttons and keys went up in another program.
        FDown = {};
        FHeldKeys.clear();
        FDragMoves = 0;
    }
}

// One or two files from the desktop let go somewhere, mostly on a list; a
// list that holds its share of shortcuts is spared.
void TSoak::DropFiles()
{
    const TPoint at = Chance(0.7) ? IconPoint() : PickPoint();
    TControl* under = FindControl(WindowFromPoint(at));
    while (under && !dynamic_cast<TZvVertListView*>(under)) under = under->Parent();
    if (auto* list = dynamic_cast<TZvVertListView*>(under); list && list->Items().Count() >= kMaxShortcuts) return;
    TInputEvent e;
    e.Type = TInputEvent::DropFiles;
    e.Position = at;
    for (int n = Uniform(1, 2); n > 0; --n) e.Files.push_back(Pick(FDropFiles));
    Send(e);
}

// --- Code-level actions ------------------------------------------------------

// A program's code runs from its handlers; these run from a message to the
// application's window, so their errors take the program's own path.
void TSoak::PostCodeAction()
{
    ++FPendingActions;
    PostMessage(FApp.Handle(), kCodeActionMessage);
    FLastInput = FClock.Now();
}

void TSoak::RunCodeAction()
{
    // The program's code works on its main window while that takes input;
    // a modal window above it has disabled it.
    if (!IsWindowEnabled(FForm.Handle())) return;
    ++FCodeActions;
    FLastInput = FClock.Now();
    const std::vector<TCustomZvGroupBar*> bars = Bars();
    if (bars.empty()) return;
    TCustomZvGroupBar* bar = Pick(bars);
    const int n = bar->GroupCount();
    const bool modalAllowed = static_cast<int>(OpenWindows().size()) < kMaxModalDepth;
    const int action = Uniform(0, 22);
    if (Tracing())
        std::printf("  event %ld at %llu ms: code action %d on %s\n", FEvent, static_cast<unsigned long long>(FClock.Now()),
                    action, DescribeWindow(bar->HandleAllocated() ? bar->Handle() : nullptr).c_str());
    switch (action) {
    case 0: bar->EditGroupCaption(Uniform(-1, n)); break;
    case 1: bar->EditActiveGroupCaption(); break;
    case 2: bar->HideCaptionEditor(); break;
    case 3:
        if (n > 0) {
            if (Chance(0.3)) FClickAtNextPresent = true;
            bar->SetActiveGroupIndex(Uniform(0, n - 1));
        }
        break;
    case 4:
        if (n < kMaxGroups) Chance(0.5) ? bar->AddGroup() : bar->CreateGroup();
        break;
    case 5: {
        // Only empty groups go, so the nested bar, the tree and the memo
        // stay in play for the whole run.
        std::vector<TZvOutBarGroup*> empty;
        for (int i = 0; i < n; ++i)
            if (bar->Groups(i)->ControlCount() == 0) empty.push_back(bar->Groups(i));
        if (n > 1 && !empty.empty()) bar->DeleteGroup(Pick(empty));
        break;
    }
    case 6:
    case 7: ChangeGroup(bar); break;
    case 8:
    case 9: ChangeBar(bar); break;
    case 10:
        if (modalAllowed) {
            const TPoint at = GetCursorPos();
            FForm.PopupMenu1->SetPopupComponent(bar);
            FForm.PopupMenu1->Popup(at.X, at.Y);
        }
        break;
    case 11:
        if (modalAllowed)
            MessageBox("Group " + std::to_string(bar->ActiveGroupIndex()) + " is open.", "Zarvo",
                       Pick(std::vector<unsigned>{MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL}) |
                           Pick(std::vector<unsigned>{0u, MB_ICONSTOP, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION}));
        break;
    case 12:
        if (modalAllowed && FDialogs < kMaxDialogs) OpenDialogForm();
        break;
    case 13:
        // The form's menu on the bar's right click, or none.
        bar->SetPopupMenu(bar->PopupMenu() ? nullptr : FForm.PopupMenu1);
        break;
    case 14: {
        const bool show = !bar->ShowHint();
        bar->SetShowHint(show);
        for (int i = 0; i < n; ++i) bar->Groups(i)->SetHint(show ? "Opens " + bar->Groups(i)->Caption() : "");
        FForm.TreeView1->SetHint("Products and platforms");
        FForm.TreeView1->SetShowHint(show);
        break;
    }
    case 15: {
        // Items dragged across the bar open the group under them.
        TControl* source = Pick(std::vector<TControl*>{FForm.TreeView1, FForm.Label6, FForm.Memo1});
        source->SetDragMode(source->DragMode() == dmManual ? dmAutomatic : dmManual);
        break;
    }
    case 16: {
        TWinControl* target = Pick(std::vector<TWinControl*>{FForm.TreeView1, FForm.Memo1, bar});
        if (target->CanFocus()) target->SetFocus();
        break;
    }
    case 17:
    case 18:
        if (const std::vector<TZvVertListView*> lists = Lists(); !lists.empty()) ChangeList(Pick(lists));
        break;
    case 19:
        if (auto* outBar = dynamic_cast<TZvOutBar*>(bar)) ChangeOutBar(outBar);
        break;
    case 20: RestoreLayoutJustSaved(); break;
    case 21:
        // The program's own motion option: slides run through their
        // frames or show their last one at once.
        SetMotionEnabled(!MotionEnabled());
        ++FMotionToggles;
        break;
    default:
        if (Chance(0.5))
            FForm.Memo1->SetText(Chance(0.5) ? "" : "Typed by the program.\nSecond line.");
        else
            FForm.TreeView1->FullExpand();
        break;
    }
}

// Whatever state the run has reached, its saved layout restores without a
// complaint and saves the same again.
void TSoak::RestoreLayoutJustSaved()
{
    const std::string saved = SaveLayout(&FForm);
    const std::vector<std::string> skipped = FForm.ApplyLayout(saved);
    TViolations found;
    if (!skipped.empty()) found.push_back({"layout round trip", "restoring what was just saved left out: " + skipped.front()});
    if (const std::string again = SaveLayout(&FForm); again != saved)
        found.push_back({"layout round trip", "the layout saved after a restore differs:\n" + saved + "\n---\n" + again});
    Record(found);
}

void TSoak::ChangeGroup(TCustomZvGroupBar* bar)
{
    if (bar->GroupCount() == 0) return;
    TZvOutBarGroup* group = bar->Groups(Uniform(0, bar->GroupCount() - 1));
    switch (Uniform(0, 6)) {
    case 0: group->SetEnabled(!group->Enabled()); break;
    case 1: group->SetCaption(Pick(std::vector<std::string>{"", "Mail", "A much longer caption than the bar is wide", "Ünïcödé €"})); break;
    case 2: group->SetColor(Pick(std::vector<TColor>{clBtnFace, clYellow, clAqua, clWindow})); break;
    case 3: group->SetCaptionAlignment(static_cast<TAlignment>(Uniform(0, 2))); break;
    case 4: group->SetCaptionAutoSize(!group->CaptionAutoSize()); break;
    case 5: group->SetCaptionHeight(Uniform(8, 30)); break;
    default: group->SetGroupIndex(Uniform(0, bar->GroupCount() - 1)); break;
    }
}

void TSoak::ChangeBar(TCustomZvGroupBar* bar)
{
    switch (Uniform(0, 9)) {
    case 0: bar->SetFrequency(Pick(std::vector<int>{0, 1, 2, 5, 10, 30})); break;
    case 1: bar->SetFlatGroups(!bar->FlatGroups()); break;
    case 2: bar->SetHotTrack(!bar->HotTrack()); break;
    case 3: bar->SetButtonSpace(Uniform(0, 3)); break;
    case 4: bar->SetBorderStyle(bar->BorderStyle() == bsSingle ? bsNone : bsSingle); break;
    case 5: bar->SetCtl3D(!bar->Ctl3D()); break;
    case 6: bar->SetHotColor(Pick(std::vector<TColor>{clBlue, clRed, clNavy})); break;
    case 7: bar->SetButtonSpaceColor(Pick(std::vector<TColor>{clSilver, clGray, clLime})); break;
    case 8: bar->Font().SetHeight(Pick(std::vector<int>{-9, -11, -12, -16})); break;
    default: bar->SetEnabled(!bar->Enabled() || Chance(0.5)); break;
    }
}

// What a program does to its shortcut lists from code: appearance, items
// added, renamed, removed and selected, scrolling.
void TSoak::ChangeList(TZvVertListView* list)
{
    TListItems& items = list->Items();
    const int n = items.Count();
    const auto anyItem = [&]() -> TListItem* { return n > 0 ? items[Uniform(0, n - 1)] : nullptr; };
    switch (Uniform(0, 15)) {
    case 0: list->SetViewStyle(list->ViewStyle() == vsIcon ? vsSmallIcon : vsIcon); break;
    case 1: list->SetSelectionType(list->SelectionType() == stStandard ? stExpanded : stStandard); break;
    case 2: list->SetHighlightSelection(!list->HighlightSelection()); break;
    case 3: list->SetSunkSelected(!list->SunkSelected()); break;
    case 4: list->SetDragEnabled(!list->DragEnabled()); break;
    case 5: {
        list->SetBackgroundMode(static_cast<TBackgroundModeGlobal>(Uniform(0, 5)));
        if (Chance(0.3)) {
            TBitmap picture(Uniform(0, 60), Uniform(0, 60));
            picture.Canvas().Brush().SetColor(Pick(std::vector<TColor>{clAqua, clYellow, clSilver}));
            picture.Canvas().FillRect({0, 0, picture.Width(), picture.Height()});
            list->SetBackground(&picture);
        }
        break;
    }
    case 6:
        list->SetGradientBeginColor(Pick(std::vector<TColor>{clNavy, clBlue, clTeal}));
        list->SetGradientEndColor(Pick(std::vector<TColor>{clBlack, clWhite, clTeal}));
        break;
    case 7: {
        const bool batch = Chance(0.5);
        if (batch) items.BeginUpdate();
        for (int i = Uniform(1, 4); i > 0 && items.Count() < kMaxShortcuts; --i) {
            TListItem* item = items.Insert(Uniform(0, items.Count()));
            item->SetCaption("Shortcut " + std::to_string(FCodeActions));
            item->SetImageIndex(Uniform(-1, 12));
        }
        if (batch) items.EndUpdate();
        break;
    }
    case 8:
        if (TListItem* item = anyItem()) item->Delete();
        break;
    case 9:
        if (TListItem* item = anyItem())
            item->SetCaption(Pick(std::vector<std::string>{"", "Inbox", "A caption much wider than the list is", "Ünïcödé €"}));
        break;
    case 10:
        if (Chance(0.2))
            list->SetSelected(nullptr);
        else if (TListItem* item = anyItem())
            Chance(0.5) ? list->SelectItem(item) : item->SetSelected(true);
        break;
    case 11:
        if (Chance(0.5))
            Chance(0.5) ? list->ScrollDownStep() : list->ScrollUpStep();
        else if (TListItem* item = anyItem())
            item->MakeVisible(Chance(0.5));
        break;
    case 12:
        list->SetHighlightColor(Pick(std::vector<TColor>{clBtnFace, clYellow, clAqua}));
        list->SetHighlightFontColor(Pick(std::vector<TColor>{clBlack, clRed, clNavy}));
        break;
    case 13: list->Font().SetHeight(Pick(std::vector<int>{-9, -11, -13, -16})); break;
    case 14:
        if (Chance(0.5))
            list->SetLargeImages(list->LargeImages() ? nullptr : FForm.LargeImages);
        else
            list->SetSmallImages(list->SmallImages() ? nullptr : FForm.SmallImages);
        break;
    default:
        if (Chance(0.2)) items.Clear();
        else list->SetColor(Pick(std::vector<TColor>{clWindow, clBtnFace, clInfoBk}));
        break;
    }
}

// What a program does to its out bars from code: the values it passes to
// its lists, one selection, the lists' own values and inheritance.
void TSoak::ChangeOutBar(TZvOutBar* bar)
{
    switch (Uniform(0, 9)) {
    case 0: bar->SetBackgroundMode(static_cast<TBackgroundModeGlobal>(Uniform(0, 5))); break;
    case 1: bar->SetHighlightSelection(!bar->HighlightSelection()); break;
    case 2: bar->SetSunkSelected(!bar->SunkSelected()); break;
    case 3: bar->SetSelectionType(bar->SelectionType() == stStandard ? stExpanded : stStandard); break;
    case 4: bar->SetDragEnabled(!bar->DragEnabled()); break;
    case 5: bar->SetOneSelected(!bar->OneSelected()); break;
    case 6:
        bar->SetGradientBeginColor(Pick(std::vector<TColor>{clNavy, clMaroon, clTeal}));
        bar->SetHighlightColor(Pick(std::vector<TColor>{clBtnFace, clYellow, clAqua}));
        break;
    case 7: {
        TBitmap picture(Uniform(0, 40), Uniform(0, 40));
        picture.Canvas().Brush().SetColor(Pick(std::vector<TColor>{clSilver, clAqua}));
        picture.Canvas().FillRect({0, 0, picture.Width(), picture.Height()});
        bar->SetBackground(&picture);
        break;
    }
    case 8:
        bar->SetLargeImages(bar->LargeImages() ? nullptr : FForm.LargeImages);
        break;
    default:
        if (bar->GroupCount() > 0)
            if (auto* list = dynamic_cast<TZvOutBarVertListView*>(FindVertListView(bar->Groups(Uniform(0, bar->GroupCount() - 1)))))
                list->SetInherits(static_cast<TInheritedValue>(Uniform(0, kInheritedValueCount - 1)), Chance(0.5));
        break;
    }
}

// A dialog of the kind programs open and free from their own handlers: one
// button frees it at once, one releases it, one closes it (which frees it),
// one opens a message box over it.
void TSoak::OpenDialogForm()
{
    auto* dialog = new TForm(&FApp);
    dialog->SetCaption("Soak dialog");
    dialog->SetBorderStyle(Chance(0.5) ? bsDialog : bsSizeable);
    dialog->SetBounds(Uniform(0, 900), Uniform(0, 700), 330, 120);
    auto alive = std::make_shared<bool>(true);
    ++FDialogs;
    dialog->OnDestroy = [this, alive](TObject*) {
        *alive = false;
        --FDialogs;
    };
    dialog->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    const auto addButton = [&](int index, const char* caption) {
        auto* button = new TButton(dialog);
        button->SetBounds(10 + index * 62, 50, 58, 25);
        button->SetCaption(caption);
        button->SetParent(dialog);
        return button;
    };
    addButton(0, "OK")->SetModalResult(mrOk);
    addButton(1, "Free")->OnClick = [dialog](TObject*) { dialog->Free(); };
    addButton(2, "Release")->OnClick = [dialog](TObject*) { dialog->Release(); };
    TButton* close = addButton(3, "Close");
    close->SetCancel(true);
    close->OnClick = [dialog](TObject*) { dialog->Close(); };
    addButton(4, "Box")->OnClick = [](TObject*) { MessageBox("Over the dialog.", "Soak dialog", MB_OK); };
    auto* edit = new TEdit(dialog);
    edit->SetBounds(10, 12, 300, 22);
    edit->SetParent(dialog);
    if (Chance(0.5)) {
        dialog->ShowModal();
        if (*alive) dialog->Release();
    } else {
        dialog->Show();
    }
}

void TSoak::MakePicturesFolder()
{
    FPictures = std::filesystem::temp_directory_path() / ("zv-soak-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(FPictures);
    TBitmap picture(40, 30);
    picture.Canvas().Brush().SetColor(clTeal);
    picture.Canvas().FillRect(Rect(0, 0, 40, 30));
    picture.Canvas().Brush().SetColor(clYellow);
    picture.Canvas().FillRect(Rect(10, 8, 30, 22));
    picture.SaveToFile((FPictures / "picture.bmp").string());
    std::ofstream(FPictures / "notes.bmp") << "This file is not a picture.\n";
}

void TSoak::MakeDropFolder()
{
    FDrops = std::filesystem::temp_directory_path() / ("zv-soak-drops-" + std::to_string(getpid()));
    std::filesystem::create_directories(FDrops / "Folder");
    for (const char* name : {"report.txt", "photo.png", "backup.zip", "tool", "say \"hi\"\n.txt"})
        std::ofstream(FDrops / name) << "dropped\n";
    std::filesystem::permissions(FDrops / "tool", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    for (const char* name : {"Folder", "report.txt", "photo.png", "backup.zip", "tool", "say \"hi\"\n.txt"})
        FDropFiles.push_back((FDrops / name).string());
}

// The program runs with its own handlers. The soak keeps the number of
// groups in bounds, points the open dialog at a folder of its own, and adds
// handlers the program leaves out, so message boxes and caption checks take
// part.
void TSoak::InstallProgramHandlers()
{
    for (TNotifyEvent* addGroup : {&FForm.Addnewgroup1->OnClick, &FForm.Button1->OnClick})
        *addGroup = [this, program = *addGroup](TObject* sender) {
            if (FForm.ZvOutBar1 && FForm.ZvOutBar1->GroupCount() < kMaxGroups) program(sender);
        };
    for (TNotifyEvent* addShortcut : {&FForm.AddIcon1->OnClick, &FForm.Button4->OnClick})
        *addShortcut = [this, program = *addShortcut](TObject* sender) {
            TZvVertListView* list = FForm.ZvOutBar1 ? FForm.ZvOutBar1->ActiveListView() : nullptr;
            if (list && list->Items().Count() < kMaxShortcuts) program(sender);
        };
    FForm.OpenDialog1->SetInitialDir(FPictures.string());
    // Shortcuts to dropped files open nothing on the machine the soak runs on.
    FLauncher = SetProcessLauncher([](const std::vector<std::string>&, const std::string&) { return true; });
    for (TCustomZvGroupBar* bar : Bars())
        bar->OnGroupCaptionChanging = [](TObject*, TZvOutBarGroup*, const std::string& caption, bool& canChange) {
            if (!caption.empty()) return;
            MessageBox("A group needs a caption.", "Zarvo", MB_OK | MB_ICONWARNING);
            canChange = false;
        };
    FForm.ZvGroupBar2->OnChange = [this](TObject*) {
        TZvOutBarGroup* open = FForm.ZvGroupBar2->ActiveGroup();
        FForm.SetCaption("Zarvo OutBar demo" + (open ? " - " + open->Caption() : std::string()));
    };
    // Errors still show their message box; the soak counts those that are
    // not the answer to what the user typed or chose (a colour name being
    // typed, a file that is not a picture).
    FApp.OnException = [this](TObject*, const std::exception& error) {
        if (!dynamic_cast<const EConvertError*>(&error) && !dynamic_cast<const EInvalidGraphic*>(&error) &&
            !dynamic_cast<const EStreamError*>(&error))
            Record({{"no error reaches the user", error.what()}});
        FApp.ShowException(error);
    };
    FHook = FApp.HookMainWindow([this](TMessage& message) {
        if (message.Msg != kCodeActionMessage) return false;
        if (FPendingActions > 0) {
            --FPendingActions;
            RunCodeAction();
        }
        return true;
    });
}

// Called from the display's present: a slide presents each of its frames,
// so the click is queued while it runs and must wait until it is over.
void TSoak::ClickDuringPresent()
{
    if (!FClickAtNextPresent || FDown[mbLeft]) return;
    FClickAtNextPresent = false;
    ++FSlideClicks;
    const TPoint p = ButtonPoint();
    Press(mbLeft, p);
    Release(mbLeft, p);
}

// --- Time and settling -------------------------------------------------------

// Moves the clock on, stopping at each timer when it is due, as a live
// program would see them.
void TSoak::PassTime(std::uint64_t milliseconds)
{
    const std::uint64_t target = FClock.Now() + milliseconds;
    for (int rounds = 0;; ++rounds) {
        const auto due = WindowTimers::NextDue();
        if (!due || *due > target) break;
        if (rounds > 100000) Abort("timers settle", "a timer stays due however often it fires");
        if (*due > FClock.Now()) FClock.SetNow(*due);
        Settle();
    }
    if (FClock.Now() < target) FClock.SetNow(target);
    Settle();
}

// A loop would wait: feed it the next event, or close what is open once
// the events are spent or the windows nest too deep.
bool TSoak::OnIdle()
{
    ++FIdleCalls;
    CheckSettled(true);
    const int depth = static_cast<int>(OpenWindows().size());
    FDeepest = std::max(FDeepest, depth);
    if (FEvent < FOptions.Events && depth <= kMaxModalDepth) {
        FWindDownWindow = nullptr;
        return Step(true);
    }
    return WindDown();
}

// Escape, then the close box, on the topmost open window. A window that
// takes neither keeps its loop running for ever.
bool TSoak::WindDown()
{
    ++FWindDownCalls;
    HWND top = TopOpenWindow();
    if (!top) Abort("modal loops end", "a loop waits although no window is open that could end it");
    if (top != FWindDownWindow) {
        FWindDownWindow = top;
        FWindDownTries = 0;
    }
    ++FWindDownTries;
    ReleaseEverything();
    if (FWindDownTries <= 3) {
        TapKey(VK_ESCAPE, 27);
    } else if (FWindDownTries <= 6 && dynamic_cast<TCustomForm*>(FindControl(top))) {
        TInputEvent e;
        e.Type = TInputEvent::Close;
        e.Window = top;
        Send(e);
    } else {
        Abort("modal loops end", DescribeWindow(top) + " closes neither on Escape nor on its close box");
    }
    if (FWindDownCalls > 10000) Abort("modal loops end", "closing the open windows opens new ones without end");
    return true;
}

// --- Checks ------------------------------------------------------------------

void TSoak::CheckSettled(bool inLoop)
{
    ++FChecks;
    if (FApp.Terminated()) Abort("main window stays open", "the program ended although nothing closed its window");
    const std::vector<TCustomZvGroupBar*> bars = Bars();
    const std::uint64_t now = FClock.Now();
    for (TCustomZvGroupBar* bar : bars) {
        TLayout layout{bar->ActiveGroupIndex(), bar->GroupCount(), {}};
        if (bar->HandleAllocated()) layout.Screen = ScreenRect(bar);
        TLayout& known = FLayouts[bar];
        if (!(known == layout)) FLastLayoutChange = now;
        known = layout;
    }

    TViolations found;
    const bool buttonsUp = !AnyButtonDown();
    // In a modal loop a bar may be halfway through its own work (a handler
    // it fired opened the loop), so the bars answer for their state back in
    // the main loop; the rest holds at every wait.
    if (!inLoop) Invariants::OpenPageMatchesOpenButton(bars, found);
    const std::vector<TZvVertListView*> lists = Lists();
    if (!inLoop) Invariants::IconListsConsistent(lists, found);
    if (!inLoop && buttonsUp) {
        Invariants::NoButtonPressed(bars, found);
        Invariants::NoIconPressed(lists, found);
        // The hover timer has ticked at least once since the pointer and the
        // buttons last moved; a bar whose buttons the pointer is off ends
        // its hot look then.
        if (now - std::max(FLastInput, FLastLayoutChange) >= kHoverSettle) {
            std::vector<TCustomZvGroupBar*> off;
            for (TCustomZvGroupBar* bar : bars) {
                if (!bar->HandleAllocated()) continue;
                const TPoint p = bar->ScreenToClient(GetCursorPos());
                if (bar->GroupAtPoint(p.X, p.Y) == -1) off.push_back(bar);
            }
            Invariants::NoButtonHot(off, found);
            std::vector<TZvVertListView*> offLists;
            for (TZvVertListView* list : lists)
                if (list->HandleAllocated() && list->Showing() &&
                    !list->ClientRect().Contains(list->ScreenToClient(GetCursorPos())))
                    offLists.push_back(list);
            Invariants::NoIconHot(offLists, found);
        }
    }
    Invariants::CaptureReleased(buttonsUp, found);
    Invariants::FocusOnShownWindow(found);
    Invariants::WindowTreeMatchesControlTree(FDisplay, found);
    // The line of a splitter bar's drag lies over the panes without their
    // repainting; a full repaint in the middle of it is another picture by
    // design, and the drag's end paints everything under it again.
    if (FChecks % FOptions.CheckEvery == 0 && !SplitterBarDragging(&FForm)) {
        ++FRepaintChecks;
        // Pictures of the first few mismatches from the traced event on.
        const bool dump = !FOptions.DumpDir.empty() && FDumps < 5 && (FOptions.TraceFrom < 0 || FEvent >= FOptions.TraceFrom);
        const std::size_t before = found.size();
        Invariants::ScreenMatchesFullRepaint(FDisplay, found,
                                             dump ? FOptions.DumpDir + "/event-" + std::to_string(FEvent) : "");
        if (dump && found.size() > before) ++FDumps;
    }
    Record(found);
}

void TSoak::Record(const TViolations& violations)
{
    for (const TViolation& v : violations) {
        TFinding& finding = FFindings[v.Invariant];
        if (finding.Count++ == 0) finding.FirstEvent = FEvent;
        // The first few of each kind in full; a lasting fault repeats at
        // every check.
        if (finding.Count <= 3)
            std::printf("VIOLATION [%s] seed %llu, event %ld: %s\n", v.Invariant.c_str(),
                        static_cast<unsigned long long>(FOptions.Seed), FEvent, v.Detail.c_str());
        if (!FOptions.KeepGoing) Abort(v.Invariant, "");
    }
}

// Ends the run at once: a failed invariant may leave loops nested that only
// the failing code could end.
void TSoak::Abort(const std::string& invariant, const std::string& detail)
{
    if (!detail.empty()) {
        ++FFindings[invariant].Count;
        std::printf("VIOLATION [%s] seed %llu, event %ld: %s\n", invariant.c_str(),
                    static_cast<unsigned long long>(FOptions.Seed), FEvent, detail.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStarted).count();
    PrintSummary(seconds, FStartMemory);
    std::fflush(stdout);
    std::_Exit(1);
}

void TSoak::PrintSummary(double seconds, const TMemory& start)
{
    const TMemory end = ReadMemory();
    std::printf("Soak: seed %llu, %ld events in %.2f s, %.0f events/s\n", static_cast<unsigned long long>(FOptions.Seed),
                FEvent, seconds, seconds > 0 ? FEvent / seconds : 0.0);
    std::printf("  %ld checks (%ld with a full repaint), %ld code actions, %ld waits fed in modal loops, "
                "%d windows open at most\n",
                FChecks, FRepaintChecks, FCodeActions, FIdleCalls, FDeepest);
    std::printf("  motion turned off or on %ld times, %ld clicks given while a frame was presented\n", FMotionToggles,
                FSlideClicks);
    std::printf("  memory: RSS %ld kB at start, %ld kB with the form shown, %ld kB at end, peak %ld kB\n", start.Rss,
                FShownMemory.Rss, end.Rss, end.Peak);
    for (const auto& [invariant, finding] : FFindings)
        std::printf("  [%s] failed %ld times, first at event %ld\n", invariant.c_str(), finding.Count, finding.FirstEvent);
    if (FFindings.empty())
        std::printf("Soak passed: every invariant held.\n");
    else
        std::printf("Soak FAILED: %zu invariants broken (replay: --seed %llu --events <event>).\n", FFindings.size(),
                    static_cast<unsigned long long>(FOptions.Seed));
}

int TSoak::Run()
{
    FStarted = std::chrono::steady_clock::now();
    InstallProgramHandlers();
    FDisplay.SetIdleHandler([this] { return OnIdle(); });
    FDisplay.SetPresentHandler([this](TWindow*, const TRect&) { ClickDuringPresent(); });
    FForm.Show();
    Settle();
    MoveTo(ButtonPoint());
    Settle();
    CheckSettled(false);
    FShownMemory = ReadMemory();
    while (FEvent < FOptions.Events) {
        Step(false);
        Settle();
        CheckSettled(false);
        // Samples along the way tell growth from a one-time rise. Events
        // fed inside modal loops count too, so a step may pass a multiple.
        if (FEvent >= FNextMemorySample) {
            std::printf("  memory at event %ld: RSS %ld kB\n", FEvent, ReadMemory().Rss);
            FNextMemorySample = (FEvent / kMemorySampleEvents + 1) * kMemorySampleEvents;
        }
    }
    // Hands off: what is held goes up and the timers run out.
    ReleaseEverything();
    Settle();
    PassTime(3000);
    CheckSettled(false);
    FDisplay.SetIdleHandler(nullptr);
    FDisplay.SetPresentHandler(nullptr);
    FApp.UnhookMainWindow(FHook);
    SetProcessLauncher(FLauncher);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStarted).count();
    PrintSummary(seconds, FStartMemory);
    return FFindings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    TOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zv_soak: %s\n", e.what());
        return 2;
    }
    // The program's start-up, as main does it, on a display and a clock of
    // the soak's own.
    const TMemory startMemory = ReadMemory();
    gSeed = options.Seed;
    InstallCrashNote();
    // Findings printed before a crash must not die in a buffer.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto clock = std::make_unique<TManualClock>();
    clock->SetNow(1'000'000);
    TManualClock& manual = *clock;
    SetClock(std::move(clock));
    TScreenDisplay display;
    SetBackend(&display);
    // The run starts the same on every machine, whatever its desktop says
    // about motion; the soak then turns it off and on.
    SetMotionEnabled(true);
    int result = 0;
    try {
        TApplication application;
        TDemoProgram program;
        application.Initialize();
        TForm1* form = nullptr;
        application.CreateForm(form);
        result = TSoak(options, display, manual, application, *form, startMemory).Run();
    } catch (const std::exception& e) {
        std::printf("Soak FAILED: seed %llu: %s\n", static_cast<unsigned long long>(options.Seed), e.what());
        result = 1;
    }
    SetBackend(nullptr);
    SetClock(nullptr);
    return result;
}
