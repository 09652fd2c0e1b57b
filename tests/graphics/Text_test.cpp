/*
 * Tests the font engine and the text calls that draw through a TDeviceContext. The engine tests
 * cover metrics, widths, styles, UTF-8 and the symbol face; the rest check how TextOut,
 * ExtTextOut, GetTextExtentPoint32, GetTextMetrics and DrawText place, fill, clip and measure
 * text. Each test gets a fresh 240 by 120 white surface with a context that draws black text
 * without background, and reads the result back through PixelProbe, mostly as the bounds of the
 * non-white pixels. The engine is one shared instance, so its caches carry over from test to test.
 */
#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Text.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr TPixel White = 0xFFFFFF;

TFontSpec FontOf(const std::string& name, int height, TFontStyles style = {})
{
    // DEFAULT_CHARSET is fixed, so the tests vary only the face, the height and the style.
    return {name, height, style, DEFAULT_CHARSET};
}

bool Contains(const TRect& outer, const TRect& inner)
{
    // Edges count as inside, so a rectangle contains itself.
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// A white surface with a context drawing black text on it transparently.
class TextTest : public testing::Test {
protected:
    TSurface FSurface{240, 120, White};
    // Members are initialised in declaration order, so FSurface exists before FDc is bound to it;
    // swapping the two declarations would bind the context to a surface not yet built.
    TDeviceContext FDc{FSurface};
    // A reference to the single engine instance, so sizes and glyphs measured in one test can
    // still be cached in later ones.
    TFontEngine& FEngine = TFontEngine::Instance();

    void SetUp() override
    {
        FDc.Font = FontOf("Tahoma", -13);
        FDc.BkMode = TRANSPARENT;
        FDc.TextColor = clBlack;
        // The red background only shows where a call fills the cell, which lets tests tell opaque
        // fills apart from text ink.
        FDc.BkColor = clRed;
    }

    void Clear() { FSurface.Fill(FSurface.BoundsRect(), White); }
    // The box InkBounds reports against white is the tests' measure of what was drawn; an empty
    // TRect means nothing was drawn.
    TRect Ink() const { return PixelProbe(FSurface).InkBounds(clWhite); }
    int Width(std::string_view text) { return FEngine.TextWidth(FDc.Font, text); }
    // The full cell height, the step the tests expect for each DrawText line.
    int LineHeight() { return FEngine.Metrics(FDc.Font).tmHeight; }

    // True when no pixel outside `r` differs from `before`.
    bool UnchangedOutside(const TSurface& before, const TRect& r) const
    {
        for (int y = 0; y < FSurface.Height(); ++y)
            for (int x = 0; x < FSurface.Width(); ++x)
                if (!r.Contains({x, y}) && FSurface.Pixel(x, y) != before.Pixel(x, y)) return false;
        return true;
    }
};

using FontEngineTest = TextTest;

TEST_F(FontEngineTest, HeightFollowsTheSignRule)
{
    for (const char* name : {"Tahoma", "Times New Roman", "Courier New", "Marlett"}) {
        SCOPED_TRACE(name);
        const TTextMetric byEm = FEngine.Metrics(FontOf(name, -13));
        EXPECT_EQ(byEm.tmHeight - byEm.tmInternalLeading, 13);
        EXPECT_GE(byEm.tmHeight, 13);
        EXPECT_EQ(byEm.tmAscent + byEm.tmDescent, byEm.tmHeight);

        const TTextMetric byCell = FEngine.Metrics(FontOf(name, 16));
        EXPECT_EQ(byCell.tmHeight, 16);
        EXPECT_EQ(byCell.tmAscent + byCell.tmDescent, 16);
        // The font behind a cell height is the one of the em it reports.
        const int em = 16 - byCell.tmInternalLeading;
        EXPECT_NEAR(FEngine.Metrics(FontOf(name, -em)).tmHeight, 16, 1);

        const TTextMetric byDefault = FEngine.Metrics(FontOf(name, 0));
        EXPECT_EQ(byDefault.tmHeight, FEngine.Metrics(FontOf(name, -11)).tmHeight);
        EXPECT_GT(byDefault.tmAveCharWidth, 0);
        EXPECT_GE(byDefault.tmMaxCharWidth, byDefault.tmAveCharWidth);
    }
}

TEST_F(FontEngineTest, RejectsHeightsOutOfRangeAndGoesOn)
{
    // Both ends of int and values just past MaxHeight must throw, from Metrics and from drawing
    // alike.
    for (int height : {INT_MIN, -100000, TFontEngine::MaxHeight + 1, INT_MAX}) {
        SCOPED_TRACE(height);
        EXPECT_THROW(FEngine.Metrics(FontOf("Tahoma", height)), Exception);
        FDc.Font = FontOf("Tahoma", height);
        EXPECT_THROW(TextOut(&FDc, 0, 0, "x"), Exception);
    }
    // The failed TextOut calls must leave the surface white, and the engine must still measure
    // afterwards.
    EXPECT_EQ(Ink(), TRect{});
    EXPECT_GT(FEngine.TextWidth(FontOf("Tahoma", -11), "still works"), 0);
}

TEST_F(FontEngineTest, WidthIsTheSumOfCharacterAdvances)
{
    for (const char* name : {"Tahoma", "Times New Roman", "Courier New", "Marlett"}) {
        const TFontSpec font = FontOf(name, -13);
        for (std::string_view text : {"AV", "To", "Wa.", "fi", "Grüße"}) {
            SCOPED_TRACE(std::string(name) + " / " + std::string(text));
            const int whole = FEngine.TextWidth(font, text);
            int sum = 0;
            // Stepping with NextCodePoint keeps each multi-byte character whole, so each piece is
            // one character; equal sums mean a pair such as AV or To measures no differently than
            // its letters apart.
            for (std::size_t pos = 0; pos < text.size();) {
                const std::size_t start = pos;
                NextCodePoint(text, pos);
                sum += FEngine.TextWidth(font, text.substr(start, pos - start));
            }
            EXPECT_EQ(whole, sum);
            EXPECT_GT(whole, 0);
        }
        // Control characters take no room.
        EXPECT_EQ(FEngine.TextWidth(font, "a\tb\r\n"), FEngine.TextWidth(font, "ab"));
    }
}

TEST_F(FontEngineTest, BoldIsWiderThanRegular)
{
    // The unknown face is included, so the face that replaces it must also give a wider bold.
    for (const char* name : {"Tahoma", "Times New Roman", "No Such Face"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(FEngine.TextWidth(FontOf(name, -13, {fsBold}), "Hello world"),
                  FEngine.TextWidth(FontOf(name, -13), "Hello world"));
    }
}

TEST_F(FontEngineTest, MissingFacesAreReplacedByTheirKind)
{
    // The classic sans faces share a stand-in of about their widths (the
    // project installs the Liberation faces); any other name gets the
    // system's sans face.
    const std::string sans = FEngine.FamilyName(FontOf("Tahoma", -11));
    EXPECT_EQ(sans, "Liberation Sans");
    EXPECT_EQ(FEngine.FamilyName(FontOf("MS Sans Serif", -11)), sans);
    EXPECT_EQ(FEngine.FamilyName(FontOf("Times New Roman", -11)), "Liberation Serif");
    EXPECT_EQ(FEngine.FamilyName(FontOf("Courier New", -11)), "Liberation Mono");
    const std::string generic = FEngine.FamilyName(FontOf("No Such Face", -11));
    EXPECT_FALSE(generic.empty());
    // An empty name resolves like any other unknown name.
    EXPECT_EQ(FEngine.FamilyName(FontOf("", -11)), generic);

    const auto fixedPitch = [&](const char* name) {
        const TFontSpec font = FontOf(name, -13);
        // A face counts as fixed pitch when four narrow and four wide letters measure the same.
        return FEngine.TextWidth(font, "iiii") == FEngine.TextWidth(font, "WWWW");
    };
    EXPECT_TRUE(fixedPitch("Courier New"));
    EXPECT_FALSE(fixedPitch("Tahoma"));
    EXPECT_FALSE(fixedPitch("Times New Roman"));
}

TEST_F(FontEngineTest, UnderlineAndStrikeOutAreSolidBars)
{
    const TTextMetric metric = FEngine.Metrics(FDc.Font);
    const int x = 10, y = 10;
    const int width = Width("Hello");
    // Rows of the cell that are black from the first pixel of the text to
    // the last.
    const auto solidRows = [&](TFontStyles style) {
        Clear();
        FEngine.DrawLine(FDc, x, y, FontOf("Tahoma", -13, style), "Hello", clBlack);
        std::vector<int> rows;
        for (int row = 0; row < metric.tmHeight; ++row)
            if (PixelProbe(FSurface).AllOf({x, y + row, x + width, y + row + 1}, clBlack)) rows.push_back(row);
        return rows;
    };
    // Plain text has gaps between letters, so no row is solid; the underline must sit at or below
    // row tmAscent, and the strike-out must lie above it.
    EXPECT_TRUE(solidRows({}).empty());
    const std::vector<int> underline = solidRows({fsUnderline});
    ASSERT_FALSE(underline.empty());
    EXPECT_GE(underline.front(), metric.tmAscent);
    const std::vector<int> strikeOut = solidRows({fsStrikeOut});
    ASSERT_FALSE(strikeOut.empty());
    EXPECT_LT(strikeOut.back(), metric.tmAscent);
}

TEST_F(FontEngineTest, DrawsAnyUtf8InsideItsCell)
{
    // The texts include non-Latin scripts and raw byte sequences; each must measure wider than
    // zero and ink only within its cell grown by one pixel on each side.
    const std::string_view texts[] = {"Grüße Ñandú", "日本語", "\xF4\x8F\xBF\xBF", "\xFF\xFE bad", "cut \xE2\x82"};
    const TTextMetric metric = FEngine.Metrics(FDc.Font);
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        Clear();
        const int width = Width(text);
        EXPECT_GT(width, 0);
        TextOut(&FDc, 20, 20, text);
        const TRect ink = Ink();
        EXPECT_FALSE(ink.IsEmpty());
        EXPECT_TRUE(Contains(InflateRect({20, 20, 20 + width, 20 + metric.tmHeight}, 1, 1), ink)) << ToString(ink);
    }
}

TEST_F(FontEngineTest, CachedGlyphsDrawLikeFreshOnes)
{
    TextOut(&FDc, 5, 5, "Cached ÄÖÜ glyphs");
    const TSurface first = FSurface;
    // Enough sizes and distinct characters to make every cache start over.
    for (int height = -8; height > -90; --height) FEngine.TextWidth(FontOf("Tahoma", height), "x");
    std::string many;
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 5000; ++cp) {
        // Builds three-byte UTF-8: a lead byte 0xE0 with the top four bits, then two continuation
        // bytes of six bits each. For 0x4E00 that gives E4 B8 80, and the last code point, 0x6187,
        // still fits in three bytes.
        many += static_cast<char>(0xE0 | (cp >> 12));
        many += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (cp & 0x3F));
    }
    FEngine.TextWidth(FDc.Font, many);
    // The same face at another size was used last.
    FEngine.TextWidth(FontOf("Tahoma", -40), "ÄÖÜ");
    Clear();
    TextOut(&FDc, 5, 5, "Cached ÄÖÜ glyphs");
    // Pixel-for-pixel equality with the first drawing shows that dropping and rebuilding cached
    // glyphs changes nothing.
    EXPECT_EQ(FSurface.Pixels(), first.Pixels());
}

using FontEngineSymbolTest = TextTest;

TEST_F(FontEngineSymbolTest, CellsScaleWithTheEmSize)
{
    struct Case {
        int Height;
        int Cell;
    };
    // Cells must follow the em height within a pixel, and each cell must be at least as tall as it
    // is wide, but no taller than that width plus a quarter of the em plus one.
    for (const Case c : {Case{-8, 8}, Case{-11, 11}, Case{-16, 16}}) {
        SCOPED_TRACE(c.Height);
        FDc.Font = FontOf("Marlett", c.Height);
        const TSize size = GetTextExtentPoint32(&FDc, "r");
        EXPECT_NEAR(size.cx, c.Cell, 1);
        EXPECT_GE(size.cy, size.cx);
        EXPECT_LE(size.cy, size.cx + c.Cell / 4 + 1);
        // The arrow, the cross and a blank character must all advance by the same cell width.
        EXPECT_EQ(Width("6ra"), 3 * size.cx);
        // Face names must match regardless of letter case.
        FDc.Font.Name = "mARLETT";
        EXPECT_EQ(GetTextExtentPoint32(&FDc, "r"), size);
    }
}

TEST_F(FontEngineSymbolTest, ArrowIsASolidTrianglePointingDown)
{
    // 24 is positive, so that case sizes the font by cell height rather than by em.
    for (int height : {-8, -11, -16, 24}) {
        SCOPED_TRACE(height);
        Clear();
        FDc.Font = FontOf("Marlett", height);
        FDc.TextColor = clNavy;
        const TSize cell = GetTextExtentPoint32(&FDc, "6");
        TextOut(&FDc, 10, 10, "6");
        const PixelProbe probe(FSurface);
        const TRect ink = Ink();
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_TRUE(Contains({10, 10, 10 + cell.cx, 10 + cell.cy}, ink));
        // Each pixel in the ink box must be either the text colour or the white ground, so the
        // edges have no blended pixels.
        EXPECT_EQ(probe.Count(ink, clNavy) + probe.Count(ink, clWhite), ink.Width() * ink.Height())
            << "only crisp pixels of the text colour";
        EXPECT_EQ(ink.Width() % 2, 1);
        // Example: a 16-pixel cell gives 16*4/7 = 9 in integer arithmetic, so the ink is 8 to 10
        // wide and, being odd, 9 or at most one of the odd neighbours.
        EXPECT_NEAR(ink.Width(), cell.cx * 4 / 7, 1);
        // With equal gaps the left offset plus the right edge offset equals the cell width; for
        // instance, cell 16 with ink from 13 to 22 gives 3 + 12 = 15, within one.
        EXPECT_NEAR(ink.Left - 10 + ink.Right - 10, cell.cx, 1) << "centred in the cell";
        for (int row = 0; row < ink.Height(); ++row) {
            const int y = ink.Top + row;
            // Row r spans from Left + r to Right - r, so the triangle narrows by one pixel on each
            // side per row; the span must be filled exactly, with no text colour beside it.
            const TRect span{ink.Left + row, y, ink.Right - row, y + 1};
            EXPECT_TRUE(probe.AllOf(span, clNavy)) << "row " << row;
            EXPECT_EQ(probe.Count({ink.Left, y, ink.Right, y + 1}, clNavy), span.Width()) << "row " << row;
        }
        // With width 9, this means a height of 5: 9 - 2 × 4 = 1.
        EXPECT_EQ(ink.Width() - 2 * (ink.Height() - 1), 1) << "ends in a one-pixel tip";
    }
}

TEST_F(FontEngineSymbolTest, CrossIsSymmetricAndOtherCharactersAreBlank)
{
    for (int height : {-8, -11, -16, -24}) {
        SCOPED_TRACE(height);
        Clear();
        FDc.Font = FontOf("Marlett", height);
        TextOut(&FDc, 10, 10, "r");
        const PixelProbe probe(FSurface);
        const TRect ink = Ink();
        ASSERT_FALSE(ink.IsEmpty());
        // The cross must be nearly square and must mirror itself both left to right and top to
        // bottom.
        EXPECT_NEAR(ink.Width(), ink.Height(), 1);
        for (int y = ink.Top; y < ink.Bottom; ++y)
            for (int x = ink.Left; x < ink.Right; ++x) {
                const TColor c = probe.At(x, y);
                EXPECT_TRUE(c == clBlack || c == clWhite);
                EXPECT_EQ(c, probe.At(ink.Right - 1 - (x - ink.Left), y)) << x << "," << y;
                EXPECT_EQ(c, probe.At(x, ink.Bottom - 1 - (y - ink.Top))) << x << "," << y;
            }
        // Three corners are checked; the fourth follows from the mirror checks.
        for (TPoint corner : {ink.TopLeft(), Point(ink.Right - 1, ink.Bottom - 1), Point(ink.Right - 1, ink.Top)})
            EXPECT_EQ(probe.At(corner.X, corner.Y), clBlack);

        Clear();
        // These characters must draw nothing in this face.
        TextOut(&FDc, 10, 10, "abc 7");
        EXPECT_EQ(Ink(), TRect{});
    }
}

TEST_F(TextTest, EveryCallNeedsAContext)
{
    TRect r{0, 0, 50, 20};
    const std::vector<std::function<void()>> calls = {
        [] { TextOut(nullptr, 0, 0, "x"); },
        [] { ExtTextOut(nullptr, 0, 0, {0, 0, 10, 10}, true, "x"); },
        [] { GetTextExtentPoint32(nullptr, "x"); },
        [] { GetTextMetrics(nullptr); },
        [&r] { DrawText(nullptr, "x", r, DT_LEFT); },
    };
    // With a null context, each call must throw rather than draw or measure.
    for (const auto& call : calls) EXPECT_THROW(call(), Exception);
}

TEST_F(TextTest, TextOutDrawsWithinItsExtent)
{
    const TSize extent = GetTextExtentPoint32(&FDc, "Hello, World");
    // The extent height is the line height, also for an empty string, whose width is 0.
    EXPECT_EQ(extent.cy, GetTextMetrics(&FDc).tmHeight);
    EXPECT_EQ(GetTextExtentPoint32(&FDc, ""), (TSize{0, extent.cy}));
    TextOut(&FDc, 30, 40, "Hello, World");
    const TRect ink = Ink();
    EXPECT_TRUE(Contains({30, 40, 30 + extent.cx, 40 + extent.cy}, ink)) << ToString(ink);
    // Ink wider than half the extent rules out drawing only part of the string.
    EXPECT_GT(ink.Width(), extent.cx / 2);
}

TEST_F(TextTest, BackgroundModeDecidesTheCellFill)
{
    const TSize extent = GetTextExtentPoint32(&FDc, "Hello");
    const TRect cell = Bounds(20, 20, extent.cx, extent.cy);

    TextOut(&FDc, 20, 20, "Hello");
    // Transparent mode must leave no red, the background colour, anywhere.
    EXPECT_EQ(PixelProbe(FSurface).Count(FSurface.BoundsRect(), clRed), 0);

    Clear();
    FDc.BkMode = OPAQUE;
    TextOut(&FDc, 20, 20, "Hello");
    const PixelProbe probe(FSurface);
    // Opaque mode fills the whole cell, so the ink box equals the cell and its corners show red.
    EXPECT_EQ(Ink(), cell);
    for (TPoint corner : {cell.TopLeft(), Point(cell.Right - 1, cell.Bottom - 1)})
        EXPECT_EQ(probe.At(corner.X, corner.Y), clRed);

    // ExtTextOut fills its whole rectangle and draws nothing beyond it.
    Clear();
    FDc.BkMode = TRANSPARENT;
    const TRect box{10, 15, 40, 60};
    // The fill flag makes the box solid although BkMode is TRANSPARENT.
    ExtTextOut(&FDc, 20, 20, box, true, "Hello");
    EXPECT_EQ(Ink(), box);
    EXPECT_EQ(probe.Count(box, clWhite), 0);
}

TEST_F(TextTest, DrawTextAlignsTheLineCell)
{
    const std::string_view text = "Align me";
    const TSize extent = GetTextExtentPoint32(&FDc, text);
    TextOut(&FDc, 0, 0, text);
    const TRect reference = Ink();  // the ink's place within the cell
    const TRect r{20, 10, 220, 100};

    struct Case {
        unsigned Flags;
        TPoint Cell;
    };
    // These are the expected cell corners: centring on r, which is 200 wide and 90 high, puts the
    // cell at 20 + (200 - cx)/2 and 10 + (90 - cy)/2. Without DT_SINGLELINE the vertical flags are
    // ignored and the line stays at the top.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, {r.Left, r.Top}},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {r.Left + (r.Width() - extent.cx) / 2, r.Top + (r.Height() - extent.cy) / 2}},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, {r.Right - extent.cx, r.Bottom - extent.cy}},
        {DT_RIGHT | DT_TOP, {r.Right - extent.cx, r.Top}},
        // Vertical placement needs a single line.
        {DT_CENTER | DT_VCENTER, {r.Left + (r.Width() - extent.cx) / 2, r.Top}},
        {DT_BOTTOM, {r.Left, r.Top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags);
        Clear();
        TRect rect = r;
        // DrawText returns the height drawn, one line here, and leaves the rectangle unchanged
        // when DT_CALCRECT is not given.
        EXPECT_EQ(DrawText(&FDc, text, rect, c.Flags), extent.cy);
        EXPECT_EQ(rect, r);
        const TRect ink = Ink();
        // The ink must sit at the cell corner plus the offset measured with TextOut, give or take
        // a pixel, and must keep the same size.
        EXPECT_NEAR(ink.Left, c.Cell.X + reference.Left, 1);
        EXPECT_NEAR(ink.Top, c.Cell.Y + reference.Top, 1);
        EXPECT_EQ(ink.Width(), reference.Width());
        EXPECT_EQ(ink.Height(), reference.Height());
    }
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing)
{
    const int average = GetTextMetrics(&FDc).tmAveCharWidth;
    struct Case {
        std::string_view Text;
        unsigned Flags;
        int RectWidth;
        int Lines;
        int Width;
    };
    // Each case gives the line count and widest line that DT_CALCRECT must report. A trailing
    // newline adds no line, while two bare newlines make two empty lines. DT_SINGLELINE joins
    // lines, and & hides itself unless DT_NOPREFIX is given. DT_EXPANDTABS turns a tab into eight
    // average widths; without it the tab takes no room.
    const Case cases[] = {
        {"Hello", DT_SINGLELINE, 200, 1, Width("Hello")},
        {"", 0, 200, 0, 0},
        {"a\nlonger line\r\nb", 0, 10, 3, Width("longer line")},
        {"a\nb", DT_SINGLELINE, 200, 1, Width("ab")},
        {"one line\n", 0, 200, 1, Width("one line")},
        {"\n\n", 0, 200, 2, 0},
        {"&File", 0, 200, 1, Width("File")},
        {"&File", DT_NOPREFIX, 200, 1, Width("&File")},
        {"a\tb", DT_EXPANDTABS, 200, 1, 8 * average + Width("b")},
        {"a\tb", 0, 200, 1, Width("ab")},
        {"one two three", DT_WORDBREAK, Width("one two"), 2, Width("one two")},
        {"one two three", DT_WORDBREAK, Width("one two") - 1, 3, Width("three")},
        {"Extraordinarily long", DT_WORDBREAK, 5, 2, Width("Extraordinarily")},
        {"one two three", DT_WORDBREAK | DT_SINGLELINE, 5, 1, Width("one two three")},
    };
    const int lineHeight = LineHeight();
    // With DT_WORDBREAK, one pixel less than "one two" moves "two" to its own line, giving three
    // lines. A word wider than the rectangle stays whole on a line of its own, and DT_SINGLELINE
    // overrides the wrap.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " / flags " + std::to_string(c.Flags));
        // The starting rectangle is 5 high, so the returned one must be resized in both
        // directions; only its top-left corner is kept.
        TRect rect = Bounds(10, 20, c.RectWidth, 5);
        const int height = DrawText(&FDc, c.Text, rect, c.Flags | DT_CALCRECT);
        EXPECT_EQ(height, c.Lines * lineHeight);
        EXPECT_EQ(rect, Bounds(10, 20, c.Width, c.Lines * lineHeight));
    }
    // Measuring must not draw anything.
    EXPECT_EQ(Ink(), TRect{});
}

TEST_F(TextTest, WordBreakDrawsTheWrappedLines)
{
    const std::string_view text = "one two one two";
    // A zero-high rectangle is enough for measuring, as DT_CALCRECT sets its height.
    TRect measured = Bounds(10, 10, Width("one two"), 0);
    const int height = DrawText(&FDc, text, measured, DT_WORDBREAK | DT_CALCRECT);
    ASSERT_EQ(height, 2 * LineHeight());

    TRect r = Bounds(10, 10, Width("one two"), 100);
    EXPECT_EQ(DrawText(&FDc, text, r, DT_WORDBREAK | DT_CENTER), height);
    const TRect ink = Ink();
    // Centred lines must stay inside the measured rectangle, and ink taller than one line shows
    // that both lines were drawn.
    EXPECT_TRUE(Contains(measured, ink)) << ToString(ink) << " within " << ToString(measured);
    EXPECT_GT(ink.Height(), LineHeight());
}

TEST_F(TextTest, EndEllipsisCutsTheLineToTheRect)
{
    const std::string_view text = "A caption far too long for its box";
    TextOut(&FDc, 0, 0, text);
    const int fullInk = Ink().Width();
    // The widths run from roomy down to 0, including one just over two dots; at the narrowest, the
    // ink may be empty.
    for (int width : {120, 40, Width("..") + 1, 3, 0}) {
        SCOPED_TRACE(width);
        Clear();
        // No clipping, so only the cut can keep the text inside.
        TRect r = Bounds(30, 30, width, 30);
        DrawText(&FDc, text, r, DT_END_ELLIPSIS | DT_NOCLIP | DT_SINGLELINE);
        const TRect ink = Ink();
        EXPECT_TRUE(ink.IsEmpty() || Contains(r, ink)) << ToString(ink);
        EXPECT_LT(ink.Width(), fullInk);

        TRect measured = r;
        DrawText(&FDc, text, measured, DT_END_ELLIPSIS | DT_SINGLELINE | DT_CALCRECT);
        // Measuring with the ellipsis must report a width no larger than the box.
        EXPECT_LE(measured.Width(), width);
    }
    // The line ends in the dots: its right part looks like "..." drawn alone.
    Clear();
    TRect r = Bounds(0, 0, 120, 30);
    DrawText(&FDc, text, r, DT_END_ELLIPSIS | DT_SINGLELINE);
    TRect dots = r;
    DrawText(&FDc, text, dots, DT_END_ELLIPSIS | DT_SINGLELINE | DT_CALCRECT);
    const int dotsWidth = Width("...");
    const TSurface withEllipsis = FSurface;
    Clear();
    // Draws the dots alone where the measured line ends, to compare them with the right end of the
    // cut line.
    TextOut(&FDc, dots.Right - dotsWidth, 0, "...");
    // The first column is left out: the last letter kept may touch it.
    for (int y = 0; y < LineHeight(); ++y)
        for (int x = dots.Right - dotsWidth + 1; x < dots.Right; ++x)
            EXPECT_EQ(withEllipsis.Pixel(x, y), FSurface.Pixel(x, y)) << x << "," << y;
}

TEST_F(TextTest, DrawTextClipsToTheRectAndRestoresTheClip)
{
    const TRect r{40, 30, 90, 45};
    const std::string_view text = "Much too wide for the rectangle\nand a second line";
    struct Case {
        const char* Name;
        std::function<void(TDeviceContext&)> Setup;
    };
    // DrawText must clip to r and restore the context's clip region under each of these setups.
    const Case cases[] = {
        {"no clip", [](TDeviceContext&) {}},
        {"clip rect", [](TDeviceContext& dc) { dc.IntersectClipRect({0, 0, 200, 100}); }},
        {"clip with hole", [](TDeviceContext& dc) { dc.ExcludeClipRect({0, 0, 20, 20}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDeviceContext dc(FSurface);
        dc.Font = FDc.Font;
        dc.BkMode = OPAQUE;
        dc.BkColor = clYellow;
        c.Setup(dc);
        // The region is saved before drawing so the test can check that DrawText restores it,
        // including when there is no clip.
        const std::optional<TRegion> clip = dc.ClipRegion();
        Clear();
        const TSurface blank = FSurface;
        TRect rect = r;
        DrawText(&dc, text, rect, DT_LEFT);
        EXPECT_TRUE(UnchangedOutside(blank, r));
        EXPECT_EQ(dc.ClipRegion(), clip);

        DrawText(&dc, text, rect, DT_LEFT | DT_NOCLIP);
        // With DT_NOCLIP, the overlong first line and the second line must spill beyond r.
        EXPECT_FALSE(UnchangedOutside(blank, r));
        EXPECT_EQ(dc.ClipRegion(), clip);
    }
}

TEST_F(TextTest, OutputStaysInsideTheContextClip)
{
    FDc.BkMode = OPAQUE;
    const TRect hole{25, 15, 60, 40};
    // The excluded hole must stay untouched by every call, even DrawText with DT_NOCLIP, which
    // drops only DrawText's own clip and not the context's.
    FDc.ExcludeClipRect(hole);
    TRect wide{0, 0, 240, 120};
    const std::vector<std::function<void()>> calls = {
        [&] { TextOut(&FDc, 20, 20, "Clipped text"); },
        [&] { ExtTextOut(&FDc, 20, 20, {0, 0, 240, 120}, true, "Clipped text"); },
        [&] { DrawText(&FDc, "Clipped text", wide, DT_NOCLIP | DT_CENTER | DT_VCENTER | DT_SINGLELINE); },
        [&] { DrawText(&FDc, "Wide text that is clipped", wide, DT_LEFT); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        FSurface.Fill(FSurface.BoundsRect(), White);
        // Prefilling the hole with a colour of its own makes any drawing into it show.
        FSurface.Fill(hole, 0x00FF00);
        calls[i]();
        const PixelProbe probe(FSurface);
        EXPECT_TRUE(probe.AllOf(hole, clLime));
        // Fewer white pixels than the area outside the hole proves that each call drew something
        // around it.
        EXPECT_LT(probe.Count(FSurface.BoundsRect(), clWhite),
                  FSurface.Width() * FSurface.Height() - hole.Width() * hole.Height())
            << "the text around the hole was drawn";
    }
}

TEST_F(TextTest, OpaqueDrawTextFillsOnlyTheLineCells)
{
    FDc.BkMode = OPAQUE;
    TRect r{10, 10, 200, 100};
    DrawText(&FDc, "First\nSecond line", r, DT_LEFT);
    const TRect ink = Ink();
    // Opaque cells are as wide as their own line, so the ink box is as wide as the longer line and
    // two lines high.
    EXPECT_EQ(ink, Bounds(10, 10, Width("Second line"), 2 * LineHeight()));
    const PixelProbe probe(FSurface);
    // The cell's top-left pixel shows the red background, not white.
    EXPECT_EQ(probe.At(10, 10), clRed);
    EXPECT_EQ(probe.At(10 + Width("First"), 10), clWhite) << "beyond the first line's cell";
}

TEST_F(TextTest, PrefixUnderlinesTheMarkedCharacter)
{
    const auto render = [&](std::string_view text, unsigned flags) {
        Clear();
        TRect r{10, 10, 200, 60};
        DrawText(&FDc, text, r, flags);
        return FSurface;
    };
    const int ascent = GetTextMetrics(&FDc).tmAscent;
    struct Marked {
        std::string_view Text, Plain, Before, Char;
    };
    for (const Marked m : {Marked{"&File", "File", "", "F"}, Marked{"Sa&ve as", "Save as", "Sa", "v"},
                           Marked{"&Ärger", "Ärger", "", "Ä"}}) {
        SCOPED_TRACE(std::string(m.Text));
        const TSurface marked = render(m.Text, DT_LEFT);
        const TSurface plain = render(m.Plain, DT_NOPREFIX);
        // Every pixel that differs from the plain rendering must lie under the marked character,
        // from the baseline down to the rectangle's bottom.
        const TRect underline{10 + Width(m.Before), 10 + ascent, 10 + Width(m.Before) + Width(m.Char), 60};
        int changed = 0;
        for (int y = 0; y < FSurface.Height(); ++y)
            for (int x = 0; x < FSurface.Width(); ++x)
                if (marked.Pixel(x, y) != plain.Pixel(x, y)) {
                    ++changed;
                    EXPECT_TRUE(underline.Contains({x, y})) << x << "," << y;
                }
        // At least the character's width less one pixel must change, so the underline spans the
        // character.
        EXPECT_GE(changed, Width(m.Char) - 1);
    }

    struct Same {
        std::string_view WithPrefixes, Literal;
    };
    // && draws one ampersand, a lone trailing & is dropped, and & by itself draws nothing.
    for (const Same s : {Same{"a&&b", "a&b"}, Same{"ab&", "ab"}, Same{"&&", "&"}, Same{"&", ""}}) {
        SCOPED_TRACE(std::string(s.WithPrefixes));
        EXPECT_EQ(render(s.WithPrefixes, DT_LEFT).Pixels(), render(s.Literal, DT_NOPREFIX).Pixels());
    }
}

}  // namespace
