/*
 * Tests the demo program's start-up and main form: the custom drag cursors stored at start, the
 * error for a missing cursor resource, reading a group that has no matching form field, the form's
 * size, centring and first page, how small its window can get, what FormCreate puts on the
 * GroupBar page and in the image lists, and that each opened page paints what a full repaint
 * draws. AppFixture supplies App(), Screen(), Display(), Click, Settle, Pixel and Screenshot.
 * MainForm adds a TDemoProgram that lives as long as each test, and a helper that creates the form
 * without showing it, so each test decides when to Show and Settle.
 */
#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "pack/outbar/OutBarUnit.h"
#include "platform/base/Exception.h"
#include "platform/controls/CursorPicture.h"
#include "platform/controls/Screen.h"
#include "platform/core/FormReader.h"
#include "platform/core/Input.h"
#include "tests/support/AppFixture.h"

#include <algorithm>
#include <string>

namespace {

class MainForm : public AppFixture {
protected:
    // App().CreateForm fills the pointer. The form stays hidden until a test calls Show, which the
    // opening test relies on when it expects Visible() to be false.
    TForm1* CreateMainForm()
    {
        TForm1* form = nullptr;
        App().CreateForm(form);
        return form;
    }

    TDemoProgram FProgram;
};

// True only when both cursors are non-null and their hot spots and pixel data match. The Shape
// field is not compared, and a null on either side gives false.
bool SamePicture(HCURSOR a, HCURSOR b)
{
    return a && b && a->HotSpot == b->HotSpot && a->Pixels == b->Pixels;
}

// Counts the pixels of one kind in the cursor's picture. The cursor must not be null.
int CountPixels(HCURSOR cursor, TCursorImage::TPixel kind)
{
    return static_cast<int>(std::count(cursor->Pixels.begin(), cursor->Pixels.end(), kind));
}

// The fixture has started the program's units and read no form yet.
TEST_F(MainForm, StartUpStoresTheThreeCursorPictures)
{
    // The expected hot spots: both drag cursors use (16, 8), while the no-drop cursor uses (8, 8).
    const struct {
        TCursor Id;
        TPoint HotSpot;
    } cursors[] = {{crOutDragMove, {16, 8}}, {crOutDragCopy, {16, 8}}, {crNoDrop, {8, 8}}};
    for (const auto& c : cursors) {
        SCOPED_TRACE(c.Id);
        HCURSOR stored = Screen().Cursors(c.Id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Shape, TCursorImage::Custom);
        EXPECT_EQ(stored->HotSpot, c.HotSpot);
    }
    // The copy cursor is the move cursor with a plus sign added.
    EXPECT_GT(CountPixels(Screen().Cursors(crOutDragCopy), TCursorImage::Black),
              CountPixels(Screen().Cursors(crOutDragMove), TCursorImage::Black));
    // The program's no-drop picture replaces the layer's own everywhere.
    const TCursorImage layerNoDrop = NoDropCursorPicture();
    // A different picture from the layer's own shows that the program's no-drop picture, not the
    // layer's, is stored under crNoDrop.
    EXPECT_FALSE(SamePicture(Screen().Cursors(crNoDrop), &layerNoDrop));
}

TEST_F(MainForm, AMissingCursorResourceIsAnError)
{
    // LoadCursorResource must throw; reaching FAIL means it returned normally, and any other
    // exception type escapes the catch.
    try {
        LoadCursorResource("NOSUCHCURSOR");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Error loading cursor");
    }
}

TEST_F(MainForm, GroupsReadWhereTheFormHasNoFieldOfTheirClass)
{
    auto* form = new TForm(&App());
    // A plain TForm declares no field of type TZvOutBarGroup, yet reading must still create the
    // group and register it under its name for FindComponent.
    ReadComponentDescription(form, "object F: TForm\n  object Lonely: TZvOutBarGroup\n    Caption = 'Alone'\n  end\nend\n");
    auto* group = dynamic_cast<TZvOutBarGroup*>(form->FindComponent("Lonely"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Caption(), "Alone");
    // The group was read directly onto the form rather than into a group bar, so it has no group
    // bar.
    EXPECT_EQ(group->GroupBar(), nullptr);
}

TEST_F(MainForm, OpensCentredOnTheOutbarPageAlthoughTheDescriptionStoresGroupBar)
{
    TForm1* form = CreateMainForm();
    EXPECT_EQ(App().MainForm(), form);
    EXPECT_EQ(form->Caption(), "Zarvo OutBar demo");
    EXPECT_EQ(form->ClientWidth(), 617);
    EXPECT_EQ(form->ClientHeight(), 510);
    EXPECT_FALSE(form->Visible());

    TZvGroupBar* bar = form->ZvGroupBar2;
    ASSERT_EQ(bar->GroupCount(), 3);
    EXPECT_EQ(bar->Groups(0), form->ZvOutBarGroup5);
    EXPECT_EQ(bar->Groups(1), form->ZvOutBarGroup8);
    EXPECT_EQ(bar->Groups(2), form->ZvOutBarGroup6);
    EXPECT_EQ(bar->Groups(0)->Caption(), "Outbar");
    EXPECT_EQ(bar->Groups(1)->Caption(), "Outbar Controls");
    EXPECT_EQ(bar->Groups(2)->Caption(), "GroupBar");
    EXPECT_EQ(bar->ActiveGroupIndex(), 0);
    // The group bar covers the whole 617 by 510 client area from its origin.
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 0, 617, 510));

    form->Show();
    Settle();
    const TRect frame = form->Handle()->Bounds();
    // The frame is 8 pixels wider (625 − 617) and 27 taller (537 − 510) than the client area;
    // those margins are what the window's border and title add.
    EXPECT_EQ(frame.Width(), 625);
    EXPECT_EQ(frame.Height(), 537);
    // The window is centred horizontally using its frame width, not its client width.
    EXPECT_EQ(frame.Left, (Screen().Width() - 625) / 2);
    EXPECT_TRUE(form->ZvOutBarGroup5->Showing());
    EXPECT_FALSE(form->ZvOutBarGroup6->Showing());
    Screenshot(form, "main-form-outbar");
}

// Where a showing control of `parent`'s tree lies outside its parent's
// client area, or empty when every one fits.
std::string CutOffControl(TWinControl* parent)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Visible()) continue;
        // The client rect is read on every pass through the loop. The search returns the first
        // offender it finds, depth first, and recurses only into showing windowed controls, so
        // hidden pages are skipped.
        const TRect client = parent->ClientRect();
        const TRect bounds = control->BoundsRect();
        if (bounds.Left < client.Left || bounds.Top < client.Top || bounds.Right > client.Right ||
            bounds.Bottom > client.Bottom)
            return control->Name() + " of " + parent->Name();
        if (auto* inner = dynamic_cast<TWinControl*>(control); inner && inner->Showing())
            if (std::string cut = CutOffControl(inner); !cut.empty()) return cut;
    }
    return {};
}

// The window manager cannot make the window so small that a control of the
// open page is cut off; as small as it goes, the window is smaller than
// designed and the "Outbar" page's controls reach its right and bottom.
TEST_F(MainForm, TheWindowGoesNoSmallerThanThePagesControlsNeed)
{
    TForm1* form = CreateMainForm();
    form->Show();
    Settle();
    TInputEvent resize;
    resize.Type = TInputEvent::Resize;
    resize.Window = form->Handle();
    // A deliberately tiny request; the window manager limits how small the window can actually
    // become.
    resize.Size = {250, 180};
    Display().Post(resize);
    Settle();
    EXPECT_LT(form->ClientHeight(), 510);
    TZvGroupBar* bar = form->ZvGroupBar2;
    // Each page is opened in turn, ending on "Outbar", so the extent check below measures that
    // page at the smallest size.
    for (const int index : {1, 2, 0}) {
        SCOPED_TRACE(bar->Groups(index)->Caption());
        const TRect button = bar->GetButtonRect(index);
        Click(bar, button.Left + 50, (button.Top + button.Bottom) / 2);
        ASSERT_EQ(bar->ActiveGroupIndex(), index);
        EXPECT_EQ(CutOffControl(form), "");
    }
    TZvOutBarGroup* page = form->ZvOutBarGroup5;
    int right = 0, bottom = 0;
    for (int i = 0; i < page->ControlCount(); ++i)
        if (TControl* control = page->Controls(i); control->Visible()) {
            right = std::max(right, control->BoundsRect().Right);
            bottom = std::max(bottom, control->BoundsRect().Bottom);
        }
    // Equal extents show that the page's minimum size is exactly what its visible controls reach
    // to, with no slack.
    EXPECT_EQ(right, page->ClientWidth());
    EXPECT_EQ(bottom, page->ClientHeight());
    Screenshot(form, "main-form-smallest");
}

TEST_F(MainForm, FormCreateFillsTheGroupBarPageAndTheImageLists)
{
    TForm1* form = CreateMainForm();
    EXPECT_EQ(form->ZvGroupBar1->ActiveGroupIndex(), 0);
    EXPECT_EQ(form->ZvGroupBar1->Groups(0)->Caption(), "Zarvo Products");
    EXPECT_EQ(form->ZvGroupBar1->Groups(1)->Caption(), "Groupbar Info");
    EXPECT_EQ(form->TreeView1->Parent(), form->ZvOutBarGroup2);
    EXPECT_EQ(form->Memo1->Parent(), form->ZvOutBarGroup4);
    EXPECT_EQ(form->Memo1->Text().rfind("You can put any control inside the TZvGroupBar.", 0), 0u);

    TTreeNodes& nodes = form->TreeView1->Items();
    // 3 + 8 + 7 + 4 = 22 nodes in all.
    ASSERT_EQ(nodes.Count(), 3 + 8 + 7 + 4);
    for (int i = 0; i < nodes.Count(); ++i) {
        // Every node that has children must start expanded; leaf nodes are not checked.
        if (nodes[i]->HasChildren()) {
            EXPECT_TRUE(nodes[i]->Expanded()) << nodes[i]->Text();
        }
    }
    EXPECT_EQ(nodes[nodes.Count() - 1]->Text(), "Royalty free");

    // Both strips end with a folder and a picture for dropped files.
    EXPECT_EQ(form->SmallImageList->Count(), 10);
    EXPECT_EQ(form->LargeImageList->Count(), 10);
    EXPECT_EQ(form->LargeImageList->Width(), 32);
    EXPECT_EQ(form->SmallImages->Count(), 13);
    EXPECT_EQ(form->LargeImages->Count(), 13);
    EXPECT_EQ(form->SmallImageList->DrawingStyle(), dsTransparent);
    EXPECT_EQ(form->OpenDialog1->Filter(), "Bitmap|*.bmp|All Files|*.*");
}

TEST_F(MainForm, ClickingGroupBarShowsTheTreePage)
{
    TForm1* form = CreateMainForm();
    form->Show();
    Settle();
    TZvGroupBar* bar = form->ZvGroupBar2;
    const TRect button = bar->GetButtonRect(2);
    Click(bar, button.Left + 50, (button.Top + button.Bottom) / 2);
    EXPECT_EQ(bar->ActiveGroupIndex(), 2);
    EXPECT_TRUE(form->TreeView1->Showing());
    // A window-coloured pixel 5 pixels in from the tree's right edge shows the tree itself is
    // painted across its full width.
    EXPECT_EQ(Pixel(form->TreeView1, form->TreeView1->ClientWidth() - 5, 5), ColorToRGB(clWindow));
    Screenshot(form, "main-form-groupbar");
}

TEST_F(MainForm, EachPageOpenedShowsWhatAFullRepaintDraws)
{
    TForm1* form = CreateMainForm();
    form->Show();
    Settle();
    TZvGroupBar* bar = form->ZvGroupBar2;
    // This order opens every page and reopens pages already seen, each time from a different
    // previous page. After each switch, what is on screen must equal a full repaint.
    for (const int index : {1, 2, 0, 2, 1}) {
        SCOPED_TRACE(index);
        const TRect button = bar->GetButtonRect(index);
        Click(bar, button.Left + 50, (button.Top + button.Bottom) / 2);
        ASSERT_EQ(bar->ActiveGroupIndex(), index);
        EXPECT_EQ(DifferenceFromFullRepaint(form), "");
    }
}

}  // namespace
