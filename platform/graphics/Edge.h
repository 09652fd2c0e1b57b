#pragma once

#include "platform/graphics/DeviceContext.h"

// Three-dimensional borders in the system colours. An edge is made of an
// outer and an inner line; each is raised (lit from the top left) or sunken.
enum : unsigned {
    BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
    BDR_OUTER = 0x3, BDR_INNER = 0xC,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER
};

// Which sides are drawn, and how.
enum : unsigned {
    BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8,
    BF_TOPLEFT = BF_TOP | BF_LEFT, BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT, BF_RECT = 0xF,
    BF_MIDDLE = 0x800,  // fill the inside with the button face
    BF_ADJUST = 0x2000, // shrink the rectangle by what was drawn
    BF_FLAT = 0x4000,   // outer line in the shadow colour on every side, inner in the face colour
    BF_MONO = 0x8000    // outer line in the frame colour on every side
};

// Draws the edge's lines on the chosen sides of `rect`. Top and left lines
// stop one pixel before the far corner; bottom and right lines run the full
// length, so they own the bottom-left and top-right corners.
void DrawEdge(HDC dc, TRect& rect, unsigned edge, unsigned flags);
