#include "platform/controls/CustomControl.h"

#include "platform/core/Painting.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl()
{
    Destroying();
}

void TCustomControl::Dispatch(TMessage& message)
{
    if (message.Msg == WM_PAINT) {
        // Painting goes through Paint even without windowless children.
        FControlState.Include(csCustomPaint);
        TWinControl::Dispatch(message);
        FControlState.Exclude(csCustomPaint);
        return;
    }
    TWinControl::Dispatch(message);
}

void TCustomControl::PaintWindow(HDC dc)
{
    TCanvasDCScope scope(*FCanvas, dc);
    Paint();
}

TWindowDrawingScope::TWindowDrawingScope(TCustomControl& control) : FControl(control)
{
    if (control.Canvas().CurrentHandle()) {
        FCanDraw = true;
        return;
    }
    if (!control.HandleAllocated()) return;
    FContext = GetDC(control.Handle());
    FScope.emplace(control.Canvas(), FContext);
    FCanDraw = true;
}

TWindowDrawingScope::~TWindowDrawingScope()
{
    if (!FContext) return;
    FScope.reset();
    ReleaseDC(FControl.Handle(), FContext);
}
