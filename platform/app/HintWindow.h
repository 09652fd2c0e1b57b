#pragma once

#include "platform/controls/CustomControl.h"

// The small window that shows a control's hint below the pointer.
class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* owner);

    // Sizes the window to the text and shows it with its top-left at `at`
    // (screen coordinates), kept on the screen.
    void ActivateHint(TPoint at, const std::string& text);
    void ReleaseHint();
    // The size the hint window needs for `text`.
    TSize CalcHintSize(const std::string& text);

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
};
