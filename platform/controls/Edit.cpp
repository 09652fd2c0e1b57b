/*
 * Implements an edit box over a UTF-8 string FText. The selection is held as two byte offsets,
 * FAnchor where it began and FCaret where it ends, kept on character boundaries by Boundary,
 * NextPos and PrevPos, which treat CR LF as one character. BuildRows lays the text out in rows,
 * here one row for all of it, and Relayout derives the content width from them and clamps both
 * scroll offsets. Row helpers then map between positions and pixels for the caret, the mouse and
 * painting. Every edit goes through ReplaceSelection or ReplaceAll into TextReplaced, which copies
 * the text to the window, lays out again, scrolls the caret into view and fires Change.
 */
#include "platform/controls/Edit.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Painting.h"
#include "platform/core/Timers.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Text.h"

#include <cstring>

namespace {

constexpr unsigned kCaretTimer = 1;
// The timer flips the caret every 500 ms, so one on-off cycle takes a second.
constexpr unsigned kCaretBlinkInterval = 500;

// Control characters the keyboard sends for Ctrl with a letter.
constexpr char32_t kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;
constexpr char32_t kBackspace = 8;

// What Ctrl+Left and Ctrl+Right jump over, and what a double click selects.
enum class TCharClass { Space, Break, Word, Punctuation };

// Any code point above 0x7F except 0xA0 counts as a word letter. For example '-' is Punctuation,
// 'é' is Word and a tab is Space.
TCharClass ClassOf(char32_t c)
{
    if (c == U'\r' || c == U'\n') return TCharClass::Break;
    if (c <= U' ' || c == 0x7F || c == 0xA0) return TCharClass::Space;
    if (c >= 0x80) return TCharClass::Word;
    const bool word = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
    return word ? TCharClass::Word : TCharClass::Punctuation;
}


// Counts the steps NextCodePoint takes to cross the text, which is how MaxLength measures length.
std::size_t CountCodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) NextCodePoint(text, pos);
    return count;
}

// The bytes of the first `count` code points of `text`.
std::string_view FirstCodePoints(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    // A count larger than the text stops at its end; a count of 0 gives an empty view.
    for (; pos < text.size() && count > 0; --count) NextCodePoint(text, pos);
    return text.substr(0, pos);
}

}  // namespace

TCustomEdit::TCustomEdit(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
    SetCursor(crIBeam);
    // One empty row exists from the start, so RowOf and CaretRect have a row to use before the
    // first Relayout.
    FRows.push_back({});
}

// ---- Properties

void TCustomEdit::SetText(const std::string& value)
{
    // The same text again changes nothing and fires no Change.
    if (value == FText) return;
    // Through the window when there is one, so that a subclassed window
    // procedure sees the change as the platform's does.
    if (HandleAllocated())
        SendMessage(Handle(), WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(value.c_str()));
    else
        ReplaceAll(value);
}

void TCustomEdit::SetMaxLength(int value)
{
    // 0 is allowed and means no limit, since ReplaceSelection trims only when FMaxLength is above
    // 0.
    if (value < 0) throw Exception("MaxLength cannot be negative (" + std::to_string(value) + ")");
    FMaxLength = value;
}

void TCustomEdit::SetReadOnly(bool value)
{
    if (FReadOnly == value) return;
    FReadOnly = value;
    Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value)
{
    if (value != bsNone && value != bsSingle) throw Exception("An edit's border is bsNone or bsSingle");
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // The window is recreated because CreateParams adds the border only at creation; Relayout
    // follows because the client area changes with it.
    RecreateWnd();
    Relayout();
}

void TCustomEdit::SetHideSelection(bool value)
{
    if (FHideSelection == value) return;
    FHideSelection = value;
    Invalidate();
}

void TCustomEdit::SetAlignment(TAlignment value)
{
    if (FAlignment == value) return;
    FAlignment = value;
    // The horizontal scroll starts over, since the text's left edge moves with the alignment.
    FScrollX = 0;
    Relayout();
    ScrollCaretIntoView();
}

void TCustomEdit::SetSelStart(int value)
{
    // The value is clamped to the text and pulled back to a character start, and the selection
    // collapses there.
    const std::size_t pos = Boundary(value);
    MoveCaret(pos, false);
}

void TCustomEdit::SetSelLength(int value)
{
    // The anchor stays at SelStart and the caret goes value bytes from it, snapped by Boundary, so
    // a negative value selects backwards.
    const std::size_t start = static_cast<std::size_t>(SelStart());
    FColumn = -1;
    SetSelection(start, Boundary(static_cast<long long>(start) + value));
}

std::string TCustomEdit::SelText() const
{
    return FText.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const std::string& value)
{
    ReplaceSelection(value, false);
}

void TCustomEdit::SelectAll()
{
    FColumn = -1;
    SetSelection(0, FText.size());
}

void TCustomEdit::ClearSelection()
{
    if (!FReadOnly) ReplaceSelection("", true);
}

void TCustomEdit::CopyToClipboard()
{
    // An empty selection leaves the clipboard as it was.
    if (FAnchor != FCaret) SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard()
{
    if (FReadOnly || FAnchor == FCaret) return;
    CopyToClipboard();
    ReplaceSelection("", true);
}

void TCustomEdit::PasteFromClipboard()
{
    if (!FReadOnly) ReplaceSelection(PreparePaste(GetClipboardText()), true);
}

void TCustomEdit::Change()
{
    if (OnChange) OnChange(this);
}

// ---- Positions in the text

std::size_t TCustomEdit::NextPos(std::size_t pos) const
{
    if (pos >= FText.size()) return FText.size();
    // CR LF is one step of two bytes; at or past the end the position stays at the end.
    if (FText.compare(pos, 2, "\r\n") == 0) return pos + 2;
    NextCodePoint(FText, pos);
    return pos;
}

std::size_t TCustomEdit::PrevPos(std::size_t pos) const
{
    if (pos == 0) return 0;
    pos = std::min(pos, FText.size());
    // For example, in "aé", where é takes two bytes, PrevPos(3) first tries 3 bytes back:
    // NextCodePoint from 0 reads only 'a' and ends at 1. It then tries 2 bytes back: from 1 it
    // reads é and ends at 3, so it returns 1.
    if (pos >= 2 && FText.compare(pos - 2, 2, "\r\n") == 0) return pos - 2;
    // The longest well-formed sequence that ends here; a stray byte on its
    // own otherwise, as NextCodePoint reads it going forwards.
    for (std::size_t length = std::min<std::size_t>(4, pos); length > 1; --length) {
        std::size_t end = pos - length;
        NextCodePoint(FText, end);
        if (end == pos) return pos - length;
    }
    return pos - 1;
}

std::size_t TCustomEdit::Boundary(long long pos) const
{
    const auto at = static_cast<std::size_t>(std::clamp<long long>(pos, 0, static_cast<long long>(FText.size())));
    // A position between CR and LF moves back before the CR.
    if (at > 0 && at < FText.size() && FText[at - 1] == '\r' && FText[at] == '\n') return at - 1;
    // Inside a well-formed sequence that started up to three bytes back?
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        std::size_t end = at - back;
        NextCodePoint(FText, end);
        // A read of only one byte is a stray byte, not a sequence, and does not count. In "aé",
        // position 2 lies inside é: one byte back, NextCodePoint from 1 ends at 3, past 2 and two
        // bytes long, so 1 is returned.
        if (end > at && end - (at - back) > 1) return at - back;
    }
    return at;
}

std::size_t TCustomEdit::WordRight(std::size_t pos) const
{
    const auto classAt = [this](std::size_t p) {
        std::size_t next = p;
        return ClassOf(NextCodePoint(FText, next));
    };
    if (pos >= FText.size()) return FText.size();
    // Skips the run of the class under pos, unless that class is Space, then any spaces after it;
    // a line break is crossed as a single step. In "foo  bar", position 0 goes to 5.
    const TCharClass start = classAt(pos);
    if (start == TCharClass::Break) {
        pos = NextPos(pos);
    } else {
        while (pos < FText.size() && start != TCharClass::Space && classAt(pos) == start) pos = NextPos(pos);
    }
    while (pos < FText.size() && classAt(pos) == TCharClass::Space) pos = NextPos(pos);
    return pos;
}

std::size_t TCustomEdit::WordLeft(std::size_t pos) const
{
    const auto classBefore = [this](std::size_t p) {
        std::size_t at = PrevPos(p);
        return ClassOf(NextCodePoint(FText, at));
    };
    // In "foo  bar", position 8 goes back to 5, and 5 crosses the spaces and then "foo" to 0.
    const std::size_t from = pos;
    while (pos > 0 && classBefore(pos) == TCharClass::Space) pos = PrevPos(pos);
    if (pos == 0) return 0;
    const TCharClass kind = classBefore(pos);
    // A line break stops a jump that crossed spaces; otherwise it is the
    // one step to the end of the line above.
    if (kind == TCharClass::Break) return pos != from ? pos : PrevPos(pos);
    while (pos > 0 && classBefore(pos) == kind) pos = PrevPos(pos);
    return pos;
}

void TCustomEdit::SelectWordAt(std::size_t pos)
{
    const auto classAt = [this](std::size_t p) {
        std::size_t next = p;
        return ClassOf(NextCodePoint(FText, next));
    };
    std::size_t at = pos;
    // At the end of a line the word before the pointer counts.
    if (at >= FText.size() || classAt(at) == TCharClass::Break) {
        // An empty line or empty text has no word, so only the caret moves.
        if (at == 0 || classAt(PrevPos(at)) == TCharClass::Break) {
            MoveCaret(pos, false);
            return;
        }
        at = PrevPos(at);
    }
    const TCharClass kind = classAt(at);
    // The run of same-class characters around at is selected, so double-clicking spaces or
    // punctuation selects that run too.
    std::size_t start = at, end = NextPos(at);
    while (start > 0 && classAt(PrevPos(start)) == kind) start = PrevPos(start);
    while (end < FText.size() && classAt(end) == kind) end = NextPos(end);
    FColumn = -1;
    SetSelection(start, end);
}

// ---- Rows

void TCustomEdit::BuildRows(std::vector<TRow>& rows, int)
{
    // The width is not used: the whole text forms one row.
    rows.push_back({0, FText.size()});
}

TRect TCustomEdit::EditRect()
{
    TRect r = InflateRect(ClientRect(), -TextMargin, 0);
    // One row, in the middle of the box.
    const int spare = r.Height() - RowHeight();
    // With a client height of 17 and rows of 13, the spare 4 pixels put the row 2 pixels down. A
    // box lower than a row keeps the row at the top.
    r.Top += std::max(0, spare / 2);
    return r;
}

std::string TCustomEdit::PreparePaste(std::string text)
{
    // One line only: the text up to the first line break.
    const std::size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos) text.erase(lineEnd);
    return text;
}

int TCustomEdit::TextWidth(std::string_view text)
{
    return TFontEngine::Instance().TextWidth(Font().Spec(), text);
}

int TCustomEdit::RowHeight()
{
    return std::max(1, TFontEngine::Instance().Metrics(Font().Spec()).tmHeight);
}

int TCustomEdit::VisibleRows()
{
    return std::max(1, EditRect().Height() / RowHeight());
}

void TCustomEdit::Relayout()
{
    FRows.clear();
    BuildRows(FRows, EditRect().Width());
    if (FRows.empty()) FRows.push_back({});
    FContentWidth = 0;
    for (const TRow& row : FRows)
        FContentWidth = std::max(FContentWidth, TextWidth(std::string_view(FText).substr(row.Start, row.End - row.Start)));
    // The first visible row is kept such that the last rows still fill the view, if there are
    // enough rows.
    FTopRow = std::clamp(FTopRow, 0, std::max(0, static_cast<int>(FRows.size()) - VisibleRows()));
    // One pixel more than the text, for the caret after its end.
    FScrollX = std::clamp(FScrollX, 0, std::max(0, FContentWidth + 1 - EditRect().Width()));
    ViewChanged();
    Invalidate();
}

void TCustomEdit::SetTopRow(int value)
{
    value = std::clamp(value, 0, std::max(0, static_cast<int>(FRows.size()) - VisibleRows()));
    if (value == FTopRow) return;
    FTopRow = value;
    ViewChanged();
    Invalidate();
}

void TCustomEdit::SetScrollX(int value)
{
    value = std::clamp(value, 0, std::max(0, FContentWidth + 1 - EditRect().Width()));
    if (value == FScrollX) return;
    FScrollX = value;
    ViewChanged();
    Invalidate();
}

int TCustomEdit::RowOf(std::size_t pos) const
{
    // upper_bound finds the first row that starts after pos, so pos belongs to the row before it;
    // a position before every row start gives row 0.
    const auto after = std::upper_bound(FRows.begin(), FRows.end(), pos,
                                        [](std::size_t p, const TRow& row) { return p < row.Start; });
    return std::max(0, static_cast<int>(after - FRows.begin()) - 1);
}

std::size_t TCustomEdit::RowEnd(int row) const
{
    const TRow& r = FRows[static_cast<std::size_t>(row)];
    const bool wrapped = static_cast<std::size_t>(row) + 1 < FRows.size() &&
                         FRows[static_cast<std::size_t>(row) + 1].Start == r.End && r.End > r.Start;
    // A row that runs straight into the next one ends a character early. Its End equals the next
    // row's Start, which RowOf would place on the next row.
    return wrapped ? PrevPos(r.End) : r.End;
}

int TCustomEdit::RowIndent(int row)
{
    if (FAlignment == taLeftJustify) return 0;
    const TRow& r = FRows[static_cast<std::size_t>(row)];
    const int spare = EditRect().Width() - TextWidth(std::string_view(FText).substr(r.Start, r.End - r.Start));
    // Right-aligned text leaves a pixel for the caret after it.
    return std::max(0, FAlignment == taRightJustify ? spare - 1 : spare / 2);
}

int TCustomEdit::RowLeft(int row)
{
    return EditRect().Left + RowIndent(row) - FScrollX;
}

std::size_t TCustomEdit::PositionInRow(int row, int x)
{
    const std::size_t end = RowEnd(row);
    std::size_t pos = FRows[static_cast<std::size_t>(row)].Start;
    int left = 0;
    while (pos < end) {
        const std::size_t next = NextPos(pos);
        const int width = TextWidth(std::string_view(FText).substr(pos, next - pos));
        // Nearer the character's left edge than its right one.
        if (2 * x < 2 * left + width) return pos;
        left += width;
        pos = next;
    }
    return end;
}

std::size_t TCustomEdit::PositionAt(int x, int y)
{
    const int height = RowHeight();
    const int dy = y - EditRect().Top;
    // Rounds down for points above the text, so they reach earlier rows: with rows 13 high, dy -1
    // and -13 both give -1, and -14 gives -2.
    const int offset = dy >= 0 ? dy / height : -((-dy + height - 1) / height);
    // Points beyond the first or last row land on that row.
    const int row = std::clamp(FTopRow + offset, 0, static_cast<int>(FRows.size()) - 1);
    return PositionInRow(row, x - RowLeft(row));
}

TRect TCustomEdit::CaretRect()
{
    const int row = RowOf(FCaret);
    const std::size_t start = FRows[static_cast<std::size_t>(row)].Start;
    const int x = RowLeft(row) + TextWidth(std::string_view(FText).substr(start, FCaret - start));
    const int y = EditRect().Top + (row - FTopRow) * RowHeight();
    // The caret is one pixel wide and a full row high, just left of the character at FCaret.
    return {x, y, x + 1, y + RowHeight()};
}

// ---- Selection and caret

void TCustomEdit::SetSelection(std::size_t anchor, std::size_t caret)
{
    const bool changed = anchor != FAnchor || caret != FCaret;
    FAnchor = anchor;
    FCaret = caret;
    // Scrolling and the blink restart even when nothing moved; only a real change repaints.
    ScrollCaretIntoView();
    StartCaretBlink();
    if (changed) Invalidate();
}

void TCustomEdit::MoveCaret(std::size_t pos, bool extend, bool keepColumn)
{
    // FColumn remembers the pixel column for Up and Down; any move that does not keep it forgets
    // it.
    if (!keepColumn) FColumn = -1;
    SetSelection(extend ? FAnchor : pos, pos);
}

void TCustomEdit::MoveRows(int delta, bool extend)
{
    const int row = RowOf(FCaret);
    if (FColumn < 0) {
        const std::size_t start = FRows[static_cast<std::size_t>(row)].Start;
        // The column includes the row's indent, so moving between rows of different alignment
        // indents keeps the same screen x. Kept across repeated Up and Down, it lets the caret
        // return to its column after passing a shorter row.
        FColumn = RowIndent(row) + TextWidth(std::string_view(FText).substr(start, FCaret - start));
    }
    const int target = std::clamp(row + delta, 0, static_cast<int>(FRows.size()) - 1);
    MoveCaret(PositionInRow(target, FColumn - RowIndent(target)), extend, true);
}

void TCustomEdit::ScrollCaretIntoView()
{
    const int row = RowOf(FCaret);
    const int visible = VisibleRows();
    if (row < FTopRow)
        SetTopRow(row);
    else if (row >= FTopRow + visible)
        SetTopRow(row - visible + 1);
    const std::size_t start = FRows[static_cast<std::size_t>(row)].Start;
    // x is in content coordinates, before scrolling. With a box 100 wide, scroll 0 and x 150, the
    // scroll becomes 51, which shows x 150 in the last column.
    const int x = RowIndent(row) + TextWidth(std::string_view(FText).substr(start, FCaret - start));
    const int width = EditRect().Width();
    if (x < FScrollX)
        SetScrollX(x);
    else if (x >= FScrollX + width)
        SetScrollX(x - width + 1);
}

// ---- Changing the text

void TCustomEdit::ReplaceSelection(std::string_view text, bool byUser)
{
    const std::size_t start = std::min(FAnchor, FCaret), end = std::max(FAnchor, FCaret);
    if (byUser && FMaxLength > 0) {
        // MaxLength counts code points, and only for user edits; SetSelText places text of any
        // length. With MaxLength 10, a text of 8 code points and 3 selected, 5 are kept and the
        // insert is cut to 5 code points.
        const std::size_t kept = CountCodePoints(FText) - CountCodePoints(std::string_view(FText).substr(start, end - start));
        const std::size_t room = kept < static_cast<std::size_t>(FMaxLength) ? FMaxLength - kept : 0;
        text = FirstCodePoints(text, room);
    }
    // Removing nothing and inserting nothing fires no Change.
    if (start == end && text.empty()) return;
    FText.replace(start, end - start, text);
    // The joint may have made a line break or a character out of bytes on
    // both sides: the caret goes after it, never inside.
    std::size_t caret = start + text.size();
    // For example, replacing the "x" of "x\n" with "\r" gives CR LF, and the caret, which would
    // fall at 1 between them, goes to 2.
    if (const std::size_t before = Boundary(static_cast<long long>(caret)); before != caret) caret = NextPos(before);
    FAnchor = FCaret = caret;
    TextReplaced();
}

void TCustomEdit::ReplaceAll(const std::string& text)
{
    FText = text;
    // The caret and both scroll offsets start over at the beginning.
    FAnchor = FCaret = 0;
    FTopRow = 0;
    FScrollX = 0;
    TextReplaced();
}

void TCustomEdit::TextReplaced()
{
    if (HandleAllocated()) {
        // The window keeps its own copy of the text for WM_GETTEXT callers
        // and for when it is recreated.
        TMessage copy{WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(FText.c_str()), 0};
        DefaultHandler(copy);
    }
    // After an edit, Up and Down measure the column afresh.
    FColumn = -1;
    // Relayout must come before the scroll, which reads the new rows and content width.
    Relayout();
    ScrollCaretIntoView();
    StartCaretBlink();
    TextChanged();
    Change();
}

void TCustomEdit::InsertCharacter(char32_t character)
{
    // Values above 0x10FFFF and surrogate halves have no UTF-8 form and are dropped.
    if (FReadOnly || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return;
    ReplaceSelection(EncodeUtf8(character), true);
}

void TCustomEdit::DeleteBackward()
{
    if (FReadOnly) return;
    // An empty selection is widened by one character (both bytes of CR LF), so deleting takes the
    // same ReplaceSelection path as a selection does.
    if (FAnchor == FCaret) FAnchor = PrevPos(FCaret);
    ReplaceSelection("", true);
}

void TCustomEdit::DeleteForward()
{
    if (FReadOnly) return;
    if (FAnchor == FCaret) FAnchor = NextPos(FCaret);
    ReplaceSelection("", true);
}

// ---- Caret blinking

void TCustomEdit::StartCaretBlink()
{
    // Only the focused edit blinks, which also means the window exists for the timer.
    if (!Focused()) return;
    // Restarting the phase keeps the caret visible while it moves.
    FCaretShown = true;
    SetTimer(Handle(), kCaretTimer, kCaretBlinkInterval);
    const TRect r = CaretRect();
    // Only the caret's own strip is repainted.
    InvalidateRect(Handle(), &r, false);
}

void TCustomEdit::StopCaretBlink()
{
    if (HandleAllocated()) KillTimer(Handle(), kCaretTimer);
    FCaretShown = false;
    // The whole control repaints, since the selection may hide with the focus gone.
    Invalidate();
}

void TCustomEdit::BlinkCaret()
{
    FCaretShown = !FCaretShown;
    const TRect r = CaretRect();
    InvalidateRect(Handle(), &r, false);
}

// ---- Painting

void TCustomEdit::Paint()
{
    HDC dc = Canvas().Handle();
    dc->FillRect(ClientRect(), ColorToRGB(Color()));
    const TRect area = EditRect();
    const TSavedDCState saved(dc);
    // Text is clipped to the edit rectangle, so the margins and the part of the row beyond the box
    // stay clear.
    dc->IntersectClipRect(area);
    dc->Font = Font().Spec();
    const bool showSelection = FAnchor != FCaret && (Focused() || !FHideSelection);
    const int height = RowHeight();
    // One row more than fit, for the part of the next one that shows.
    const int last = std::min(static_cast<int>(FRows.size()), FTopRow + VisibleRows() + 1);
    for (int row = FTopRow; row < last; ++row) PaintRow(dc, row, area.Top + (row - FTopRow) * height, showSelection);
    // The caret inverts the pixels under it, so it shows over any text or selection colour.
    if (FCaretShown && Focused()) dc->FillRectRop(CaretRect(), 0, R2_NOT);
}

void TCustomEdit::PaintRow(HDC dc, int row, int y, bool showSelection)
{
    const TRow& r = FRows[static_cast<std::size_t>(row)];
    const std::string_view text = std::string_view(FText).substr(r.Start, r.End - r.Start);
    const int x = RowLeft(row);
    dc->BkMode = TRANSPARENT;
    dc->TextColor = ColorToRGB(Enabled() ? Font().Color() : clGrayText);
    // The row is drawn in the normal colours first; the selection is painted over it.
    TextOut(dc, x, y, text);
    if (!showSelection) return;
    const std::size_t selStart = std::min(FAnchor, FCaret), selEnd = std::max(FAnchor, FCaret);
    const std::size_t from = std::clamp(selStart, r.Start, r.End), to = std::clamp(selEnd, r.Start, r.End);
    int left = x + TextWidth(std::string_view(FText).substr(r.Start, from - r.Start));
    int right = left + TextWidth(std::string_view(FText).substr(from, to - from));
    // A selected line break shows as a space's width of highlight.
    const bool breakFollows = r.End < FText.size() && (FText[r.End] == '\r' || FText[r.End] == '\n');
    // The selection has to run past the row's end for the break after it to show as selected.
    if (breakFollows && selStart <= r.End && selEnd > r.End) right += TextWidth(" ");
    if (right <= left) return;
    dc->BkColor = ColorToRGB(clHighlight);
    dc->TextColor = ColorToRGB(clHighlightText);
    // The whole row again, clipped to the selection, so the glyphs land on
    // the same pixels.
    ExtTextOut(dc, x, y, {left, y, right, y + RowHeight()}, true, text);
}

void TCustomEdit::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // Only bsSingle adds a border; it is fixed when the window is created.
    if (FBorderStyle == bsSingle) AddBorder(params);
}

void TCustomEdit::Resize()
{
    TCustomControl::Resize();
    Relayout();
    ScrollCaretIntoView();
}

// ---- Mouse and keyboard

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        // Focus comes first, so the caret blink starts from WM_SETFOCUS before the caret moves.
        if (!Focused() && CanFocus()) SetFocus();
        const std::size_t pos = PositionAt(x, y);
        if (shift.Contains(ssDouble)) {
            SelectWordAt(pos);
        } else {
            MoveCaret(pos, shift.Contains(ssShift));
            // Caret moves that follow the mouse extend the selection until the button is released,
            // the capture is lost or the focus goes.
            FMouseSelecting = true;
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::MouseMove(TShiftState shift, int x, int y)
{
    if (FMouseSelecting) MoveCaret(PositionAt(x, y), true);
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) FMouseSelecting = false;
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomEdit::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The base handler runs first; if it clears key to 0, no case below matches.
    TCustomControl::KeyDown(key, shift);
    const bool extend = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl);
    const std::size_t selStart = std::min(FAnchor, FCaret), selEnd = std::max(FAnchor, FCaret);
    const bool selected = selStart != selEnd;
    switch (key) {
    case VK_LEFT:
        if (ctrl)
            MoveCaret(WordLeft(FCaret), extend);
        else
            MoveCaret(selected && !extend ? selStart : PrevPos(FCaret), extend);
        break;
    case VK_RIGHT:
        if (ctrl)
            MoveCaret(WordRight(FCaret), extend);
        else
            MoveCaret(selected && !extend ? selEnd : NextPos(FCaret), extend);
        break;
    // Home and End go to the ends of the caret's row, or of the whole text with Ctrl.
    case VK_HOME: MoveCaret(ctrl ? 0 : FRows[static_cast<std::size_t>(RowOf(FCaret))].Start, extend); break;
    case VK_END: MoveCaret(ctrl ? FText.size() : RowEnd(RowOf(FCaret)), extend); break;
    case VK_UP: MoveRows(-1, extend); break;
    case VK_DOWN: MoveRows(1, extend); break;
    case VK_PRIOR:
    case VK_NEXT: {
        // A page turns the view and the caret together.
        const int page = key == VK_PRIOR ? -VisibleRows() : VisibleRows();
        // The view moves first; MoveRows then moves the caret the same number of rows, so it keeps
        // its place on screen.
        SetTopRow(FTopRow + page);
        MoveRows(page, extend);
        break;
    }
    case VK_DELETE:
        // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
        if (extend)
            CutToClipboard();
        else
            DeleteForward();
        break;
    case VK_INSERT:
        if (ctrl)
            CopyToClipboard();
        else if (extend)
            PasteFromClipboard();
        break;
    default: break;
    }
}

void TCustomEdit::KeyPress(char32_t& key)
{
    TCustomControl::KeyPress(key);
    switch (key) {
    // 0 means the base handler or an event has cleared the key.
    case 0: break;
    case kBackspace: DeleteBackward(); break;
    case kCtrlA: SelectAll(); break;
    case kCtrlC: CopyToClipboard(); break;
    case kCtrlV: PasteFromClipboard(); break;
    case kCtrlX: CutToClipboard(); break;
    case U'\r':
        // Enter inserts CR LF only where the control wants the Return key.
        if (WantsKey(VK_RETURN) && !FReadOnly) ReplaceSelection("\r\n", true);
        break;
    default:
        // Other control characters and DEL are dropped.
        if (key >= U' ' && key != 0x7F) InsertCharacter(key);
        break;
    }
}

// ---- Messages

void TCustomEdit::WMSetText(TMessage& message)
{
    const char* text = reinterpret_cast<const char*>(message.LParam);
    // A null text counts as empty; the result is 1 whether or not the text changed.
    const std::string value = text ? text : "";
    if (value != FText) ReplaceAll(value);
    message.Result = 1;
}

void TCustomEdit::WMGetText(TMessage& message)
{
    auto* buffer = reinterpret_cast<char*>(message.LParam);
    if (!buffer || message.WParam <= 0) {
        message.Result = 0;
        return;
    }
    // Only whole characters fit.
    const std::size_t length = Boundary(std::min<long long>(message.WParam - 1, static_cast<long long>(FText.size())));
    std::memcpy(buffer, FText.data(), length);
    buffer[length] = '\0';
    message.Result = static_cast<std::intptr_t>(length);
}

void TCustomEdit::EMSetSel(TMessage& message)
{
    FColumn = -1;
    // A negative start collapses the selection at the caret; a negative end means the end of the
    // text.
    if (message.WParam < 0) {
        SetSelection(FCaret, FCaret);
        return;
    }
    const long long end = message.LParam < 0 ? static_cast<long long>(FText.size()) : message.LParam;
    SetSelection(Boundary(message.WParam), Boundary(end));
}

void TCustomEdit::EMGetSel(TMessage& message)
{
    const int start = SelStart(), end = SelStart() + SelLength();
    if (auto* startOut = reinterpret_cast<int*>(message.WParam)) *startOut = start;
    if (auto* endOut = reinterpret_cast<int*>(message.LParam)) *endOut = end;
    // Both ends are also packed into the result.
    message.Result = MAKELPARAM(start, end);
}

void TCustomEdit::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETTEXT: WMSetText(message); return;
    case WM_GETTEXT: WMGetText(message); return;
    case EM_SETSEL: EMSetSel(message); return;
    case EM_GETSEL: EMGetSel(message); return;
    case EM_GETLINECOUNT: message.Result = static_cast<std::intptr_t>(FRows.size()); return;
    case EM_GETFIRSTVISIBLELINE: message.Result = FTopRow; return;
    case WM_SETFOCUS:
        // The base class handles the focus change first, then the caret starts blinking.
        TCustomControl::Dispatch(message);
        StartCaretBlink();
        Invalidate();  // the selection shows again
        return;
    case WM_KILLFOCUS:
        FMouseSelecting = false;
        StopCaretBlink();
        // Falls through to the base class once the caret has stopped.
        break;
    case WM_TIMER:
        if (static_cast<unsigned>(message.WParam) == kCaretTimer) {
            BlinkCaret();
            return;
        }
        // Timers other than the caret's go on to the base class.
        break;
    case WM_CAPTURECHANGED: FMouseSelecting = false; break;
    case CM_ENTER:
        // Tabbing in selects everything; clicking in places the caret.
        if (FAutoSelect && !FControlState.Contains(csLButtonDown)) SelectAll();
        break;
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(message);
        // Row height and text widths depend on the font, so the layout is redone after the base
        // class has handled the change.
        Relayout();
        ScrollCaretIntoView();
        return;
    case CM_CTL3DCHANGED:
        // The border is part of the window, so it is recreated.
        if (FBorderStyle == bsSingle) RecreateWnd();
        break;
    case WM_ERASEBKGND:
        message.Result = 1;  // Paint covers every pixel
        return;
    default: break;
    }
    TCustomControl::Dispatch(message);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}
