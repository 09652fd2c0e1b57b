#include "platform/core/Painting.h"
#include "platform/core/Window.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window that fills whatever it is asked to paint with one colour and
// records the update areas it was asked for.
struct SolidWindow {
    HWND Handle = nullptr;
    TColor Color;
    std::vector<TRect> Painted;

    SolidWindow(HWND parent, const TRect& bounds, TColor color, unsigned style = 0) : Color(color)
    {
        Handle = CreateWindowEx(0, 0, "", WS_CHILD | WS_VISIBLE | style, bounds, parent, [this](TMessage& m) {
            if (m.Msg != WM_PAINT) {
                DefWindowProc(Handle, m);
                return;
            }
            TPaintStruct paint;
            HDC dc = BeginPaint(Handle, paint);
            Painted.push_back(paint.rcPaint);
            dc->FillRect({-1000, -1000, 1000, 1000}, Color);  // the context keeps it inside
            EndPaint(Handle, paint);
        });
    }
    ~SolidWindow() { DestroyWindow(Handle); }
    SolidWindow(const SolidWindow&) = delete;
    SolidWindow& operator=(const SolidWindow&) = delete;
};

}  // namespace

class Painting : public AppFixture {
protected:
    HWND Top = nullptr;
    std::unique_ptr<SolidWindow> Root;

    void SetUp() override
    {
        Top = CreateWindowEx(0, 0, "top", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(Top); }
    TColor At(int x, int y) { return RGBFromPixel(Top->Surface()->Pixel(x, y)); }
};

TEST_F(Painting, ChildrenPaintOverTheirParentInZOrderAndClipSiblings)
{
    SolidWindow parent(Top, Rect(0, 0, 100, 100), clRed);
    SolidWindow lower(parent.Handle, Rect(10, 10, 60, 60), clGreen);
    SolidWindow upper(parent.Handle, Rect(40, 40, 90, 90), clBlue);
    SolidWindow grandchild(lower.Handle, Rect(-5, -5, 20, 20), clYellow);  // cut by its parent
    PaintWindows();
    EXPECT_EQ(At(5, 5), clRed);
    EXPECT_EQ(At(12, 12), clYellow);
    EXPECT_EQ(At(8, 8), clRed);     // the grandchild does not leave its parent
    EXPECT_EQ(At(35, 35), clGreen);
    EXPECT_EQ(At(50, 50), clBlue);  // the upper sibling wins where they overlap
    EXPECT_EQ(At(85, 85), clBlue);

    // Repainting the lower window later does not cover the upper one.
    InvalidateRect(lower.Handle, nullptr, false);
    PaintWindows();
    EXPECT_EQ(At(50, 50), clBlue);
}

TEST_F(Painting, ParentWithoutClipChildrenInvalidatesThemToo)
{
    SolidWindow plain(Top, Rect(0, 0, 50, 100), clRed);
    SolidWindow clipping(Top, Rect(50, 0, 100, 100), clRed, WS_CLIPCHILDREN);
    SolidWindow a(plain.Handle, Rect(10, 10, 30, 30), clGreen);
    SolidWindow b(clipping.Handle, Rect(10, 10, 30, 30), clGreen);
    PaintWindows();
    a.Painted.clear();
    b.Painted.clear();

    InvalidateRect(plain.Handle, nullptr, false);
    InvalidateRect(clipping.Handle, nullptr, false);
    PaintWindows();
    // The plain parent painted under its child, which painted again; the
    // clipping parent left its child alone.
    EXPECT_EQ(a.Painted.size(), 1u);
    EXPECT_TRUE(b.Painted.empty());
    EXPECT_EQ(At(20, 20), clGreen);
    EXPECT_EQ(At(70, 20), clGreen);
}

TEST_F(Painting, OnlyTheInvalidatedAreaIsRepainted)
{
    SolidWindow window(Top, Rect(0, 0, 100, 100), clRed);
    PaintWindows();
    window.Color = clBlue;
    const TRect area = Rect(10, 20, 30, 25);
    InvalidateRect(window.Handle, &area, false);
    const int presents = Display().PresentCount();
    PaintWindows();
    ASSERT_EQ(window.Painted.size(), 2u);
    EXPECT_EQ(window.Painted.back(), area);
    EXPECT_EQ(At(10, 20), clBlue);
    EXPECT_EQ(At(29, 24), clBlue);
    EXPECT_EQ(At(30, 24), clRed);
    EXPECT_EQ(At(9, 20), clRed);
    EXPECT_EQ(Display().PresentCount(), presents + 1);
    // Nothing left to paint: no further paint and no present.
    PaintWindows();
    EXPECT_EQ(window.Painted.size(), 2u);
    EXPECT_EQ(Display().PresentCount(), presents + 1);
}

TEST_F(Painting, MovingAWindowRepaintsWhatItUncovered)
{
    SolidWindow parent(Top, Rect(0, 0, 100, 100), clRed);
    SolidWindow child(parent.Handle, Rect(0, 0, 20, 20), clGreen);
    PaintWindows();
    MoveWindow(child.Handle, 50, 50, 20, 20);
    PaintWindows();
    EXPECT_EQ(At(5, 5), clRed);
    EXPECT_EQ(At(55, 55), clGreen);
    ShowWindow(child.Handle, SW_HIDE);
    PaintWindows();
    EXPECT_EQ(At(55, 55), clRed);
}

TEST_F(Painting, ContextsOutsideAPaintPassClipChildrenAsAsked)
{
    SolidWindow parent(Top, Rect(0, 0, 100, 100), clRed);
    SolidWindow child(parent.Handle, Rect(10, 10, 30, 30), clGreen);
    PaintWindows();
    HDC clipped = GetDCEx(parent.Handle, nullptr, DCX_CLIPCHILDREN);
    clipped->FillRect(Rect(0, 0, 100, 100), clBlue);
    ReleaseDC(parent.Handle, clipped);
    EXPECT_EQ(At(20, 20), clGreen);
    HDC over = GetDCEx(parent.Handle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    over->FillRect(Rect(0, 0, 100, 100), clYellow);
    ReleaseDC(parent.Handle, over);
    EXPECT_EQ(At(20, 20), clYellow);
    const int presents = Display().PresentCount();
    PresentWindows();
    EXPECT_EQ(Display().PresentCount(), presents + 1);
}

TEST_F(Painting, AChildReachingPastTheClientLeavesTheFrameToItsWindow)
{
    // The framed window's client is (11, 11)-(59, 59) on the surface; the
    // child would reach to (91, 91).
    SolidWindow framed(Top, Rect(10, 10, 60, 60), clRed, WS_BORDER);
    SolidWindow overflowing(framed.Handle, Rect(20, 20, 80, 80), clBlue);
    PaintWindows();
    EXPECT_EQ(At(45, 45), clBlue);
    EXPECT_EQ(At(59, 45), ColorToRGB(clWindowFrame));
    EXPECT_EQ(At(45, 59), ColorToRGB(clWindowFrame));
}

// The display lost the window's pixels (another window covered it, or it was
// minimised): what the window shows goes out again whole, even where a child
// covers all of a parent that clips its children, and nothing is repainted.
TEST_F(Painting, AnExposedWindowIsPresentedAgainWholeWithoutARepaint)
{
    SetWindowLong(Top, GWL_STYLE, GetWindowLong(Top, GWL_STYLE) | WS_CLIPCHILDREN);
    SolidWindow cover(Top, Rect(0, 0, 100, 100), clBlue);
    Settle();
    cover.Painted.clear();
    std::vector<TRect> presented;
    Display().SetPresentHandler([&](TWindow* window, const TRect& dirty) {
        if (window == Top) presented.push_back(dirty);
    });
    TInputEvent expose;
    expose.Type = TInputEvent::Expose;
    expose.Window = Top;
    Display().Post(expose);
    Settle();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0], Top->ClientArea());
    EXPECT_TRUE(cover.Painted.empty());
}
