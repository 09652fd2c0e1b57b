#include "pack/outpanel/OutPanelUnit.h"
#include "pack/outpanel/SplitterPanel.h"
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
    void Load(const TLayout& layout, bool show = true)
    {
        if (Form) Form->Free();
        Log.clear();
        Form = new TForm(&App());
        Form->DeclareMethod("Told", TSmoothVisibleEvent([this](TObject* sender, bool visible) {
                                auto* pane = static_cast<TControl*>(sender);
                                Log.push_back(pane->Name() + (visible ? " shown" : " hiding") +
                                              (pane->Visible() ? " (visible)" : " (invisible)"));
                            }));
        ReadComponentDescription(Form, Describe(layout));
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

    // Any byte but zero counts as set; a new panel is plain and no pane.
    auto* form = new TForm(&App());
    ReadComponentDescription(form, "object G: TForm\n  object P: TZvSplitterPanel\n    Data = {0700}\n  end\nend\n");
    auto* panel = dynamic_cast<TCustomZvSplitterPanel*>(form->FindComponent("P"));
    EXPECT_TRUE(panel->PlainLayout());
    EXPECT_FALSE(panel->IsPane());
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
