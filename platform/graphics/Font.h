#pragma once

#include "platform/graphics/FontSpec.h"
#include "platform/graphics/GraphicsObject.h"

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// A font description: face name, height, style, colour and character set.
// Height follows the platform's sign rule (negative: character height,
// positive: cell height); Size is the character height in points at
// ScreenPixelsPerInch, so Size 8 is Height -11.
class TFont : public TGraphicsObject {
public:
    const std::string& Name() const { return FSpec.Name; }
    void SetName(const std::string& value);
    int Height() const { return FSpec.Height; }
    void SetHeight(int value);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FSpec.Style; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Charset() const { return FSpec.Charset; }
    void SetCharset(int value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch value);

    const TFontSpec& Spec() const { return FSpec; }

    void Assign(const TPersistent* source) override;

private:
    TFontSpec FSpec;
    TColor FColor = clWindowText;
    TFontPitch FPitch = fpDefault;
};
