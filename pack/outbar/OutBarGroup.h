#pragma once

#include "pack/common/Version.h"
#include "platform/controls/CustomControl.h"

class TCustomZvGroupBar;

// One page of a group bar: a container for any controls, with the caption
// its bar shows on the group's button. A group is visible only while it is
// its bar's open group, and only the bar positions it: every request to
// change its bounds is ignored.
class TZvOutBarGroup : public TCustomControl {
public:
    explicit TZvOutBarGroup(TComponent* owner);
    ~TZvOutBarGroup() override;

    // The caption setter: an unchanged caption does nothing; the bar may
    // refuse a new one (OnGroupCaptionChanging) and hears of every change.
    void SetText(const std::string& value) override;

    TAlignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment value);
    // Whether the button is as high as the bar's font asks, or CaptionHeight.
    bool CaptionAutoSize() const { return FCaptionAutoSize; }
    void SetCaptionAutoSize(bool value);
    int CaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int value);
    // The position in the bar's list, -1 without a bar. Setting it moves the
    // group there (clamped to the last index) and keeps the open group open.
    int GroupIndex() const;
    void SetGroupIndex(int value);
    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion& value) { FVersion = value; }

    TCustomZvGroupBar* GroupBar() const { return FGroupBar; }
    // Leaves the current bar (if any) and joins `value` as its last group.
    void SetGroupBar(TCustomZvGroupBar* value);
    // "New Group", or "New Group1", "New Group2"... when the bar has that
    // caption already.
    void SetDefaultCaption();
    // Places the open page again after this group's button changed height.
    void RelayoutPage();

    void SetBounds(int left, int top, int width, int height) override;
    void Notification(TComponent* component, TOperation operation) override;
    void ReadState(TReader& reader) override;
    void Dispatch(TMessage& message) override;

protected:
    virtual void CaptionChanged();
    virtual bool CanChangeCaption(const std::string& newCaption);
    void Paint() override;

private:
    friend class TCustomZvGroupBar;

    TCustomZvGroupBar* FGroupBar = nullptr;
    TAlignment FCaptionAlignment = taCenter;
    bool FCaptionAutoSize = true;
    int FCaptionHeight = 20;
    TZvVersion FVersion;
};
