#include "tests/pack/GroupBarFixture.h"

#include "platform/base/Exception.h"

namespace {

// A block of one colour at the top-left of a page, so that the frames show
// whether a page moves. It can fail once while painting.
class TMarker : public TCustomControl {
public:
    TMarker(TZvOutBarGroup* group, TColor colour) : TCustomControl(group)
    {
        SetParent(group);
        SetColor(colour);
        SetBounds(0, 0, 20, kRows);
    }
    static constexpr int kRows = 10;
    bool FailNextPaint = false;

protected:
    void Paint() override
    {
        if (FailNextPaint) {
            FailNextPaint = false;
            throw Exception("Marker failed to paint");
        }
        Canvas().Brush().SetColor(Color());
        Canvas().FillRect(ClientRect());
    }
};

// How a page looks in the column the tests watch (column 5 of the bar,
// column 4 of the page): its marker's rows, then its colour.
struct TPageLook {
    TColor Marker;
    int MarkerRows;
    TColor Colour;
    TColor Row(int r) const { return ColorToRGB(r < MarkerRows ? Marker : Colour); }
};

constexpr int kColumn = 5;
// Frames that show the finished layout instead of an offset.
constexpr int kFinal = -2;
constexpr int kUnknown = -1;

class GroupBarAnimation : public GroupBarFixture {
protected:
    struct TFrame {
        std::vector<TColor> Column;  // rows Top .. Bottom - 1 of the moving area
        TColor Border;               // column 0 beside the moving area
    };

    // The 150 x 200 bar with three groups, group 0 open, each page marked.
    TZvGroupBar* MarkedBar()
    {
        TZvGroupBar* bar = MakeBar(3);
        ColourGroups(bar);
        for (int i = 0; i < 3; ++i) FMarkers.push_back(new TMarker(bar->Groups(i), kMarkerColours[i]));
        Settle();
        return bar;
    }

    TPageLook Look(int group) const
    {
        const int rows = FMarkers.empty() ? 0 : TMarker::kRows;
        return {kMarkerColours[group], rows, kGroupColours[group]};
    }

    // Every present of the form while the bar switches to `index`: the rows
    // `top` .. `bottom` - 1 of the watched column.
    std::vector<TFrame> Switch(TZvGroupBar* bar, int index, int top, int bottom)
    {
        std::vector<TFrame> frames;
        Display().SetPresentHandler([&](TWindow* window, const TRect&) {
            if (window == FForm->Handle())
                frames.push_back({Column(bar, kColumn, top, bottom - 1), Pixel(bar, 0, top + 7)});
        });
        bar->SetActiveGroupIndex(index);
        Display().SetPresentHandler(nullptr);
        return frames;
    }

    // The column of a forward frame at offset y: the old page keeps its
    // place, the buttons below it rise by y and the top y rows of the new
    // page follow them.
    static std::vector<TColor> ForwardFrame(const std::vector<TColor>& before, int top, int oldBottom, int newBottom,
                                            const TPageLook& page, int y)
    {
        std::vector<TColor> column;
        for (int row = top; row < newBottom; ++row) {
            if (row < oldBottom - y)
                column.push_back(before[row - top]);
            else if (row < newBottom - y)
                column.push_back(before[row + y - top]);
            else
                column.push_back(page.Row(row - (newBottom - y)));
        }
        return column;
    }

    // Backward: the buttons and the old page sink by y, uncovering the top
    // y rows of the new page in place.
    static std::vector<TColor> BackwardFrame(const std::vector<TColor>& before, int top, const TPageLook& page, int y)
    {
        std::vector<TColor> column;
        for (int row = top; row < top + static_cast<int>(before.size()); ++row)
            column.push_back(row < top + y ? page.Row(row - top) : before[row - y - top]);
        return column;
    }

    // The offset each frame shows, kFinal for the finished layout.
    template <class Model>
    static std::vector<int> Offsets(const std::vector<TFrame>& frames, const std::vector<TColor>& after, int height,
                                    Model model)
    {
        std::vector<int> offsets;
        for (const TFrame& frame : frames) {
            int offset = frame.Column == after ? kFinal : kUnknown;
            for (int y = 0; y < height && offset == kUnknown; ++y)
                if (frame.Column == model(y)) offset = y;
            offsets.push_back(offset);
        }
        return offsets;
    }

    // The column as a fresh full repaint leaves it.
    std::vector<TColor> Repainted(TZvGroupBar* bar, int top, int bottom)
    {
        FForm->Invalidate();
        bar->Invalidate();
        Settle();
        return Column(bar, kColumn, top, bottom - 1);
    }

    static constexpr TColor kMarkerColours[] = {clRed, clBlue, clPurple};
    std::vector<TMarker*> FMarkers;
};

std::vector<int> Expected(std::vector<int> offsets)
{
    offsets.push_back(kFinal);
    return offsets;
}

}  // namespace

TEST_F(GroupBarAnimation, ForwardSwitchSlidesTheButtonsUpOverTheOldPage)
{
    TZvGroupBar* bar = MarkedBar();
    // Moving area: the old page's top (23) to the new page's bottom (177).
    const int top = 23, oldBottom = 154, newBottom = 177;
    const std::vector<TColor> before = Column(bar, kColumn, top, newBottom - 1);
    int changes = 0;
    std::vector<TColor> atChange;
    bar->OnChange = [&](TObject*) {
        ++changes;
        atChange = Column(bar, kColumn, top, newBottom - 1);
    };

    const std::vector<TFrame> frames = Switch(bar, 1, top, newBottom);
    const std::vector<TColor> after = Repainted(bar, top, newBottom);
    const TPageLook page = Look(1);
    const auto offsets = Offsets(frames, after, 131, [&](int y) {
        return ForwardFrame(before, top, oldBottom, newBottom, page, y);
    });
    EXPECT_EQ(offsets, Expected({0, 13, 26, 39, 52, 65, 78, 91, 104, 117}));
    // The border column beside the whole moving area is black throughout.
    for (std::size_t k = 0; k + 1 < frames.size(); ++k) EXPECT_EQ(frames[k].Border, ColorToRGB(clBlack)) << k;

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(atChange, after) << "OnChange before the final layout was on screen";
    EXPECT_EQ(bar->Groups(1)->BoundsRect(), Rect(1, 46, 149, 177));
    EXPECT_TRUE(bar->Groups(1)->Visible());
    EXPECT_FALSE(bar->Groups(0)->Visible());
    Screenshot(FForm, "groupbar-after-forward");
}

TEST_F(GroupBarAnimation, BackwardSwitchPushesTheOldPageDownAndUncoversTheNewOne)
{
    TZvGroupBar* bar = MarkedBar();
    bar->SetActiveGroupIndex(1);
    // Moving area: the new page's top (23) to the old page's bottom (177).
    const int top = 23, bottom = 177;
    const std::vector<TColor> before = Repainted(bar, top, bottom);
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };

    const std::vector<TFrame> frames = Switch(bar, 0, top, bottom);
    const std::vector<TColor> after = Repainted(bar, top, bottom);
    const TPageLook page = Look(0);
    const auto offsets =
        Offsets(frames, after, 131, [&](int y) { return BackwardFrame(before, top, page, y); });
    EXPECT_EQ(offsets, Expected({0, 13, 26, 39, 52, 65, 78, 91, 104, 117}));
    for (std::size_t k = 0; k + 1 < frames.size(); ++k) EXPECT_EQ(frames[k].Border, ColorToRGB(clBlack)) << k;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(1, 23, 149, 154));
}

TEST_F(GroupBarAnimation, FrameCountAndOffsetsFollowFrequency)
{
    struct Case {
        int Height;     // of the bar; the pages are this less 69
        int Frequency;
        std::vector<int> Offsets;
    };
    const Case cases[] = {
        {74, 10, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},  // a page lower than Frequency repeats offsets
        {200, 2, {0, 65}},
        {200, 3, {0, 43, 87}},
    };
    for (const Case& c : cases) {
        TZvGroupBar* bar = MakeBar(3, 150, c.Height);
        ColourGroups(bar);
        bar->SetFrequency(c.Frequency);
        Settle();
        const int h = c.Height - 69;
        const int top = 23, oldBottom = top + h, newBottom = oldBottom + 23;
        const std::vector<TColor> before = Column(bar, kColumn, top, newBottom - 1);
        const std::vector<TFrame> frames = Switch(bar, 1, top, newBottom);
        const std::vector<TColor> after = Repainted(bar, top, newBottom);
        const TPageLook page = Look(1);
        const auto offsets = Offsets(frames, after, h, [&](int y) {
            return ForwardFrame(before, top, oldBottom, newBottom, page, y);
        });
        EXPECT_EQ(offsets, Expected(c.Offsets)) << "height " << c.Height << ", frequency " << c.Frequency;
        delete FForm;
    }
}

TEST_F(GroupBarAnimation, SwitchesWithoutFramesWhenTheyCannotShow)
{
    const auto framesDuring = [&](const std::function<void()>& action) {
        const int presents = Display().PresentCount();
        action();
        return Display().PresentCount() - presents;
    };
    for (int frequency : {0, 1}) {
        TZvGroupBar* bar = MakeBar(3);
        bar->SetFrequency(frequency);
        int changes = 0;
        bar->OnChange = [&](TObject*) { ++changes; };
        EXPECT_LE(framesDuring([&] { bar->SetActiveGroupIndex(2); }), 1) << frequency;
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(bar->Groups(2)->BoundsRect(), Rect(1, 69, 149, 199));
        delete FForm;
    }

    // The first group ever has nothing to slide from.
    TZvGroupBar* bar = MakeBar(0);
    EXPECT_LE(framesDuring([&] { bar->CreateGroup(); }), 1);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    bar->CreateGroup();

    // A hidden form shows nothing; the layout is right when it shows again.
    FForm->Hide();
    Settle();
    EXPECT_EQ(framesDuring([&] { bar->SetActiveGroupIndex(1); }), 0);
    FForm->Show();
    Settle();
    EXPECT_EQ(bar->Groups(1)->BoundsRect(), Rect(1, 46, 149, 199));
    EXPECT_TRUE(bar->Groups(1)->Visible());
    EXPECT_FALSE(bar->Groups(0)->Visible());
    EXPECT_EQ(Pixel(bar, kColumn, 100), ColorToRGB(bar->Groups(1)->Color()));
}

TEST_F(GroupBarAnimation, BarTooLowForItsButtonsSwitchesDirectly)
{
    // Three 22-row faces do not fit in 40 rows: the page has no height.
    TZvGroupBar* bar = MakeBar(3, 150, 40);
    for (int index : {1, 2, 0}) {
        const int presents = Display().PresentCount();
        bar->SetActiveGroupIndex(index);
        EXPECT_LE(Display().PresentCount() - presents, 1) << index;
        EXPECT_EQ(bar->ActiveGroupIndex(), index);
        EXPECT_TRUE(bar->ActiveGroup()->Visible());
    }
    // Grown again, the open page takes its room.
    bar->SetHeight(200);
    Settle();
    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(1, 23, 149, 154));
}

TEST_F(GroupBarAnimation, FailureWhileComposingStillCompletesTheSwitch)
{
    TZvGroupBar* bar = MarkedBar();
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    FMarkers[1]->FailNextPaint = true;
    try {
        bar->SetActiveGroupIndex(1);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Marker failed to paint");
    }
    EXPECT_EQ(bar->ActiveGroupIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(bar->Groups(0)->Visible());
    EXPECT_EQ(bar->Groups(1)->BoundsRect(), Rect(1, 46, 149, 177));
    Settle();
    EXPECT_EQ(Pixel(bar, kColumn, 50), ColorToRGB(clBlue));  // the marker paints again
    EXPECT_EQ(Pixel(bar, kColumn, 100), ColorToRGB(clLime));
}
