/*
 * Holds the setters and Assign for pens and brushes, plus the mapping from pen modes to raster
 * operations. Each setter stores the value and calls Changed only when something actually differs.
 * Assign copies every field from an object of the same kind and otherwise defers to
 * TGraphicsObject::Assign.
 */
#include "platform/graphics/GraphicsObject.h"

void TPen::SetColor(TColor value)
{
    if (FColor == value) return;
    FColor = value;
    Changed();
}

void TPen::SetWidth(int value)
{
    // Negative widths are ignored like unchanged ones, so neither fires Changed.
    if (value < 0 || FWidth == value) return;
    FWidth = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    Changed();
}

void TPen::SetMode(TPenMode value)
{
    if (FMode == value) return;
    FMode = value;
    Changed();
}

void TPen::Assign(const TPersistent* source)
{
    if (const auto* pen = dynamic_cast<const TPen*>(source)) {
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        FMode = pen->FMode;
        // Changed fires once after all four fields are copied, even when they were already equal.
        Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

TRop2 PenModeToRop2(TPenMode mode)
{
    static constexpr TRop2 table[] = {R2_BLACK,     R2_WHITE,       R2_NOP,        R2_NOT,
                                      R2_COPYPEN,   R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                      R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,  R2_NOTMERGEPEN,
                                      R2_MASKPEN,   R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
    // The mode indexes the table directly, so its entries must follow TPenMode's declaration
    // order.
    return table[mode];
}

void TBrush::SetColor(TColor value)
{
    // A clear brush is never skipped here, so setting its current colour still makes it solid and
    // fires Changed.
    if (FColor == value && FStyle != bsClear) return;
    FColor = value;
    // Giving a clear brush a colour makes it solid again.
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    Changed();
}

void TBrush::Assign(const TPersistent* source)
{
    if (const auto* brush = dynamic_cast<const TBrush*>(source)) {
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}
