/*
 * Keeps a TSurface of pixels together with a device context over it and a canvas that draws
 * through that context, and funnels every change into the single Changed notification. Loading
 * decodes BMP data with ReadBmp before the surface is replaced, and saving hands the surface to
 * the BMP or PNG writer. Each file variant only opens a stream and calls the matching stream
 * variant.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/base/Exception.h"
#include "platform/base/Resources.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/PngWriter.h"

// FContext is built over FSurface, which is declared before it and so is already constructed; the
// canvas draws through that context, and each canvas change is relayed to this bitmap's OnChange.
TBitmap::TBitmap() : FContext(FSurface), FCanvas(std::make_unique<TCanvas>())
{
    FCanvas->SetHandle(&FContext);
    FCanvas->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    FSurface.SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::Changed()
{
    if (OnChange) OnChange(this);
}

void TBitmap::SetSize(int width, int height)
{
    // Asking for the current size does nothing and raises no OnChange.
    if (width == Width() && height == Height()) return;
    FSurface.SetSize(width, height);
    Changed();
}

void TBitmap::Assign(const TPersistent* source)
{
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        // Assigning a bitmap to itself skips the copy but still notifies.
        if (bitmap != this) FSurface = bitmap->FSurface;
        Changed();
        return;
    }
    // A null source empties the bitmap.
    if (!source) {
        FSurface = TSurface();
        Changed();
        return;
    }
    // Any other kind of source is left to the base class.
    TPersistent::Assign(source);
}

void TBitmap::LoadFromStream(TStream& stream)
{
    // Decoding into a separate surface keeps this bitmap intact on failure.
    TSurface loaded = ReadBmp(stream);
    // Reached only when ReadBmp returned, so a failed decode never touches FSurface or fires
    // OnChange.
    FSurface = std::move(loaded);
    Changed();
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    LoadFromStream(stream);
}

void TBitmap::LoadFromResourceName(std::string_view name)
{
    const auto data = FindResource(TResourceType::Bitmap, name);
    if (!data) throw Exception("Resource " + std::string(name) + " not found");
    // The resource bytes are copied into a memory stream so they decode exactly as a file would.
    TMemoryStream stream(std::vector<std::uint8_t>(data->begin(), data->end()));
    LoadFromStream(stream);
}

void TBitmap::SaveToStream(TStream& stream) const
{
    WriteBmp(FSurface, stream);
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    TFileStream stream(fileName, TFileMode::fmCreate);
    SaveToStream(stream);
}

void TBitmap::SaveToPngStream(TStream& stream) const
{
    WritePng(FSurface, stream);
}

void TBitmap::SaveToPngFile(const std::string& fileName) const
{
    TFileStream stream(fileName, TFileMode::fmCreate);
    SaveToPngStream(stream);
}
