/*
 * An image list stores equally sized images, each a pixel surface plus a per-pixel opacity flag
 * vector, cut left to right from bitmap strips. AppendImages does the cutting without notifying,
 * so AddStrip and ResourceLoad can tell listeners exactly once. Changed tells every registered
 * TChangeLink first, then the list's own OnChange. A list and its links hold pointers to each
 * other, and whichever is destroyed first clears the other's side. Drawing copies only runs of
 * opaque pixels, or paints a disabled image as an embossed shadow.
 */
#include "platform/graphics/ImageList.h"

#include "platform/base/Exception.h"

#include <algorithm>

TChangeLink::~TChangeLink()
{
    // Without this the list would keep a dangling pointer in FLinks and call it on the next
    // change.
    if (FSender) FSender->UnRegisterChanges(this);
}

// The default 16 x 16 size is within TSurface's limits, so no CheckSize call is needed here.
TImageList::TImageList(TComponent* owner) : TComponent(owner), FWidth(16), FHeight(16) {}

TImageList::TImageList(int width, int height) : TComponent(nullptr), FWidth(width), FHeight(height)
{
    TSurface::CheckSize(width, height);
}

TImageList::~TImageList()
{
    // Holders told of the end unregister their change links, which must
    // find a whole image list.
    LeaveOwnerEarly();
    // Links can outlive the list; clearing FSender stops their destructors from calling into a
    // destroyed list.
    for (TChangeLink* link : FLinks) link->FSender = nullptr;
}

void TImageList::SetSize(int width, int height)
{
    // An unchanged size keeps the images and sends no notice.
    if (width == FWidth && height == FHeight) return;
    // CheckSize throws before any field changes, so a rejected size leaves the list as it was.
    TSurface::CheckSize(width, height);
    FWidth = width;
    FHeight = height;
    FImages.clear();
    Changed();
}

int TImageList::AppendImages(const TBitmap& strip, std::optional<TColor> maskColor)
{
    // A zero size would divide by zero below; returning 0 makes AddStrip return -1 without
    // notifying.
    if (FWidth <= 0 || FHeight <= 0 || strip.Empty()) return 0;
    const TSurface& source = strip.Surface();
    // Example: a 50-pixel-wide strip with 16-pixel images gives 3 images, and the last 2 columns
    // are dropped.
    const int count = source.Width() / FWidth;
    std::optional<TPixel> transparent;
    if (maskColor) {
        // clDefault takes the strip's bottom-left pixel as the transparent colour.
        transparent = *maskColor == clDefault ? source.Pixel(0, source.Height() - 1)
                                              : PixelFromRGB(ColorToRGB(*maskColor));
    }
    for (int i = 0; i < count; ++i) {
        Image image{TSurface(FWidth, FHeight), std::vector<bool>(static_cast<std::size_t>(FWidth) * FHeight, false)};
        // If the strip is shorter than an image, the rows below it keep their false Opaque flags
        // and stay transparent.
        for (int y = 0; y < std::min(FHeight, source.Height()); ++y)
            for (int x = 0; x < FWidth; ++x) {
                const TPixel p = source.Pixel(i * FWidth + x, y);
                image.Pixels.SetPixel(x, y, p);
                // With no mask colour, every copied pixel is opaque.
                image.Opaque[static_cast<std::size_t>(y) * FWidth + x] = !transparent || p != *transparent;
            }
        FImages.push_back(std::move(image));
    }
    return count;
}

int TImageList::AddStrip(const TBitmap& strip, std::optional<TColor> maskColor)
{
    // The index is taken before appending: with 5 images already present and a 3-image strip, this
    // returns 5.
    const int first = Count();
    if (AppendImages(strip, maskColor) == 0) return -1;
    Changed();
    return first;
}

int TImageList::AddMasked(const TBitmap& strip, TColor maskColor)
{
    return AddStrip(strip, maskColor);
}

int TImageList::Add(const TBitmap& strip)
{
    return AddStrip(strip, std::nullopt);
}

bool TImageList::ResourceLoad(TResourceType type, std::string_view name, TColor maskColor)
{
    if (type != TResourceType::Bitmap) return false;
    TBitmap strip;
    try {
        strip.LoadFromResourceName(name);
    } catch (const Exception&) {
        return false;
    }
    // The width is checked before the clear, so a strip narrower than one image keeps the current
    // images.
    if (strip.Width() < FWidth) return false;
    FImages.clear();
    // clNone maps to no mask, making every pixel opaque.
    AppendImages(strip, maskColor == clNone ? std::nullopt : std::optional<TColor>(maskColor));
    Changed();
    return true;
}

void TImageList::Delete(int index)
{
    // An out-of-range index throws here, whereas Draw and DrawCropped silently ignore it.
    if (!ValidIndex(index)) throw Exception("Image list index " + std::to_string(index) + " out of bounds");
    FImages.erase(FImages.begin() + index);
    Changed();
}

void TImageList::Clear()
{
    // Clearing an empty list sends no notice.
    if (FImages.empty()) return;
    FImages.clear();
    Changed();
}

void TImageList::DrawCropped(HDC dc, int x, int y, int width, int height, int index) const
{
    if (!ValidIndex(index)) return;
    const Image& image = FImages[static_cast<std::size_t>(index)];
    // The crop is limited to the image size; a zero or negative width or height draws nothing.
    width = std::min(width, FWidth);
    height = std::min(height, FHeight);
    for (int row = 0; row < height; ++row) {
        // Each run of opaque pixels is copied as one span, so the clip is
        // consulted per run rather than per pixel.
        const std::size_t rowStart = static_cast<std::size_t>(row) * FWidth;
        int col = 0;
        while (col < width) {
            if (!image.Opaque[rowStart + col]) {
                ++col;
                continue;
            }
            // Example: opacity flags 0,1,1,0,1 give two spans, columns [1,3) and [4,5).
            int end = col + 1;
            while (end < width && image.Opaque[rowStart + end]) ++end;
            dc->FillRectWithRow({x + col, y + row, x + end, y + row + 1}, image.Pixels.Row(row) + col);
            col = end;
        }
    }
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const
{
    if (!ValidIndex(index)) return;
    HDC dc = canvas.Handle();
    if (enabled) {
        DrawCropped(dc, x, y, FWidth, FHeight, index);
        return;
    }
    // Disabled: the darker pixels become a shadow with a lit copy below
    // and to the right of it, the classic embossed look.
    const Image& image = FImages[static_cast<std::size_t>(index)];
    const auto dark = [&](int px, int py) {
        if (!image.Opaque[static_cast<std::size_t>(py) * FWidth + px]) return false;
        const TPixel p = image.Pixels.Pixel(px, py);
        // Weighted brightness with weights 30/59/11: white gives 255 and is not dark, while mid
        // grey (128,128,128) gives 128 and is.
        const int luminance = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
        return luminance < 192;
    };
    const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    // The highlight is drawn first, so the shadow pass overwrites it wherever the two offsets
    // overlap.
    for (int py = 0; py < FHeight; ++py)
        for (int px = 0; px < FWidth; ++px)
            if (dark(px, py)) dc->SetPixel({x + px + 1, y + py + 1}, highlight);
    for (int py = 0; py < FHeight; ++py)
        for (int px = 0; px < FWidth; ++px)
            if (dark(px, py)) dc->SetPixel({x + px, y + py}, shadow);
}

void TImageList::GetBitmap(int index, TBitmap& bitmap, TColor background) const
{
    // For an invalid index the bitmap is still resized and filled with `background`, because
    // DrawCropped draws nothing.
    bitmap.SetSize(FWidth, FHeight);
    bitmap.Canvas().Brush().SetColor(background);
    bitmap.Canvas().FillRect({0, 0, FWidth, FHeight});
    DrawCropped(bitmap.Canvas().Handle(), 0, 0, FWidth, FHeight, index);
}

void TImageList::RegisterChanges(TChangeLink* link)
{
    // A null link, or one already registered here, is ignored; a link registered with another list
    // is moved.
    if (!link || link->FSender == this) return;
    if (link->FSender) link->FSender->UnRegisterChanges(link);
    link->FSender = this;
    FLinks.push_back(link);
}

void TImageList::UnRegisterChanges(TChangeLink* link)
{
    const auto it = std::find(FLinks.begin(), FLinks.end(), link);
    if (it == FLinks.end()) return;
    FLinks.erase(it);
    link->FSender = nullptr;
}

void TImageList::Changed()
{
    // A listener may unregister itself (or another link) while being told,
    // so walk a copy and skip links that have left in the meantime.
    const std::vector<TChangeLink*> links = FLinks;
    for (TChangeLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end() && link->OnChange) link->OnChange(this);
    // The list's own handler runs after every link has been told.
    if (OnChange) OnChange(this);
}

void TImageList::Assign(const TPersistent* source)
{
    if (const auto* list = dynamic_cast<const TImageList*>(source)) {
        // Self-assignment would otherwise send a pointless change notice.
        if (list == this) return;
        FWidth = list->FWidth;
        FHeight = list->FHeight;
        // The size is copied without CheckSize, since it comes from a list that already holds it;
        // the drawing style is not copied.
        FImages = list->FImages;
        Changed();
        return;
    }
    TComponent::Assign(source);
}
