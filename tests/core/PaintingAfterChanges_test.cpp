#include "platform/core/Painting.h"
#include "platform/core/Window.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a window may draw on is worked out once and kept until the window
// tree changes. A change made between two paint cycles must show in the
// second one, and in contexts taken after it, for the changed window and for
// everything it moves, uncovers or covers.

namespace {

// A window that fills whatever it is asked to paint with one colour.
struct SolidWindow {
    HWND Handle = nullptr;
    TColor Color;
    bool Late = false;  // created by a change, after the scene was built

    SolidWindow(HWND parent, const TRect& bounds, TColor color) : Color(color)
    {
        Handle = CreateWindowEx(0, 0, "", WS_CHILD | WS_VISIBLE, bounds, parent, [this](TMessage& m) {
            if (m.Msg != WM_PAINT) {
                DefWindowProc(Handle, m);
                return;
            }
            TPaintStruct paint;
            HDC dc = BeginPaint(Handle, paint);
            dc->FillRect({-1000, -1000, 1000, 1000}, Color);  // the context keeps it inside
            EndPaint(Handle, paint);
        });
    }
};

// A 100 x 100 top-level window holding
//   Back  (0, 0)-(100, 100) red, holding
//     Lower (10, 10)-(60, 60) lime, holding Inner (5, 5)-(25, 25) yellow,
//     Upper (40, 40)-(90, 90) blue, above Lower.
class Scene {
    // First, so that it exists when the windows below are added.
    std::vector<std::unique_ptr<SolidWindow>> FWindows;
    bool FBuilt = false;

public:
    HWND Top = CreateWindowEx(0, 0, "top", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, nullptr);
    HWND Back = Add(Top, Rect(0, 0, 100, 100), clRed);
    HWND Lower = Add(Back, Rect(10, 10, 60, 60), clLime);
    HWND Upper = Add(Back, Rect(40, 40, 90, 90), clBlue);
    HWND Inner = Add(Lower, Rect(5, 5, 25, 25), clYellow);

    Scene() { FBuilt = true; }
    ~Scene() { DestroyWindow(Top); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    HWND Add(HWND parent, const TRect& bounds, TColor color)
    {
        FWindows.push_back(std::make_unique<SolidWindow>(parent, bounds, color));
        FWindows.back()->Late = FBuilt;
        return FWindows.back()->Handle;
    }

    // Every window asked to paint all of itself, on a cleared surface.
    void RepaintEverything()
    {
        Clear();
        const std::function<void(HWND)> invalidate = [&](HWND w) {
            InvalidateRect(w, nullptr, true);
            for (HWND child : w->Children()) invalidate(child);
        };
        invalidate(Top);
        PaintWindows();
    }

    // Every window of the scene filled through GetDC, parents before
    // children and lower siblings before higher ones, as a paint cycle
    // would. A window a change created is left out: what it covers must
    // keep out of its area without it being asked about first.
    void DrawEverythingThroughContexts()
    {
        Clear();
        const std::function<void(HWND)> draw = [&](HWND w) {
            for (const auto& solid : FWindows)
                if (solid->Handle == w && !solid->Late) {
                    const TWindowDC dc(w);
                    dc.Handle()->FillRect({-1000, -1000, 1000, 1000}, solid->Color);
                }
            for (HWND child : w->Children()) draw(child);
        };
        draw(Top);
    }

    TColor At(TPoint p) const { return RGBFromPixel(Top->Surface()->Pixel(p.X, p.Y)); }

private:
    void Clear() { Top->Surface()->Fill(Top->Surface()->BoundsRect(), 0); }
};

struct Probe {
    TPoint At;
    TColor Expected;
};

struct TreeChange {
    std::string Name;
    std::function<void(Scene&)> Apply;
    std::vector<Probe> Probes;
    // Where drawing through contexts shows otherwise (a window the change
    // created does not draw there).
    std::vector<Probe> ContextProbes = {};
};

const std::vector<TreeChange>& TreeChanges()
{
    static const std::vector<TreeChange> changes = {
        {"a window moved takes its children along",
         [](Scene& s) { MoveWindow(s.Lower, 50, 0, 50, 50); },  // Upper still covers its bottom
         {{{20, 20}, clRed}, {{60, 10}, clYellow}, {{95, 30}, clLime}, {{60, 45}, clBlue}}},
        {"a window moved without redrawing",
         [](Scene& s) { SetWindowPos(s.Lower, HWND_TOP, 50, 0, 50, 50, SWP_NOZORDER | SWP_NOREDRAW); },
         {{{20, 20}, clRed}, {{60, 10}, clYellow}, {{60, 45}, clBlue}}},
        {"an ancestor moved moves every window inside",
         [](Scene& s) { MoveWindow(s.Back, 10, 0, 90, 100); },
         {{{22, 20}, clLime}, {{40, 30}, clYellow}, {{95, 85}, clBlue}}},
        {"a window made smaller uncovers its lower sibling",
         [](Scene& s) { MoveWindow(s.Upper, 40, 40, 10, 10); },
         {{{45, 45}, clBlue}, {{55, 55}, clLime}, {{70, 70}, clRed}}},
        {"a hidden window uncovers what is under it",
         [](Scene& s) { ShowWindow(s.Upper, SW_HIDE); },
         {{{50, 50}, clLime}, {{80, 80}, clRed}}},
        {"a hidden parent hides its children",
         [](Scene& s) { ShowWindow(s.Lower, SW_HIDE); },
         {{{20, 20}, clRed}, {{37, 37}, clRed}, {{50, 50}, clBlue}}},
        {"a window raised covers its old upper sibling",
         [](Scene& s) { SetWindowPos(s.Lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {{{50, 50}, clLime}, {{80, 80}, clBlue}}},
        {"a window lowered goes under its sibling",
         [](Scene& s) { SetWindowPos(s.Upper, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {{{50, 50}, clLime}, {{80, 80}, clBlue}}},
        {"a border added moves the client area and the children in it",
         [](Scene& s) { SetWindowLong(s.Lower, GWL_STYLE, GetWindowLong(s.Lower, GWL_STYLE) | WS_BORDER); },
         {{{15, 15}, clLime}, {{35, 35}, clYellow}}},
        {"a window created on top covers the windows under it",
         [](Scene& s) { s.Add(s.Back, Rect(0, 0, 30, 30), clAqua); },
         {{{5, 5}, clAqua}, {{12, 12}, clAqua}, {{20, 20}, clAqua}, {{32, 32}, clYellow}},
         // Back does not clip its children.
         {{{5, 5}, clRed}, {{12, 12}, clRed}, {{20, 20}, clRed}, {{32, 32}, clYellow}}},
        {"a window destroyed uncovers what is under it",
         [](Scene& s) { DestroyWindow(s.Upper); },
         {{{50, 50}, clLime}, {{80, 80}, clRed}}},
        {"a window given another parent moves into it",
         [](Scene& s) { SetParent(s.Inner, s.Upper); },
         {{{20, 20}, clLime}, {{50, 50}, clYellow}, {{70, 70}, clBlue}}},
    };
    return changes;
}

}  // namespace

class PaintingAfterChanges : public AppFixture {};

TEST_F(PaintingAfterChanges, TheNextPaintCycleDrawsWhereTheWindowsNowAre)
{
    for (const auto& change : TreeChanges()) {
        SCOPED_TRACE(change.Name);
        Scene scene;
        scene.RepaintEverything();
        EXPECT_EQ(scene.At({20, 20}), clYellow);
        change.Apply(scene);
        scene.RepaintEverything();
        for (const auto& probe : change.Probes)
            EXPECT_EQ(scene.At(probe.At), probe.Expected) << "at (" << probe.At.X << ", " << probe.At.Y << ")";
    }
}

TEST_F(PaintingAfterChanges, ContextsTakenOutsideAPaintCycleDrawWhereTheWindowsNowAre)
{
    for (const auto& change : TreeChanges()) {
        SCOPED_TRACE(change.Name);
        Scene scene;
        scene.RepaintEverything();
        scene.DrawEverythingThroughContexts();
        change.Apply(scene);
        scene.DrawEverythingThroughContexts();
        for (const auto& probe : change.ContextProbes.empty() ? change.Probes : change.ContextProbes)
            EXPECT_EQ(scene.At(probe.At), probe.Expected) << "at (" << probe.At.X << ", " << probe.At.Y << ")";
    }
}
