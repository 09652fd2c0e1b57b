#pragma once

#include "pack/common/Background.h"
#include "platform/controls/ListView.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

// The pack's list view base: a background under the items (a colour, a
// gradient or a bitmap) and a double-buffered paint pass. Each pass paints
// the background, lets the list send its custom-draw notifications (through
// which a descendant paints the items on Canvas) and ends with
// PaintAfterItems, all into one off-screen image of the area being painted,
// which then reaches the window in one copy. The list's own drawing (its
// erase) is answered with nothing, so only the descendant's pictures show.
class TCustomZvListViewEx : public TCustomListView {
public:
    explicit TCustomZvListViewEx(TComponent* owner);
    ~TCustomZvListViewEx() override;

    // The owned picture of the bitmap modes; changing its pixels repaints.
    TBitmap& Background() { return *FBackground; }
    // Copies `value` into the owned picture.
    virtual void SetBackground(const TBitmap* value);
    // Reads a picture file into the owned picture; a file that is not one
    // raises EInvalidGraphic and leaves the picture as it was.
    void LoadBackground(const std::string& fileName);
    TBackgroundModeGlobal BackgroundMode() const { return FBackgroundMode; }
    virtual void SetBackgroundMode(TBackgroundModeGlobal value);
    TColor GradientBeginColor() const { return FGradientBeginColor; }
    virtual void SetGradientBeginColor(TColor value);
    TColor GradientEndColor() const { return FGradientEndColor; }
    virtual void SetGradientEndColor(TColor value);

    void Dispatch(TMessage& message) override;

protected:
    // Paints the background for `rect` on Canvas. The gradient and the
    // centred or stretched picture are placed on the whole client area and
    // tiles start at its origin; `rect` only limits what is touched.
    virtual void PaintBackground(const TRect& rect);
    // Draws over the items at the end of every paint pass.
    virtual void PaintAfterItems() {}

private:
    bool GradientShown() const { return FBackgroundMode == bkmGradientHorz || FBackgroundMode == bkmGradientVert; }
    void WMPaint(TMessage& message);
    void PaintSequence();
    void TileBackground(const TRect& area);

    std::unique_ptr<TBitmap> FBackground;
    TBackgroundModeGlobal FBackgroundMode = bkmNone;
    TColor FGradientBeginColor = clBlue;
    TColor FGradientEndColor = clBlack;
};
