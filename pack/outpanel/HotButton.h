#pragma once

#include "pack/common/Version.h"
#include "platform/controls/GraphicControl.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

// What a hot button shows: a close cross, a push pin, or two glyphs of the
// program's own. Any other value shows no glyph; the fixed type makes every
// int a value the button can hold.
enum TButtonType : int { btStandard, btPin, btCustom };

// A small windowless push button that shows only a glyph: flat until the
// mouse is over it, then a raised frame; sunken while the left button is
// held on it; the release over it clicks. A header strip puts one at its
// right end to close its panel or, as a push pin, keep a dropped-down panel
// open.
class TZvCustomHotButton : public TGraphicControl {
public:
    explicit TZvCustomHotButton(TComponent* owner);
    ~TZvCustomHotButton() override;

    // Copies of the program's pictures; changing one repaints the button.
    TBitmap& ButtonDownGlyph() { return *FButtonDownGlyph; }
    void SetButtonDownGlyph(const TBitmap* value) { FButtonDownGlyph->Assign(value); }
    TBitmap& ButtonUpGlyph() { return *FButtonUpGlyph; }
    void SetButtonUpGlyph(const TBitmap* value) { FButtonUpGlyph->Assign(value); }
    TButtonType ButtonType() const { return FButtonType; }
    void SetButtonType(TButtonType value);

    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion&) {}

    // The raised frame shows; the button looks pressed.
    bool Hot() const { return FHot; }
    bool Pressed() const { return FPressed; }

    // The click: the program's handler, then the one of the control that
    // holds the button (a header reacting to its panel's pin).
    TNotifyEvent OnButtonClick;
    TNotifyEvent OnInternalClick;

    void Dispatch(TMessage& message) override;

protected:
    virtual void DoButtonClick();
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    void UpdateHotState();
    const TBitmap* Glyph() const;
    std::unique_ptr<TBitmap> OwnedGlyph();

    TButtonType FButtonType = btStandard;
    std::unique_ptr<TBitmap> FButtonDownGlyph;
    std::unique_ptr<TBitmap> FButtonUpGlyph;
    std::unique_ptr<TBitmap> FCloseGlyph;
    std::unique_ptr<TBitmap> FPinDownGlyph;
    std::unique_ptr<TBitmap> FPinUpGlyph;
    bool FHot = false;
    bool FPressed = false;
    bool FMouseHeld = false;
    TZvVersion FVersion;
};

class TZvHotButton : public TZvCustomHotButton {
public:
    using TZvCustomHotButton::TZvCustomHotButton;
};
