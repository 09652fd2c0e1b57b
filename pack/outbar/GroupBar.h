#pragma once

#include "pack/common/Version.h"
#include "pack/outbar/GroupBarLayout.h"
#include "pack/outbar/OutBarGroup.h"
#include "pack/outbar/OutBarGroupEdit.h"
#include "platform/controls/CustomControl.h"

#include <functional>
#include <memory>
#include <vector>

class TTimer;

using TGroupCaptionChangingEvent =
    std::function<void(TObject* sender, TZvOutBarGroup* group, const std::string& newGroupCaption, bool& canChange)>;
using TGroupCaptionChangeEvent = std::function<void(TObject* sender, TZvOutBarGroup* group)>;

// A stack of full-width group buttons with the open group's page between
// them: the buttons up to the open one sit at the top, the rest at the
// bottom. Clicking a button opens its group, sliding the buttons in between
// across in Frequency frames. The bar keeps its groups in an ordered list
// (the button order) and destroys them with itself.
//
// Where the buttons and the page lie: see TGroupBarLayout.
class TCustomZvGroupBar : public TCustomControl {
public:
    explicit TCustomZvGroupBar(TComponent* owner);
    ~TCustomZvGroupBar() override;

    // The group list.
    TZvOutBarGroup* Groups(int index) const;
    int GroupCount() const { return static_cast<int>(FGroups.size()); }
    TZvOutBarGroup* ActiveGroup() const;
    void ActivateGroup(TZvOutBarGroup* group);
    // A new group with a default caption, appended; the first group of an
    // empty bar opens at once.
    virtual TZvOutBarGroup* CreateGroup();
    // CreateGroup, then the caption editor over the new button.
    TZvOutBarGroup* AddGroup();
    // Destroys `group` if it belongs to this bar.
    void DeleteGroup(TZvOutBarGroup* group);
    TZvOutBarGroup* FindGroupByCaption(const std::string& caption) const;

    // The caption editor.
    TZvOutBarGroupEdit* CaptionEditor() const { return FCaptionEditor; }
    // Opens the editor over button `index`; while it is open, a second call
    // ends the edit (committing it) instead.
    void EditGroupCaption(int index);
    void EditActiveGroupCaption();
    void HideCaptionEditor();

    // Geometry, in client pixels, all read off one layout.
    TGroupBarLayout Layout();
    TRect GetButtonRect(int index);
    TRect GetPageRect();
    int ButtonHeight(int index);
    // The button at a point, -1 for none. A button answers for its slot
    // counted from its zone's start, one row below its painted face.
    int GroupAtPoint(int x, int y);
    bool CanActivateGroup(int index);

    // Painting outside a paint pass draws straight onto the window.
    void PaintBarFrame(const TRect& rect);
    void PaintGroupButton(int index);
    // Places the open group at the page rectangle and shows it.
    void UpdateActivePage();
    // Runs MouseMove at the cursor's position, as if the mouse had moved.
    void RefreshHover();

    int ActiveGroupIndex() const { return FActiveGroupIndex; }
    void SetActiveGroupIndex(int value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool FlatGroups() const { return FFlatGroups; }
    void SetFlatGroups(bool value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value);
    int ButtonSpace() const { return FButtonSpace; }
    void SetButtonSpace(int value);
    TColor HotColor() const { return FHotColor; }
    void SetHotColor(TColor value);
    // Frames of the animated switch; below 2 the switch is direct.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    TColor ButtonSpaceColor() const { return FButtonSpaceColor; }
    void SetButtonSpaceColor(TColor value);
    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion& value) { FVersion = value; }

    // The interaction state, for those who paint or test the bar.
    int HotIndex() const { return FHotIndex; }
    int PressedIndex() const { return FPressedIndex; }
    bool PressedShown() const { return FPressedShown; }

    TNotifyEvent OnChange;
    TGroupCaptionChangingEvent OnGroupCaptionChanging;
    TGroupCaptionChangeEvent OnGroupCaptionChanged;

    // Writes the groups, in list order, and nothing else.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Loaded() override;
    void Dispatch(TMessage& message) override;

protected:
    virtual void DoGroupCaptionChanged(TZvOutBarGroup* group);
    virtual bool DoGroupCaptionChanging(TZvOutBarGroup* group, const std::string& newCaption);

    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;

private:
    friend class TZvOutBarGroup;
    friend class TGroupSwitchAnimation;

    TRect InnerRect();
    void PaintGroupButton(int index, const TGroupBarLayout& layout);
    int CaptionHeightOf(int index);
    int IndexOf(const TZvOutBarGroup* group) const;
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    bool EditorOver(int index) const;
    TPoint CursorPoint();

    void AttachGroup(TZvOutBarGroup* group);
    void DetachGroup(TZvOutBarGroup* group);
    void MoveGroup(int from, int to);
    // Places a group's window at `rect` without activating it.
    void PlaceGroup(TZvOutBarGroup* group, const TRect& rect, unsigned flags = 0);
    // Places the open group at the page rectangle, leaving it as it is
    // otherwise.
    void PlaceActivePage();
    // After the border changed: the open page again and everything repainted.
    void RelayoutBorder();
    void PaintNow();
    // The sunken line around the client area, when the border is single.
    void DrawBorder(HDC dc);
    void CompleteSwitch(TZvOutBarGroup* oldGroup, TZvOutBarGroup* newGroup, const TRect& newPage);

    // Makes `index` the hot button: repaints the buttons whose look changes
    // and keeps the hover timer running to end the hot look.
    void SetHotIndex(int index);
    // Forgets the hot and pressed buttons, whose indexes no longer hold.
    void ForgetPointerState();
    void HoverTimerTick();
    void CompletePressFromCursor();
    void DragTimerTick(TObject* sender);
    void WMEraseBkgnd(TMessage& message);
    void WMRButtonDown(TMessage& message);
    void WMTimer(TMessage& message);
    void WMSetCursor(TMessage& message);
    // The capture was released or cancelled: a press under way completes.
    void WMMouseTakenAway(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMCtl3DChanged(TMessage& message);
    void CMDesignHitTest(TMessage& message);

    std::vector<TZvOutBarGroup*> FGroups;
    TZvOutBarGroupEdit* FCaptionEditor = nullptr;
    TTimer* FDragOverTimer = nullptr;

    int FActiveGroupIndex = -1;
    TBorderStyle FBorderStyle = bsSingle;
    bool FFlatGroups = true;
    bool FHotTrack = false;
    int FButtonSpace = 1;
    TColor FHotColor = clNavy;
    int FFrequency = 10;
    TColor FButtonSpaceColor = clSilver;
    TZvVersion FVersion;

    int FHotIndex = -1;
    int FPressedIndex = -1;
    bool FPressedShown = false;
    int FPendingActiveIndex = -1;
    bool FApplyingLoadedIndex = false;
    int FDragOverIndex = -1;
};

// The group bar with its properties published.
class TZvGroupBar : public TCustomZvGroupBar {
public:
    using TCustomZvGroupBar::TCustomZvGroupBar;
};
