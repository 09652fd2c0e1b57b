/*
 * Each TFont setter stores a value only when it differs from the current one, and only then calls
 * Changed. Size and SetSize convert between points and the signed pixel Height. Assign copies the
 * spec, colour and pitch from another TFont in one step with a single Changed call.
 */
#include "platform/graphics/Font.h"

#include <cmath>

void TFont::SetName(const std::string& value)
{
    // An empty name is ignored, so the current face name stays.
    if (FSpec.Name == value || value.empty()) return;
    FSpec.Name = value;
    Changed();
}

void TFont::SetHeight(int value)
{
    if (FSpec.Height == value) return;
    FSpec.Height = value;
    Changed();
}

// If ScreenPixelsPerInch is 96, Height -11 gives 11 * 72 / 96 = 8.25, which rounds to 8. A
// positive cell height gives a negative size.
int TFont::Size() const
{
    // Rounded like the platform: -Height * 72 / 96, half away from zero.
    const double points = -FSpec.Height * 72.0 / ScreenPixelsPerInch;
    return static_cast<int>(std::lround(points));
}

void TFont::SetSize(int points)
{
    SetHeight(-static_cast<int>(std::lround(points * static_cast<double>(ScreenPixelsPerInch) / 72.0)));
}

void TFont::SetStyle(TFontStyles value)
{
    if (FSpec.Style == value) return;
    FSpec.Style = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (FColor == value) return;
    FColor = value;
    Changed();
}

void TFont::SetCharset(int value)
{
    if (FSpec.Charset == value) return;
    FSpec.Charset = value;
    Changed();
}

void TFont::SetPitch(TFontPitch value)
{
    if (FPitch == value) return;
    FPitch = value;
    Changed();
}

void TFont::Assign(const TPersistent* source)
{
    // Sources that are not a TFont are passed on to the base class.
    if (const auto* font = dynamic_cast<const TFont*>(source)) {
        FSpec = font->FSpec;
        FColor = font->FColor;
        FPitch = font->FPitch;
        Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}
