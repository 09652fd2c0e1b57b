#pragma once

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/FontSpec.h"

#include <memory>
#include <string>
#include <string_view>

class TSizedFont;

// Measures and draws single lines of UTF-8 text for a font description.
//
// Faces are found through the system font configuration by family name.
// Names of faces that are not installed get the closest installed family:
// the classic sans faces (and any unknown name) the default sans face, the
// classic serif and fixed-pitch faces a serif and a monospace face. A bold
// or italic request that finds no such face is emboldened or slanted
// synthetically. The symbol face "Marlett" is drawn by TSymbolFont.
//
// Widths are predictable on purpose: kerning is ignored and a string is as
// wide as the sum of its characters' whole-pixel advances, so
// width("ab") == width("a") + width("b"). Control characters (below U+0020
// and U+007F) are invisible and take no room; a character the face lacks
// draws the face's missing-glyph shape.
//
// Rendered glyphs are cached per sized font and code point, so drawing text
// a second time rasterises nothing. Used from the UI thread only.
class TFontEngine {
public:
    // Largest |Height| accepted; larger heights raise Exception.
    static constexpr int MaxHeight = 2048;

    static TFontEngine& Instance();

    ~TFontEngine();
    TFontEngine(const TFontEngine&) = delete;
    TFontEngine& operator=(const TFontEngine&) = delete;

    TTextMetric Metrics(const TFontSpec& font);
    int TextWidth(const TFontSpec& font, std::string_view utf8);
    int CharWidth(const TFontSpec& font, char32_t cp);
    // The family of the installed face that draws `font`.
    std::string FamilyName(const TFontSpec& font);

    // Draws one line with its cell's top-left at logical (x, y), so the
    // baseline lies at y + tmAscent. Underline and strike-out follow the
    // font's style. Pixels go through the context, which clips them.
    void DrawLine(TDeviceContext& dc, int x, int y, const TFontSpec& font, std::string_view utf8, TColor rgb);
    // Underlines `width` pixels of a line drawn at (x, y) as fsUnderline
    // would; used for single underlined characters.
    void DrawUnderline(TDeviceContext& dc, int x, int y, const TFontSpec& font, int width, TColor rgb);

private:
    TFontEngine();
    TSizedFont& Font(const TFontSpec& font);

    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};
