#pragma once

#include "platform/controls/CustomControl.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
// Which scroll bars a scrolling control shows.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

// Called before a user action moves the bar; ScrollPos is the position it
// moves to and may be changed.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// The thickness of a standard scroll bar, and the length of its arrow buttons.
inline constexpr int ScrollBarThickness = 16;

// A scroll bar: an arrow button at each end and a track with a thumb whose
// length shows PageSize against the whole range. Holding an arrow steps by
// SmallChange and holding the track pages by LargeChange, both repeating
// while held; dragging the thumb tracks the position. Position stays within
// Min and Max - PageSize + 1 (Max without a page size).
class TScrollBar : public TCustomControl {
public:
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind Kind() const { return FKind; }
    // Turning the bar swaps its width and height.
    void SetKind(TScrollBarKind value);
    int Min() const { return FMin; }
    void SetMin(int value) { SetParams(FPosition, value, FMax); }
    int Max() const { return FMax; }
    void SetMax(int value) { SetParams(FPosition, FMin, value); }
    int Position() const { return FPosition; }
    void SetPosition(int value) { SetParams(value, FMin, FMax); }
    int PageSize() const { return FPageSize; }
    void SetPageSize(int value) { SetParams(FPosition, FMin, FMax, value); }
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int value);

    // Changes the range and the position together. Max below Min, or a page
    // larger than the range, raises Exception; the position is brought into
    // the range.
    void SetParams(int position, int min, int max);
    void SetParams(int position, int min, int max, int pageSize);

    void Dispatch(TMessage& message) override;

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    virtual void Change();
    virtual void Scroll(TScrollCode code, int& position);

private:
    enum TPart { spNone, spLineUp, spPageUp, spThumb, spPageDown, spLineDown };
    // The parts' rectangles in client coordinates; Thumb is empty when the
    // bar has no thumb (nothing to scroll, or too short to hold one).
    struct TLayout {
        TRect LineUp, LineDown, Track, Thumb;
    };

    TLayout Layout();
    TPart PartAt(TPoint p);
    // How far Position can move: 0 when everything fits in one page.
    long long ScrollRange() const;
    bool Active() { return Enabled() && ScrollRange() > 0; }
    // Along the bar: y for a vertical bar, x for a horizontal one.
    int Along(TPoint p) const { return FKind == sbVertical ? p.Y : p.X; }
    int Along(const TRect& r, bool start) const;
    void UserScroll(TScrollCode code, long long position);
    void StepHeldPart();
    void TrackThumb(int pointer);
    void EndTracking();
    void PaintTrack(const TRect& r, bool pressed);

    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FPageSize = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    TPart FHeld = spNone;     // the part the left button went down on
    TPoint FPointer;          // where the pointer is while a part is held
    int FThumbGrip = 0;       // where on the thumb it was grabbed
    bool FRepeating = false;  // the held part repeats at the fast rate
};
