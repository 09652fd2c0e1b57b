#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Screen.h"
#include "platform/core/Clipboard.h"
#include "tests/controls/EditingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class ComboBox : public EditingFixture {
protected:
    // A focused combo box with ten colour names on a form, logging its
    // events.
    TComboBox* MakeCombo(TComboBoxStyle style)
    {
        Form = MakeForm(300, 200);
        auto* combo = new TComboBox(Form);
        combo->SetParent(Form);
        combo->SetBounds(10, 10, 150, 0);
        combo->SetStyle(style);
        combo->Items().SetItems({"Red", "Green", "Blue", "Black", "White", "Yellow", "Cyan", "Magenta", "Gray", "Brown"});
        combo->OnChange = [this](TObject*) { Log.push_back("change"); };
        combo->OnClick = [this](TObject*) { Log.push_back("click"); };
        combo->OnDropDown = [this](TObject*) { Log.push_back("drop"); };
        combo->OnCloseUp = [this](TObject*) { Log.push_back("close"); };
        Settle();
        combo->SetFocus();
        Settle();
        return combo;
    }

    void ClickButton(TComboBox* combo) { Click(combo, combo->ClientWidth() - 5, combo->ClientHeight() / 2); }

    void ClickItem(TComboBox* combo, int index)
    {
        TCustomListBox* list = combo->DropDownList();
        ASSERT_NE(list, nullptr);
        const TRect r = list->ItemRect(index);
        Click(list, r.Left + 10, (r.Top + r.Bottom) / 2);
    }

    void AltDown()
    {
        PressKey(VK_MENU);
        TapKey(VK_DOWN);
        ReleaseKey(VK_MENU);
    }

    // Whether the drop-down list's window shows on the screen.
    bool ListShowing()
    {
        for (HWND window : TopLevelWindows())
            if (window->Visible() && (window->ExStyle() & WS_EX_NOACTIVATE)) return true;
        return false;
    }

    TForm* Form = nullptr;
    std::vector<std::string> Log;
};

using Events = std::vector<std::string>;

TEST_F(ComboBox, ChoosingWithTheMouseFiresChangeAndClickOnce)
{
    TComboBox* combo = MakeCombo(csDropDownList);
    ClickButton(combo);
    TCustomListBox* list = combo->DropDownList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ListShowing());
    // Under the combo box, as wide, eight rows high.
    const TRect comboRect = GetWindowRect(combo->Handle());
    const TRect listRect = GetWindowRect(list->Handle());
    EXPECT_EQ(listRect.Top, comboRect.Bottom);
    EXPECT_EQ(listRect.Left, comboRect.Left);
    EXPECT_EQ(listRect.Width(), comboRect.Width());
    EXPECT_EQ(list->VisibleRowCount(), 8);
    EXPECT_EQ(list->Height(), 8 * combo->ItemHeight() + 2);

    // The pointer highlights; only a click chooses.
    const TRect row = list->ItemRect(2);
    MoveTo(list, 10, (row.Top + row.Bottom) / 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(Pixel(list, list->ClientWidth() - 30, (row.Top + row.Bottom) / 2), ColorToRGB(clHighlight));
    EXPECT_EQ(combo->ItemIndex(), -1);
    ClickItem(combo, 2);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "Blue");
    EXPECT_EQ(combo->DropDownList(), nullptr);
    EXPECT_FALSE(ListShowing());
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(Log, (Events{"drop", "change", "click", "close"}));

    // Choosing the selected item again is a click but no change.
    Log.clear();
    ClickButton(combo);
    ClickItem(combo, 2);
    EXPECT_EQ(Log, (Events{"drop", "click", "close"}));

    // Pressing on the button, dragging into the list and releasing there
    // chooses as well.
    Log.clear();
    Press(combo, combo->ClientWidth() - 5, 5);
    list = combo->DropDownList();
    ASSERT_NE(list, nullptr);
    const TPoint item4 = combo->ScreenToClient(list->ClientToScreen({10, (list->ItemRect(4).Top + list->ItemRect(4).Bottom) / 2}));
    MoveTo(combo, item4.X, item4.Y);
    EXPECT_EQ(list->ItemIndex(), 4);
    Release(combo, item4.X, item4.Y);
    EXPECT_EQ(combo->Text(), "White");
    EXPECT_EQ(Log, (Events{"drop", "change", "click", "close"}));

    // A second click on the button closes the list without a choice.
    Log.clear();
    Advance(DoubleClickTime + 1);
    ClickButton(combo);
    ClickButton(combo);
    EXPECT_EQ(combo->DropDownList(), nullptr);
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(Log, (Events{"drop", "close"}));
}

TEST_F(ComboBox, KeysSelectWithTheListClosedAndOpen)
{
    TComboBox* combo = MakeCombo(csDropDownList);
    TapKey(VK_DOWN);
    TapKey(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    TapKey(VK_UP);
    TapKey(VK_UP);  // at the top already: nothing
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(Log, (Events{"change", "click", "change", "click", "change", "click"}));

    // Code selects without events.
    Log.clear();
    combo->SetItemIndex(5);
    EXPECT_EQ(combo->Text(), "Yellow");
    combo->SetText("cyan");
    EXPECT_EQ(combo->ItemIndex(), 6);
    combo->SetText("Purple");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(5);
    EXPECT_TRUE(Log.empty());
    EXPECT_THROW(combo->SetItemIndex(10), Exception);
    EXPECT_EQ(combo->ItemIndex(), 5);

    // Alt+Down opens with the selection highlighted; Down moves the
    // highlight only, Enter takes it.
    AltDown();
    ASSERT_NE(combo->DropDownList(), nullptr);
    EXPECT_EQ(combo->DropDownList()->ItemIndex(), 5);
    TapKey(VK_DOWN);
    EXPECT_EQ(combo->DropDownList()->ItemIndex(), 6);
    EXPECT_EQ(combo->ItemIndex(), 5);
    TapKey(VK_RETURN);
    EXPECT_EQ(combo->DropDownList(), nullptr);
    EXPECT_EQ(combo->Text(), "Cyan");
    EXPECT_EQ(Log, (Events{"drop", "change", "click", "close"}));

    // F4 opens too; Escape leaves the selection as it was.
    Log.clear();
    TapKey(VK_F4);
    TapKey(VK_DOWN);
    TapKey(VK_ESCAPE);
    EXPECT_EQ(combo->DropDownList(), nullptr);
    EXPECT_EQ(combo->ItemIndex(), 6);
    EXPECT_EQ(Log, (Events{"drop", "close"}));

    // A letter jumps to the next item starting with it.
    Log.clear();
    Type("b");
    EXPECT_EQ(combo->Text(), "Brown");
    Type("b");
    EXPECT_EQ(combo->Text(), "Blue");
    EXPECT_EQ(Log, (Events{"change", "click", "change", "click"}));
}

TEST_F(ComboBox, EditableTextTakesTypingAndMatchesItems)
{
    TComboBox* combo = MakeCombo(csDropDown);
    Type("Gre");
    EXPECT_EQ(combo->Text(), "Gre");
    EXPECT_EQ(combo->ItemIndex(), -1);
    Type("en");
    EXPECT_EQ(combo->ItemIndex(), 1);  // the text is an item's now
    Backspace();
    EXPECT_EQ(combo->Text(), "Gree");
    EXPECT_EQ(combo->ItemIndex(), -1);
    TapKey(VK_HOME);
    Type("A");
    TapKey(VK_END);
    TapKey(VK_LEFT);
    TapKey(VK_DELETE);
    EXPECT_EQ(combo->Text(), "AGre");
    Type("é");
    EXPECT_EQ(combo->Text(), "AGreé");
    Backspace();
    EXPECT_EQ(combo->Text(), "AGre");
    EXPECT_EQ(Log, Events(10, "change"));  // every edit, no clicks

    // Code sets the text quietly; Down with the list closed selects.
    Log.clear();
    combo->SetText("blue");
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "blue");
    EXPECT_TRUE(Log.empty());
    TapKey(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Black");
    // Choosing an item whose text was typed in another case replaces the text.
    combo->SetText("white");
    AltDown();
    Enter();
    EXPECT_EQ(combo->Text(), "White");
    EXPECT_EQ(Log, (Events{"change", "click", "drop", "change", "click", "close"}));
}

TEST_F(ComboBox, EditableTextSelectsAndUsesTheClipboardAsAnEditDoes)
{
    TComboBox* combo = MakeCombo(csDropDown);
    Type("Green apple");
    Chord({VK_SHIFT, VK_CONTROL}, VK_LEFT);  // back over "apple"
    Ctrl('C');
    EXPECT_EQ(GetClipboardText(), "apple");
    Type("tea");  // typing replaces the selection
    EXPECT_EQ(combo->Text(), "Green tea");
    Ctrl('A');
    Ctrl('X');
    EXPECT_EQ(GetClipboardText(), "Green tea");
    EXPECT_EQ(combo->Text(), "");
    // A pasted line break ends what goes in: the text is one line.
    SetClipboardText("Cyan\r\nRed");
    Ctrl('V');
    EXPECT_EQ(combo->Text(), "Cyan");
    EXPECT_EQ(combo->ItemIndex(), 6);
    EXPECT_EQ(Log, Events(11 + 3 + 1 + 1, "change"));  // every user edit, nothing for copying
    // Enter kept from the open list by a handler breaks no line either.
    combo->OnKeyDown = [](TObject*, std::uint16_t& key, TShiftState) {
        if (key == VK_RETURN) key = 0;
    };
    AltDown();
    Enter();
    EXPECT_EQ(combo->Text(), "Cyan");
    combo->OnKeyDown = nullptr;
    TapKey(VK_ESCAPE);

    // Code's text leaves the caret after it; dragging over the text selects.
    Log.clear();
    combo->SetText("Magenta");
    Type("s");
    EXPECT_EQ(combo->Text(), "Magentas");
    const int middle = combo->ClientHeight() / 2;
    Press(combo, 2, middle);
    MoveTo(combo, Width(combo, "Mag") + 2, middle);
    Release(combo, Width(combo, "Mag") + 2, middle);
    Ctrl('C');
    EXPECT_EQ(GetClipboardText(), "Mag");
    EXPECT_EQ(Log, (Events{"change"}));

    // Disabled, the text is greyed: nothing dark is left of it.
    const auto darkInText = [&] {
        for (int y = 0; y < combo->ClientHeight(); ++y)
            for (int x = 0; x < combo->ClientWidth() - 20; ++x) {
                const TColor c = Pixel(combo, x, y);
                if (std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 96) return true;
            }
        return false;
    };
    EXPECT_TRUE(darkInText());
    combo->SetEnabled(false);
    Settle();
    EXPECT_FALSE(darkInText());
}

TEST_F(ComboBox, EditableTextTakesTheFocusOnTheComboBoxsBehalf)
{
    TComboBox* combo = MakeCombo(csDropDown);
    const auto addButton = [this](int top) {
        auto* button = new TButton(Form);
        button->SetParent(Form);
        button->SetBounds(200, top, 75, 25);
        return button;
    };
    TButton* first = addButton(10);
    TButton* second = addButton(50);
    Settle();
    EXPECT_EQ(Form->ActiveControl(), combo);
    // Tab moves on from the combo box, both ways round.
    TapKey(VK_TAB);
    EXPECT_TRUE(first->Focused());
    PressKey(VK_SHIFT);
    TapKey(VK_TAB);
    EXPECT_EQ(Form->ActiveControl(), combo);
    TapKey(VK_TAB);
    ReleaseKey(VK_SHIFT);
    EXPECT_TRUE(second->Focused());
    TapKey(VK_TAB);
    EXPECT_EQ(Form->ActiveControl(), combo);
    Type("x");  // the keys reach the text
    EXPECT_EQ(combo->Text(), "x");
    TapKey(VK_TAB);
    EXPECT_TRUE(first->Focused());

    // The button opens and closes the list while the text has the focus;
    // the focus leaving the text closes it too.
    combo->SetFocus();
    Settle();
    Log.clear();
    ClickButton(combo);
    ASSERT_NE(combo->DropDownList(), nullptr);
    Advance(DoubleClickTime + 1);
    ClickButton(combo);
    EXPECT_EQ(combo->DropDownList(), nullptr);
    AltDown();
    ASSERT_NE(combo->DropDownList(), nullptr);
    TapKey(VK_TAB);
    EXPECT_EQ(combo->DropDownList(), nullptr);
    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(Log, (Events{"drop", "close", "drop", "close"}));

    // Freed by its own handler on a key that reached its text field: the
    // field goes with it, and the keys after reach nothing freed.
    combo->SetFocus();
    Settle();
    const int controls = Form->ControlCount();
    combo->OnChange = [combo](TObject*) { combo->Free(); };
    TapKey(VK_DOWN);
    Type("z");
    EXPECT_EQ(Form->ControlCount(), controls - 1);
}

TEST_F(ComboBox, ListClosesWithoutChangeWhenAttentionMovesAway)
{
    TComboBox* combo = MakeCombo(csDropDownList);
    auto* other = new TButton(Form);
    other->SetParent(Form);
    other->SetBounds(200, 150, 75, 25);
    combo->SetItemIndex(3);
    const auto deliver = [this](TInputEvent::Kind kind) {
        TInputEvent event;
        event.Type = kind;
        Display().Post(event);
        Settle();
    };
    struct Case {
        const char* Name;
        std::function<void()> Act;
        std::function<void()> Undo;
    };
    const Case cases[] = {
        {"click elsewhere", [&] { Click(Form, 250, 100); }, [] {}},
        {"focus moves", [&] { TapKey(VK_TAB); }, [&] { combo->SetFocus(); }},
        {"program deactivated", [&] { deliver(TInputEvent::AppDeactivate); },
         [&] { deliver(TInputEvent::AppActivate); }},
        {"hidden", [&] { combo->Hide(); }, [&] { combo->Show(); combo->SetFocus(); }},
        {"disabled", [&] { combo->SetEnabled(false); }, [&] { combo->SetEnabled(true); combo->SetFocus(); }},
    };
    for (const Case& c : cases) {
        Settle();
        AltDown();
        ASSERT_NE(combo->DropDownList(), nullptr) << c.Name;
        TapKey(VK_DOWN);
        c.Act();
        Settle();
        EXPECT_EQ(combo->DropDownList(), nullptr) << c.Name;
        EXPECT_FALSE(ListShowing()) << c.Name;
        EXPECT_EQ(combo->ItemIndex(), 3) << c.Name;
        c.Undo();
    }
    // A disabled combo box does not open.
    combo->SetEnabled(false);
    Settle();
    ClickButton(combo);
    EXPECT_EQ(combo->DropDownList(), nullptr);
    combo->SetEnabled(true);
    combo->SetFocus();
    Settle();
    // Freed while open: the list goes with it.
    AltDown();
    ASSERT_TRUE(ListShowing());
    combo->Free();
    Settle();
    EXPECT_FALSE(ListShowing());
}

TEST_F(ComboBox, ListOpensAboveWhenThereIsNoRoomBelowAndHeightFollowsTheFont)
{
    TComboBox* combo = MakeCombo(csDropDown);
    EXPECT_EQ(combo->Height(), combo->ItemHeight() + 6);
    combo->SetHeight(50);  // the height is not the user's to choose
    EXPECT_EQ(combo->Height(), combo->ItemHeight() + 6);
    const int before = combo->Height();
    combo->Font().SetHeight(-20);
    EXPECT_GT(combo->Height(), before);
    EXPECT_EQ(combo->Height(), combo->ItemHeight() + 6);
    EXPECT_THROW(combo->SetDropDownCount(0), Exception);
    combo->SetDropDownCount(3);

    Form->SetTop(Screen().Height() - 100);
    Settle();
    AltDown();
    TCustomListBox* list = combo->DropDownList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetWindowRect(list->Handle()).Bottom, GetWindowRect(combo->Handle()).Top);
    EXPECT_EQ(list->Height(), 3 * combo->ItemHeight() + 2);
    // With the list open the wheel scrolls it.
    TInputEvent wheel;
    wheel.Type = TInputEvent::MouseWheel;
    wheel.Position = list->ClientToScreen({5, 5});
    wheel.WheelDelta = -120;
    Display().Post(wheel);
    Settle();
    EXPECT_EQ(list->TopIndex(), 3);
    // Its scroll bar works without taking the focus or closing the list.
    Click(list, list->ClientWidth() - 8, 4);
    EXPECT_EQ(list->TopIndex(), 2);
    EXPECT_EQ(combo->DropDownList(), list);
    EXPECT_EQ(Form->ActiveControl(), combo);
}
