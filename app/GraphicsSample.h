#pragma once

#include "platform/graphics/Surface.h"

// A picture of what the drawing layer and the pack's drawing helpers draw:
// a gradient panel, a header strip with a drop-down arrow, the standard
// window-part pictures and etched frames with text.
TSurface RenderGraphicsSample();
