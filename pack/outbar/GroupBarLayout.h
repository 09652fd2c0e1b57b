#pragma once

#include "platform/base/Types.h"

#include <vector>

// Where a group bar's parts lie in one state of the bar (size, border,
// fonts, groups, open group): each button's face, the page between the two
// stacks of buttons and the rows each button answers for. Painting, hit
// testing, the cursor and the caption editor's placement all read one value,
// so they cannot disagree.
//
// With A the open index and BS the button space, a button takes its face
// (2 x its caption height rows) and a gap of BS rows: upper buttons 0..A
// stack down from the top, the others up from the bottom, and the page lies
// between. The open button's gap and the first lower button's gap belong to
// the page. In a bar too low for its buttons the page is inverted (its
// bottom above its top) and the stacks overlap, the later buttons on top.
struct TGroupBarLayout {
    TRect Inner;                // the client area inside the border
    TRect Page;                 // the whole inner area when the bar has no groups
    std::vector<TRect> Faces;   // one per group, in list order
    std::vector<int> Heights;   // face and gap, per group
    int Active = -1;
    int ButtonSpace = 0;

    // The button answering at a point, or -1. With no group open none does.
    int ButtonAt(TPoint p) const;
    // What drawing button `index` touches: its face, the border column left
    // of it and, unless it is the last button, the gap below it.
    TRect DrawnArea(int index) const;
};
