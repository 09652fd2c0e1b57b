#pragma once

#include "pack/common/Version.h"
#include "platform/controls/Panel.h"

#include <cstdint>
#include <functional>

class TCustomForm;

// How two panes that are not docked to a side share a container: side by
// side (atHorizontal) or one over the other (atVertical).
enum TAlignmentType { atHorizontal, atVertical };

using TSmoothVisibleEvent = std::function<void(TObject* sender, bool newVisibleValue)>;

// A panel that can split its area between two child splitter panels, its
// panes: one docked to a side and the other filling the rest, with a bar
// between them that the user drags to move the boundary. Panes may split
// again, so nested panels build multi-pane windows. Whether a panel is a
// split container and whether it is a pane of its parent are two flags
// stored in its form description ("Data"); a plain panel aligns its
// children as any panel does.
//
// Hiding or showing a pane can slide the boundary in steps (SmoothVisible
// on the container); the container remembers the sizes the panes had
// before a hide, so a pane comes back at its old size.
class TCustomZvSplitterPanel : public TCustomPanel {
public:
    explicit TCustomZvSplitterPanel(TComponent* owner);
    ~TCustomZvSplitterPanel() override;

    TAlignmentType AlignmentType() const { return FAlignmentType; }
    void SetAlignmentType(TAlignmentType value);
    // The least width or height of the docked pane, and of the rest of the
    // area beside it (the bar included), where the area has room for both;
    // dragging the bar keeps the fill pane itself at least this size.
    int MinSize() const { return FMinSize; }
    void SetMinSize(int value);
    int SplitterSize() const { return FSplitterSize; }
    void SetSplitterSize(int value);
    // Turning a pane between side by side and stacked keeps every affected
    // docked pane's share of its container.
    void SetAlign(TAlign value) override;

    bool SmoothVisible() const { return FSmoothVisible; }
    void SetSmoothVisible(bool value) { FSmoothVisible = value; }
    int SmoothStepCount() const { return FSmoothStepCount; }
    void SetSmoothStepCount(int value) { FSmoothStepCount = value; }
    std::uint32_t SmoothStepDelay() const { return FSmoothStepDelay; }
    void SetSmoothStepDelay(std::uint32_t value) { FSmoothStepDelay = value; }
    // As a pane: about to be hidden (false) or shown (true).
    TSmoothVisibleEvent OnSmoothVisible;

    const TZvVersion& Version() const { return FVersion; }
    void SetVersion(const TZvVersion&) {}

    // The two stored flags: the children are aligned like an ordinary
    // panel's, and this panel is a pane of its parent.
    bool PlainLayout() const { return FPlainLayout; }
    bool IsPane() const { return FIsPane; }

    // Panes in child order; with design mode every pane counts as visible.
    int PaneCount();
    int VisiblePaneCount();
    TCustomZvSplitterPanel* Pane(int index);
    TCustomZvSplitterPanel* VisiblePane(int index);
    // The docked pane (pane 0 when it is aligned to a side, else pane 1)
    // and the other one; visibility is not considered.
    void GetPanes(TCustomZvSplitterPanel*& docked, TCustomZvSplitterPanel*& fill);
    TCustomZvSplitterPanel* DockedPane() const { return FDockedPane; }
    TCustomZvSplitterPanel* FillPane() const { return FFillPane; }
    // The size along its container's axis this pane had when the other pane
    // was last hidden: it takes that size again when the other one shows.
    int SizeBeforeOtherHid() const { return FSavedSize; }

    bool SplitterShown() const { return FSplitterShown; }
    // The bar along the docked pane's inner edge.
    TRect GetSplitterRect();
    bool VerticalBar() const;
    bool Dragging() const { return FDragging; }
    // Ends a drag of the bar, leaving the panes as they were.
    void StopDragging();

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    void DefineProperties(TFiler& filer) override;

protected:
    void AlignControls(TControl* control, TRect& rect) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void VisibleChanging() override;
    virtual void DoSmoothVisible(bool newVisibleValue);

private:
    int BevelSize() const;
    static bool DockedToSide(TAlign align);
    static bool Sideways(TAlign align) { return align == alLeft || align == alRight; }

    // --- Layout ---------------------------------------------------------------
    void SetPanes(TCustomZvSplitterPanel* docked, TCustomZvSplitterPanel* fill);
    void AlignEvenly(TRect& area);
    void AlignDockedPane(TCustomZvSplitterPanel* pane, TRect& area);
    // A pane's size along the split axis of this container.
    int SizeAlongAxis(TCustomZvSplitterPanel* pane, bool sideways) const;
    void SetSizeAlongAxis(TCustomZvSplitterPanel* pane, bool sideways, int size);
    bool PaneAnimating() const;
    static void FreezeProportions(TCustomZvSplitterPanel* container);
    static void ReleaseProportions(TCustomZvSplitterPanel* container);

    // --- The bar and its drag ------------------------------------------------
    TRect BarRectAt(int x, int y) const;
    void DrawBar(TCanvas& canvas, int x, int y, bool dragLine);
    void DrawDragLine(int x, int y);
    void StartDragging(int x, int y, const TRect& bar);
    void ApplySplitterPosition(int x, int y);
    void HookForm();
    void UnhookForm();
    void FormHookProc(TMessage& message);
    static bool MovesOrSizes(const TMessage& message);
    void HookedKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
    void RestoreKeyHandler();
    void WMSetCursor(TMessage& message);
    void CMDesignHitTest(TMessage& message);
    void CMVisibleChanged(TMessage& message);

    // --- Smooth show and hide --------------------------------------------------
    // Reading or design: OnSmoothVisible stays silent.
    bool Quiet() const;
    void SmoothChange(bool showing);
    void KeepPaneSizes();

    TAlignmentType FAlignmentType = atHorizontal;
    int FMinSize = 30;
    int FSplitterSize = 3;
    bool FSmoothVisible = false;
    int FSmoothStepCount = 10;
    std::uint32_t FSmoothStepDelay = 0;
    TZvVersion FVersion;

    bool FPlainLayout = true;
    bool FIsPane = false;
    TCustomZvSplitterPanel* FDockedPane = nullptr;
    TCustomZvSplitterPanel* FFillPane = nullptr;
    bool FSplitterShown = false;
    bool FKeepProportions = false;
    double FProportion = 0;

    bool FDragging = false;
    int FGrabOffset = 0;
    int FDragX = 0;
    int FDragY = 0;
    HDC FDragContext = nullptr;
    TCustomForm* FHookedForm = nullptr;
    TWndMethod FOldFormWndProc;
    TWinControl* FHookedControl = nullptr;
    TKeyEvent FSavedOnKeyDown;
    bool FReleasing = false;  // a left-button release is being handled

    int FSavedSize = 0;
    bool FAnimating = false;
    bool FSmoothPending = false;
    bool FPendingVisible = false;
    bool FRestorePending = false;
    bool FRestoreWidth = false;
    int FRestoreSize = 0;
};

class TZvSplitterPanel : public TCustomZvSplitterPanel {
public:
    using TCustomZvSplitterPanel::TCustomZvSplitterPanel;
};
