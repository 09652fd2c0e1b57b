#include "tests/pack/GroupBarFixture.h"

#include "platform/base/Exception.h"

namespace {

// A run of rows of one colour, for describing a column of the bar.
struct TRowRun {
    int First;
    int Last;
    TColor Colour;
};

// Expands runs into one colour per row, from row `first` on.
std::vector<TColor> ExpandRuns(int first, const std::vector<TRowRun>& runs)
{
    std::vector<TColor> colours;
    for (const TRowRun& run : runs) {
        EXPECT_EQ(run.First, first + static_cast<int>(colours.size())) << "runs must be contiguous";
        for (int y = run.First; y <= run.Last; ++y) colours.push_back(ColorToRGB(run.Colour));
    }
    return colours;
}

// The first row at which two columns differ, -1 when they agree.
int FirstDifference(const std::vector<TColor>& a, const std::vector<TColor>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

class GroupBarGeometry : public GroupBarFixture {
protected:
    // Compares a column of the bar, rows first .. last, with its expected runs.
    void ExpectColumn(TZvGroupBar* bar, int x, const std::vector<TRowRun>& runs)
    {
        const int first = runs.front().First;
        const std::vector<TColor> expected = ExpandRuns(first, runs);
        const std::vector<TColor> actual = Column(bar, x, first, runs.back().Last);
        const int row = FirstDifference(actual, expected);
        if (row != -1)
            ADD_FAILURE() << "column " << x << " row " << first + row << ": " << std::hex << actual[row]
                          << " instead of " << expected[row];
    }

    struct THitRange {
        int First;
        int Last;
        int Group;
    };
    // GroupAtPoint for every row at column x: the ranges' groups, -1 elsewhere.
    static void ExpectHits(TZvGroupBar* bar, int x, const std::vector<THitRange>& groups)
    {
        for (int y = -1; y <= bar->ClientHeight(); ++y) {
            int expected = -1;
            for (const THitRange& range : groups)
                if (range.First <= y && y <= range.Last) expected = range.Group;
            EXPECT_EQ(bar->GroupAtPoint(x, y), expected) << "row " << y;
        }
    }
};

const TColor kShadow = clBtnShadow;
const TColor kLight = clBtnHighlight;

}  // namespace

TEST_F(GroupBarGeometry, FirstGroupOpenOnThe150By200Bar)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    Settle();
    ASSERT_EQ(bar->ActiveGroupIndex(), 0);

    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(1, 23, 149, 154));
    // Faces, the open face's black bottom line, the page, the gap row.
    ExpectColumn(bar, 5, {{0, 0, kShadow},     {1, 1, kLight},     {2, 21, clYellow}, {22, 22, clBlack},
                          {23, 153, clYellow}, {154, 154, kLight}, {155, 174, clLime}, {175, 175, kShadow},
                          {176, 176, clSilver}, {177, 177, kLight}, {178, 197, clAqua}, {198, 198, kShadow},
                          {199, 199, kLight}});
    // The border column turns black from the open face's bottom line down
    // beside the page, and takes the gap colour.
    ExpectColumn(bar, 0, {{1, 21, kShadow}, {22, 153, clBlack}, {154, 175, kShadow}, {176, 176, clSilver},
                          {177, 198, kShadow}});
    ExpectColumn(bar, 149, {{1, 198, kLight}});
    // Across a face: the raised inner edge inside the sunken border.
    for (int x = 2; x <= 147; ++x) ASSERT_EQ(Pixel(bar, x, 3), ColorToRGB(clYellow)) << x;
    EXPECT_EQ(Pixel(bar, 1, 3), ColorToRGB(kLight));
    EXPECT_EQ(Pixel(bar, 148, 3), ColorToRGB(kShadow));

    ExpectHits(bar, 75, {{2, 22, 0}, {155, 177, 1}, {178, 197, 2}});
    // Both edges of the inner area count, one column further out does not.
    EXPECT_EQ(bar->GroupAtPoint(0, 10), -1);
    EXPECT_EQ(bar->GroupAtPoint(1, 10), 0);
    EXPECT_EQ(bar->GroupAtPoint(149, 10), 0);
    EXPECT_EQ(bar->GroupAtPoint(150, 10), -1);
    Screenshot(FForm, "groupbar-first-open");
}

TEST_F(GroupBarGeometry, LastGroupOpen)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    bar->SetActiveGroupIndex(2);
    Settle();

    EXPECT_EQ(bar->Groups(2)->BoundsRect(), Rect(1, 69, 149, 199));
    EXPECT_FALSE(bar->Groups(0)->Visible());
    ExpectColumn(bar, 5, {{1, 1, kLight},     {2, 21, clYellow}, {22, 22, kShadow},  {23, 23, clSilver},
                          {24, 24, kLight},   {25, 44, clLime},  {45, 45, kShadow},  {46, 46, clSilver},
                          {47, 47, kLight},   {48, 67, clAqua},  {68, 68, clBlack},  {69, 198, clAqua}});
    // The switch leaves the border column as a full repaint draws it: the
    // gaps' colour and the open button's black bottom line run over it.
    const std::vector<TRowRun> borderColumn = {{1, 22, kShadow},  {23, 23, clSilver}, {24, 45, kShadow},
                                           {46, 46, clSilver}, {47, 67, kShadow},  {68, 198, clBlack}};
    ExpectColumn(bar, 0, borderColumn);
    bar->Invalidate();
    Settle();
    ExpectColumn(bar, 0, borderColumn);
    ExpectHits(bar, 75, {{2, 24, 0}, {25, 47, 1}, {48, 68, 2}});
    Screenshot(FForm, "groupbar-last-open");
}

TEST_F(GroupBarGeometry, ZeroButtonSpaceLetsFacesAndPageTouch)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    bar->SetButtonSpace(0);
    Settle();

    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(1, 23, 149, 155));
    ExpectColumn(bar, 5, {{1, 1, kLight},      {2, 21, clYellow},  {22, 22, clBlack},   {23, 154, clYellow},
                          {155, 155, kLight},  {156, 175, clLime}, {176, 176, kShadow}, {177, 177, kLight},
                          {178, 197, clAqua},  {198, 198, kShadow}});
}

TEST_F(GroupBarGeometry, FixedCaptionHeightKeepsItsFaceWhateverTheFont)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    bar->Groups(1)->SetCaptionAutoSize(false);
    Settle();
    ExpectColumn(bar, 5, {{22, 22, clBlack},  {23, 135, clYellow}, {136, 136, kLight},   {137, 174, clLime},
                          {175, 175, kShadow}, {176, 176, clSilver}, {177, 177, kLight}});
    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(1, 23, 149, 136));

    // A larger font grows the other faces; the fixed one stays 40 rows.
    bar->Font().SetHeight(-16);
    Settle();
    EXPECT_EQ(bar->GetButtonRect(0), Rect(1, 1, 149, 33));
    EXPECT_EQ(bar->GetButtonRect(1), Rect(1, 126, 149, 166));
    EXPECT_EQ(bar->GetButtonRect(2), Rect(1, 167, 149, 199));
    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(1, 33, 149, 126));
    ExpectColumn(bar, 5, {{125, 125, clYellow}, {126, 126, kLight}, {127, 164, clLime}, {165, 165, kShadow}});

    // Back to the font height, and the page follows the new height too.
    bar->Groups(1)->SetCaptionHeight(15);
    Settle();
    EXPECT_EQ(bar->GetButtonRect(1), Rect(1, 136, 149, 166));
    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(1, 33, 149, 136));
}

TEST_F(GroupBarGeometry, EmptyBarShowsItsBorderAndButtonFace)
{
    TZvGroupBar* bar = MakeBar(0);
    bar->SetColor(clRed);  // the bar's own colour never shows
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    Settle();

    EXPECT_EQ(CountColour(bar, Rect(1, 1, 149, 199), clBtnFace), 148 * 198);
    ExpectColumn(bar, 0, {{0, 198, kShadow}});
    ExpectColumn(bar, 149, {{1, 199, kLight}});
    EXPECT_EQ(Column(bar, 50, 0, 0)[0], ColorToRGB(kShadow));
    EXPECT_EQ(Column(bar, 50, 199, 199)[0], ColorToRGB(kLight));

    Click(bar, 75, 10);
    EXPECT_EQ(bar->ActiveGroupIndex(), -1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar->GroupAtPoint(75, 10), -1);
}

TEST_F(GroupBarGeometry, FlatBorderWithoutCtl3DHasNoBlackLine)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    bar->SetCtl3D(false);
    Settle();

    // The open face's bottom line still runs over the border column.
    ExpectColumn(bar, 0, {{0, 21, kShadow}, {22, 22, clBlack}, {23, 175, kShadow}, {176, 176, clSilver},
                          {177, 199, kShadow}});
    ExpectColumn(bar, 149, {{0, 199, kShadow}});
    for (int x = 0; x < 150; x += 7) {
        EXPECT_EQ(Pixel(bar, x, 0), ColorToRGB(kShadow)) << x;
        EXPECT_EQ(Pixel(bar, x, 199), ColorToRGB(kShadow)) << x;
    }
    // Back on: the black line returns at once with the repaint.
    bar->SetCtl3D(true);
    Settle();
    EXPECT_EQ(Pixel(bar, 0, 100), ColorToRGB(clBlack));
    EXPECT_EQ(Pixel(bar, 149, 100), ColorToRGB(kLight));
}

TEST_F(GroupBarGeometry, NoBorderGivesTheWholeClientToButtonsAndPage)
{
    TZvGroupBar* bar = MakeBar(3);
    bar->SetBorderStyle(bsNone);
    Settle();
    EXPECT_EQ(bar->GetButtonRect(0), Rect(0, 0, 150, 22));
    EXPECT_EQ(bar->Groups(0)->BoundsRect(), Rect(0, 22, 150, 155));
    EXPECT_EQ(bar->GetButtonRect(2), Rect(0, 178, 150, 200));
}

TEST_F(GroupBarGeometry, DisabledGroupCaptionTurnsGrayAtOnce)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    Settle();
    EXPECT_TRUE(ShowsCaption(bar, 1, bar->Font().Color()));
    EXPECT_FALSE(ShowsCaption(bar, 1, clGrayText));

    // Without a repaint pass: the button is redrawn when the group changes.
    bar->Groups(1)->SetEnabled(false);
    EXPECT_TRUE(ShowsCaption(bar, 1, clGrayText));

    // And it stays closed: neither code nor a click opens it.
    bar->SetActiveGroupIndex(1);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    Click(bar, 75, 165);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    EXPECT_EQ(bar->PressedIndex(), -1);

    bar->Groups(1)->SetEnabled(true);
    EXPECT_TRUE(ShowsCaption(bar, 1, bar->Font().Color()));
}

TEST_F(GroupBarGeometry, CaptionAlignmentPlacesTheCaption)
{
    TZvGroupBar* bar = MakeBar(3);
    ColourGroups(bar);
    TZvOutBarGroup* group = bar->Groups(1);
    group->SetCaption("Mail");
    const TRect face(2, 155, 148, 175);
    // The first and last columns of the face with anything but its colour.
    auto inkColumns = [&] {
        Settle();
        int left = face.Right, right = face.Left - 1;
        for (int x = face.Left; x < face.Right; ++x)
            if (CountColour(bar, Rect(x, face.Top, x + 1, face.Bottom), clLime) < face.Height()) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        return std::make_pair(left, right);
    };
    group->SetCaptionAlignment(taLeftJustify);
    const auto [leftL, leftR] = inkColumns();
    group->SetCaptionAlignment(taRightJustify);
    const auto [rightL, rightR] = inkColumns();
    group->SetCaptionAlignment(taCenter);
    const auto [centerL, centerR] = inkColumns();

    const int width = leftR - leftL;
    ASSERT_GT(width, 0);
    EXPECT_LE(leftL, face.Left + 2);
    EXPECT_GE(rightR, face.Right - 3);
    EXPECT_EQ(rightR - rightL, width);
    EXPECT_EQ(centerR - centerL, width);
    EXPECT_NEAR((centerL + centerR) / 2.0, (face.Left + face.Right - 1) / 2.0, 1.5);
}

TEST_F(GroupBarGeometry, BadIndexesAndValues)
{
    TZvGroupBar* bar = MakeBar(3);
    const auto message = [](auto&& action) {
        try {
            action();
        } catch (const Exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { bar->GetButtonRect(3); }), "List index out of bounds (3)");
    EXPECT_EQ(message([&] { bar->GetButtonRect(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(message([&] { bar->Groups(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(message([&] { bar->SetActiveGroupIndex(5); }), "List index out of bounds (5)");
    EXPECT_EQ(message([&] { bar->SetButtonSpace(-1); }), "Invalid property value");
    EXPECT_EQ(bar->ButtonSpace(), 1);
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);

    bar->SetActiveGroupIndex(-1);  // ignored
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    bar->SetFrequency(-3);  // ignored without error
    EXPECT_EQ(bar->Frequency(), 10);
    // Painting a button that does not exist does nothing.
    const std::vector<TColor> before = Column(bar, 5, 0, 199);
    bar->PaintGroupButton(3);
    bar->PaintGroupButton(-1);
    Settle();
    EXPECT_EQ(Column(bar, 5, 0, 199), before);
}
