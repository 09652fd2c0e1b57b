/*
 * Gives a windowed control a canvas that Paint draws on, both in paint passes and, through
 * TWindowDrawingScope, at other times.
 */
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
        const TSetMemberScope painting(FControlState, csCustomPaint);
        TWinControl::Dispatch(message);
        return;
    }
    TWinControl::Dispatch(message);
}

void TCustomControl::PaintWindow(HDC dc)
{
    TCanvasDCScope scope(*FCanvas, dc);
    Paint();
}

TWindowDrawingScope::TWindowDrawingScope(TCustomControl& control)
{
    // A paint pass has already bound the canvas, so this scope leaves that binding alone.
    if (control.Canvas().CurrentHandle()) {
        FCanDraw = true;
        return;
    }
    if (!control.HandleAllocated()) return;
    FContext.emplace(control.Handle());
    FScope.emplace(control.Canvas(), FContext->Handle());
    FCanDraw = true;
}

TWindowDrawingScope::~TWindowDrawingScope()
{
    // The canvas lets go of the context before it is released.
    FScope.reset();
}
