#pragma once

#include "pack/outbar/GroupBar.h"
#include "platform/controls/Panel.h"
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

    static constexpr TColor kGroupColours[] = {clYellow, clLime, clAqua};
    TForm* FForm = nullptr;
};

// A run of rows of one colour, for describing a column of the bar.
struct TRowRun {
    int First;
    int Last;
    TColor Colour;
};

// Expands runs into one colour per row, from row `first` on.
inline std::vector<TColor> ExpandRuns(int first, const std::vector<TRowRun>& runs)
{
    std::vector<TColor> colours;
    for (const TRowRun& run : runs) {
        EXPECT_EQ(run.First, first + static_cast<int>(colours.size())) << "runs must be contiguous";
        for (int y = run.First; y <= run.Last; ++y) colours.push_back(ColorToRGB(run.Colour));
    }
    return colours;
}

// The first row at which two columns differ, -1 when they agree.
inline int FirstDifference(const std::vector<TColor>& a, const std::vector<TColor>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}
