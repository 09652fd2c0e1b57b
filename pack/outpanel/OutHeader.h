#pragma once

#include "pack/common/Background.h"
#include "pack/common/Version.h"
#include "pack/outpanel/HeaderButton.h"
#include "pack/outpanel/HotButton.h"
#include "platform/base/Set.h"
#include "platform/controls/CustomControl.h"
#include "platform/controls/Panel.h"

#include <functional>
#include <string>

class TZvCustomHeaderPanel;

enum TBorderSide { bdLeft, bdTop, bdRight, bdBottom };
using TBorderSides = TSet<TBorderSide>;

// Where a dropped-down header panel goes: its left and top in its parent.
using TDropHeaderPanelEvent = std::function<void(TObject* Sender, TPoint& HeaderPanelPosition)>;

// A header bar: a caption on the left and one on the right, an image next
// to either, a colour or gradient background and border strips on chosen
// sides, composed off screen from two header buttons.
//
// Linked to a header panel, it turns the panel into a drop-down: while the
// panel is hidden the header keeps it detached (a floating child of the
// form, with a push pin) and shows an arrow after its caption; pressing the
// caption drops the panel below the header, a press anywhere else closes
// it, and the pin puts it back in its place.
class TZvCustomOutHeader : public TCustomControl {
public:
    explicit TZvCustomOutHeader(TComponent* owner);
    ~TZvCustomOutHeader() override;

    TBackgroundPanelMode BackgroundMode() const { return FBackgroundMode; }
    void SetBackgroundMode(TBackgroundPanelMode value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    TBorderSides BorderSides() const { return FBorderSides; }
    void SetBorderSides(TBorderSides value);
    int BorderSideSize() const { return FBorderSideSize; }
    void SetBorderSideSize(int value);
    TColor GradientBeginColor() const { return FGradientBeginColor; }
    void SetGradientBeginColor(TColor value);
    TColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(TColor value);

    bool ButtonDown() const { return FLeftButton->ButtonDown(); }
    void SetButtonDown(bool value) { FLeftButton->SetButtonDown(value); }
    bool ButtonInCaption() const { return FLeftButton->ButtonInCaption(); }
    void SetButtonInCaption(bool value) { FLeftButton->SetButtonInCaption(value); }
    bool TrackMouse() const { return FLeftButton->TrackMouse(); }
    void SetTrackMouse(bool value) { FLeftButton->SetTrackMouse(value); }

    // The image, on whichever button ImageAlignment gives it to.
    TImageAlignment ImageAlignment() const { return FImageAlignment; }
    void SetImageAlignment(TImageAlignment value);
    TBitmap& Bitmap() { return FImageButton->Bitmap(); }
    void SetBitmap(const TBitmap* value) { FImageButton->SetBitmap(value); }
    int ImageIndex() const { return FImageButton->ImageIndex(); }
    void SetImageIndex(int value) { FImageButton->SetImageIndex(value); }
    TImageList* ImageList() const { return FImageButton->ImageList(); }
    void SetImageList(TImageList* value) { FImageButton->SetImageList(value); }

    const std::string& RightCaption() const { return FRightButton->Caption(); }
    void SetRightCaption(const std::string& value) { FRightButton->SetCaption(value); }
    TFont& RightCaptionFont() { return FRightButton->Font(); }
    void SetRightCaptionFont(const TFont& value);
    bool ParentRightFont() const { return FParentRightFont; }
    void SetParentRightFont(bool value);

    TZvCustomHeaderPanel* HeaderPanel() const { return FHeaderPanel; }
    void SetHeaderPanel(TZvCustomHeaderPanel* value);
    // The panel is out of its place (hidden or dropped down).
    bool HeaderPanelDetached() const { return FDetached; }

    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion&) {}

    TZvCustomHeaderButton& LeftButton() { return *FLeftButton; }
    TZvCustomHeaderButton& RightButton() { return *FRightButton; }
    // `r` less the border strips.
    TRect AdjustBorderRect(TRect r) const;

    // Fired with the left button as Sender.
    TNotifyEvent OnButtonClick;
    TTrackMouseEvent OnTrackMouse;
    TDropHeaderPanelEvent OnDropHeaderPanel;

    // The linked panel's Visible has just changed.
    void HeaderPanelVisibleChanged();

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void Dispatch(TMessage& message) override;

protected:
    virtual void HeaderButtonClick(TObject* sender);
    virtual void HeaderTrackMouse(TObject* sender, bool& isClose);
    virtual void PaintBackground();
    void CreateWnd() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool WantsKey(std::uint16_t key) override;

private:
    void LayoutButtons();
    void PaintBorder();
    void PaintButton(TZvCustomHeaderButton& button, HDC dc);
    void SetHeaderPanelDetached(bool detached);
    void DropDownHeaderPanel();
    void CloseHeaderPanel();
    void SetPanelVisibleQuietly(bool visible);
    void UnlinkHeaderPanel();
    static void MoveImage(TZvCustomHeaderButton& from, TZvCustomHeaderButton& to);
    void WMPaint(TMessage& message);
    void WMSize(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMParentFontChanged(TMessage& message);
    void CMTextChanged(TMessage& message);

    TBackgroundPanelMode FBackgroundMode = bkmNone;
    TColor FBorderColor = clBtnFace;
    TBorderSides FBorderSides{bdLeft, bdTop, bdRight, bdBottom};
    int FBorderSideSize = 0;
    TColor FGradientBeginColor = clBlue;
    TColor FGradientEndColor = clBlack;
    TImageAlignment FImageAlignment = iaRight;
    bool FParentRightFont = false;
    TZvCustomHeaderButton* FLeftButton = nullptr;
    TZvCustomHeaderButton* FRightButton = nullptr;
    TZvCustomHeaderButton* FImageButton = nullptr;
    bool FInLayout = false;

    TZvCustomHeaderPanel* FHeaderPanel = nullptr;
    TZvCustomHeaderPanel* FPendingHeaderPanel = nullptr;
    // Where the panel was before it was detached; the old parent may go
    // meanwhile, and the panel then stays where it is when put back.
    bool FDetached = false;
    TWinControl* FSavedParent = nullptr;
    TAlign FSavedAlign = alNone;
    TRect FSavedBounds{};
    TPanelBevel FSavedBevelOuter = bvNone;
    TPanelBevel FSavedBevelInner = bvNone;
    int FSavedBorderWidth = 0;
    TButtonType FSavedButtonType = btStandard;
    TZvVersion FVersion;
};

class TZvOutHeader : public TZvCustomOutHeader {
public:
    using TZvCustomOutHeader::TZvCustomOutHeader;
};
