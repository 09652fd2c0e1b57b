#include "platform/core/Cursor.h"

#include "platform/core/Backend.h"

namespace {

HCURSOR gCurrent = nullptr;

}  // namespace

HCURSOR SystemCursor(TCursorImage::TShape shape)
{
    static const auto table = [] {
        std::array<TCursorImage, TCursorImage::Custom> images{};
        for (int i = 0; i < TCursorImage::Custom; ++i) images[static_cast<std::size_t>(i)].Shape = static_cast<TCursorImage::TShape>(i);
        return images;
    }();
    if (shape < 0 || shape >= TCursorImage::Custom) return &table[TCursorImage::Arrow];
    return &table[static_cast<std::size_t>(shape)];
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = gCurrent;
    if (cursor != gCurrent) {
        gCurrent = cursor;
        if (Backend()) Backend()->SetCursor(cursor);
    }
    return previous;
}

HCURSOR GetCursor()
{
    return gCurrent;
}
