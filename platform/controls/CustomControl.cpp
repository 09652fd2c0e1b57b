#include "platform/controls/CustomControl.h"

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
