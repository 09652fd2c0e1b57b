#include "platform/controls/GraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl()
{
    Destroying();
}

void TGraphicControl::Dispatch(TMessage& message)
{
    if (message.Msg != WM_PAINT) {
        TControl::Dispatch(message);
        return;
    }
    // The parent hands over its context, already moved and clipped to
    // this control's bounds.
    auto* dc = reinterpret_cast<HDC>(message.WParam);
    if (!dc || IsBeingDestroyed()) return;
    TCanvasDCScope scope(*FCanvas, dc);
    Paint();
}
