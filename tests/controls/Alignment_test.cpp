#include "platform/controls/Panel.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

#include <vector>

class Alignment : public AppFixture {};

TEST_F(Alignment, ChildrenFillTheClientAreaInAlignmentThenChildOrder)
{
    struct Child {
        TAlign Align;
        bool Visible;
        TRect Expected;
    };
    // 200 x 100 client; every child starts 20 x 10.
    const std::vector<Child> children = {
        {alLeft, true, Rect(0, 10, 20, 80)},  // between the top and bottom rows
        {alTop, true, Rect(0, 0, 200, 10)},
        {alBottom, true, Rect(0, 90, 200, 100)},  // the first bottom child is lowest
        {alBottom, true, Rect(0, 80, 200, 90)},
        {alRight, true, Rect(180, 10, 200, 80)},
        {alTop, false, Rect(5, 5, 25, 15)},       // hidden: left alone
        {alClient, true, Rect(20, 10, 180, 80)},
        {alNone, true, Rect(5, 5, 25, 15)},
    };
    TForm* form = MakeForm(200, 100);
    std::vector<TPanel*> panels;
    for (const auto& c : children) {
        auto* panel = new TPanel(form);
        panel->SetBounds(5, 5, 20, 10);
        panel->SetVisible(c.Visible);
        panel->SetAlign(c.Align);
        panel->SetParent(form);
        panels.push_back(panel);
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(panels[i]->BoundsRect(), children[i].Expected) << "child " << i << ": " << ToString(panels[i]->BoundsRect());
}

TEST_F(Alignment, ResizingTheParentRealignsAndPanelBevelsInsetTheArea)
{
    TForm* form = MakeForm(100, 100);
    auto* panel = new TPanel(form);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    panel->SetAlign(alClient);
    panel->SetParent(form);
    auto* inner = new TPanel(form);
    inner->SetHeight(20);
    inner->SetAlign(alTop);
    inner->SetParent(panel);
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 100, 100));
    EXPECT_EQ(inner->BoundsRect(), Rect(7, 7, 93, 27));  // 2 + 3 + 2 inside every edge

    form->SetClientWidth(150);
    Settle();
    EXPECT_EQ(panel->Width(), 150);
    EXPECT_EQ(inner->BoundsRect(), Rect(7, 7, 143, 27));

    // A new child asks for alignment and so goes first; hiding it frees its
    // room for the others.
    auto* second = new TPanel(form);
    second->SetHeight(10);
    second->SetAlign(alTop);
    second->SetParent(panel);
    EXPECT_EQ(second->Top(), 7);
    EXPECT_EQ(inner->Top(), 17);
    second->Hide();
    EXPECT_EQ(inner->Top(), 7);
}

TEST_F(Alignment, TheControlThatAskedGoesFirstAmongItsAlignment)
{
    TForm* form = MakeForm(100, 100);
    auto* a = new TPanel(form);
    auto* b = new TPanel(form);
    for (TPanel* p : {a, b}) {
        p->SetHeight(10);
        p->SetAlign(alTop);
        p->SetParent(form);
    }
    // b asked last, when it was inserted.
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(a->Top(), 10);
    form->Realign();  // asked by nobody: child order
    EXPECT_EQ(a->Top(), 0);
    EXPECT_EQ(b->Top(), 10);
    b->SetHeight(15);  // b asks again and takes the first place
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(a->Top(), 15);
}
