#pragma once

#include "pack/common/Version.h"
#include "platform/controls/GraphicControl.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"

#include <functional>
#include <memory>

class TPopupMenu;

enum TArrowAlignment { aaCenter, aaBottom };
enum TImageAlignment { iaLeft, iaRight };

// Asked when the user presses elsewhere while the button is down; clear
// IsClose to keep it down.
using TTrackMouseEvent = std::function<void(TObject* Sender, bool& IsClose)>;

// A windowless one-line caption with an optional image to its left or
// right. With ButtonInCaption the caption and a drop-down arrow after it
// form a button that toggles ButtonDown (raised frame when hot, sunken when
// down) and may drop a menu down; with SeparateArrow the arrow is a part of
// its own with ArrowButtonDown. A button that is down and tracks the mouse
// goes up when the user presses anywhere else (the mouse manager tells it).
//
// Out headers and header panels are built from these buttons: owned by an
// out header it paints into the header's buffer and, over a gradient, fills
// no background; a press gives the owning header or panel the focus.
class TZvCustomHeaderButton : public TGraphicControl {
public:
    explicit TZvCustomHeaderButton(TComponent* owner);
    ~TZvCustomHeaderButton() override;

    TArrowAlignment ArrowAlignment() const { return FArrowAlignment; }
    void SetArrowAlignment(TArrowAlignment value);
    bool ArrowButtonDown() const { return FArrowButtonDown; }
    void SetArrowButtonDown(bool value);
    int ArrowFontSize() const { return FArrowFontSize; }
    void SetArrowFontSize(int value);
    TBitmap& Bitmap() { return *FBitmap; }
    void SetBitmap(const TBitmap* value) { FBitmap->Assign(value); }
    bool ButtonDown() const { return FButtonDown; }
    void SetButtonDown(bool value);
    bool ButtonInCaption() const { return FButtonInCaption; }
    void SetButtonInCaption(bool value);
    TImageAlignment ImageAlignment() const { return FImageAlignment; }
    void SetImageAlignment(TImageAlignment value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TImageList* ImageList() const { return FImageList; }
    void SetImageList(TImageList* value);
    bool SeparateArrow() const { return FSeparateArrow; }
    void SetSeparateArrow(bool value);
    bool TrackMouse() const { return FTrackMouse; }
    void SetTrackMouse(bool value);

    // The menu shown when the button goes down; not owned.
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* value);
    bool MenuShowing() const { return FMenuShowing; }

    // The frame's shadow colour; the image and the caption button inset by a
    // pixel at top and bottom.
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor value) { FFrameColor = value; }
    bool Inset() const { return FInset; }
    void SetInset(bool value) { FInset = value; }

    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion&) {}

    bool Hot() const { return FHot; }
    // Measured at the first paint; 0 before.
    int ArrowWidth() const { return FArrowWidth; }
    // The caption button and its arrow part, as the last paint with
    // ButtonInCaption placed them; empty before.
    const TRect& ButtonRect() const { return FButtonRect; }
    const TRect& ArrowRect() const { return FArrowRect; }

    // The width the content wants: margins, image, caption and arrow.
    int GetPreferredWidth();
    // The image's size: the image list's, else the bitmap's, else 0 x 0.
    TSize GetImageSize() const;
    // False over an out header's gradient: then no background is filled.
    bool IsOpaque() const;

    TNotifyEvent OnButtonClick;
    TTrackMouseEvent OnTrackMouse;
    // Font, bitmap, image list contents or caption changed: the holder lays
    // its buttons out again.
    TNotifyEvent OnContentChanged;
    // When set, a font change runs this instead of the content change.
    TNotifyEvent OnFontChanged;

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Dispatch(TMessage& message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    bool TracksPresses() const { return FTrackMouse && !Designing(); }
    void PaintButton();
    void PaintImageArea(TRect& r, bool opaque);
    void PaintCaptionArea(TRect& r, bool opaque);
    void PaintFrame();
    void DoDropDown();
    void DropDownThenUnregisterIfUp(const bool& down);
    void ContentChanged();
    void UpdateHoverFromCursor();
    void WMTrackMouse(TMessage& message);
    void CMMouseLeave(TMessage& message);

    TArrowAlignment FArrowAlignment = aaCenter;
    bool FArrowButtonDown = false;
    int FArrowFontSize = 6;
    std::unique_ptr<TBitmap> FBitmap;
    bool FButtonDown = false;
    bool FButtonInCaption = false;
    TImageAlignment FImageAlignment = iaRight;
    int FImageIndex = 0;
    TImageList* FImageList = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    bool FSeparateArrow = false;
    bool FTrackMouse = false;
    TPopupMenu* FDropDownMenu = nullptr;
    bool FMenuShowing = false;
    TColor FFrameColor = clBtnShadow;
    bool FInset = false;
    bool FHot = false;
    int FArrowWidth = 0;
    TRect FButtonRect{};
    TRect FArrowRect{};
    TZvVersion FVersion;
};

class TZvHeaderButton : public TZvCustomHeaderButton {
public:
    using TZvCustomHeaderButton::TZvCustomHeaderButton;
};
