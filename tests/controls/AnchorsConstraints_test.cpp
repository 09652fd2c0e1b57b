// Anchors and size constraints of controls: where anchored children go when
// their parent's client area changes size, how limits and the size events
// hold a control's size, and OnStartDrag.

#include "platform/app/ApplicationClasses.h"
#include "platform/controls/DragManager.h"
#include "platform/controls/Label.h"
#include "platform/controls/Panel.h"
#include "platform/core/FormReader.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AnchorsConstraints = AppFixture;

TEST_F(AnchorsConstraints, AnchoredChildrenFollowTheParentsSizeAndComeBackExactly)
{
    // Every case is built on the same form. For "right and bottom", at 200 x 100 the child keeps
    // 110 to the right edge and 50 to the bottom, so at 300 x 160 its left is 300 - 110 - 40 = 150
    // and its top is 160 - 50 - 30 = 80. "left and right" and "all four" stretch by the growth
    // instead: 40 + 100 = 140 wide and 30 + 60 = 90 high.
    struct Case {
        const char* Name;
        TAnchors Anchors;
        TAlign Align;
        bool Windowless;
        TRect Grown;  // in a 300 x 160 client area
    };
    // Every child starts at (50, 20), 40 x 30, in a 200 x 100 client area.
    const std::vector<Case> cases = {
        {"default", {akLeft, akTop}, alNone, false, Bounds(50, 20, 40, 30)},
        {"right and bottom", {akRight, akBottom}, alNone, false, Bounds(150, 80, 40, 30)},
        {"right, windowless", {akTop, akRight}, alNone, true, Bounds(150, 20, 40, 30)},
        {"left and right", {akLeft, akTop, akRight}, alNone, false, Bounds(50, 20, 140, 30)},
        {"all four", {akLeft, akTop, akRight, akBottom}, alNone, false, Bounds(50, 20, 140, 90)},
        // Centre (70, 35) of 200 x 100 goes to (105, 56) of 300 x 160.
        {"neither", {}, alNone, false, Bounds(85, 41, 40, 30)},
        {"aligned ignores", {akRight, akBottom}, alBottom, false, Bounds(0, 130, 300, 30)},
    };
    TForm* form = MakeForm(200, 100);
    std::vector<TControl*> children;
    for (const Case& c : cases) {
        TControl* child = c.Windowless ? static_cast<TControl*>(Make<TLabel>(form, Bounds(50, 20, 40, 30)))
                                       : Make<TPanel>(form, Bounds(50, 20, 40, 30));
        // The label is the windowless case; AutoSize is switched off so its bounds stay the ones
        // given instead of following its text.
        if (auto* label = dynamic_cast<TLabel*>(child)) label->SetAutoSize(false);
        child->SetAnchors(c.Anchors);
        child->SetAlign(c.Align);
        children.push_back(child);
    }
    // These are taken before the first Settle, so the later comparison is against the placement as
    // created.
    std::vector<TRect> before;
    for (TControl* child : children) before.push_back(child->BoundsRect());
    Settle();

    form->SetClientWidth(300);
    form->SetClientHeight(160);
    Settle();
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(children[i]->BoundsRect(), cases[i].Grown) << cases[i].Name << ": " << ToString(children[i]->BoundsRect());

    // Back to the first size, and then smaller than a stretched child: the
    // distances were kept from the first placement, not from step to step.
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    Settle();
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(children[i]->BoundsRect(), before[i]) << cases[i].Name << ": " << ToString(children[i]->BoundsRect());
    // There is no Settle between these two calls. At 100 wide the "left and right" child, 50 from
    // the left and 110 from the right, would need a width of 100 - 50 - 110 = -60, so it shrinks
    // to nothing. It still regains its 40 at 200 because its distances were never rewritten.
    form->SetClientWidth(100);
    form->SetClientWidth(200);
    EXPECT_EQ(children[3]->BoundsRect(), before[3]);  // shrunk to nothing on the way
}

TEST_F(AnchorsConstraints, APlacementByCodeIsRememberedAndTheParentsResizeIsNot)
{
    TForm* form = MakeForm(200, 100);
    auto* panel = Make<TPanel>(form, Bounds(150, 10, 40, 30));
    // Anchored top and right, it sits 200 - 150 - 40 = 10 from the right edge, so widening the
    // client to 300 moves it to 250.
    panel->SetAnchors({akTop, akRight});
    form->SetClientWidth(300);
    EXPECT_EQ(panel->Left(), 250);
    // Placed by the program while the form is wide: 60 from the right edge.
    panel->SetLeft(200);
    // Moving it to 200 in a 300 client sets the distance to 300 - 200 - 40 = 60, so at 250 wide
    // its left is 250 - 60 - 40 = 150.
    form->SetClientWidth(250);
    EXPECT_EQ(panel->Left(), 150);

    // A control that changes parent keeps its distance in the new one.
    auto* holder = Make<TPanel>(form, Bounds(0, 50, 100, 50));
    panel->SetParent(holder);
    panel->SetBounds(50, 0, 40, 30);  // 10 from the holder's right edge
    // The holder's width of 160, with 10 kept from its right edge, gives a left of 160 - 10 - 40 =
    // 110.
    holder->SetWidth(160);
    EXPECT_EQ(panel->Left(), 110);
}

// The description places the button 10 pixels from the right edge of a
// panel written 200 wide; the panel fills a form 300 wide once loaded.
TEST_F(AnchorsConstraints, ADescriptionsPositionsAreRelativeToTheParentSizeItWrites)
{
    RegisterStandardClasses();
    auto* form = new TForm(&App());
    ReadComponentDescription(form, R"(object Form1: TForm
  ClientWidth = 300
  ClientHeight = 120
  object Panel1: TPanel
    Width = 200
    Height = 100
    Align = alClient
    object Panel2: TPanel
      Left = 150
      Top = 60
      Width = 40
      Height = 30
      Anchors = [akRight, akBottom]
    end
  end
end
)");
    // As written, Panel2 is 200 - 150 - 40 = 10 from Panel1's right and 100 - 60 - 30 = 10 from
    // its bottom. Once Panel1 fills the 300 x 120 client, that gives left 250 and top 80, and a
    // 260 client gives a left of 210.
    auto* inner = dynamic_cast<TPanel*>(form->FindComponent("Panel2"));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->BoundsRect(), Bounds(250, 80, 40, 30));
    form->SetClientWidth(260);
    EXPECT_EQ(inner->Left(), 210);
}

TEST_F(AnchorsConstraints, ConstraintsHoldTheSizeThroughCodeAlignmentAndAnchors)
{
    TForm* form = MakeForm(200, 100);
    auto* placed = Make<TPanel>(form, Bounds(0, 0, 50, 50));
    placed->Constraints().SetMinWidth(30);
    placed->Constraints().SetMaxHeight(40);
    EXPECT_EQ(placed->BoundsRect(), Bounds(0, 0, 50, 40));  // a new limit applies at once
    // Both limits apply to one SetBounds: the width 10 is raised to the minimum 30 and the height
    // 90 is lowered to the maximum 40, while the position is taken as asked.
    placed->SetBounds(5, 5, 10, 90);
    EXPECT_EQ(placed->BoundsRect(), Bounds(5, 5, 30, 40));
    // Crossed limits: the minimum wins.
    placed->Constraints().SetMaxWidth(20);
    EXPECT_EQ(placed->Width(), 30);

    auto* client = Make<TPanel>(form, Bounds(0, 0, 10, 10));
    client->Constraints().SetMaxWidth(120);
    client->SetAlign(alClient);
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 120, 100));  // the room is 200 wide; it takes 120 from the left

    auto* stretched = Make<TLabel>(form, Bounds(20, 60, 160, 20));
    stretched->SetAutoSize(false);
    stretched->SetAnchors({akLeft, akTop, akRight});
    stretched->Constraints().SetMinWidth(100);
    // Anchored left and right, 20 from each edge: a 100 client would leave 100 - 20 - 20 = 60,
    // below the minimum, so the width holds at 100. At 200 it returns to 160, since the clamp did
    // not rewrite the anchor distances.
    form->SetClientWidth(100);
    EXPECT_EQ(stretched->Width(), 100);
    form->SetClientWidth(200);
    EXPECT_EQ(stretched->Width(), 160);

    // A negative limit throws, and the stored minimum keeps its earlier value of 0.
    EXPECT_THROW(placed->Constraints().SetMinHeight(-1), Exception);
    EXPECT_EQ(placed->Constraints().MinHeight(), 0);

    // A description's limits come after its size and hold once it is read.
    RegisterStandardClasses();
    auto* read = new TForm(&App());
    ReadComponentDescription(read, "object Form2: TForm\n  object Panel1: TPanel\n    Width = 100\n"
                                   "    Constraints.MaxWidth = 60\n  end\nend\n");
    EXPECT_EQ(dynamic_cast<TControl*>(read->FindComponent("Panel1"))->Width(), 60);
}

TEST_F(AnchorsConstraints, OnCanResizeRefusesOrChangesAndOnConstrainedResizeMovesTheLimits)
{
    TForm* form = MakeForm(200, 100);
    auto* panel = Make<TPanel>(form, Bounds(10, 10, 50, 50));
    std::vector<std::string> asked;
    // The handler logs each size it is asked about, refuses any width over 150 and replaces a
    // height of 33 with 44.
    panel->OnCanResize = [&](TObject* sender, int& width, int& height, bool& resize) {
        EXPECT_EQ(sender, panel);
        asked.push_back(std::to_string(width) + "x" + std::to_string(height));
        if (width > 150) resize = false;
        if (height == 33) height = 44;
    };
    panel->SetBounds(20, 20, 160, 60);
    EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 50, 50)) << "a refused change leaves the bounds alone";
    // This change is accepted with a changed height: the new position and width apply along with
    // the handler's 44.
    panel->SetBounds(20, 20, 70, 33);
    EXPECT_EQ(panel->BoundsRect(), Bounds(20, 20, 70, 44));
    panel->SetLeft(30);  // a move asks nothing
    EXPECT_EQ(asked, (std::vector<std::string>{"160x60", "70x33"}));

    // The handler's limits apply to this change, the stored ones stay.
    panel->Constraints().SetMaxWidth(100);
    // The handler is given the stored maximum of 100 and narrows the range to 75 through 80 for
    // each change, so SetWidth(90) ends at 80 and SetWidth(60) at 75.
    panel->OnConstrainedResize = [&](TObject*, int& minWidth, int&, int& maxWidth, int&) {
        EXPECT_EQ(maxWidth, 100);
        maxWidth = 80;
        minWidth = 75;
    };
    panel->SetWidth(90);
    EXPECT_EQ(panel->Width(), 80);
    panel->SetWidth(60);
    EXPECT_EQ(panel->Width(), 75);
    EXPECT_EQ(panel->Constraints().MaxWidth(), 100);
}

TEST_F(AnchorsConstraints, OnStartDragFiresOnceForEachDragAndMayHandOverDragData)
{
    TForm* form = MakeForm(300, 100);
    auto* source = Make<TPanel>(form, Bounds(0, 0, 100, 100));
    auto* target = Make<TPanel>(form, Bounds(150, 0, 100, 100));
    // Automatic drag mode lets the press and moves below start the drag by themselves.
    source->SetDragMode(dmAutomatic);
    TDragObject data;
    int starts = 0;
    bool handOver = false;
    source->OnStartDrag = [&](TObject* sender, TDragObject*& dragObject) {
        EXPECT_EQ(sender, source);
        EXPECT_EQ(dragObject, nullptr);
        EXPECT_FALSE(source->Dragging());  // announced before it runs
        ++starts;
        if (handOver) dragObject = &data;
    };
    std::vector<TObject*> seen;
    target->OnDragOver = [&](TObject*, TObject* dragged, int, int, TDragState, bool& accept) {
        seen.push_back(dragged);
        accept = true;
    };

    // Two drags run with the same handler. After each one the start count must equal the drag
    // number, and the target sees the source itself unless the handler hands over the data object,
    // which it does on the second drag.
    for (int drag = 1; drag <= 2; ++drag) {
        handOver = drag == 2;
        seen.clear();
        Press(source, 10, 10);
        MoveTo(source, 30, 10);
        MoveTo(target, 20, 20);
        Release(target, 20, 20);
        EXPECT_EQ(starts, drag);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), handOver ? static_cast<TObject*>(&data) : source);
    }
    // No drag source is left once both drags have been released.
    EXPECT_EQ(TDragManager::Source(), nullptr);
}

// Only the panel and the label set any of the values: the form writes none.
const char* const kDescription = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Color = clBtnFace
  ParentColor = False
  TabOrder = -1
  ClientHeight = 213
  ClientWidth = 312
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    Color = clBtnFace
    ParentColor = False
    OnResize = Changed
    Anchors = [akLeft, akRight, akBottom]
    BiDiMode = bdRightToLeft
    Constraints.MaxHeight = 300
    Constraints.MaxWidth = 400
    Constraints.MinHeight = 50
    Constraints.MinWidth = 100
    DragKind = dkDock
    HelpContext = 42
    ParentBiDiMode = False
    OnCanResize = CanResize
    OnConstrainedResize = ConstrainedResize
    OnEndDock = EndDrag
    OnStartDock = StartDrag
    OnStartDrag = StartDrag
    TabOrder = 0
    DockSite = True
    UseDockManager = True
    OnDockDrop = DockDrop
    OnDockOver = DockOver
    OnGetSiteInfo = GetSiteInfo
    OnUnDock = UnDock
    object Label1: TLabel
      Left = 4
      Top = 4
      Width = 30
      Height = 13
      Anchors = []
      AutoSize = False
    end
  end
end
)";

// Binds each handler name used in kDescription to an empty callable of the matching event type, so
// that reading can assign the events and writing can name them back. Only whether each event is
// set matters here, not what the handlers do.
void DeclareHandlers(TComponent* root)
{
    root->DeclareMethod("Changed", TNotifyEvent([](TObject*) {}));
    root->DeclareMethod("CanResize", TCanResizeEvent([](TObject*, int&, int&, bool&) {}));
    root->DeclareMethod("ConstrainedResize", TConstrainedResizeEvent([](TObject*, int&, int&, int&, int&) {}));
    root->DeclareMethod("EndDrag", TEndDragEvent([](TObject*, TObject*, int, int) {}));
    root->DeclareMethod("StartDrag", TStartDragEvent([](TObject*, TDragObject*&) {}));
    root->DeclareMethod("DockDrop", TDockDropEvent([](TObject*, TDragObject*, int, int) {}));
    root->DeclareMethod("DockOver", TDockOverEvent([](TObject*, TDragObject*, int, int, TDragState, bool&) {}));
    root->DeclareMethod("GetSiteInfo", TGetSiteInfoEvent([](TObject*, TControl*, TRect&, TPoint, bool&) {}));
    root->DeclareMethod("UnDock", TUnDockEvent([](TObject*, TControl*, TWinControl*, bool&) {}));
}

TEST_F(AnchorsConstraints, EveryLayoutDockingAndReadingOrderValueReadsAndWritesBackTheSame)
{
    RegisterStandardClasses();
    auto* form = new TForm(&App());
    DeclareHandlers(form);
    ReadComponentDescription(form, kDescription);
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    ASSERT_TRUE(panel && label);
    EXPECT_EQ(panel->Anchors(), (TAnchors{akLeft, akRight, akBottom}));
    EXPECT_EQ(label->Anchors(), TAnchors{});
    EXPECT_EQ(panel->Constraints().MinWidth(), 100);
    EXPECT_EQ(panel->Constraints().MaxHeight(), 300);
    EXPECT_EQ(panel->DragKind(), dkDock);
    EXPECT_EQ(panel->HelpContext(), 42);
    EXPECT_TRUE(panel->DockSite() && panel->UseDockManager());
    EXPECT_TRUE(panel->OnCanResize && panel->OnConstrainedResize && panel->OnStartDrag && panel->OnUnDock);
    // The label takes its reading order from the panel, and so writes none.
    EXPECT_EQ(panel->BiDiMode(), bdRightToLeft);
    EXPECT_EQ(label->BiDiMode(), bdRightToLeft);
    EXPECT_TRUE(label->ParentBiDiMode());

    // The output must match character for character, so the values, their order and every omitted
    // default must equal the text that was read.
    EXPECT_EQ(WriteComponentDescription(form), kDescription);

    // Two changes in a row are made on the panel, and the label still follows them through
    // ParentBiDiMode.
    panel->SetBiDiMode(bdLeftToRight);
    panel->SetBiDiMode(bdRightToLeftReadingOnly);
    EXPECT_EQ(label->BiDiMode(), bdRightToLeftReadingOnly);
}

TEST_F(AnchorsConstraints, BadValuesAreRejectedWithTheirNameAndLine)
{
    RegisterStandardClasses();
    const struct {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"Anchors = [akLeft, akMiddle]", "Line 3: 'akMiddle' is not a value of Anchors"},
        {"Constraints.MinWidth = -5", "Line 3: Constraints.MinWidth cannot be negative: -5"},
        {"Constraints.MidWidth = 5", "Line 3: TSizeConstraints has no property Constraints.MidWidth"},
        {"BiDiMode = bdUpsideDown", "Line 3: 'bdUpsideDown' is not a value of BiDiMode"},
    };
    for (const auto& c : cases) {
        auto* form = new TForm(&App());
        const std::string text =
            std::string("object Form1: TForm\n  object Panel1: TPanel\n    ") + c.Line + "\n  end\nend\n";
        try {
            ReadComponentDescription(form, text);
            ADD_FAILURE() << c.Line << " was taken";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        // After a failed read the form owns no components, so the partly read panel is not left
        // behind.
        EXPECT_EQ(form->ComponentCount(), 0) << c.Line;
        delete form;
    }
}

}  // namespace
