#pragma once

#include "platform/base/Types.h"

class TCustomZvGroupBar;
class TZvOutBarGroup;

// The slide of one switch of a group bar's open group. The buttons between
// the old and the new group move across in Frequency frames, carrying the
// page of the group with the higher index: forward, the buttons rise with
// the new page below them; backward, they sink with the old page, and the
// new page is uncovered in place. The new page is rendered once into an
// off-screen image that also holds what the moving area showed; each frame
// is then one or two block copies onto the bar's window, presented at once.
class TGroupSwitchAnimation {
public:
    // The bar's open index is the new one already; `oldPage` and `newPage`
    // are its page rectangles before and after.
    TGroupSwitchAnimation(TCustomZvGroupBar& bar, TZvOutBarGroup& newGroup, const TRect& oldPage,
                          const TRect& newPage, bool forward);

    // Draws every frame but the final layout, which the bar paints next.
    void Run();

    // The area that moves: from the top of the higher page to the bottom of
    // the lower one.
    static TRect MovingArea(const TRect& oldPage, const TRect& newPage);

private:
    TCustomZvGroupBar& FBar;
    TZvOutBarGroup& FNewGroup;
    TRect FOldPage;
    TRect FNewPage;
    bool FForward;
};
