#include "pack/outbar/ListViewEx.h"

#include "platform/core/Painting.h"

TCustomZvListViewEx::TCustomZvListViewEx(TComponent* owner)
    : TCustomListView(owner), FBackground(std::make_unique<TBitmap>())
{
    FBackground->OnChange = [this](TObject*) { Invalidate(); };
}

TCustomZvListViewEx::~TCustomZvListViewEx()
{
    Destroying();
    FBackground->OnChange = nullptr;
}

void TCustomZvListViewEx::SetBackground(const TBitmap* value)
{
    FBackground->Assign(value);
}

void TCustomZvListViewEx::LoadBackground(const std::string& fileName)
{
    FBackground->LoadFromFile(fileName);
}

void TCustomZvListViewEx::SetBackgroundMode(TBackgroundModeGlobal value)
{
    if (FBackgroundMode == value) return;
    FBackgroundMode = value;
    Invalidate();
}

void TCustomZvListViewEx::SetGradientBeginColor(TColor value)
{
    if (FGradientBeginColor == value) return;
    FGradientBeginColor = value;
    if (GradientShown()) Invalidate();
}

void TCustomZvListViewEx::SetGradientEndColor(TColor value)
{
    if (FGradientEndColor == value) return;
    FGradientEndColor = value;
    if (GradientShown()) Invalidate();
}

void TCustomZvListViewEx::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT: WMPaint(message); return;
    // The background is painted in the paint pass, under the items.
    case WM_ERASEBKGND: message.Result = 0; return;
    default: TCustomListView::Dispatch(message);
    }
}

// ---- Painting -------------------------------------------------------------

void TCustomZvListViewEx::WMPaint(TMessage& message)
{
    if (auto* dc = reinterpret_cast<HDC>(message.WParam)) {
        // A caller's own context is painted straight into.
        const TCanvasDCScope scope(Canvas(), dc);
        PaintSequence();
        return;
    }
    const TPaintScope paint(Handle());
    HDC dc = paint.Handle();
    const TRect area = dc->GetClipBox();
    if (!area.IsEmpty()) {
        // An image of just the area being painted, addressed in client
        // coordinates like the window.
        TSurface image(area.Width(), area.Height());
        TDeviceContext buffer(image);
        buffer.SetViewportOrg({-area.Left, -area.Top});
        {
            const TCanvasDCScope scope(Canvas(), &buffer);
            PaintSequence();
        }
        dc->BitBlt(area.Left, area.Top, area.Width(), area.Height(), buffer, area.Left, area.Top);
    }
}

void TCustomZvListViewEx::PaintSequence()
{
    PaintBackground(ClientRect());
    // The list's own pass: its erase is answered with nothing above, and its
    // custom-draw notifications let the descendant paint the items.
    Paint();
    PaintAfterItems();
}

void TCustomZvListViewEx::PaintBackground(const TRect& rect)
{
    TCanvas& canvas = Canvas();
    // One pixel more to the right and below, so that the last column and
    // row of a rectangle given with exclusive edges are covered too.
    const TRect area{rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1};
    const bool pictureMode = FBackgroundMode == bkmCenter || FBackgroundMode == bkmStretch || FBackgroundMode == bkmTile;
    if (FBackgroundMode == bkmNone || (pictureMode && FBackground->Empty())) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(area);
        return;
    }
    HDC dc = canvas.Handle();
    const TSavedDCState saved(dc);
    dc->IntersectClipRect(area);
    const int width = ClientWidth(), height = ClientHeight();
    switch (FBackgroundMode) {
    case bkmGradientHorz:
    case bkmGradientVert:
        GradientFill(dc, width, height, FGradientBeginColor, FGradientEndColor, FBackgroundMode == bkmGradientVert);
        break;
    case bkmCenter:
        canvas.Brush().SetColor(Color());
        canvas.FillRect(area);
        canvas.Draw((width - FBackground->Width()) / 2, (height - FBackground->Height()) / 2, *FBackground);
        break;
    case bkmStretch: canvas.StretchDraw({0, 0, width, height}, *FBackground); break;
    case bkmTile: TileBackground(area); break;
    default: break;
    }
}

void TCustomZvListViewEx::TileBackground(const TRect& area)
{
    const int w = FBackground->Width(), h = FBackground->Height();
    // Tiles are aligned to the client origin; the columns and rows drawn are
    // those from the one holding the area's top-left to one past its end.
    const int firstColumn = area.Left / w, lastColumn = (w + area.Right - 1) / w;
    const int firstRow = area.Top / h, lastRow = (h + area.Bottom - 1) / h;
    for (int column = firstColumn; column <= lastColumn; ++column)
        for (int row = firstRow; row <= lastRow; ++row) Canvas().Draw(column * w, row * h, *FBackground);
}
