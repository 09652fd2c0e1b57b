#pragma once

#include "pack/outbar/GroupBar.h"
#include "platform/controls/Panel.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Text.h"
#include "tests/controls/EditingFixture.h"

#include <string>
#include <vector>

// A group bar on a visible form, at the form's top-left corner.
class GroupBarFixture : public EditingFixture {
protected:
    // The bar of the worked examples: 150 x 200, bsSingle, font height -11
    // (faces 22 rows high, slots 23), ButtonSpace 1; the first group opens.
    TZvGroupBar* MakeBar(int groups, int width = 150, int height = 200)
    {
        FForm = MakeForm(width + 100, height + 40);
        auto* bar = new TZvGroupBar(FForm);
        bar->SetParent(FForm);
        bar->SetBounds(0, 0, width, height);
        bar->Font().SetHeight(-11);
        for (int i = 0; i < groups; ++i) bar->CreateGroup();
        Settle();
        return bar;
    }

    // Gives each group its own colour, so that pages and faces tell which
    // group they belong to.
    static void ColourGroups(TZvGroupBar* bar)
    {
        for (int i = 0; i < bar->GroupCount(); ++i) bar->Groups(i)->SetColor(kGroupColours[i % 3]);
        bar->Invalidate();
    }

    // The screen colours of one column of `control`, rows first .. last.
    std::vector<TColor> Column(TControl* control, int x, int first, int last)
    {
        std::vector<TColor> colours;
        for (int y = first; y <= last; ++y) colours.push_back(Pixel(control, x, y));
        return colours;
    }

    // How many pixels of `rect` (client coordinates of `control`) show `colour`.
    int CountColour(TControl* control, const TRect& rect, TColor colour)
    {
        int n = 0;
        for (int y = rect.Top; y < rect.Bottom; ++y)
            for (int x = rect.Left; x < rect.Right; ++x) n += Pixel(control, x, y) == ColorToRGB(colour);
        return n;
    }

    // Whether button `index` shows its centred caption in `colour`, moved
    // by `shift` from the inner face: each pixel that the bar's font draws
    // for the caption on the group's colour must be on the screen.
    bool ShowsCaption(TZvGroupBar* bar, int index, TColor colour, TPoint shift = {0, 0})
    {
        const TRect button = bar->GetButtonRect(index);
        TRect face(0, 0, button.Width() - 2, button.Height() - 2);
        TBitmap expected(face.Width(), face.Height());
        TZvOutBarGroup* group = bar->Groups(index);
        expected.Canvas().Brush().SetColor(group->Color());
        expected.Canvas().FillRect(face);
        expected.Canvas().SetFont(bar->Font());
        HDC dc = expected.Canvas().Handle();
        dc->TextColor = ColorToRGB(colour);
        dc->BkColor = ColorToRGB(group->Color());
        dc->BkMode = OPAQUE;
        DrawText(dc, group->Caption(), face, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_CENTER);
        int ink = 0;
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const TColor pixel = RGBFromPixel(expected.Surface().Pixel(x, y));
                if (pixel == ColorToRGB(group->Color())) continue;
                ++ink;
                if (Pixel(bar, button.Left + 1 + shift.X + x, button.Top + 1 + shift.Y + y) != pixel) return false;
            }
        EXPECT_GT(ink, 0) << "the caption draws nothing";
        return true;
    }

    static constexpr TColor kGroupColours[] = {clYellow, clLime, clAqua};
    TForm* FForm = nullptr;
};
