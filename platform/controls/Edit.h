#pragma once

#include "platform/controls/CustomControl.h"

#include <algorithm>
#include <string_view>
#include <vector>

// Messages of editing controls. EM_SETSEL: WParam is where the selection
// starts (-1 removes it), LParam where it ends and the caret goes (-1: the
// end of the text). EM_GETSEL answers MAKELPARAM(start, end) and also
// stores them through WParam and LParam when they point to ints.
enum : std::uint32_t {
    EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_GETLINECOUNT = 0x00BA, EM_GETFIRSTVISIBLELINE = 0x00CE
};

// The editing core shared by single-line edits and memos: UTF-8 text with a
// caret and a selection, shown as rows of text that scroll to keep the caret
// in view, edited with the keyboard, the mouse and the clipboard.
//
// Positions (SelStart, SelLength, EM_SETSEL) are byte offsets into the
// UTF-8 text; the caret only ever stands between whole code points, and
// never between the CR and LF of a line break. How the text breaks into
// rows is up to the class: an edit shows one row, a memo one per line and
// more when it wraps.
//
// OnChange fires after every change of the text, made by the user or by
// code. ReadOnly stops the user's changes only; selecting and copying still
// work. MaxLength (in characters, 0 for none) limits what the user types or
// pastes, not what code sets.
class TCustomEdit : public TCustomControl {
public:
    explicit TCustomEdit(TComponent* owner);

    void SetText(const std::string& value) override;
    void Clear() { SetText(""); }

    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // Select everything when the control gets the focus from the keyboard.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    // Hide the selection while the control does not have the focus.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

    int SelStart() const { return static_cast<int>(std::min(FAnchor, FCaret)); }
    // Places the caret and removes the selection.
    void SetSelStart(int value);
    int SelLength() const { return static_cast<int>(std::max(FAnchor, FCaret) - std::min(FAnchor, FCaret)); }
    // Selects from SelStart; a negative length selects backwards.
    void SetSelLength(int value);
    std::string SelText() const;
    // Replaces the selection (ReadOnly and MaxLength do not apply to code).
    void SetSelText(const std::string& value);
    void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    void Dispatch(TMessage& message) override;

    TNotifyEvent OnChange;

protected:
    // Between the border and the text.
    static constexpr int TextMargin = 2;

    // One row of text on the screen: bytes [Start, End); a line break after
    // End belongs to no row.
    struct TRow {
        std::size_t Start = 0;
        std::size_t End = 0;
    };

    // Breaks the text into rows for a text area `width` pixels wide.
    virtual void BuildRows(std::vector<TRow>& rows, int width);
    // The area the text is shown in, in client coordinates.
    virtual TRect EditRect();
    // Shapes text that is pasted before it goes in.
    virtual std::string PreparePaste(std::string text);
    // The text was changed (before OnChange fires).
    virtual void TextChanged() {}
    // The first row shown, the horizontal scroll offset or the rows changed.
    virtual void ViewChanged() {}
    virtual void Change();

    // Breaks the text into rows again and keeps the view within them; call
    // after anything that changes the rows (size, font, wrapping).
    void Relayout();
    const std::vector<TRow>& Rows() const { return FRows; }
    int RowHeight();
    // Whole rows that fit in the edit area (at least one).
    int VisibleRows();
    int TopRow() const { return FTopRow; }
    void SetTopRow(int value);
    int ScrollX() const { return FScrollX; }
    void SetScrollX(int value);
    // The width of the widest row.
    int ContentWidth() const { return FContentWidth; }
    // Scrolls as little as needed to show the caret.
    void ScrollCaretIntoView();
    int TextWidth(std::string_view text);

    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

private:
    std::size_t NextPos(std::size_t pos) const;
    std::size_t PrevPos(std::size_t pos) const;
    // The nearest position at or before `pos` where the caret may stand.
    std::size_t Boundary(long long pos) const;
    std::size_t WordLeft(std::size_t pos) const;
    std::size_t WordRight(std::size_t pos) const;
    void SelectWordAt(std::size_t pos);

    int RowOf(std::size_t pos) const;
    // The last position of a row the caret can reach on that row: a
    // wrapped row's end is already the next row's start.
    std::size_t RowEnd(int row) const;
    // Where a row's text starts, relative to the edit area's left before
    // scrolling (it moves right when aligned right or centred).
    int RowIndent(int row);
    int RowLeft(int row);
    std::size_t PositionInRow(int row, int x);
    std::size_t PositionAt(int x, int y);
    TRect CaretRect();

    void SetSelection(std::size_t anchor, std::size_t caret);
    void MoveCaret(std::size_t pos, bool extend, bool keepColumn = false);
    void MoveRows(int delta, bool extend);
    // Replaces the selection with `text`; the caret goes after it.
    void ReplaceSelection(std::string_view text, bool byUser);
    void ReplaceAll(const std::string& text);
    void TextReplaced();
    void InsertCharacter(char32_t character);
    void DeleteBackward();
    void DeleteForward();
    void WMSetText(TMessage& message);
    void WMGetText(TMessage& message);
    void EMSetSel(TMessage& message);
    void EMGetSel(TMessage& message);
    void StartCaretBlink();
    void StopCaretBlink();
    void BlinkCaret();
    void PaintRow(HDC dc, int row, int y, bool showSelection);

    int FMaxLength = 0;
    bool FReadOnly = false;
    TBorderStyle FBorderStyle = bsSingle;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    TAlignment FAlignment = taLeftJustify;

    std::size_t FAnchor = 0;  // the fixed end of the selection
    std::size_t FCaret = 0;   // the moving end, where the caret is
    int FColumn = -1;         // the x that Up and Down keep to, -1 when unset
    std::vector<TRow> FRows;
    int FContentWidth = 0;
    int FTopRow = 0;
    int FScrollX = 0;
    bool FCaretShown = false;  // the blinking caret's current phase
    bool FMouseSelecting = false;
};

// A single-line edit box.
class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);
};
