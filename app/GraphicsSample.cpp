/*
 * Paints a fixed sample picture into a 480 by 240 bitmap and returns its surface. PaintSample
 * draws four areas in turn on one canvas, setting the font and brush it needs before each, and
 * RenderGraphicsSample is the only function this file offers outside it.
 */
#include "app/GraphicsSample.h"

#include "pack/common/Background.h"
#include "pack/outpanel/DrawingHelpers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/FrameControl.h"

namespace {

void PaintSample(TBitmap& bitmap)
{
    auto& canvas = bitmap.Canvas();
    HDC dc = canvas.Handle();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));

    // A gradient panel with a sunken edge and a caption on it.
    TRect panel = Rect(10, 10, 250, 150);
    // BF_ADJUST shrinks panel to the inside of the sunken edge, so the gradient and caption stay
    // within the border.
    DrawEdge(dc, panel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // With the origin at the panel's corner and the clip at its size, the gradient is drawn from
    // 0,0 and cannot spill past the panel.
    dc->SetViewportOrg(panel.TopLeft());
    dc->IntersectClipRect(Rect(0, 0, panel.Width(), panel.Height()));
    GradientFill(dc, panel.Width(), panel.Height(), clNavy, clAqua, true);
    // Origin and clip go back so later drawing uses bitmap coordinates again.
    dc->SetViewportOrg({});
    dc->SelectClipRgn(nullptr);
    canvas.Font().SetName("Tahoma");
    canvas.Font().SetSize(12);
    canvas.Font().SetStyle({fsBold});
    canvas.Font().SetColor(clWhite);
    DrawTextInRect(canvas, "Zarvo control pack", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOBACKGROUND, panel);

    // Header-style strip: text, drop arrow, split button frame.
    canvas.Font().SetSize(8);
    canvas.Font().SetStyle({});
    canvas.Font().SetColor(clBtnText);
    canvas.Brush().SetColor(clBtnFace);
    const TRect strip = Rect(270, 10, 470, 34);
    TRect text = strip;
    CutStrip(canvas, text, 6, 0, false, true);
    // The text stops 20 pixels short of the strip's right end, the room the drop arrow takes
    // below.
    DrawTextInRect(canvas, "Inbox (3 unread messages)", DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                   Rect(text.Left, text.Top, text.Right - 20, text.Bottom));
    PrepareGlyphFont(canvas, 8);
    canvas.Font().SetColor(clBtnText);
    TRect arrow = Rect(strip.Right - 20, strip.Top, strip.Right, strip.Bottom);
    DrawDropArrow(canvas, strip, arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawSplitButtonFrame(canvas, strip, clBtnShadow, 0);

    // The standard window-part pictures, normal, pushed and inactive.
    const unsigned scroll[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
    const unsigned caption[] = {DFCS_CAPTIONCLOSE, DFCS_CAPTIONHELP, DFCS_CAPTIONMAX, DFCS_CAPTIONMIN,
                                DFCS_CAPTIONRESTORE};
    const unsigned looks[] = {0, DFCS_PUSHED, DFCS_INACTIVE};
    // Three rows 22 pixels apart (y = 50, 72, 94), each with one look; 4 scroll parts at 20 and 5
    // caption parts at 19 span 175 pixels, from 270 to 445.
    for (int row = 0; row < 3; ++row) {
        int x = 270;
        const int y = 50 + row * 22;
        for (unsigned part : scroll) {
            DrawFrameControl(dc, Bounds(x, y, 17, 17), DFC_SCROLL, part | looks[row]);
            x += 20;
        }
        for (unsigned part : caption) {
            DrawFrameControl(dc, Bounds(x, y, 16, 14), DFC_CAPTION, part | looks[row]);
            x += 19;
        }
    }

    // Etched group frame with multi-line text.
    TRect group = Rect(10, 165, 470, 230);
    DrawEdge(dc, group, EDGE_ETCHED, BF_RECT);
    canvas.Brush().SetColor(clBtnFace);
    canvas.Font().SetName("Tahoma");
    canvas.Font().SetSize(8);
    // Insets the text 8 pixels across and 6 down from the etched frame: 18..462 by 171..224.
    TRect body = InflateRect(group, -8, -6);
    DrawText(canvas.Handle(), "Navigation and layout controls:\ngroup bar, out bar, scroll button,\nout header, header "
             "panel and splitter panel.", body, DT_LEFT);
}

}  // namespace

TSurface RenderGraphicsSample()
{
    TBitmap sample(480, 240);
    PaintSample(sample);
    return sample.Surface();
}
