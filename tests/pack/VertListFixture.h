#pragma once

#include "pack/outbar/ScrollButton.h"
#include "pack/outbar/VertListView.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/AppFixture.h"

#include <memory>
#include <string>

// A vertical list on a visible form, at the form's top-left corner, without
// a border, so that its client area is its bounds.
class VertListFixture : public AppFixture {
protected:
    // The colours of the test images, one per image index.
    static constexpr TColor kImageColours[] = {clRed, clGreen, clBlue, clOlive, clPurple, clTeal};

    // An image list of `count` solid squares of `size` pixels with a
    // one-pixel black outline, owned by the form.
    TImageList* MakeImages(int size, int count = 6)
    {
        auto* images = new TImageList(FForm);
        images->SetSize(size, size);
        TBitmap strip(size * count, size);
        for (int i = 0; i < count; ++i) {
            strip.Canvas().Brush().SetColor(clBlack);
            strip.Canvas().FillRect(Bounds(i * size, 0, size, size));
            strip.Canvas().Brush().SetColor(kImageColours[i % 6]);
            strip.Canvas().FillRect(Bounds(i * size + 1, 1, size - 2, size - 2));
        }
        images->Add(strip);
        return images;
    }

    // A list of `items` items "Item 0" ... with images 0, 1, ... and 32 x 32
    // large images.
    TZvVertListView* MakeList(int items, int width = 100, int height = 200)
    {
        FForm = MakeForm(width + 100, height + 60);
        FLarge = MakeImages(32);
        FSmall = MakeImages(16);
        TZvVertListView* list = AddList(FForm, {0, 0, width, height});
        list->Font().SetHeight(-11);
        list->SetSmallImages(FSmall);
        AddItems(list, items);
        Settle();
        return list;
    }

    // A further list without a border in `parent`, with the large images.
    TZvVertListView* AddList(TWinControl* parent, const TRect& bounds)
    {
        auto* list = new TZvVertListView(FForm);
        list->SetBorderStyle(bsNone);
        list->SetParent(parent);
        list->SetBoundsRect(bounds);
        list->SetLargeImages(FLarge);
        return list;
    }

    // Presses item `index` and moves past the threshold, so its drag runs.
    void StartDrag(TZvVertListView* list, int index)
    {
        const TPoint p = IconCentre(list->Items()[index]);
        Press(list, p.X, p.Y);
        MoveTo(list, p.X, p.Y + 8);
        ASSERT_TRUE(list->ItemDragging());
    }

    static void AddItems(TZvVertListView* list, int count)
    {
        list->Items().BeginUpdate();
        for (int i = 0; i < count; ++i) {
            TListItem* item = list->Items().Add();
            item->SetCaption("Item " + std::to_string(list->Items().Count() - 1));
            item->SetImageIndex((list->Items().Count() - 1) % 6);
        }
        list->Items().EndUpdate();
    }

    static TRect ItemBounds(TListItem* item) { return item->DisplayRect(drBounds); }

    static TPoint Origin(TZvVertListView* list)
    {
        TPoint origin;
        list->Perform(LVM_GETORIGIN, 0, reinterpret_cast<std::intptr_t>(&origin));
        return origin;
    }

    // The centre of an item's image, where a press hits it in either
    // selection type.
    static TPoint IconCentre(TListItem* item)
    {
        const TRect icon = item->DisplayRect(drIcon);
        return {(icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2};
    }

    TForm* FForm = nullptr;
    TImageList* FLarge = nullptr;
    TImageList* FSmall = nullptr;
};
