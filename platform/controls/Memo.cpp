#include "platform/controls/Memo.h"

#include "platform/base/FlagScope.h"
#include "platform/base/Utf8.h"
#include "platform/controls/ScrollGeometry.h"

namespace {

constexpr int kRowsPerNotch = 3;


}  // namespace

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner)
{
    SetBounds(0, 0, 185, 89);
    SetAutoSelect(false);
    FLines.OnChange = [this](TObject*) { LinesChanged(); };
}

TCustomMemo::~TCustomMemo()
{
    Destroying();
}

void TCustomMemo::SetWordWrap(bool value)
{
    if (FWordWrap == value) return;
    FWordWrap = value;
    Relayout();
    ScrollCaretIntoView();
}

void TCustomMemo::SetScrollBars(TScrollStyle value)
{
    if (FScrollBars == value) return;
    FScrollBars = value;
    // The bars are made on demand and thrown away when no longer wanted.
    const auto keep = [this](TScrollBar*& bar, bool wanted, TScrollBarKind kind) {
        if (wanted && !bar) {
            bar = new TScrollBar(this);
            bar->SetKind(kind);
            bar->SetTabStop(false);
            bar->SetParent(this);
            TScrollBar* made = bar;
            bar->OnChange = [this, made, kind](TObject*) {
                if (kind == sbVertical)
                    SetTopRow(made->Position());
                else
                    SetScrollX(made->Position());
            };
        } else if (!wanted && bar) {
            bar->Free();
            bar = nullptr;
        }
    };
    keep(FVertBar, value == ssVertical || value == ssBoth, sbVertical);
    keep(FHorzBar, value == ssHorizontal || value == ssBoth, sbHorizontal);
    PlaceScrollBars();
    Relayout();
    ScrollCaretIntoView();
}

void TCustomMemo::PlaceScrollBars()
{
    const auto rule = [](TScrollBar* bar) { return bar ? TScrollBarRule::Always : TScrollBarRule::Never; };
    const TScrollGeometry bars =
        ArrangeScrollBars(ClientRect(), ScrollBarThickness, rule(FVertBar), rule(FHorzBar), [](TSize) { return TScrollNeeds{}; });
    if (FVertBar) FVertBar->SetBoundsRect(bars.VerticalBar);
    if (FHorzBar) FHorzBar->SetBoundsRect(bars.HorizontalBar);
}

void TCustomMemo::UpdateScrollBars()
{
    if (FVertBar) {
        const int visible = VisibleRows();
        const int rows = static_cast<int>(Rows().size());
        FVertBar->SetParams(TopRow(), 0, std::max(rows, visible) - 1, visible);
        FVertBar->SetLargeChange(visible);
    }
    if (FHorzBar) {
        const int width = std::max(1, EditRect().Width());
        // One pixel beyond the text for the caret after its end.
        FHorzBar->SetParams(ScrollX(), 0, std::max(ContentWidth() + 1, width) - 1, width);
        FHorzBar->SetSmallChange(std::max(1, TextWidth("n")));
        FHorzBar->SetLargeChange(width);
    }
}

TRect TCustomMemo::EditRect()
{
    TRect r = ClientRect();
    if (FVertBar) r.Right -= ScrollBarThickness;
    if (FHorzBar) r.Bottom -= ScrollBarThickness;
    r.Left += TextMargin;
    r.Right -= TextMargin;
    r.Top += 1;
    return r;
}

void TCustomMemo::BuildRows(std::vector<TRow>& rows, int width)
{
    const std::string& text = FText;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lineBreak = text.find_first_of("\r\n", start);
        const std::size_t end = lineBreak == std::string::npos ? text.size() : lineBreak;
        if (FWordWrap && width > 0)
            WrapLine(rows, start, end, width);
        else
            rows.push_back({start, end});
        if (lineBreak == std::string::npos) break;
        start = lineBreak + (text.compare(lineBreak, 2, "\r\n") == 0 ? 2 : 1);
    }
}

void TCustomMemo::WrapLine(std::vector<TRow>& rows, std::size_t start, std::size_t end, int width)
{
    const std::string& text = FText;
    std::size_t pos = start;
    do {
        // The most characters that fit...
        std::size_t fit = pos;
        int used = 0;
        while (fit < end) {
            std::size_t next = fit;
            NextCodePoint(text, next);
            used += TextWidth(std::string_view(text).substr(fit, next - fit));
            if (used > width) break;
            fit = next;
        }
        if (fit == end) {
            rows.push_back({pos, end});
            return;
        }
        // ...then back to the last space among them; spaces at the break
        // stay on the row, hanging past its edge. A word longer than the
        // row is cut where the row is full, after at least one character.
        std::size_t cut;
        const std::size_t space = text.rfind(' ', fit);
        if (space != std::string::npos && space >= pos) {
            cut = space + 1;
            while (cut < end && text[cut] == ' ') ++cut;
        } else if (fit > pos) {
            cut = fit;
        } else {
            cut = pos;
            NextCodePoint(text, cut);
        }
        rows.push_back({pos, cut});
        pos = cut;
    } while (pos < end);
}

void TCustomMemo::TextChanged()
{
    if (FSyncingLines) return;
    TFlagScope syncing(FSyncingLines);
    FLines.SetText(FText);
}

void TCustomMemo::LinesChanged()
{
    if (FSyncingLines) return;
    TFlagScope syncing(FSyncingLines);
    SetText(FLines.Join("\r\n"));
}

void TCustomMemo::ViewChanged()
{
    UpdateScrollBars();
}

void TCustomMemo::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
}

void TCustomMemo::CreateWnd()
{
    TCustomEdit::CreateWnd();
    // Until now the client area was the whole control; the window's border
    // takes its room without a resize, so the bars and the rows that were
    // laid out before must follow.
    PlaceScrollBars();
    Relayout();
}

void TCustomMemo::Paint()
{
    TCustomEdit::Paint();
    if (FVertBar && FHorzBar) {
        // The square where the two bars meet.
        const TRect client = ClientRect();
        Canvas().Handle()->FillRect({client.Right - ScrollBarThickness, client.Bottom - ScrollBarThickness,
                                     client.Right, client.Bottom},
                                    ColorToRGB(clBtnFace));
    }
}

void TCustomMemo::Resize()
{
    PlaceScrollBars();
    TCustomEdit::Resize();
}

bool TCustomMemo::WantsKey(std::uint16_t key)
{
    return key == VK_RETURN || TCustomEdit::WantsKey(key);
}

void TCustomMemo::WMMouseWheel(TMessage& message)
{
    const int rows = FWheel.Take(message, kRowsPerNotch);
    // Turning the wheel away from the user shows the rows above.
    if (rows != 0) SetTopRow(TopRow() - rows);
    message.Result = 1;
}

void TCustomMemo::Dispatch(TMessage& message)
{
    if (message.Msg == WM_MOUSEWHEEL) {
        WMMouseWheel(message);
        return;
    }
    TCustomEdit::Dispatch(message);
}
