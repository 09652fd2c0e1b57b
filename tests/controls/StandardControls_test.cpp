/*
 * Tests the standard controls on forms made by AppFixture. The tests cover the check box's click
 * rules, label auto-sizing, the group box's client area, building controls from a text form
 * description and a screenshot of a full dialog. They also cover buttons that drop their pushed
 * state when the capture or focus moves away. Sizes are compared with text measured on a 1×1
 * TBitmap whose canvas takes the control's font, so the expectations follow whatever font is
 * rendered. Colours are read back with Pixel and compared with ColorToRGB of system colours.
 */
#include "platform/app/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/StandardClasses.h"
#include "platform/core/FormReader.h"
#include "platform/core/Input.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

class StandardControls : public AppFixture {};

TEST_F(StandardControls, CheckBoxFiresOnClickForCodeAndUserChanges)
{
    TForm* form = MakeForm(200, 100);
    auto* box = new TCheckBox(form);
    box->SetParent(form);
    box->SetCaption("Flat groups");
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    box->SetChecked(true);  // code: fires, as the demo relies on
    EXPECT_EQ(clicks, 1);
    box->SetChecked(true);  // unchanged: nothing
    EXPECT_EQ(clicks, 1);
    Settle();
    // The click toggles the box back to unchecked and counts as the second click. It also gives
    // the box the focus, which the Space key below depends on.
    Click(box, 5, 8);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(box->Focused());
    TapKey(VK_SPACE);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 3);
    // Pressed and released outside: no change.
    Press(box, 5, 8);
    // The release is far from the box, over the form, so the press does not toggle and Checked
    // stays true.
    Release(form, 150, 80);
    EXPECT_TRUE(box->Checked());
}

TEST_F(StandardControls, LabelSizesItselfToItsLines)
{
    TForm* form = MakeForm(300, 200);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption("One line");
    // The 1×1 bitmap serves only as a canvas carrying the label's font for measuring.
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(label->Font());
    const TSize one = measure.Canvas().TextExtent("One line");
    EXPECT_EQ(label->Width(), one.cx);
    EXPECT_EQ(label->Height(), one.cy);
    label->SetCaption("Right click on the OutBar \r\nto perform other actions");
    // The \r\n splits the caption into two lines, so the height doubles and the width is that of
    // the wider line.
    EXPECT_EQ(label->Height(), 2 * one.cy);
    EXPECT_EQ(label->Width(), std::max(measure.Canvas().TextWidth("Right click on the OutBar "),
                                       measure.Canvas().TextWidth("to perform other actions")));

    // Word wrap keeps the width and grows downwards.
    label->SetWordWrap(true);
    // AutoSize is off while the width is set, so the chosen 96 is not replaced at once by a
    // measured width.
    label->SetAutoSize(false);
    label->SetWidth(96);
    label->SetAutoSize(true);
    label->SetCaption("Don't miss drag and drop implemented in the out bar.");
    EXPECT_EQ(label->Width(), 96);
    // Within 96 pixels the caption wraps onto at least three lines.
    EXPECT_GE(label->Height(), 3 * one.cy);
    // "&" marks the accelerator and takes no room.
    label->SetWordWrap(false);
    label->SetCaption("&File");
    EXPECT_EQ(label->Width(), measure.Canvas().TextWidth("File"));
}

TEST_F(StandardControls, GroupBoxLaysOutItsChildrenBelowItsCaption)
{
    TForm* form = MakeForm(300, 200);
    auto* group = new TGroupBox(form);
    group->SetParent(form);
    group->SetCaption("Outbar properties");
    auto* inner = new TCheckBox(form);
    inner->SetParent(group);
    inner->SetAlign(alTop);
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(group->Font());
    // The top-aligned child starts one pixel below the caption's text height and one pixel in from
    // the left edge.
    EXPECT_EQ(inner->Top(), measure.Canvas().TextHeight("0") + 1);
    EXPECT_EQ(inner->Left(), 1);
}

TEST_F(StandardControls, DescriptionsBuildTheStandardControls)
{
    // The classes are registered first so that ReadComponentDescription can create objects from
    // the type names in the text.
    RegisterControlClasses();
    auto* form = new TForm(&App());
    ReadComponentDescription(form, R"(object Form9: TForm
  object GroupBox2: TGroupBox
    Left = 8
    Top = 8
    Width = 200
    Height = 80
    Caption = 'Outbar properties'
    object chkFlat: TCheckBox
      Left = 8
      Top = 16
      Caption = 'Flat groups'
      Checked = True
    end
  end
  object Label5: TLabel
    Left = 8
    Top = 100
    Caption = 'Zarvo Company'
    Font.Color = clNavy
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
end
)");
    // FindComponent on the form reaches chkFlat although it is nested inside GroupBox2 in the
    // text; the nesting shows up as the parent, checked below.
    auto* check = dynamic_cast<TCheckBox*>(form->FindComponent("chkFlat"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label5"));
    ASSERT_TRUE(check && label);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(check->Parent(), form->FindComponent("GroupBox2"));
    EXPECT_EQ(label->Font().Color(), clNavy);
    EXPECT_EQ(label->Font().Height(), -16);
    // Label5 is given no Width in the text, so its width comes from sizing to the bold caption
    // after loading.
    EXPECT_GT(label->Width(), 65);  // sized to its bold caption once loaded
}

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBar.h"

TEST_F(StandardControls, ScreenshotOfADialogWithOneOfEachControl)
{
    TForm* form = MakeForm(420, 250);
    form->SetCaption("Standard controls");
    form->Font().SetName("Tahoma");
    form->Font().SetHeight(-11);
    // place sets the parent before the bounds, so every rectangle is in its parent's client
    // coordinates.
    const auto place = [&](TControl* c, TWinControl* parent, int x, int y, int w, int h) {
        c->SetParent(parent);
        c->SetBounds(x, y, w, h);
    };
    auto* group = new TGroupBox(form);
    place(group, form, 8, 8, 200, 110);
    group->SetCaption("Options");
    auto* check = new TCheckBox(form);
    place(check, group, 10, 20, 150, 17);
    check->SetCaption("Flat groups");
    check->SetChecked(true);
    auto* check2 = new TCheckBox(form);
    place(check2, group, 10, 42, 150, 17);
    check2->SetCaption("Colored hottracking");
    auto* label = new TLabel(form);
    place(label, group, 10, 68, 60, 13);
    label->SetCaption("&View style:");
    auto* combo = new TComboBox(form);
    place(combo, group, 80, 64, 110, 21);
    combo->SetStyle(csDropDownList);
    combo->Items().SetItems({"Icon", "Small Icon"});
    combo->SetItemIndex(0);
    auto* edit = new TEdit(form);
    place(edit, form, 220, 14, 190, 21);
    edit->SetText("Zarvo Company");
    auto* list = new TListBox(form);
    place(list, form, 220, 44, 190, 74);
    list->Items().SetItems({"Inbox", "Calendar", "Contacts", "Tasks", "Notes", "Deleted Items"});
    list->SetItemIndex(1);
    auto* memo = new TMemo(form);
    place(memo, form, 8, 126, 300, 80);
    memo->SetScrollBars(ssVertical);
    memo->Lines().SetText("You can put any control inside a group bar.\r\nAnd not only one control.\r\nLine three\r\n"
                          "Line four\r\nLine five\r\nLine six");
    auto* bar = new TScrollBar(form);
    place(bar, form, 8, 214, 300, 17);
    auto* ok = new TButton(form);
    place(ok, form, 320, 150, 90, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    auto* cancel = new TButton(form);
    place(cancel, form, 320, 182, 90, 25);
    cancel->SetCaption("Cancel");
    auto* status = new TPanel(form);
    status->SetParent(form);
    status->SetAlign(alBottom);
    status->SetHeight(16);
    status->SetBevelOuter(bvLowered);
    status->SetAlignment(taLeftJustify);
    status->SetCaption(" Ready");
    // The form is settled before and after SetFocus, so the edit's focused look is painted before
    // the screenshot is taken.
    Settle();
    edit->SetFocus();
    Settle();
    const std::string path = Screenshot(form, "standard-controls");
    // An empty path would mean no image was written.
    EXPECT_FALSE(path.empty());
    // Every control painted: none of the form's face shows inside them.
    EXPECT_EQ(Pixel(list, 50, 40), ColorToRGB(clWindow));
    EXPECT_EQ(Pixel(edit, 150, 10), ColorToRGB(clWindow));
}

TEST_F(StandardControls, AButtonHeldWhenTheMouseOrFocusIsTakenAwayPushesNothing)
{
    TForm* form = MakeForm(200, 100);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 30);
    auto* other = new TButton(form);
    other->SetParent(form);
    other->SetBounds(100, 10, 80, 30);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    // look copies all 80×30 pixels of the button, so its pushed, focused and unfocused looks can
    // be compared whole.
    auto look = [&] {
        std::vector<TColor> pixels;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x) pixels.push_back(Pixel(button, x, y));
        return pixels;
    };
    other->SetFocus();
    Settle();
    const auto unfocused = look();
    button->SetFocus();
    Settle();
    const auto focused = look();

    // The mouse: another window takes the capture while the button is down.
    Press(button, 40, 15);
    // Held down, the button looks different from its merely focused state.
    EXPECT_NE(look(), focused);
    SetCapture(other->Handle());
    Settle();
    // Once another window has the capture, the button draws as focused but not pushed, and the
    // release afterwards clicks nothing.
    EXPECT_EQ(look(), focused);
    ReleaseCapture();
    Release(button, 40, 15);
    EXPECT_EQ(clicks, 0);

    // The keyboard: Space held while the focus moves on.
    PressKey(VK_SPACE);
    EXPECT_NE(look(), focused);
    other->SetFocus();
    Settle();
    // Moving the focus while Space is held lets the button up without a click, and it now looks
    // unfocused.
    EXPECT_EQ(look(), unfocused);
    ReleaseKey(VK_SPACE);
    EXPECT_EQ(clicks, 0);

    // An ordinary click still clicks.
    Click(button, 40, 15);
    EXPECT_EQ(clicks, 1);
}

TEST_F(StandardControls, AButtonLosesItsFocusLookWhenAnotherFormTakesTheFocus)
{
    TForm* form = MakeForm(200, 100);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 30);
    // The handler opens a box that waits for the user; the idle handler below runs while it waits.
    button->OnClick = [](TObject*) { MessageBox("Over the form.", "Box", MB_OK); };
    button->SetFocus();
    Settle();
    std::string whileTheBoxIsOpen = "the box never waited";
    // The idle handler runs once. It records how the form differs from a full repaint, presses and
    // releases Return to close the box, and removes itself. The first text survives only if the
    // box never waited for idle time.
    Display().SetIdleHandler([&] {
        whileTheBoxIsOpen = DifferenceFromFullRepaint(form);
        Display().KeyDown(VK_RETURN);
        Display().KeyUp(VK_RETURN);
        Display().SetIdleHandler(nullptr);
        return true;
    });
    Click(button, 40, 15);
    // An empty difference means the form, the button's look included, matched a full repaint while
    // the box held the focus.
    EXPECT_EQ(whileTheBoxIsOpen, "");
    EXPECT_EQ(DifferenceFromFullRepaint(form), "");
}
