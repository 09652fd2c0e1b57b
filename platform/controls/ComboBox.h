#pragma once

#include "platform/base/Strings.h"
#include "platform/controls/CustomControl.h"
#include "platform/core/Input.h"

class TCustomListBox;
class TComboDropDown;
class TComboField;

// csDropDown: the text can be edited and the list offers items for it;
// csDropDownList: the text is always the selected item's.
enum TComboBoxStyle { csDropDown, csDropDownList };

// A text field with a button that drops down a list of items to choose
// from. The drop-down list is a popup window of its own under the combo box
// (above it when there is no room below); it closes on a choice, Escape, a
// click elsewhere, the combo box losing the focus, being hidden or
// destroyed, and the program being deactivated.
//
// With the list closed Up and Down change the selection, and in
// csDropDownList a letter jumps to the next item starting with it; F4 or
// Alt+Down opens the list, where the arrows move the highlight, Enter takes
// it and Escape leaves the selection as it was.
//
// The editable text of csDropDown is a text field that works as an edit
// box does: a blinking caret, a selection made with the mouse or Shift, and
// the clipboard keys. The field takes the focus on the combo box's behalf;
// the form still knows the combo box as its focused control.
//
// OnChange fires when the user changes the text or the selection, OnClick
// when the user selects an item; neither fires for changes made in code.
class TCustomComboBox : public TCustomControl {
public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);

    TStrings& Items() { return FItems; }
    void SetItems(const TStrings& value) { FItems.Assign(&value); }

    // The selected item, -1 for none; an index outside the items raises
    // Exception. Selecting sets the text to the item's.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);

    // In csDropDown any text, selecting the item that matches it (ignoring
    // case) if there is one; in csDropDownList it selects the matching item,
    // or none.
    void SetText(const std::string& value) override;

    // The height of a row of the list and of the text; until set, the
    // height of a line in the font plus two pixels. The combo box's own
    // height follows from it.
    int ItemHeight() const { return FItemHeight > 0 ? FItemHeight : FFontItemHeight; }
    void SetItemHeight(int value);

    // The most rows the drop-down list shows before it scrolls.
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value);

    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool value);
    // The list while it is dropped down, else null.
    TCustomListBox* DropDownList() const;

    void SetBounds(int left, int top, int width, int height) override;
    void Dispatch(TMessage& message) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Resize() override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    bool WantsKey(std::uint16_t key) override;
    virtual void Change();

private:
    friend class TComboDropDown;
    friend class TComboField;

    void DropDown();
    // Closes the list; with `accept` the highlighted item becomes the
    // selection as if the user had chosen it.
    void CloseUp(bool accept);
    // Takes the list off the screen without any event; whether it was open.
    bool HideDropDown();
    void ChooseFromList(int index);
    // Makes `index` the selection and its text the combo box's.
    void Select(int index);
    // Shows `text` as the combo box's without an event; the caret goes
    // after it.
    void ShowText(const std::string& text);
    // A selection made by the user: the events fire when it changed, and
    // OnClick also when the item came from the list.
    void SelectByUser(int index, bool fromList);
    // The text field's text changed.
    void FieldChanged();
    void EditedByUser();
    // Whether the focus is on the combo box or its text field.
    bool FocusInside() const;
    // The focus moved; once it has left, the list closes.
    void FocusMoved();
    void PassFocusToField();
    void PlaceField();
    int MatchingItem(const std::string& text) const;
    void ItemsChanged();
    void AdjustHeight();
    int FixedHeight();
    TRect ButtonRect();
    TRect TextRect();
    // The selected item's text in the text area, for csDropDownList.
    void PaintSelectedText();
    void SetButtonPushed(bool value);

    TComboBoxStyle FStyle = csDropDown;
    TStrings FItems;
    int FItemIndex = -1;
    int FItemHeight = 0;
    int FFontItemHeight = 16;
    int FDropDownCount = 8;
    bool FDroppedDown = false;
    bool FButtonHeld = false;     // the left button went down on the combo and is held
    bool FButtonPushed = false;   // the drop-down button is drawn pushed
    bool FShowingText = false;    // the text field's text is being set from here
    TComboDropDown* FDropDown = nullptr;
    TComboField* FField = nullptr;
    HHOOK FMouseHook = 0;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};
