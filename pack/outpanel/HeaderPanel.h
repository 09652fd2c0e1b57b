#pragma once

#include "pack/common/Version.h"
#include "pack/outpanel/HeaderButton.h"
#include "pack/outpanel/HotButton.h"
#include "platform/controls/Panel.h"

#include <memory>
#include <string>

class TZvCustomOutHeader;

// A container with a header strip along its top: a header button with the
// panel's caption on the left and a hot button (a close cross, or a push
// pin while an out header has it dropped down) at the right end. Children
// aligned inside are placed below the strip.
class TZvCustomHeaderPanel : public TCustomPanel {
public:
    explicit TZvCustomHeaderPanel(TComponent* owner);
    ~TZvCustomHeaderPanel() override;

    // The caption lives in the strip; the panel's own text stays empty, so
    // the panel draws no caption of its own.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    std::string Text() const override { return FCaption; }
    void SetText(const std::string& value) override { SetCaption(value); }

    // Shown in the strip instead of Caption while the hot button is a pin;
    // stored without surrounding blanks and control characters.
    const std::string& PinCaption() const { return FPinCaption; }
    void SetPinCaption(const std::string& value);

    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int value);
    bool HeaderVisible() const { return FHeaderVisible; }
    void SetHeaderVisible(bool value);
    TFont& HeaderFont() { return FHeaderButton->Font(); }
    void SetHeaderFont(const TFont& value) { FHeaderButton->SetFont(value); }

    TButtonType ButtonType() const { return FHotButton->ButtonType(); }
    void SetButtonType(TButtonType value);
    TBitmap& ButtonDownGlyph() { return FHotButton->ButtonDownGlyph(); }
    void SetButtonDownGlyph(const TBitmap* value) { FHotButton->SetButtonDownGlyph(value); }
    TBitmap& ButtonUpGlyph() { return FHotButton->ButtonUpGlyph(); }
    void SetButtonUpGlyph(const TBitmap* value) { FHotButton->SetButtonUpGlyph(value); }

    // The header button's own values.
    bool ArrowButtonDown() const { return FHeaderButton->ArrowButtonDown(); }
    void SetArrowButtonDown(bool value) { FHeaderButton->SetArrowButtonDown(value); }
    TBitmap& Bitmap() { return FHeaderButton->Bitmap(); }
    void SetBitmap(const TBitmap* value) { FHeaderButton->SetBitmap(value); }
    bool ButtonDown() const { return FHeaderButton->ButtonDown(); }
    void SetButtonDown(bool value) { FHeaderButton->SetButtonDown(value); }
    bool ButtonInCaption() const { return FHeaderButton->ButtonInCaption(); }
    void SetButtonInCaption(bool value) { FHeaderButton->SetButtonInCaption(value); }
    TPopupMenu* DropDownMenu() const { return FHeaderButton->DropDownMenu(); }
    void SetDropDownMenu(TPopupMenu* value) { FHeaderButton->SetDropDownMenu(value); }
    TImageAlignment ImageAlignment() const { return FHeaderButton->ImageAlignment(); }
    void SetImageAlignment(TImageAlignment value) { FHeaderButton->SetImageAlignment(value); }
    int ImageIndex() const { return FHeaderButton->ImageIndex(); }
    void SetImageIndex(int value) { FHeaderButton->SetImageIndex(value); }
    TImageList* ImageList() const { return FHeaderButton->ImageList(); }
    void SetImageList(TImageList* value) { FHeaderButton->SetImageList(value); }
    bool SeparateArrow() const { return FHeaderButton->SeparateArrow(); }
    void SetSeparateArrow(bool value) { FHeaderButton->SetSeparateArrow(value); }
    bool TrackMouse() const { return FHeaderButton->TrackMouse(); }
    void SetTrackMouse(bool value) { FHeaderButton->SetTrackMouse(value); }

    // The caption button's clicks, and the hot button's.
    TNotifyEvent& OnLeftButtonClick() { return FHeaderButton->OnButtonClick; }
    TNotifyEvent& OnRightButtonClick() { return FHotButton->OnButtonClick; }

    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion&) {}

    TZvCustomHeaderButton& HeaderButton() { return *FHeaderButton; }
    TZvCustomHotButton& HotButton() { return *FHotButton; }
    TZvCustomOutHeader* OutHeader() const { return FOutHeader; }
    int StripHeight() const { return FStripHeight; }
    // The strip in client pixels, inside the border and bevels.
    TRect GetHeaderRect();

    void AlignControls(TControl* control, TRect& rect) override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;

private:
    friend class TZvCustomOutHeader;

    bool Designing() const { return ComponentState().Contains(csDesigning); }
    void ShowStripCaption();
    void UpdateStripHeight();
    void HeaderFontChanged();
    void PlaceButtons(const TRect& header);
    void PaintOverButtons(HDC dc, const TRect& header);
    void DrawHeaderEdge(TCanvas& canvas);
    void WMPaint(TMessage& message);
    void WMSize(TMessage& message);
    void CMColorChanged(TMessage& message);
    void CMVisibleChanged(TMessage& message);

    TZvCustomHotButton* FHotButton = nullptr;
    TZvCustomHeaderButton* FHeaderButton = nullptr;
    std::unique_ptr<TCanvas> FPanelCanvas;
    std::string FCaption;
    std::string FPinCaption;
    int FHeaderHeight = 0;
    bool FHeaderVisible = true;
    int FStripHeight = 0;
    // Written by the out header that links the panel.
    TZvCustomOutHeader* FOutHeader = nullptr;
    bool FNotifyOutHeader = false;
    TZvVersion FVersion;
};

class TZvHeaderPanel : public TZvCustomHeaderPanel {
public:
    using TZvCustomHeaderPanel::TZvCustomHeaderPanel;
};
