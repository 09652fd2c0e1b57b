#include "pack/outbar/GroupSwitchAnimation.h"

#include "pack/outbar/GroupBar.h"
#include "platform/controls/Screen.h"
#include "platform/core/AnimationSteps.h"
#include "platform/core/Motion.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Bitmap.h"

TGroupSwitchAnimation::TGroupSwitchAnimation(TCustomZvGroupBar& bar, TZvOutBarGroup& newGroup, const TRect& oldPage,
                                             const TRect& newPage, bool forward)
    : FBar(bar), FNewGroup(newGroup), FOldPage(oldPage), FNewPage(newPage), FForward(forward)
{
}

TRect TGroupSwitchAnimation::MovingArea(const TRect& oldPage, const TRect& newPage)
{
    if (newPage.Top > oldPage.Top) return {oldPage.Left, oldPage.Top, oldPage.Right, newPage.Bottom};
    return {newPage.Left, newPage.Top, newPage.Right, oldPage.Bottom};
}

void TGroupSwitchAnimation::Run()
{
    const TRect m = MovingArea(FOldPage, FNewPage);
    const int mw = m.Width();
    const int mh = m.Height();
    const int w = FNewPage.Width();
    const int h = FNewPage.Height();
    const int frequency = FBar.Frequency();
    const double step = static_cast<double>(h) / frequency;
    TBitmap image(mw, mh + h);
    HDC imageContext = image.Canvas().Handle();
    const HWND barWindow = FBar.Handle();

    // Rendered while parked beside the screen, the new page shows nowhere.
    FBar.PlaceGroup(&FNewGroup, Bounds(FNewPage.Left + Screen().Width(), FNewPage.Top, w, h));
    FNewGroup.SetVisible(true);
    {
        const TWindowDC screen(barWindow);
        if (FForward) {
            imageContext->BitBlt(0, 0, mw, mh, *screen.Handle(), m.Left, m.Top);
            FNewGroup.PaintTo(imageContext, 0, mh);
        } else {
            FNewGroup.PaintTo(imageContext, 0, 0);
            imageContext->BitBlt(0, h, mw, mh, *screen.Handle(), m.Left, m.Top);
        }
    }
    FBar.PlaceGroup(&FNewGroup, FNewPage);
    FBar.PaintBarFrame(m);
    // Without motion the switch has no frames of its own: its final layout,
    // which the bar paints next, is the one picture it shows. The page was
    // still placed and painted as for the frames, so its handlers see the
    // same events either way.
    if (!MotionEnabled()) return;

    // The frames follow each other with no pause.
    RunAnimationSteps(frequency, 0, [&](int k) {
        const int y = static_cast<int>(k * step);
        // A context per frame: releasing it marks what the frame drew for
        // the present. The bar's window does not clip its children, so the
        // frames cover the page too.
        const TWindowDC screen(barWindow);
        if (FForward) {
            screen.Handle()->BitBlt(m.Left, FOldPage.Bottom - y, mw, FNewPage.Bottom - FOldPage.Bottom + y,
                                    image.Context(), 0, h);
        } else {
            screen.Handle()->BitBlt(m.Left, m.Top + y, mw, mh - y, image.Context(), 0, h);
            screen.Handle()->BitBlt(m.Left, m.Top, mw, y, image.Context(), 0, 0);
        }
    });
}
