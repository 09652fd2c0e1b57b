#pragma once

#include "platform/base/Types.h"

#include <functional>

// When a scroll bar shows.
enum class TScrollBarRule { Never, Always, AsNeeded };

// What the content of a scrolling control needs in a view of a given size.
struct TScrollNeeds {
    bool Vertical = false;
    bool Horizontal = false;
};

// Where a scrolling control's two bars go and the view they leave. Each bar
// takes room from the other direction, so one bar may bring the other: a
// bar shown as needed appears when the content does not fit the view the
// other bar leaves.
struct TScrollGeometry {
    bool Vertical = false;
    bool Horizontal = false;
    TRect View;           // the part of the client area beside the bars
    TRect VerticalBar;    // along the right edge, as high as the view
    TRect HorizontalBar;  // along the bottom edge, as wide as the view
};

// Arranges the bars in `client`, asking `needs` what the content needs in a
// view of a given size (only when a rule is AsNeeded).
TScrollGeometry ArrangeScrollBars(const TRect& client, int thickness, TScrollBarRule vertical,
                                  TScrollBarRule horizontal, const std::function<TScrollNeeds(TSize view)>& needs);
