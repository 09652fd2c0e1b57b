#pragma once

#include "platform/controls/WinControl.h"
#include "platform/core/Painting.h"

#include <optional>

// A windowed control that paints itself through Canvas in Paint.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;
    TCanvas& Canvas() { return *FCanvas; }
    void Dispatch(TMessage& message) override;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;

private:
    std::unique_ptr<TCanvas> FCanvas;
};

// Lets a control draw on its window outside a paint pass: for one scope its
// canvas draws through a context of the window, unless a paint pass is
// running and gave it one already. What is drawn shows with the next
// present.
class TWindowDrawingScope {
public:
    explicit TWindowDrawingScope(TCustomControl& control);
    ~TWindowDrawingScope();
    TWindowDrawingScope(const TWindowDrawingScope&) = delete;
    TWindowDrawingScope& operator=(const TWindowDrawingScope&) = delete;

    // False when the control has no window yet: there is nothing to draw on.
    bool CanDraw() const { return FCanDraw; }

private:
    std::optional<TWindowDC> FContext;
    std::optional<TCanvasDCScope> FScope;
    bool FCanDraw = false;
};
