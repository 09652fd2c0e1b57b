#pragma once

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsObject.h"

#include <memory>
#include <span>
#include <string_view>

class TBitmap;

// The drawing surface of a bitmap or control: a pen, a brush and a font over
// a device context. Every drawing operation calls Changing before and
// Changed after it, which is how a bitmap learns that its pixels changed.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& value) { FFont.Assign(&value); }

    // The device context drawn on. Canvases of bitmaps own theirs; a control
    // canvas is handed one for each paint and loses it afterwards.
    HDC Handle();
    void SetHandle(HDC value);
    bool HandleAllocated() const { return FHandle != nullptr; }
    // The attached context without making one.
    HDC CurrentHandle() const { return FHandle; }

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint value) { FPenPos = value; }

    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) leaving out (x, y) itself, then
    // moves the pen there.
    void LineTo(int x, int y);
    void Polyline(std::span<const TPoint> points);
    // Fills the interior with the brush and outlines it with the pen.
    void Polygon(std::span<const TPoint> points);
    // Outlined with the pen, filled with the brush; covers (x1, y1) up to
    // but excluding (x2, y2).
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    // Inverts the pixels of a one-pixel dotted frame; drawing it twice
    // restores what was there.
    void DrawFocusRect(const TRect& r);

    void TextOut(int x, int y, std::string_view text);
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    int TextWidth(std::string_view text);
    int TextHeight(std::string_view text);
    TSize TextExtent(std::string_view text);

    void Draw(int x, int y, TBitmap& bitmap);
    void StretchDraw(const TRect& r, TBitmap& bitmap);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);

    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    // The logical bounds of what may be drawn now.
    TRect ClipRect();

    // Marks the canvas as in use; paired with Unlock.
    void Lock() { ++FLockCount; }
    void Unlock() { --FLockCount; }
    int LockCount() const { return FLockCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Gives a canvas that owns no context the chance to make one.
    virtual void CreateHandle() {}
    void Changing();
    void Changed();

private:
    void DrawLine(TPoint from, TPoint to);
    void FillPolygon(std::span<const TPoint> points);

    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    HDC FHandle = nullptr;
    TPoint FPenPos;
    int FLockCount = 0;
    bool FFontValid = false;
    bool FBrushValid = false;
    bool FPenValid = false;
};

// Draws `width` one-pixel rings from the outside of `rect` inwards: top and
// left in `topLeft`, bottom and right in `bottomRight`; `rect` becomes the
// area inside them.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topLeft, TColor bottomRight, int width);

// Attaches a context to a canvas and locks it for one scope, then gives the
// canvas back its previous context.
class TCanvasDCScope {
public:
    TCanvasDCScope(TCanvas& canvas, HDC dc) : FCanvas(canvas), FPrevious(canvas.CurrentHandle())
    {
        FCanvas.Lock();
        FCanvas.SetHandle(dc);
    }
    ~TCanvasDCScope()
    {
        FCanvas.SetHandle(FPrevious);
        FCanvas.Unlock();
    }
    TCanvasDCScope(const TCanvasDCScope&) = delete;
    TCanvasDCScope& operator=(const TCanvasDCScope&) = delete;

private:
    TCanvas& FCanvas;
    HDC FPrevious;
};
