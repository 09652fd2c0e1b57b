#pragma once

#include "platform/controls/CustomControl.h"

// An etched frame with a caption in its top edge around a group of
// controls; the children are laid out inside the frame.
class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TComponent* owner);

    void AdjustClientRect(TRect& rect) override;
    void Dispatch(TMessage& message) override;

protected:
    void Paint() override;

private:
    int CaptionHeight();
};
