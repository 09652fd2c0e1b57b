#pragma once

#include "platform/controls/ListView.h"

// The pack's list of icons in one vertical column, the page of an out bar's
// group. So far only the class, so that a group can recognise its list;
// the list's own painting and behaviour are still the platform list view's.
class TZvVertListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
};

// The first child control of `control` that is a vertical list view, or null.
TZvVertListView* FindVertListView(TControl* control);
