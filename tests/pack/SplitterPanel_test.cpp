#include "pack/outpanel/OutPanelUnit.h"
#include "pack/outpanel/SplitterPanel.h"
#include "platform/base/Exception.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Screen.h"
#include "platform/core/FormReader.h"
#include "tests/support/AppFixture.h"

#include <string>
#include <vector>

namespace {

using Sizes = std::vector<int>;

// A container "Split" (no bevels unless asked) with the panes "A" and "B";
// the two flags of each come from its "Data".
struct TLayout {
    int Width = 300, Height = 200;
    std::string SplitExtra = "";  // more properties of the container
    std::string AAlign = "alLeft", BAlign = "alClient";
    int AWidth = 100, AHeight = 100;
    std::string AExtra = "", BExtra = "";
    std::string Children = "";  // more children of the container
};

std::string Describe(const TLayout& l)
{
    return "object F: TForm\n"
           "  ClientWidth = " + std::to_string(l.Width + 20) + "\n"
           "  ClientHeight = " + std::to_string(l.Height + 20) + "\n"
           "  object Split: TZvSplitterPanel\n"
           "    Left = 10\n    Top = 10\n"
           "    Width = " + std::to_string(l.Width) + "\n"
           "    Height = " + std::to_string(l.Height) + "\n"
           "    BevelInner = bvNone\n" + l.SplitExtra +
           "    Data = {0000}\n"
           "    object A: TZvSplitterPanel\n"
           "      Width = " + std::to_string(l.AWidth) + "\n"
           "      Height = " + std::to_string(l.AHeight) + "\n"
           "      Align = " + l.AAlign + "\n" + l.AExtra +
           "      Data = {0101}\n"
           "    end\n"
           "    object B: TZvSplitterPanel\n"
           "      Align = " + l.BAlign + "\n" + l.BExtra +
           "      Data = {0101}\n"
           "    end\n" + l.Children +
           "  end\n"
           "end\n";
}

class SplitterPanel : public AppFixture {
protected:
    SplitterPanel() { InitializeOutPanelUnit(); }

    // Reads the layout into a new form and shows it.
    void Load(const TLayout& layout, bool show = true) { Read(Describe(layout), show); }
    void Read(const std::string& description, bool show = true)
    {
        if (Form) Form->Free();
        Log.clear();
        Form = new TForm(&App());
        Form->DeclareMethod("Told", TSmoothVisibleEvent([this](TObject* sender, bool visible) {
                                auto* pane = static_cast<TControl*>(sender);
                                Log.push_back(pane->Name() + (visible ? " shown" : " hiding") +
                                              (pane->Visible() ? " (visible)" : " (invisible)"));
                            }));
        ReadComponentDescription(Form, description);
        Split = Find("Split");
        A = Find("A");
        B = Find("B");
        if (show) {
            Form->Show();
            Settle();
        }
    }
    TCustomZvSplitterPanel* Find(const std::string& name)
    {
        return dynamic_cast<TCustomZvSplitterPanel*>(Form->FindComponent(name));
    }

    // The bar's middle, in the container's client coordinates.
    TPoint BarMiddle()
    {
        const TRect bar = Split->GetSplitterRect();
        return {(bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2};
    }

    TForm* Form = nullptr;
    TCustomZvSplitterPanel* Split = nullptr;
    TCustomZvSplitterPanel* A = nullptr;
    TCustomZvSplitterPanel* B = nullptr;
    std::vector<std::string> Log;
};

TEST_F(SplitterPanel, DataFlagsReadAndWriteAsTwoBytes)
{
    Load({.SplitExtra = "    BevelWidth = 2\n"}, false);
    EXPECT_FALSE(Split->PlainLayout());
    EXPECT_FALSE(Split->IsPane());
    EXPECT_TRUE(A->PlainLayout());
    EXPECT_TRUE(A->IsPane());
    const std::string written = WriteComponentDescription(Form);
    EXPECT_NE(written.find("Data = {0000}"), std::string::npos) << written;
    EXPECT_NE(written.find("Data = {0101}"), std::string::npos) << written;
    // The panel's own values are always written.
    EXPECT_NE(written.find("MinSize = 30"), std::string::npos) << written;
    EXPECT_NE(written.find("AlignmentType = atHorizontal"), std::string::npos) << written;
    EXPECT_EQ(written.find("Version"), std::string::npos) << written;
    // Align too, even at alNone: the container's own lines, before its panes.
    const std::size_t split = written.find("object Split");
    const std::string own = written.substr(split, written.find("object A", split) - split);
    for (const char* line : {"Align = alNone", "SplitterSize = 3", "SmoothVisible = False", "SmoothStepCount = 10",
                             "SmoothStepDelay = 0"})
        EXPECT_NE(own.find(line), std::string::npos) << line << " in\n" << own;

    // Any byte but zero counts as set; a new panel is plain and no pane.
    auto* form = new TForm(&App());
    ReadComponentDescription(form, "object G: TForm\n  object P: TZvSplitterPanel\n    Data = {0700}\n  end\nend\n");
    auto* panel = dynamic_cast<TCustomZvSplitterPanel*>(form->FindComponent("P"));
    EXPECT_TRUE(panel->PlainLayout());
    EXPECT_FALSE(panel->IsPane());
    // Values no layout can use are refused with the property's name.
    for (const char* bad : {"MinSize = -1", "SplitterSize = 2147483647", "SmoothStepCount = 0", "SmoothStepDelay = -5"}) {
        auto* other = new TForm(&App());
        try {
            ReadComponentDescription(other, std::string("object H: TForm\n  object P: TZvSplitterPanel\n    ") + bad +
                                                 "\n  end\nend\n");
            ADD_FAILURE() << bad << " was read";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos)
                << e.Message();
        }
        other->Free();
    }
    TZvSplitterPanel fresh(nullptr);
    EXPECT_TRUE(fresh.PlainLayout());
    EXPECT_EQ(fresh.Caption(), "");
    EXPECT_EQ(fresh.BevelInner(), bvLowered);
    EXPECT_EQ(fresh.BevelOuter(), bvNone);
}

TEST_F(SplitterPanel, OneVisiblePaneFillsTheAreaInsideTheBevelsWithoutABar)
{
    Load({.SplitExtra = "    BevelInner = bvLowered\n    BorderWidth = 2\n", .BExtra = "      Visible = False\n"});
    EXPECT_EQ(A->BoundsRect(), Rect(3, 3, 297, 197));
    EXPECT_FALSE(Split->SplitterShown());
    // No bar: pressing where it would be starts nothing.
    Press(Split, 104, 100);
    EXPECT_FALSE(Split->Dragging());
    Release(Split, 104, 100);
}

TEST_F(SplitterPanel, PanesNotDockedToASideSplitEvenlyWithoutAGap)
{
    Load({.AAlign = "alNone", .BAlign = "alClient"});
    EXPECT_FALSE(Split->SplitterShown());
    EXPECT_EQ(A->BoundsRect(), Rect(0, 0, 150, 200));
    EXPECT_EQ(B->BoundsRect(), Rect(150, 0, 300, 200));
    Split->SetAlignmentType(atVertical);
    // The splitter's thickness comes off before the height is shared.
    EXPECT_EQ(A->BoundsRect(), Rect(0, 0, 300, 98));
    EXPECT_EQ(B->BoundsRect(), Rect(0, 98, 300, 200));

    // A minimum size concerns a pane docked to a side only: the pane that
    // was last alone stays the docked one, yet a new minimum leaves both
    // panes alone.
    A->SetVisible(false);
    A->SetVisible(true);
    ASSERT_EQ(Split->DockedPane(), B);
    int resizes = 0;
    B->OnResize = [&](TObject*) { ++resizes; };
    Split->SetMinSize(100);
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(B->BoundsRect(), Rect(0, 98, 300, 200));
}

TEST_F(SplitterPanel, ADockedPaneAndTheFillPaneWithTheBarBetween)
{
    Load({.SplitExtra = "    BevelInner = bvLowered\n"});
    EXPECT_TRUE(Split->SplitterShown());
    EXPECT_EQ(Split->DockedPane(), A);
    EXPECT_EQ(Split->FillPane(), B);
    EXPECT_EQ(A->BoundsRect(), Rect(1, 1, 101, 199));
    EXPECT_EQ(Split->GetSplitterRect(), Rect(101, 1, 104, 199));
    EXPECT_EQ(B->BoundsRect(), Rect(104, 1, 299, 199));
    // Over the bar the cursor is the left-right split.
    MoveTo(Split, 102, 50);
    EXPECT_EQ(GetCursor(), Screen().Cursors(crHSplit));
    MoveTo(B, 50, 50);
    EXPECT_NE(GetCursor(), Screen().Cursors(crHSplit));

    // The other sides, in a container without bevels.
    struct Case {
        const char* Align;
        TRect Docked, Bar, Fill;
    };
    for (const Case& c : {Case{"alRight", Rect(200, 0, 300, 200), Rect(197, 0, 200, 200), Rect(0, 0, 197, 200)},
                          Case{"alTop", Rect(0, 0, 300, 100), Rect(0, 100, 300, 103), Rect(0, 103, 300, 200)},
                          Case{"alBottom", Rect(0, 100, 300, 200), Rect(0, 97, 300, 100), Rect(0, 0, 300, 97)}}) {
        SCOPED_TRACE(c.Align);
        Load({.AAlign = c.Align});
        EXPECT_EQ(A->BoundsRect(), c.Docked);
        EXPECT_EQ(Split->GetSplitterRect(), c.Bar);
        EXPECT_EQ(B->BoundsRect(), c.Fill);
    }
}

TEST_F(SplitterPanel, MinSizeHoldsWhereTheAreaHasRoomForBothPanes)
{
    Load({.Width = 200, .AWidth = 20});
    EXPECT_EQ(A->Width(), 30);
    Load({.Width = 50, .AWidth = 20});
    EXPECT_EQ(A->Width(), 20);
    // The docked pane leaves the minimum to the rest of the area, the bar
    // included.
    Load({.Width = 200, .AWidth = 190});
    EXPECT_EQ(A->Width(), 170);
    EXPECT_EQ(B->Width(), 27);
}

}  // namespace

namespace {

class SplitterDrag : public SplitterPanel {
protected:
    // Loads the plain layout with a text field in the fill pane that has the
    // focus and logs the keys its own handler receives.
    void LoadWithField()
    {
        Load({});
        Field = new TEdit(Form);
        Field->SetParent(B);
        Field->SetBounds(10, 10, 100, 24);
        Field->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) { Keys.push_back(key); };
        Field->SetFocus();
        Settle();
        ASSERT_EQ(Form->ActiveControl(), Field);
    }

    TEdit* Field = nullptr;
    std::vector<std::uint16_t> Keys;
};

TEST_F(SplitterDrag, TheLineFollowsWithinTheLimitsAndTheDropResizesOnce)
{
    LoadWithField();
    Press(Split, 101, 50);
    ASSERT_TRUE(Split->Dragging());
    // The inverted line lies over the bar: the face colour inverted by itself.
    EXPECT_EQ(Pixel(Split, 101, 50), clBlack);
    // Each move reaches the screen at once, where the line was and is.
    std::vector<TRect> presented;
    Display().SetPresentHandler([&](TWindow*, const TRect& dirty) { presented.push_back(dirty); });
    MoveTo(Split, 290, 50);
    Display().SetPresentHandler(nullptr);
    const TPoint line = Split->ClientToScreen({268, 50}), old = Split->ClientToScreen({101, 50});
    const TPoint origin = Form->ClientToScreen({0, 0});
    const auto shown = [&](TPoint p) {
        for (const TRect& r : presented)
            if (OffsetRect(r, origin.X - Form->Handle()->ClientOriginInTopLevel().X,
                           origin.Y - Form->Handle()->ClientOriginInTopLevel().Y)
                    .Contains(p))
                return true;
        return false;
    };
    EXPECT_TRUE(shown(line));
    EXPECT_TRUE(shown(old));
    ScreenshotWithCursor(Form, "splitter-panel-drag");
    // Nothing is laid out during the drag; the line stops where the fill
    // pane keeps its minimum, over the pane.
    EXPECT_EQ(A->Width(), 100);
    EXPECT_EQ(Pixel(Split, 268, 50), clBlack);
    EXPECT_EQ(Pixel(Split, 101, 50), ColorToRGB(clBtnFace));
    Release(Split, 290, 50);
    EXPECT_FALSE(Split->Dragging());
    EXPECT_EQ(A->Width(), 267);
    EXPECT_EQ(B->Width(), 30);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");

    // And the other way, to the near limit.
    Press(Split, 268, 50);
    MoveTo(Split, 2, 50);
    Release(Split, 2, 50);
    EXPECT_EQ(A->Width(), 30);
}

TEST_F(SplitterDrag, EscapeAndARightPressCancelAndTheFieldKeepsItsKeys)
{
    LoadWithField();
    Press(Split, 101, 50);
    MoveTo(Split, 200, 50);
    TapKey('A');
    TapKey(VK_ESCAPE);
    EXPECT_FALSE(Split->Dragging());
    Release(Split, 200, 50);
    EXPECT_EQ(A->Width(), 100);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
    // The field heard the letter during the drag, not the Escape that ended
    // it; afterwards its handler is its own again.
    TapKey(VK_ESCAPE);
    EXPECT_EQ(Keys, (std::vector<std::uint16_t>{'A', VK_ESCAPE}));

    Press(Split, 101, 50);
    MoveTo(Split, 150, 50);
    Press(Split, 150, 50, mbRight);
    EXPECT_FALSE(Split->Dragging());
    Release(Split, 150, 50, mbRight);
    Release(Split, 150, 50);
    EXPECT_EQ(A->Width(), 100);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

// Alt+Tab turns to another window: the drag ends as with Escape, and the
// Tab moves no focus in the form on the way.
TEST_F(SplitterDrag, AltTabCancelsTheDrag)
{
    LoadWithField();
    Press(Split, 101, 50);
    MoveTo(Split, 200, 50);
    PressKey(VK_MENU);
    TapKey(VK_TAB);
    EXPECT_FALSE(Split->Dragging());
    ReleaseKey(VK_MENU);
    EXPECT_EQ(Form->ActiveControl(), Field);
    Release(Split, 200, 50);
    EXPECT_EQ(A->Width(), 100);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
    // The field heard Alt, not the Tab that ended the drag.
    EXPECT_EQ(Keys, std::vector<std::uint16_t>{VK_MENU});
}

// The drag's line is drawn through a context that knows the window as it
// was: a window that moves or changes size ends the drag first, so the line
// never lands on the frame or outside the container's new place.
TEST_F(SplitterDrag, AWindowChangingSizeEndsTheDrag)
{
    LoadWithField();
    Press(Split, 101, 50);
    MoveTo(Split, 150, 50);
    Form->SetClientHeight(40);
    EXPECT_FALSE(Split->Dragging());
    MoveTo(Split, 180, 20);
    Release(Split, 180, 20);
    EXPECT_EQ(A->Width(), 100);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

// A drop is one release for the program's handlers; a cancelled drag is no
// click; another button keeps the drag, and losing the mouse ends it.
TEST_F(SplitterDrag, HandlersSeeOneReleaseAndTheDragEndsWhenTheMouseIsTaken)
{
    LoadWithField();
    int ups = 0, clicks = 0;
    Split->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    Split->OnClick = [&](TObject*) { ++clicks; };
    Press(Split, 101, 50);
    MoveTo(Split, 150, 50);
    Release(Split, 150, 50);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(A->Width(), 149);

    ups = clicks = 0;
    Press(Split, 150, 50);
    MoveTo(Split, 180, 50);
    TapKey(VK_ESCAPE);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 0);

    Press(Split, 150, 50);
    MoveTo(Split, 170, 50);
    Press(Split, 170, 50, mbMiddle);
    Release(Split, 170, 50, mbMiddle);
    EXPECT_TRUE(Split->Dragging());
    MoveTo(Split, 200, 50);
    Release(Split, 200, 50);
    EXPECT_FALSE(Split->Dragging());
    EXPECT_EQ(A->Width(), 199);

    Press(Split, 200, 50);
    MoveTo(Split, 230, 50);
    Field->SetMouseCapture(true);
    EXPECT_FALSE(Split->Dragging());
    Field->SetMouseCapture(false);
    Release(Split, 230, 50);
    EXPECT_EQ(A->Width(), 199);
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

TEST_F(SplitterDrag, FreeingThePanelDuringADragGivesTheFormAndFieldTheirHandlersBack)
{
    LoadWithField();
    Press(Split, 101, 50);
    ASSERT_TRUE(Split->Dragging());
    Split->Free();
    Settle();
    std::uint16_t key = 'B';
    ASSERT_TRUE(Field->OnKeyDown);
    Field->OnKeyDown(Field, key, {});
    EXPECT_EQ(Keys, std::vector<std::uint16_t>{'B'});
    // The form's own window procedure handles its messages again.
    Form->Perform(WM_CANCELMODE);
    Release(Form, 101, 50);
}

// While designing, Ctrl gives the bar the mouse, and a drop tells the
// designer that the form changed.
TEST_F(SplitterDrag, ADropWhileDesigningTellsTheDesigner)
{
    struct TDesigner : TFormDesigner {
        int Modifications = 0;
        void Modified() override { ++Modifications; }
    } designer;
    Load({});
    Form->SetDesigner(&designer);
    Split->SetDesigning(true);
    PressKey(VK_CONTROL);
    Press(Split, 101, 50);
    ASSERT_TRUE(Split->Dragging());
    MoveTo(Split, 150, 50);
    Release(Split, 150, 50);
    EXPECT_EQ(A->Width(), 149);
    EXPECT_EQ(designer.Modifications, 1);
    ReleaseKey(VK_CONTROL);
    Form->SetDesigner(nullptr);
}

TEST_F(SplitterPanel, TurningAPaneKeepsItsShare)
{
    Load({});
    A->SetAlign(alTop);
    // 100 of 300 (the bar included) before: a third of the height after.
    EXPECT_EQ(A->BoundsRect(), Rect(0, 0, 300, 66));
    EXPECT_EQ(B->BoundsRect(), Rect(0, 69, 300, 200));
    A->SetAlign(alLeft);
    EXPECT_EQ(A->Width(), (300 * 66) / 200);
}

TEST_F(SplitterPanel, AContainerLeftWithoutPanesAlignsItsOtherChildren)
{
    Load({.Children = "    object Other: TPanel\n      Left = 50\n      Top = 50\n      Width = 40\n      Height = 20\n"
                      "      Align = alTop\n    end\n"});
    TControl* other = Form->FindComponent("Other") ? dynamic_cast<TControl*>(Form->FindComponent("Other")) : nullptr;
    ASSERT_TRUE(other);
    // A split container places only its panes.
    EXPECT_EQ(other->BoundsRect(), Rect(50, 50, 90, 70));
    A->Free();
    EXPECT_FALSE(Split->PlainLayout());
    B->Free();
    EXPECT_TRUE(Split->PlainLayout());
    EXPECT_EQ(other->BoundsRect(), Rect(0, 0, 300, 20));
}

class SplitterSlide : public SplitterPanel {
protected:
    // A docked pane 106 wide whose container slides in 10 steps of 10 ms,
    // unless told to jump.
    void LoadSliding(const std::string& aExtra = "", const std::string& bExtra = "", bool smooth = true)
    {
        Load({.SplitExtra = std::string("    SmoothVisible = ") + (smooth ? "True" : "False") +
                            "\n    SmoothStepCount = 10\n    SmoothStepDelay = 10\n",
              .AWidth = 106,
              .AExtra = aExtra + "      OnSmoothVisible = Told\n",
              .BExtra = bExtra + "      OnSmoothVisible = Told\n"});
        A->OnResize = [this](TObject*) { Steps.push_back({A->Width(), Clock().Now()}); };
        for (TCustomZvSplitterPanel* pane : {A, B}) {
            pane->WindowProc = [this, pane, previous = pane->WindowProc](TMessage& message) {
                if (message.Msg == WM_PAINT) ++Paints[pane == A ? 0 : 1];
                previous(message);
            };
        }
    }
    Sizes Widths() const
    {
        Sizes widths;
        for (const auto& step : Steps) widths.push_back(step.Width);
        return widths;
    }

    struct TStep {
        int Width;
        std::uint64_t Time;
    };
    std::vector<TStep> Steps;
    int Paints[2] = {0, 0};
};

TEST_F(SplitterSlide, HidingTheDockedPaneSlidesItClosedAndShowingBringsItBack)
{
    LoadSliding();
    const std::uint64_t start = Clock().Now();
    A->SetVisible(false);
    EXPECT_EQ(Widths(), (Sizes{96, 85, 75, 64, 53, 43, 32, 22, 11, 0, 106}));
    // One step every 10 ms on the program's clock, each repainting both
    // panes at once and shown for its 10 ms, the last one too; the minimum
    // size does not stop the slide.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(Steps[i].Time, start + 10 * i) << i;
    EXPECT_EQ(Steps[10].Time, start + 100);
    EXPECT_GE(Paints[0], 9);
    EXPECT_GE(Paints[1], 10);
    EXPECT_FALSE(A->Visible());
    EXPECT_EQ(B->BoundsRect(), Rect(0, 0, 300, 200));
    EXPECT_EQ(Log, std::vector<std::string>{"A hiding (visible)"});

    Steps.clear();
    const std::uint64_t shown = Clock().Now();
    A->SetVisible(true);
    EXPECT_EQ(Widths(), (Sizes{10, 21, 31, 42, 53, 63, 74, 84, 95, 106}));
    EXPECT_EQ(Clock().Now(), shown + 100);
    EXPECT_EQ(A->Width(), 106);
    EXPECT_EQ(B->BoundsRect(), Rect(109, 0, 300, 200));
    EXPECT_EQ(Log, (std::vector<std::string>{"A hiding (visible)", "A shown (visible)"}));
}

TEST_F(SplitterSlide, HidingTheFillPaneLetsTheDockedPaneTakeTheArea)
{
    LoadSliding();
    B->SetVisible(false);
    // The docked pane grows by the fill pane's 191 until the fill pane is
    // the bar's width, then takes the whole area.
    ASSERT_EQ(Steps.size(), 11u);
    EXPECT_EQ(Steps[0].Width, 106 - 3 + 19);
    EXPECT_EQ(Steps[9].Width, 106 - 3 + 191);
    EXPECT_EQ(A->BoundsRect(), Rect(0, 0, 300, 200));
    Steps.clear();
    B->SetVisible(true);
    EXPECT_EQ(Steps.front().Width, 300 - 19 - 3);
    EXPECT_EQ(A->Width(), 106);
    EXPECT_EQ(B->BoundsRect(), Rect(109, 0, 300, 200));
}

TEST_F(SplitterSlide, WithoutSmoothVisibleTheBoundaryJumpsAndComesBack)
{
    LoadSliding();
    Split->SetSmoothVisible(false);
    B->SetVisible(false);
    EXPECT_EQ(Widths(), Sizes{300});
    B->SetVisible(true);
    EXPECT_EQ(A->Width(), 106);
}

TEST_F(SplitterSlide, APaneWhoseSiblingIsHiddenDoesNotSlideButIsTold)
{
    LoadSliding("", "      Visible = False\n");
    Steps.clear();
    Log.clear();
    A->SetVisible(false);
    A->SetVisible(true);
    EXPECT_EQ(Widths(), Sizes{});  // in the whole area before and after
    EXPECT_EQ(Log, (std::vector<std::string>{"A hiding (visible)", "A shown (visible)"}));
}

// A pane the description hides is handled once loaded, without a slide and
// without a word to the program; the layout as designed comes back when it
// shows, whether the smooth container would slide or not.
TEST_F(SplitterSlide, APaneHiddenByItsDescriptionComesBackAtTheDesignedLayout)
{
    for (const bool smooth : {true, false}) {
        for (const char* hidden : {"A", "B"}) {
            SCOPED_TRACE(std::string(hidden) + (smooth ? " hidden, sliding" : " hidden"));
            const std::string hide = "      Visible = False\n";
            const std::uint64_t start = Clock().Now();
            LoadSliding(hidden == std::string("A") ? hide : "", hidden == std::string("B") ? hide : "", smooth);
            TCustomZvSplitterPanel* pane = Find(hidden);
            TCustomZvSplitterPanel* other = pane == A ? B : A;
            EXPECT_EQ(Clock().Now(), start);
            EXPECT_TRUE(Log.empty());
            EXPECT_EQ(other->BoundsRect(), Rect(0, 0, 300, 200));
            pane->SetVisible(true);
            EXPECT_EQ(A->Width(), 106);
            EXPECT_EQ(B->BoundsRect(), Rect(109, 0, 300, 200));
        }
    }
}

// A docked pane hidden by the description keeps its size while hidden, so
// a description written meanwhile brings it back at that size too.
TEST_F(SplitterSlide, ADescriptionWrittenWhileThePaneIsHiddenKeepsItsSize)
{
    LoadSliding("      Visible = False\n");
    EXPECT_EQ(A->Width(), 106);
    Read(WriteComponentDescription(Form));
    EXPECT_EQ(A->Width(), 106);
    A->SetVisible(true);
    EXPECT_EQ(A->Width(), 106);
    EXPECT_EQ(B->Left(), A->BoundsRect().Right + 3);
}

}  // namespace
