#pragma once

#include "platform/controls/Control.h"

// A windowless control: it paints on its parent's window through Canvas
// when the parent paints.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;
    TCanvas& Canvas() { return *FCanvas; }
    void Dispatch(TMessage& message) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> FCanvas;
};
