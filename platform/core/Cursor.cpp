/*
 * Turns text resources into custom cursor pictures, hands out the display's own shapes and tracks
 * which cursor is shown. LoadCursor finds the resource, splits it into lines, reads the hotspot
 * line and then 32 rows through ReadCursorRow, and caches the result by its full text.
 * SystemCursor hands out entries of one static table, and SetCursor reaches the backend only when
 * the handle changes.
 */
#include "platform/core/Cursor.h"

#include "platform/base/Resources.h"
#include "platform/core/Backend.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kCursorSize = 32;

HCURSOR gCurrent = nullptr;

// Maps one picture character to a pixel; nullopt marks a character that makes the row fail.
std::optional<TCursorImage::TPixel> PixelOf(char c)
{
    switch (c) {
    case '.':
    case ' ': return TCursorImage::Transparent;
    case 'X': return TCursorImage::Black;
    case 'o': return TCursorImage::White;
    case '~': return TCursorImage::Inverted;
    default: return std::nullopt;
    }
}

// The lines of `text`, split at LF with a CR before it dropped; a final line
// break does not start another line.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads one coordinate from the front of `rest` after any spaces, and consumes it only on success.
// from_chars would take a leading minus, so the range check rejects it; "40 3" fails because 40 is
// past 31.
std::optional<int> HotSpotCoordinate(std::string_view& rest)
{
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    int value = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || value < 0 || value >= kCursorSize) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return value;
}

std::optional<TPoint> ParseHotSpot(std::string_view line)
{
    constexpr std::string_view keyword = "hotspot ";
    if (!line.starts_with(keyword)) return std::nullopt;
    line.remove_prefix(keyword.size());
    const std::optional<int> x = HotSpotCoordinate(line);
    // The two numbers need at least one space between them; "hotspot 3 4" gives (3, 4), while
    // anything after the y makes the line invalid.
    if (!x || !line.starts_with(' ')) return std::nullopt;
    const std::optional<int> y = HotSpotCoordinate(line);
    if (!y || !line.empty()) return std::nullopt;
    return TPoint{*x, *y};
}

std::optional<TCursorImage> ParseCursor(std::string_view text)
{
    const std::vector<std::string_view> lines = Lines(text);
    // One hotspot line plus exactly 32 rows; a final line break adds no line, but one extra blank
    // line at the end makes 34 and fails.
    if (lines.size() != 1 + kCursorSize) return std::nullopt;
    const std::optional<TPoint> hotSpot = ParseHotSpot(lines[0]);
    if (!hotSpot) return std::nullopt;
    TCursorImage image;
    image.Shape = TCursorImage::Custom;
    image.HotSpot = *hotSpot;
    for (int y = 0; y < kCursorSize; ++y) {
        const std::string_view row = lines[static_cast<std::size_t>(y) + 1];
        // Rows shorter than 32 are accepted by ReadCursorRow but refused here, so a resource must
        // spell out every pixel.
        if (row.size() != kCursorSize || !ReadCursorRow(image, y, row)) return std::nullopt;
    }
    return image;
}

}  // namespace

HCURSOR SystemCursor(TCursorImage::TShape shape)
{
    static const auto table = [] {
        // One image per shape before Custom, each with blank pixels, built once on the first call.
        std::array<TCursorImage, TCursorImage::Custom> images{};
        for (int i = 0; i < TCursorImage::Custom; ++i) images[static_cast<std::size_t>(i)].Shape = static_cast<TCursorImage::TShape>(i);
        return images;
    }();
    // Out-of-range shapes, Custom included, fall back to the arrow.
    if (shape < 0 || shape >= TCursorImage::Custom) return &table[TCursorImage::Arrow];
    return &table[static_cast<std::size_t>(shape)];
}

bool ReadCursorRow(TCursorImage& image, int y, std::string_view row)
{
    if (y < 0 || y >= kCursorSize || row.size() > kCursorSize) return false;
    // Zero is Transparent, so positions past the end of a short row come out transparent.
    std::array<std::uint8_t, kCursorSize> pixels{};
    for (std::size_t x = 0; x < row.size(); ++x) {
        const std::optional<TCursorImage::TPixel> pixel = PixelOf(row[x]);
        if (!pixel) return false;
        pixels[x] = *pixel;
    }
    std::copy(pixels.begin(), pixels.end(), image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * kCursorSize);
    return true;
}

HCURSOR LoadCursor(std::string_view resourceName)
{
    const auto data = FindResource(TResourceType::Cursor, resourceName);
    if (!data) return nullptr;
    const std::string text(data->begin(), data->end());
    // Keyed by the text so that a resource replaced under the same name is
    // read afresh; map nodes never move, so handed-out handles stay valid.
    static std::map<std::string, TCursorImage> loaded;
    if (const auto it = loaded.find(text); it != loaded.end()) return &it->second;
    const std::optional<TCursorImage> image = ParseCursor(text);
    if (!image) return nullptr;
    return &loaded.emplace(text, *image).first->second;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = gCurrent;
    // Setting the handle already shown does nothing and does not reach the backend; with no
    // backend only the recorded handle changes.
    if (cursor != gCurrent) {
        gCurrent = cursor;
        if (Backend()) Backend()->SetCursor(cursor);
    }
    return previous;
}

HCURSOR GetCursor()
{
    return gCurrent;
}
