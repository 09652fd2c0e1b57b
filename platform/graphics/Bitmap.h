#pragma once

#include "platform/base/Object.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h"

#include <memory>
#include <string>
#include <string_view>

// A picture held in memory as 32-bit pixels, with a canvas to draw on it.
// OnChange fires after a size change, Assign, loading and every drawing
// operation on its canvas.
class TBitmap : public TPersistent {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const { return FSurface.Width(); }
    int Height() const { return FSurface.Height(); }
    void SetWidth(int value) { SetSize(value, Height()); }
    void SetHeight(int value) { SetSize(Width(), value); }
    // New pixels are white; the overlapping ones are kept.
    void SetSize(int width, int height);
    bool Empty() const { return FSurface.Empty(); }

    TCanvas& Canvas() { return *FCanvas; }
    // The context over the pixels, for reading them without a canvas.
    const TDeviceContext& Context() const { return FContext; }
    TSurface& Surface() { return FSurface; }
    const TSurface& Surface() const { return FSurface; }

    void Assign(const TPersistent* source) override;

    // Reads a BMP picture. A stream that is not one raises EInvalidGraphic and
    // leaves the bitmap as it was.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const std::string& fileName);
    // Reads the bitmap resource `name` like LoadFromStream; a missing one
    // raises Exception and leaves the bitmap as it was.
    void LoadFromResourceName(std::string_view name);
    // Writes a 24-bit BMP picture.
    void SaveToStream(TStream& stream) const;
    void SaveToFile(const std::string& fileName) const;
    void SaveToPngStream(TStream& stream) const;
    void SaveToPngFile(const std::string& fileName) const;

    TNotifyEvent OnChange;

private:
    void Changed();

    TSurface FSurface;
    TDeviceContext FContext;
    std::unique_ptr<TCanvas> FCanvas;
};
