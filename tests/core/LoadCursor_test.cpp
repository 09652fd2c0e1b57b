/*
 * Checks LoadCursor against cursor resources written as text: a line "hotspot x y", then 32 rows
 * of 32 characters, one per pixel. CursorText builds such text from a hot-spot line and a first
 * row. LoadText registers it as a test resource and loads it, and PixelAt reads the loaded image's
 * pixels row by row. The tests cover the pixel kinds, line endings, rejected input and the
 * built-in drag cursors.
 */
#include "platform/core/Cursor.h"
#include "tests/support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kBlankRow(32, '.');

// A cursor resource: the hot-spot line, then `rows` rows of `width`
// characters; the first row starts with `firstRow`.
std::string CursorText(std::string_view hotSpotLine, std::string_view firstRow = "", int rows = 32, int width = 32,
                       std::string_view lineBreak = "\n")
{
    std::string text = std::string(hotSpotLine) + std::string(lineBreak);
    for (int y = 0; y < rows; ++y) {
        std::string row = std::string(static_cast<std::size_t>(width), '.');
        // firstRow overwrites the row's leading dots; "X.o~ X" changes only the first six of 32
        // characters.
        if (y == 0) row.replace(0, std::min(firstRow.size(), row.size()), firstRow);
        text += row + std::string(lineBreak);
    }
    return text;
}

HCURSOR LoadText(std::string_view name, const std::string& text)
{
    RegisterTestResource(TResourceType::Cursor, name, text);
    return LoadCursor(name);
}

TCursorImage::TPixel PixelAt(HCURSOR cursor, int x, int y)
{
    // Pixels are stored row by row, 32 per row, so (31, 31) is entry 31 * 32 + 31 = 1023.
    return static_cast<TCursorImage::TPixel>(cursor->Pixels[static_cast<std::size_t>(y * 32 + x)]);
}

}  // namespace

TEST(LoadCursor, ReadsTheHotSpotAndEveryKindOfPixel)
{
    const HCURSOR cursor = LoadText("CursorTest.Kinds", CursorText("hotspot 31 7", "X.o~ X"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->Shape, TCursorImage::Custom);
    // Both hot-spot coordinates may reach 31, the last pixel; 32 is rejected in the malformed
    // cases.
    EXPECT_EQ(cursor->HotSpot, (TPoint{31, 7}));
    const TCursorImage::TPixel expected[] = {TCursorImage::Black, TCursorImage::Transparent, TCursorImage::White,
                                             TCursorImage::Inverted, TCursorImage::Transparent, TCursorImage::Black};
    // 'X' is black, '.' and space are transparent, 'o' is white and '~' is inverted.
    for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(cursor, x, 0), expected[x]) << "x = " << x;
    EXPECT_EQ(PixelAt(cursor, 31, 31), TCursorImage::Transparent);

    // The same picture again is the same cursor; names ignore case.
    EXPECT_EQ(LoadCursor("cursortest.KINDS"), cursor);
}

TEST(LoadCursor, AcceptsCrLfLinesAndAMissingFinalLineBreak)
{
    std::string text = CursorText("hotspot 0 0", "~", 32, 32, "\r\n");
    EXPECT_NE(LoadText("CursorTest.CrLf", text), nullptr);
    // Dropping two characters removes the final "\r\n".
    text.resize(text.size() - 2);
    EXPECT_NE(LoadText("CursorTest.NoFinalBreak", text), nullptr);
}

TEST(LoadCursor, GivesNullForAMissingOrMalformedResource)
{
    EXPECT_EQ(LoadCursor("CursorTest.NoSuchCursor"), nullptr);
    RegisterTestResource(TResourceType::Bitmap, "CursorTest.OnlyABitmap", CursorText("hotspot 1 1"));
    EXPECT_EQ(LoadCursor("CursorTest.OnlyABitmap"), nullptr);

    // Each case breaks one rule. For "no hot-spot line", "hotspot 1 1\n" is 12 characters, so
    // substr(12) keeps the 32 rows; with a blank row put in front, that leaves 33 lines and no
    // hot-spot line.
    const struct {
        const char* What;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"31 rows", CursorText("hotspot 1 1", "", 31)},
        {"33 rows", CursorText("hotspot 1 1", "", 33)},
        {"a row of 31", CursorText("hotspot 1 1", "", 32, 31)},
        {"a row of 33", CursorText("hotspot 1 1", "", 32, 33)},
        {"a bad character", CursorText("hotspot 1 1", "XxX")},
        {"no hot-spot line", kBlankRow + "\n" + CursorText("hotspot 1 1").substr(12)},
        {"hot spot x of 32", CursorText("hotspot 32 0")},
        {"hot spot y of 32", CursorText("hotspot 0 32")},
        {"negative hot spot", CursorText("hotspot -1 0")},
        {"one coordinate", CursorText("hotspot 3")},
        {"three coordinates", CursorText("hotspot 3 4 5")},
        {"a word for a number", CursorText("hotspot three 4")},
        {"another keyword", CursorText("hot spot 3 4")},
        {"text after the rows", CursorText("hotspot 1 1") + "X\n"},
    };
    for (const auto& c : cases) {
        RegisterTestResource(TResourceType::Cursor, "CursorTest.Malformed", c.Text);
        EXPECT_EQ(LoadCursor("CursorTest.Malformed"), nullptr) << c.What;
    }
}

TEST(LoadCursor, LoadsTheBuiltInDragCursors)
{
    const struct {
        const char* Name;
        TPoint HotSpot;
    } cursors[] = {{"OUTDRAGMOVE", {16, 8}}, {"OUTDRAGCOPY", {16, 8}}, {"OUTNODROP", {8, 8}}};
    for (const auto& c : cursors) {
        const HCURSOR cursor = LoadCursor(c.Name);
        ASSERT_NE(cursor, nullptr) << c.Name;
        EXPECT_EQ(cursor->HotSpot, c.HotSpot) << c.Name;
        // The hot spot is on the picture: the arrow's tip, the sign's bar.
        EXPECT_EQ(PixelAt(cursor, c.HotSpot.X, c.HotSpot.Y), TCursorImage::Black) << c.Name;
    }
    // The move and copy cursors share a hot spot, so only their pictures tell them apart.
    EXPECT_NE(LoadCursor("OUTDRAGMOVE")->Pixels, LoadCursor("OUTDRAGCOPY")->Pixels);
}
