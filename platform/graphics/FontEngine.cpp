/*
 * Turns font descriptions into sized fonts that measure and draw UTF-8 text. Instance returns one
 * static TFontEngine, which forwards to TImpl. TImpl maps a TFontSpec to a TFontKey and chooses a
 * face per name and style, ignoring height, from the on-disk match cache or, on a miss, from
 * fontconfig. It opens each face file once with FreeType and keeps one TSizedFont per key.
 * TOutlineFont renders glyphs on demand into 8-bit coverage masks, caches them per code point and
 * draws them through TDeviceContext::BlendMask. Caches are bounded by clearing them whole when
 * full.
 */
#include "platform/graphics/FontEngine.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"
#include "platform/base/XdgFolders.h"
#include "platform/graphics/FontMatchCache.h"
#include "platform/graphics/SizedFont.h"
#include "platform/graphics/SymbolFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// A height of 0 resolves to this character height.
constexpr int DefaultHeight = -11;
// Bounds that keep a program that draws in many sizes, or text with very
// many distinct characters, from growing the caches without end.
constexpr std::size_t MaxCachedFonts = 64;
// Limits the non-ASCII glyphs kept per outline font. Both this limit and MaxCachedFonts are
// enforced by clearing the whole map, not by evicting single entries.
constexpr std::size_t MaxCachedGlyphs = 4096;

// Control characters and DEL take no width and are never drawn: TextWidth and DrawLine skip them,
// and CharWidth returns 0 for them.
bool IsInvisible(char32_t cp)
{
    return cp < 0x20 || cp == 0x7F;
}

// NextCodePoint with the common ASCII case kept inline.
char32_t NextChar(std::string_view text, std::size_t& pos)
{
    // Requires pos < text.size(). A byte below 0x80 is a whole character in UTF-8, so it is
    // returned without decoding.
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
        ++pos;
        return byte;
    }
    return NextCodePoint(text, pos);
}

std::string Lowercase(std::string_view text)
{
    // Only ASCII letters are folded, so names that differ only in the case of other letters give
    // different keys.
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Faces that desktop programs commonly ask for but that are seldom
// installed here. The system configuration may know a closer face by the
// name itself (it is asked first); then a face of about the same widths,
// so text fits the room a form description gives it; then the generic
// family, which decides the kind of face otherwise.
struct TSubstitute {
    std::string_view Name;  // lower case
    const char* Similar;
    const char* Generic;
};

// Matched by exact lower-case name. Each name appears once, so at most one entry applies.
constexpr TSubstitute kSubstitutes[] = {
    {"ms sans serif", "Liberation Sans", "sans-serif"},   {"ms shell dlg", "Liberation Sans", "sans-serif"},
    {"ms shell dlg 2", "Liberation Sans", "sans-serif"},  {"tahoma", "Liberation Sans", "sans-serif"},
    {"arial", "Liberation Sans", "sans-serif"},           {"verdana", "Liberation Sans", "sans-serif"},
    {"times new roman", "Liberation Serif", "serif"},     {"times", "Liberation Serif", "serif"},
    {"ms serif", "Liberation Serif", "serif"},            {"courier new", "Liberation Mono", "monospace"},
    {"courier", "Liberation Mono", "monospace"},          {"lucida console", "Liberation Mono", "monospace"},
};

// Returns null for names not in the table; AskConfiguration then adds only the generic
// "sans-serif".
const TSubstitute* SubstituteFor(std::string_view lowerName)
{
    for (const auto& s : kSubstitutes)
        if (s.Name == lowerName) return &s;
    return nullptr;
}

// What the font configuration chose for a name and style.
struct TFaceChoice {
    // The face belongs to TImpl::FFaces and is shared by every size made from this choice.
    FT_Face Face = nullptr;
    bool Embolden = false;  // bold was asked for and the face is not
    bool Oblique = false;   // italic was asked for and the face is upright
    std::string Family;
};

struct TGlyph {
    int Advance = 0;
    int Left = 0;  // from the pen position to the bitmap's left edge
    int Top = 0;   // from the baseline up to the bitmap's top edge
    int Width = 0;
    int Height = 0;
    // Coverage stays empty for glyphs with no ink or when rendering fails, while Advance still
    // keeps the layout.
    std::vector<std::uint8_t> Coverage;  // Width * Height, rows packed
};

// A scalable face at one size, with its rendered glyphs.
class TOutlineFont final : public TSizedFont {
public:
    TOutlineFont(const TFaceChoice& choice, int height);
    // Frees only this font's size object; the face is shared and TImpl frees it.
    ~TOutlineFont() override { FT_Done_Size(FSize); }

    int Advance(char32_t cp) override { return Glyph(cp).Advance; }
    int DrawChar(TDeviceContext& dc, int x, int y, char32_t cp, TColor rgb) override;

private:
    // Light hinting, matched by FT_RENDER_MODE_LIGHT in Render.
    static constexpr FT_Int32 LoadFlags = FT_LOAD_TARGET_LIGHT;

    const TGlyph& Glyph(char32_t cp);
    TGlyph Render(char32_t cp);
    static void CopyCoverage(const FT_Bitmap& bitmap, TGlyph& glyph);

    FT_Face FFace;
    FT_Size FSize = nullptr;
    bool FEmbolden;
    bool FOblique;
    // Code points below 128 have fixed slots that are never evicted. Other code points go to
    // FOthers, which is cleared once it reaches MaxCachedGlyphs.
    std::array<std::optional<TGlyph>, 128> FAscii;
    std::unordered_map<char32_t, TGlyph> FOthers;
};

TOutlineFont::TOutlineFont(const TFaceChoice& choice, int height)
    : FFace(choice.Face), FEmbolden(choice.Embolden), FOblique(choice.Oblique)
{
    const double unitsPerEm = FFace->units_per_EM;
    // A face without outlines reports zero units per em, and no scale can be derived from that.
    if (unitsPerEm <= 0) throw Exception("The font '" + choice.Family + "' has no outlines and cannot be scaled");

    // The cell is the ascent and descent the face declares for line
    // layout, so that lines of a face neither overlap nor drift apart.
    double ascender = FFace->ascender;
    double descender = -FFace->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    // The OS/2 win ascent and descent are preferred when the table is present (FreeType marks a
    // missing one with version 0xFFFF) and their sum is positive. Otherwise the face's ascender
    // and descender are used, then its bounding box.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    if (ascender + descender <= 0) {
        ascender = FFace->bbox.yMax;
        descender = -FFace->bbox.yMin;
    }
    if (ascender + descender <= 0) throw Exception("The font '" + choice.Family + "' declares no line height");

    // A positive height is the whole cell: the em follows from it, possibly
    // at a fractional size, so that ascent plus descent comes out exact.
    const double em = height < 0 ? -height : height * unitsPerEm / (ascender + descender);
    const double scale = em / unitsPerEm;
    const auto pixels = [scale](double units) { return static_cast<int>(std::lround(units * scale)); };

    // Each TOutlineFont has its own FT_Size, so several sizes can share one FT_Face. The size must
    // be active before the char size is set.
    if (FT_New_Size(FFace, &FSize) != 0) throw EOutOfResources("No memory for a font size of '" + choice.Family + "'");
    FT_Activate_Size(FSize);
    // 26.6 fixed point at 72 dpi, where points equal pixels: an em of 17.9 gives 1146, and the
    // value is never below 1.
    const auto em26 = std::max<FT_F26Dot6>(1, std::lround(em * 64));
    if (FT_Set_Char_Size(FFace, 0, em26, 72, 72) != 0) {
        // The destructor does not run for a constructor that throws, so the size is freed here.
        FT_Done_Size(FSize);
        throw Exception("The font '" + choice.Family + "' cannot be set to " + std::to_string(height) + " pixels");
    }

    FMetric.tmAscent = pixels(ascender);
    // For a positive height, the descent is the remainder, so tmHeight equals the asked height
    // exactly. With ascent lround(16.2) = 16 and height 20, the descent is 4.
    FMetric.tmDescent = height > 0 ? height - FMetric.tmAscent : pixels(descender);
    FMetric.tmHeight = FMetric.tmAscent + FMetric.tmDescent;
    // The part of the cell above the em, for example a 13-pixel cell at height -11 leaves 2.
    FMetric.tmInternalLeading = FMetric.tmHeight - static_cast<int>(std::lround(em));
    // The line gap is the face's line height minus ascent and descent (descender is negative),
    // never below 0.
    FMetric.tmExternalLeading = std::max(0, pixels(FFace->height - FFace->ascender + FFace->descender));
    // Without an OS/2 average, the advance of 'x' is used, which renders and caches that glyph.
    FMetric.tmAveCharWidth = os2 && os2->xAvgCharWidth > 0 ? pixels(os2->xAvgCharWidth) : Advance(U'x');
    FMetric.tmMaxCharWidth = std::max(FMetric.tmAveCharWidth,
                                      static_cast<int>(std::ceil(FFace->max_advance_width * scale)));

    const int thickness = std::max(1, pixels(FFace->underline_thickness));
    // FreeType's underline position is negative below the baseline. The band is moved up by half
    // its thickness so that it is centred, and kept at least 1 pixel below the baseline.
    const int belowBaseline = std::max(1, pixels(-FFace->underline_position) - thickness / 2);
    // The offset counts from the top of the cell. It is clamped so the band stays inside the cell:
    // with ascent 16, height 20 and thickness 1, a distance of 2 gives min(18, 19) = 18.
    FUnderline = {std::min(FMetric.tmAscent + belowBaseline, FMetric.tmHeight - thickness), thickness};
    const bool hasStrikeOut = os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0;
    const int strikeThickness = hasStrikeOut ? std::max(1, pixels(os2->yStrikeoutSize)) : thickness;
    // With no OS/2 strike-out, the line sits a third of the ascent above the baseline; with ascent
    // 12 its offset from the cell top is 8.
    const int strikeTop = hasStrikeOut ? pixels(os2->yStrikeoutPosition) : FMetric.tmAscent / 3;
    FStrikeOut = {std::clamp(FMetric.tmAscent - strikeTop, 0, FMetric.tmHeight - strikeThickness), strikeThickness};
}

// y is the top of the cell, not the baseline, so the glyph's top lands tmAscent - Top below it.
// The returned advance moves the caller's pen.
int TOutlineFont::DrawChar(TDeviceContext& dc, int x, int y, char32_t cp, TColor rgb)
{
    const TGlyph& glyph = Glyph(cp);
    if (!glyph.Coverage.empty())
        dc.BlendMask({x + glyph.Left, y + FMetric.tmAscent - glyph.Top}, glyph.Coverage.data(), glyph.Width,
                     glyph.Height, glyph.Width, rgb);
    return glyph.Advance;
}

// The returned reference is used before the next Glyph call, because a later insert may clear
// FOthers.
const TGlyph& TOutlineFont::Glyph(char32_t cp)
{
    if (cp < FAscii.size()) {
        auto& slot = FAscii[cp];
        if (!slot) slot = Render(cp);
        return *slot;
    }
    if (const auto found = FOthers.find(cp); found != FOthers.end()) return found->second;
    if (FOthers.size() >= MaxCachedGlyphs) FOthers.clear();
    return FOthers.emplace(cp, Render(cp)).first->second;
}

TGlyph TOutlineFont::Render(char32_t cp)
{
    // Another size of the same face may have been activated since this one, so it is activated
    // again before loading.
    FT_Activate_Size(FSize);
    const FT_UInt index = FT_Get_Char_Index(FFace, cp);
    TGlyph glyph;
    // FT_Get_Char_Index gives 0 for unmapped characters. If loading fails, glyph 0 (the
    // missing-glyph shape) is tried unless it was already the one asked for.
    if (FT_Load_Glyph(FFace, index, LoadFlags) != 0 && (index == 0 || FT_Load_Glyph(FFace, 0, LoadFlags) != 0)) {
        // A face that cannot give even its missing-glyph shape still keeps
        // the text's layout.
        glyph.Advance = FMetric.tmAveCharWidth;
        return glyph;
    }
    const FT_GlyphSlot slot = FFace->glyph;
    // The synthetic slant and weight change the outline before the advance is read, so a widened
    // emboldened advance is counted.
    if (FOblique) FT_GlyphSlot_Oblique(slot);
    if (FEmbolden) FT_GlyphSlot_Embolden(slot);
    // Rounds 26.6 fixed point to the nearest pixel: 640 gives 10, and 600 (9.375) gives 9.
    glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // If rendering fails, the glyph keeps its advance but has no bitmap.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return glyph;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    CopyCoverage(slot->bitmap, glyph);
    return glyph;
}

void TOutlineFont::CopyCoverage(const FT_Bitmap& bitmap, TGlyph& glyph)
{
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    // Pixel modes other than gray or mono, and empty bitmaps, leave the coverage empty, so the
    // glyph takes room but draws nothing.
    if ((!gray && !mono) || bitmap.width == 0 || bitmap.rows == 0) return;
    glyph.Width = static_cast<int>(bitmap.width);
    glyph.Height = static_cast<int>(bitmap.rows);
    glyph.Coverage.resize(static_cast<std::size_t>(glyph.Width) * glyph.Height);
    // Gray levels are scaled to 0..255: with 256 grays the values stay as they are, and with 4
    // grays level 3 becomes 255.
    const int maxLevel = gray && bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int row = 0; row < glyph.Height; ++row) {
        // A negative pitch stores the rows bottom up.
        const int storedRow = bitmap.pitch >= 0 ? row : glyph.Height - 1 - row;
        // The absolute pitch is the row stride, which may be wider than the glyph because of
        // padding.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(storedRow) * std::abs(bitmap.pitch);
        std::uint8_t* target = glyph.Coverage.data() + static_cast<std::size_t>(row) * glyph.Width;
        for (int col = 0; col < glyph.Width; ++col) {
            // Mono rows hold 8 pixels per byte, most significant bit first: column 10 is byte 1,
            // bit 5.
            const int level = mono ? ((source[col / 8] >> (7 - col % 8)) & 1) * 255 : source[col] * 255 / maxLevel;
            target[col] = static_cast<std::uint8_t>(level);
        }
    }
}

// What selects a sized font: the face name (lower case), the resolved
// height and the styles that change the glyphs. Underline and strike-out
// are drawn over the glyphs, so they share the font.
struct TFontKey {
    std::string Name;
    int Height = 0;
    bool Bold = false;
    bool Italic = false;

    friend bool operator==(const TFontKey&, const TFontKey&) = default;
};

struct TFontKeyHash {
    std::size_t operator()(const TFontKey& key) const
    {
        const std::size_t style = (key.Bold ? 1u : 0u) | (key.Italic ? 2u : 0u);
        // The style bits are added to the scaled height hash, so the same name and height in other
        // styles usually hash apart.
        return std::hash<std::string>()(key.Name) ^ (std::hash<int>()(key.Height) * 31 + style);
    }
};

// Height 0 becomes DefaultHeight, heights beyond ±MaxHeight throw, and all others pass through
// with their sign.
int ResolvedHeight(int height)
{
    if (height == 0) return DefaultHeight;
    if (height < -TFontEngine::MaxHeight || height > TFontEngine::MaxHeight)
        throw Exception("Font height " + std::to_string(height) + " is out of range: it must lie between " +
                        std::to_string(-TFontEngine::MaxHeight) + " and " + std::to_string(TFontEngine::MaxHeight));
    return height;
}

// Underline and strike-out are left out of the key, so they share the same sized font.
TFontKey KeyOf(const TFontSpec& font)
{
    return {Lowercase(font.Name), ResolvedHeight(font.Height), font.Style.Contains(fsBold),
            font.Style.Contains(fsItalic)};
}

// Where the answers of the font configuration are kept between starts.
std::filesystem::path FontMatchCacheFile()
{
    const std::filesystem::path cache = CacheHome();
    // An empty path is returned when there is no cache folder.
    return cache.empty() ? std::filesystem::path() : cache / "zarvo" / "font-matches";
}

// The user's own font configuration, which may appear after the answers
// were kept.
std::vector<std::filesystem::path> UserFontConfigurationPaths()
{
    // XDG_CONFIG_HOME is used when it is set and non-empty, otherwise ~/.config. The remaining
    // paths need HOME.
    std::vector<std::filesystem::path> paths;
    const char* home = std::getenv("HOME");
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        paths.push_back(std::filesystem::path(config) / "fontconfig");
    else if (home && *home)
        paths.push_back(std::filesystem::path(home) / ".config" / "fontconfig");
    if (home && *home) {
        paths.push_back(std::filesystem::path(home) / ".fonts.conf");
        paths.push_back(std::filesystem::path(home) / ".fonts");
        paths.push_back(std::filesystem::path(home) / ".local" / "share" / "fonts");
    }
    return paths;
}

}  // namespace

class TFontEngine::TImpl {
public:
    TImpl();
    ~TImpl();
    TImpl(const TImpl&) = delete;
    TImpl& operator=(const TImpl&) = delete;

    TSizedFont& Font(const TFontSpec& font);
    std::string FamilyName(const TFontSpec& font);

private:
    const TFaceChoice& Choose(const TFontKey& key);
    TFaceChoice Match(const TFontKey& key);
    TFontMatch AskConfiguration(const TFontKey& key);
    FcConfig* Configuration();
    FT_Face LoadFace(const std::string& file, int index);
    bool IsLast(const TFontSpec& font) const;

    FT_Library FLibrary = nullptr;
    // Loaded only when an answer is not in the cache.
    FcConfig* FConfig = nullptr;
    TFontMatchCache FCache;
    std::unordered_map<std::string, FT_Face> FFaces;  // by file and face index
    // Keyed with Height 0, so every size of a name and style shares one lookup and one face.
    std::unordered_map<TFontKey, TFaceChoice, TFontKeyHash> FChoices;  // keys with Height 0
    std::unordered_map<TFontKey, std::unique_ptr<TSizedFont>, TFontKeyHash> FFonts;
    // Text is mostly drawn in runs of one font; this skips the key building
    // and hashing for them.
    TSizedFont* FLast = nullptr;
    // Copied so that IsLast can compare later requests against it.
    TFontSpec FLastFont;
};

TFontEngine::TImpl::TImpl() : FCache(FontMatchCacheFile())
{
    if (FT_Init_FreeType(&FLibrary) != 0) throw Exception("The font renderer could not be started");
    // Reads the kept answers once at start; fontconfig itself is loaded only on the first miss.
    FCache.Load();
}

TFontEngine::TImpl::~TImpl()
{
    // The sized fonts go first because they hold FT_Size objects on the faces, then the faces,
    // then the library. Fontconfig is shut down only if it was ever loaded.
    FFonts.clear();
    for (auto& [file, face] : FFaces) FT_Done_Face(face);
    FT_Done_FreeType(FLibrary);
    if (FConfig) {
        FcConfigDestroy(FConfig);
        FcFini();
    }
}

FcConfig* TFontEngine::TImpl::Configuration()
{
    // Loaded at most once. The sources are handed to the cache on that first load.
    if (FConfig) return FConfig;
    FConfig = FcInitLoadConfigAndFonts();
    if (!FConfig) throw Exception("The system font configuration could not be loaded");
    // What the answers depend on: the configuration's files and folders,
    // the folders of fonts, and the user's configuration even where it
    // does not exist yet.
    std::vector<std::filesystem::path> sources;
    const auto add = [&sources](FcStrList* list) {
        if (!list) return;
        while (FcChar8* path = FcStrListNext(list)) sources.emplace_back(reinterpret_cast<const char*>(path));
        FcStrListDone(list);
    };
    add(FcConfigGetConfigFiles(FConfig));
    add(FcConfigGetConfigDirs(FConfig));
    add(FcConfigGetFontDirs(FConfig));
    for (const std::filesystem::path& user : UserFontConfigurationPaths()) sources.push_back(user);
    FCache.SetSources(sources);
    return FConfig;
}

bool TFontEngine::TImpl::IsLast(const TFontSpec& font) const
{
    const TFontStyles faceStyles{fsBold, fsItalic};
    // The name is compared exactly, so a different spelling case misses this shortcut but still
    // finds the same key. Style bits other than bold and italic are ignored, so underlined text
    // reuses the font.
    return FLast && font.Height == FLastFont.Height && (font.Style & faceStyles) == (FLastFont.Style & faceStyles) &&
           font.Name == FLastFont.Name;
}

TSizedFont& TFontEngine::TImpl::Font(const TFontSpec& font)
{
    if (IsLast(font)) return *FLast;
    TFontKey key = KeyOf(font);
    auto found = FFonts.find(key);
    if (found == FFonts.end()) {
        // The font is built before the cache is trimmed, so a constructor that throws leaves the
        // cache as it was.
        std::unique_ptr<TSizedFont> made;
        if (TSymbolFont::Handles(font.Name))
            made = std::make_unique<TSymbolFont>(key.Height);
        else
            made = std::make_unique<TOutlineFont>(Choose(key), key.Height);
        if (FFonts.size() >= MaxCachedFonts) {
            // Clearing destroys every cached font. FLast pointed into them and references returned
            // earlier end here as well.
            FFonts.clear();
            FLast = nullptr;
        }
        found = FFonts.emplace(std::move(key), std::move(made)).first;
    }
    FLast = found->second.get();
    FLastFont = font;
    return *FLast;
}

std::string TFontEngine::TImpl::FamilyName(const TFontSpec& font)
{
    // Symbol fonts report the name that was asked for.
    if (TSymbolFont::Handles(font.Name)) return font.Name;
    return Choose(KeyOf(font)).Family;
}

const TFaceChoice& TFontEngine::TImpl::Choose(const TFontKey& key)
{
    TFontKey faceKey = key;
    faceKey.Height = 0;
    if (const auto found = FChoices.find(faceKey); found != FChoices.end()) return found->second;
    TFaceChoice choice = Match(faceKey);
    // Entries are never erased, so the returned reference stays valid for the engine's life.
    return FChoices.emplace(std::move(faceKey), std::move(choice)).first->second;
}

TFaceChoice TFontEngine::TImpl::Match(const TFontKey& key)
{
    std::optional<TFontMatch> match = FCache.Find(key.Name, key.Bold, key.Italic);
    const bool kept = match.has_value();
    // A fresh answer is saved at once, so later starts can skip fontconfig.
    if (!kept) {
        match = AskConfiguration(key);
        FCache.Add(key.Name, key.Bold, key.Italic, *match);
        FCache.Save();
    }
    TFaceChoice choice;
    try {
        choice.Face = LoadFace(match->File, match->Index);
    } catch (const Exception&) {
        // A face that went since the answer was kept: ask again.
        if (!kept) throw;
        match = AskConfiguration(key);
        FCache.Add(key.Name, key.Bold, key.Italic, *match);
        FCache.Save();
        choice.Face = LoadFace(match->File, match->Index);
    }
    // Bold is synthesised when the matched face is lighter than demibold. Italic is synthesised
    // only for a roman face, so an oblique face counts as slanted.
    choice.Embolden = key.Bold && match->Weight < FC_WEIGHT_DEMIBOLD;
    choice.Oblique = key.Italic && match->Slant == FC_SLANT_ROMAN;
    // Fontconfig's family name is used when present, otherwise FreeType's.
    choice.Family = match->Family.empty() ? choice.Face->family_name : match->Family;
    return choice;
}

TFontMatch TFontEngine::TImpl::AskConfiguration(const TFontKey& key)
{
    using TPatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    TPatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern) throw EOutOfResources("No memory to look up the font '" + key.Name + "'");
    const auto text = [](const char* s) { return reinterpret_cast<const FcChar8*>(s); };
    // Families are tried in order: the asked name, a similar face, then the generic family. An
    // empty name leaves only the fallbacks.
    if (!key.Name.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, text(key.Name.c_str()));
    const TSubstitute* substitute = SubstituteFor(Lowercase(key.Name));
    if (substitute) FcPatternAddString(pattern.get(), FC_FAMILY, text(substitute->Similar));
    FcPatternAddString(pattern.get(), FC_FAMILY, text(substitute ? substitute->Generic : "sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, key.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, key.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only scalable faces are accepted, since TOutlineFont needs outlines.
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(Configuration(), pattern.get(), FcMatchPattern);
    // Fontconfig expects both substitution passes before FcFontMatch.
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    TPatternPtr match(FcFontMatch(Configuration(), pattern.get(), &result), &FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw Exception("No installed font can stand in for '" + key.Name + "'");
    // Index, weight and slant keep these defaults when the match lacks them.
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    FcChar8* family = nullptr;
    FcPatternGetString(match.get(), FC_FAMILY, 0, &family);

    return {reinterpret_cast<const char*>(file), index, weight, slant,
            family ? reinterpret_cast<const char*>(family) : ""};
}

FT_Face TFontEngine::TImpl::LoadFace(const std::string& file, int index)
{
    // The key joins file and index, so faces of one collection file stay distinct. Each face is
    // opened once and kept until TImpl ends.
    const std::string id = file + '#' + std::to_string(index);
    if (const auto found = FFaces.find(id); found != FFaces.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(FLibrary, file.c_str(), index, &face) != 0)
        throw Exception("The font file '" + file + "' could not be opened");
    FFaces.emplace(id, face);
    return face;
}

TFontEngine& TFontEngine::Instance()
{
    // Created on first use; initialisation of a function static is thread-safe in C++11.
    static TFontEngine engine;
    return engine;
}

TFontEngine::TFontEngine() : FImpl(std::make_unique<TImpl>()) {}

TFontEngine::~TFontEngine() = default;

TSizedFont& TFontEngine::Font(const TFontSpec& font)
{
    return FImpl->Font(font);
}

TTextMetric TFontEngine::Metrics(const TFontSpec& font)
{
    return Font(font).Metric();
}

int TFontEngine::TextWidth(const TFontSpec& font, std::string_view utf8)
{
    TSizedFont& sized = Font(font);
    int width = 0;
    // Sums plain advances from left to right, with no kerning.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextChar(utf8, pos);
        if (!IsInvisible(cp)) width += sized.Advance(cp);
    }
    return width;
}

int TFontEngine::CharWidth(const TFontSpec& font, char32_t cp)
{
    return IsInvisible(cp) ? 0 : Font(font).Advance(cp);
}

std::string TFontEngine::FamilyName(const TFontSpec& font)
{
    return FImpl->FamilyName(font);
}

// y is the top of the cell. The underline and strike-out bands run from x to the final pen
// position: three glyphs of width 7 drawn from x = 10 give a band from 10 to 31.
void TFontEngine::DrawLine(TDeviceContext& dc, int x, int y, const TFontSpec& font, std::string_view utf8, TColor rgb)
{
    TSizedFont& sized = Font(font);
    int pen = x;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextChar(utf8, pos);
        if (!IsInvisible(cp)) pen += sized.DrawChar(dc, pen, y, cp, rgb);
    }
    const auto band = [&](TSizedFont::TBand b) { dc.FillRect({x, y + b.Offset, pen, y + b.Offset + b.Thickness}, rgb); };
    if (font.Style.Contains(fsUnderline)) band(sized.Underline());
    if (font.Style.Contains(fsStrikeOut)) band(sized.StrikeOut());
}

void TFontEngine::DrawUnderline(TDeviceContext& dc, int x, int y, const TFontSpec& font, int width, TColor rgb)
{
    // The caller gives the width, so the line can span text drawn in several calls.
    const TSizedFont::TBand band = Font(font).Underline();
    dc.FillRect({x, y + band.Offset, x + width, y + band.Offset + band.Thickness}, rgb);
}
