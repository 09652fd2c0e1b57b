/*
 * Pen and brush attributes with their defaults, sharing a change hook from TGraphicsObject.
 * Changed passes the tool itself as sender to OnChange and does nothing when no handler is
 * attached.
 */
#pragma once

#include "platform/base/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DeviceContext.h"

// A drawing tool (pen, brush, font) whose changes are announced through
// OnChange, so that a canvas or control using it can react.
class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    // The sender is the tool itself, so one handler can serve several pens or brushes and tell
    // them apart.
    void Changed() { if (OnChange) OnChange(this); }
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode value);

    void Assign(const TPersistent* source) override;

private:
    // A new pen draws solid black lines one pixel wide in copy mode.
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

// The raster operation a pen mode draws with.
TRop2 PenModeToRop2(TPenMode mode);

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);

    void Assign(const TPersistent* source) override;

private:
    // A new brush fills solid white.
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};
