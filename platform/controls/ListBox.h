#pragma once

#include "platform/base/Strings.h"
#include "platform/controls/CustomControl.h"
#include "platform/controls/WheelAccumulator.h"

class TScrollBar;

// A list of strings, one per row, of which the user selects one: with the
// mouse, the arrow and paging keys or the first letter of an item; the
// wheel scrolls. A vertical scroll bar appears when the rows do not fit.
// OnClick fires when the user changes the selection.
//
// The combo box's drop-down list and the file dialog reuse it: the mouse
// over the rows reaches ItemMouseDown, ItemMouseMove and ItemMouseUp, which
// a subclass may replace (the scroll bar keeps working either way).
class TCustomListBox : public TCustomControl {
public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    TStrings& Items() { return FItems; }
    void SetItems(const TStrings& value) { FItems.Assign(&value); }

    // The selected row, -1 for none. Setting it from code fires no event;
    // an index outside the items raises Exception.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);

    // The height of a row; until set, the height of a line in the font plus
    // two pixels.
    int ItemHeight() const { return FItemHeight > 0 ? FItemHeight : FFontItemHeight; }
    void SetItemHeight(int value);

    // The first row shown.
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int value);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

    // The row at a client point; with `existing`, -1 where there is no item,
    // else the row the point would fall on (clamped to the items).
    int ItemAtPos(TPoint p, bool existing);
    // The area of a row in client coordinates; rows scrolled out of view lie
    // outside the client area.
    TRect ItemRect(int index);
    // The number of rows that fit fully.
    int VisibleRowCount();
    // Scrolls as little as needed to show row `index` fully.
    void MakeVisible(int index);

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Resize() override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

    // The left button and the pointer away from the scroll bar, in client
    // coordinates. By default a press on an item selects it and a double
    // press fires OnDblClick; moving with the button held selects the row
    // under the pointer, scrolling when it leaves the list.
    virtual void ItemMouseDown(TPoint p, TShiftState shift);
    virtual void ItemMouseMove(TPoint p, TShiftState shift);
    virtual void ItemMouseUp(TPoint p);

    // Selects as the user does: shows the row and, when the selection
    // changed, fires OnClick.
    void SelectByUser(int index);
    // The area the rows are drawn in: the client area less the scroll bar
    // (and the popup frame).
    TRect RowsArea();
    // A one-pixel frame drawn inside the client area, for a list shown as a
    // popup window of its own.
    void SetPopupFrame(bool value);

private:
    // The client area less the popup frame.
    TRect ContentRect();
    bool NeedsScrollBar();
    // Shows, places and sets the scroll bar for the rows and the view.
    void UpdateScrollBar();
    void ItemsChanged();
    void MeasureFont();
    int MaxTopIndex();
    void PaintItem(int index, const TRect& r);
    void WMMouseWheel(TMessage& message);

    TStrings FItems;
    int FItemIndex = -1;
    int FItemHeight = 0;
    int FFontItemHeight = 16;
    int FTopIndex = 0;
    TBorderStyle FBorderStyle = bsSingle;
    TWheelAccumulator FWheel;
    bool FTrackingRows = false;  // the left button went down on the rows
    bool FDragSelecting = false; // ... and on an item, so dragging selects
    bool FPopupFrame = false;
    TScrollBar* FScrollBar = nullptr;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

// The height of one line of text in `font`.
int LineHeight(const TFont& font);

// The row that a navigation key (arrows, Home, End, Page Up and Down) leads
// to from row `from` (-1 for none) in a list of `count` rows that pages by
// `page` rows; -1 for any other key or an empty list.
int NavigateList(std::uint16_t key, int from, int count, int page);

// The first item after `after` (wrapping around) whose text starts with
// `letter`, ignoring case; -1 when none does.
int FindItemStartingWith(const TStrings& items, char32_t letter, int after);
