#include "platform/graphics/Text.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/graphics/FontEngine.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

TDeviceContext& Checked(HDC dc, const char* function)
{
    if (!dc) throw Exception(std::string(function) + " was called without a device context");
    return *dc;
}

// Narrows the context's clip to a rectangle while it lives, then puts back
// exactly the clip there was before, including "no clip at all".
class TClipGuard {
public:
    TClipGuard(TDeviceContext& dc, const TRect& logical) : FDc(dc), FSaved(dc.ClipRegion())
    {
        dc.IntersectClipRect(logical);
    }
    ~TClipGuard() { FDc.SelectClipRgn(FSaved ? &*FSaved : nullptr); }
    TClipGuard(const TClipGuard&) = delete;
    TClipGuard& operator=(const TClipGuard&) = delete;

private:
    TDeviceContext& FDc;
    std::optional<TRegion> FSaved;
};

// One line with its cell's background when the context draws opaquely.
void DrawCell(TDeviceContext& dc, int x, int y, std::string_view text)
{
    TFontEngine& engine = TFontEngine::Instance();
    if (dc.BkMode == OPAQUE)
        dc.FillRect({x, y, x + engine.TextWidth(dc.Font, text), y + engine.Metrics(dc.Font).tmHeight},
                    ColorToRGB(dc.BkColor));
    engine.DrawLine(dc, x, y, dc.Font, text, ColorToRGB(dc.TextColor));
}

// A laid-out line of DrawText: the characters to show (prefix marks
// removed) and the byte ranges of them that are underlined.
struct TTextLine {
    struct TRange {
        std::size_t Begin = 0;
        std::size_t End = 0;
    };
    std::string Text;
    std::vector<TRange> Underlined;
    int Width = 0;
};

// Breaks, measures and draws the lines of one DrawText call.
class TTextLayout {
public:
    TTextLayout(TDeviceContext& dc, unsigned flags)
        : FDc(dc), FFlags(flags), FMetric(TFontEngine::Instance().Metrics(dc.Font))
    {
    }

    const TTextMetric& Metric() const { return FMetric; }

    std::vector<TTextLine> Lines(std::string_view text, int maxWidth) const;
    void Draw(const TTextLine& line, int x, int y) const;

private:
    bool Has(unsigned flag) const { return (FFlags & flag) != 0; }
    // Where the pen is after `piece` when it started at `x` (measured from
    // the line's start, which tab stops count from).
    int Advance(int x, std::string_view piece) const;
    std::vector<std::string_view> HardLines(std::string_view text) const;
    TTextLine WithoutPrefixes(std::string_view text) const;
    void WrapInto(const TTextLine& line, int maxWidth, std::vector<TTextLine>& out) const;
    void Ellipsize(TTextLine& line, int maxWidth) const;
    static TTextLine Slice(const TTextLine& line, std::size_t begin, std::size_t end);

    TDeviceContext& FDc;
    unsigned FFlags;
    TTextMetric FMetric;
};

int TTextLayout::Advance(int x, std::string_view piece) const
{
    TFontEngine& engine = TFontEngine::Instance();
    if (!Has(DT_EXPANDTABS)) return x + engine.TextWidth(FDc.Font, piece);
    const int tabStop = std::max(1, 8 * FMetric.tmAveCharWidth);
    for (;;) {
        const std::size_t tab = piece.find('\t');
        x += engine.TextWidth(FDc.Font, piece.substr(0, tab));
        if (tab == std::string_view::npos) return x;
        x = (x / tabStop + 1) * tabStop;
        piece.remove_prefix(tab + 1);
    }
}

// Lines end at "\r\n", "\n" or a lone "\r"; a break at the very end ends
// the last line without starting an empty one.
std::vector<std::string_view> TTextLayout::HardLines(std::string_view text) const
{
    std::vector<std::string_view> lines;
    if (text.empty()) return lines;
    if (Has(DT_SINGLELINE)) return {text};
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// "&x" shows x underlined, "&&" shows "&", and a lone "&" at the end is
// dropped.
TTextLine TTextLayout::WithoutPrefixes(std::string_view text) const
{
    TTextLine line;
    if (Has(DT_NOPREFIX)) {
        line.Text = text;
        return line;
    }
    line.Text.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] != '&') {
            line.Text += text[pos++];
            continue;
        }
        if (++pos == text.size()) break;
        if (text[pos] == '&') {
            line.Text += text[pos++];
            continue;
        }
        const std::size_t charStart = pos;
        NextCodePoint(text, pos);
        line.Underlined.push_back({line.Text.size(), line.Text.size() + (pos - charStart)});
        line.Text += text.substr(charStart, pos - charStart);
    }
    return line;
}

TTextLine TTextLayout::Slice(const TTextLine& line, std::size_t begin, std::size_t end)
{
    TTextLine part;
    part.Text = line.Text.substr(begin, end - begin);
    for (const auto& range : line.Underlined)
        if (range.Begin >= begin && range.End <= end) part.Underlined.push_back({range.Begin - begin, range.End - begin});
    return part;
}

// Greedy wrapping at spaces: each output line takes as many words as fit,
// and at least one, so a word wider than the rectangle stands alone rather
// than being split. The spaces at a break are dropped.
void TTextLayout::WrapInto(const TTextLine& line, int maxWidth, std::vector<TTextLine>& out) const
{
    const std::string_view text = line.Text;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        int width = 0;
        bool first = true;
        while (end < text.size()) {
            std::size_t wordEnd = text.find_first_not_of(' ', end);
            wordEnd = wordEnd == std::string_view::npos ? text.size() : std::min(text.find(' ', wordEnd), text.size());
            const int widened = Advance(width, text.substr(end, wordEnd - end));
            if (!first && widened > maxWidth) break;
            end = wordEnd;
            width = widened;
            first = false;
        }
        out.push_back(Slice(line, start, end));
        start = text.find_first_not_of(' ', end);
        if (start == std::string_view::npos) return;
    }
}

// Cuts a line that is too wide at a character boundary and ends it in
// "...", all within `maxWidth`. When not even "..." fits, as many of its
// dots as fit are left.
void TTextLayout::Ellipsize(TTextLine& line, int maxWidth) const
{
    if (line.Width <= maxWidth) return;
    TFontEngine& engine = TFontEngine::Instance();
    constexpr std::string_view dots = "...";
    const int dotsWidth = engine.TextWidth(FDc.Font, dots);
    if (dotsWidth > maxWidth) {
        const int dotWidth = std::max(1, engine.CharWidth(FDc.Font, U'.'));
        const auto count = static_cast<std::size_t>(std::max(0, maxWidth) / dotWidth);
        line.Text = dots.substr(0, count);
        line.Underlined.clear();
        line.Width = engine.TextWidth(FDc.Font, line.Text);
        return;
    }
    std::size_t cut = 0;
    int width = 0;
    for (std::size_t pos = 0; pos < line.Text.size();) {
        const std::size_t charStart = pos;
        NextCodePoint(line.Text, pos);
        const int widened = Advance(width, std::string_view(line.Text).substr(charStart, pos - charStart));
        if (widened + dotsWidth > maxWidth) break;
        cut = pos;
        width = widened;
    }
    line = Slice(line, 0, cut);
    line.Text += dots;
    line.Width = width + dotsWidth;
}

std::vector<TTextLine> TTextLayout::Lines(std::string_view text, int maxWidth) const
{
    std::vector<TTextLine> lines;
    for (const std::string_view hard : HardLines(text)) {
        TTextLine line = WithoutPrefixes(hard);
        if (Has(DT_WORDBREAK) && !Has(DT_SINGLELINE))
            WrapInto(line, maxWidth, lines);
        else
            lines.push_back(std::move(line));
    }
    for (auto& line : lines) {
        line.Width = Advance(0, line.Text);
        if (Has(DT_END_ELLIPSIS)) Ellipsize(line, maxWidth);
    }
    return lines;
}

void TTextLayout::Draw(const TTextLine& line, int x, int y) const
{
    TFontEngine& engine = TFontEngine::Instance();
    const TColor textColor = ColorToRGB(FDc.TextColor);
    if (FDc.BkMode == OPAQUE)
        FDc.FillRect({x, y, x + line.Width, y + FMetric.tmHeight}, ColorToRGB(FDc.BkColor));
    if (Has(DT_EXPANDTABS)) {
        std::string_view rest = line.Text;
        int pen = 0;
        for (;;) {
            const std::size_t tab = rest.find('\t');
            engine.DrawLine(FDc, x + pen, y, FDc.Font, rest.substr(0, tab), textColor);
            if (tab == std::string_view::npos) break;
            pen = Advance(pen, rest.substr(0, tab + 1));
            rest.remove_prefix(tab + 1);
        }
    } else {
        engine.DrawLine(FDc, x, y, FDc.Font, line.Text, textColor);
    }
    const std::string_view text = line.Text;
    for (const auto& range : line.Underlined) {
        const int left = Advance(0, text.substr(0, range.Begin));
        const int right = Advance(left, text.substr(range.Begin, range.End - range.Begin));
        engine.DrawUnderline(FDc, x + left, y, FDc.Font, right - left, textColor);
    }
}

}  // namespace

void TextOut(HDC dc, int x, int y, std::string_view text)
{
    DrawCell(Checked(dc, "TextOut"), x, y, text);
}

void ExtTextOut(HDC dc, int x, int y, const TRect& clip, bool opaque, std::string_view text)
{
    TDeviceContext& context = Checked(dc, "ExtTextOut");
    TClipGuard guard(context, clip);
    if (opaque) context.FillRect(clip, ColorToRGB(context.BkColor));
    DrawCell(context, x, y, text);
}

TSize GetTextExtentPoint32(HDC dc, std::string_view text)
{
    TDeviceContext& context = Checked(dc, "GetTextExtentPoint32");
    TFontEngine& engine = TFontEngine::Instance();
    return {engine.TextWidth(context.Font, text), engine.Metrics(context.Font).tmHeight};
}

TTextMetric GetTextMetrics(HDC dc)
{
    return TFontEngine::Instance().Metrics(Checked(dc, "GetTextMetrics").Font);
}

int DrawText(HDC dc, std::string_view text, TRect& rect, unsigned flags)
{
    TDeviceContext& context = Checked(dc, "DrawText");
    const TTextLayout layout(context, flags);
    const std::vector<TTextLine> lines = layout.Lines(text, rect.Width());
    const int lineHeight = layout.Metric().tmHeight;
    const int height = static_cast<int>(lines.size()) * lineHeight;

    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const auto& line : lines) widest = std::max(widest, line.Width);
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }

    int y = rect.Top;
    // Vertical placement needs a known single line, as multi-line text
    // always starts at the top.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_BOTTOM)
            y = rect.Bottom - height;
        else if (flags & DT_VCENTER)
            y = rect.Top + (rect.Height() - height) / 2;
    }
    std::optional<TClipGuard> guard;
    if (!(flags & DT_NOCLIP)) guard.emplace(context, rect);
    for (const auto& line : lines) {
        int x = rect.Left;
        if (flags & DT_RIGHT)
            x = rect.Right - line.Width;
        else if (flags & DT_CENTER)
            x = rect.Left + (rect.Width() - line.Width) / 2;
        layout.Draw(line, x, y);
        y += lineHeight;
    }
    return height;
}
