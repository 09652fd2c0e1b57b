#pragma once

#include "platform/base/Component.h"
#include "platform/base/Resources.h"
#include "platform/graphics/Bitmap.h"

#include <string_view>
#include <vector>

class TImageList;

// How an image list's pictures are meant to be drawn.
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };

// Tells its holder when an image list's contents change. The link and the
// list forget each other when either one is destroyed.
class TChangeLink : public TObject {
public:
    ~TChangeLink() override;

    TImageList* Sender() const { return FSender; }
    TNotifyEvent OnChange;

private:
    friend class TImageList;
    TImageList* FSender = nullptr;
};

// A row of equally sized images, each with a mask that marks its
// transparent pixels.
class TImageList : public TComponent {
public:
    // 16 x 16 images.
    explicit TImageList(TComponent* owner);
    TImageList(int width, int height);
    ~TImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the image size removes every image.
    void SetSize(int width, int height);
    void SetWidth(int value) { SetSize(value, FHeight); }
    void SetHeight(int value) { SetSize(FWidth, value); }
    int Count() const { return static_cast<int>(FImages.size()); }
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle value) { FDrawingStyle = value; }

    // Cuts `strip` into images from left to right (a partial image at the end
    // is dropped) and appends them; pixels of `maskColor` become
    // transparent, clDefault meaning the colour of the bottom-left pixel.
    // Returns the index of the first new image, or -1 if none was added.
    int AddMasked(const TBitmap& strip, TColor maskColor);
    // Appends the images of `strip` with every pixel opaque.
    int Add(const TBitmap& strip);
    // Replaces the images with those cut from the bitmap resource `name` as
    // AddMasked does (clNone: every pixel opaque), telling the listeners
    // once. Only bitmap resources can be loaded. Returns false, and keeps
    // the images, for another type or when the resource is missing, is no
    // readable picture or is narrower than one image.
    bool ResourceLoad(TResourceType type, std::string_view name, TColor maskColor);
    void Delete(int index);
    void Clear();

    // Draws image `index` with its top-left at (x, y); a disabled image is
    // drawn embossed in the shadow and highlight colours. An index out of
    // range draws nothing.
    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;
    // Draws the top-left `width` x `height` part of image `index` at (x, y)
    // through its mask.
    void DrawCropped(HDC dc, int x, int y, int width, int height, int index) const;
    // Copies image `index` onto `bitmap`, transparent pixels in `background`.
    void GetBitmap(int index, TBitmap& bitmap, TColor background = clWhite) const;

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);

    void Assign(const TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    struct Image {
        TSurface Pixels;
        std::vector<bool> Opaque;
    };

    int AddStrip(const TBitmap& strip, std::optional<TColor> maskColor);
    // AddStrip without telling the listeners; returns how many were added.
    int AppendImages(const TBitmap& strip, std::optional<TColor> maskColor);
    void Changed();
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

    int FWidth;
    int FHeight;
    TDrawingStyle FDrawingStyle = dsNormal;
    std::vector<Image> FImages;
    std::vector<TChangeLink*> FLinks;
};
