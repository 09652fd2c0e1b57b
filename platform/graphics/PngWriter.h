#pragma once

#include "platform/base/Stream.h"
#include "platform/graphics/Surface.h"

// Writes `surface` as an 8-bit RGB PNG (colour type 2, no interlace): the
// signature, IHDR, one or more IDAT chunks holding the zlib-compressed rows
// (each with filter type 0) and IEND. An empty surface raises
// EInvalidGraphic "Cannot save an empty picture"; a failing stream raises
// EStreamError.
void WritePng(const TSurface& surface, TStream& stream);
