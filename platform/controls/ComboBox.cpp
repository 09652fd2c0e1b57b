#include "platform/controls/ComboBox.h"

#include "platform/base/Exception.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Screen.h"
#include "platform/graphics/FrameControl.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <functional>
#include <strings.h>

namespace {

constexpr int kButtonWidth = 16;
constexpr int kTextIndent = 2;

}  // namespace

// The list of a combo box while it is dropped down: a popup window that
// never takes the focus (the combo box keeps it and steers the list with
// its keys), highlights the item under the pointer and hands a clicked item
// to the combo box.
class TComboDropDown : public TCustomListBox {
public:
    explicit TComboDropDown(TCustomComboBox& combo) : TCustomListBox(&combo), FCombo(combo)
    {
        SetVisible(false);
        SetTabStop(false);
        SetBorderStyle(bsNone);
        SetPopupFrame(true);
    }

    // Highlights the item under a screen point, if there is one.
    void HoverAt(TPoint screen) { Hover(ScreenToClient(screen)); }

    // The item under a screen point, or -1.
    int ItemAtScreen(TPoint screen)
    {
        if (!HandleAllocated() || !Visible()) return -1;
        return ItemAtPos(ScreenToClient(screen), true);
    }

    void MoveHighlight(int index)
    {
        if (index >= 0) SetItemIndex(index);
    }

    void Dispatch(TMessage& message) override
    {
        if (message.Msg == WM_ACTIVATEAPP && message.WParam == 0) {
            TDispatchGuard guard(&FCombo);
            FCombo.CloseUp(false);
            return;
        }
        TCustomListBox::Dispatch(message);
    }

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomListBox::CreateParams(params);
        // The frame is the list's own: a bordered top-level window would get
        // a raised frame.
        params.Style = WS_POPUP;
        params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
        params.WndParent = nullptr;
        params.ClassStyle |= CS_SAVEBITS;
    }

    void ItemMouseDown(TPoint p, TShiftState) override { Hover(p); }
    void ItemMouseMove(TPoint p, TShiftState) override { Hover(p); }

    void ItemMouseUp(TPoint p) override
    {
        const int index = ItemAtPos(p, true);
        if (index < 0) return;
        // The combo box's handlers may free it; it stays until they return.
        TDispatchGuard guard(&FCombo);
        FCombo.ChooseFromList(index);
    }

private:
    void Hover(TPoint p)
    {
        const int index = ItemAtPos(p, true);
        if (index >= 0) SetItemIndex(index);
    }

    TCustomComboBox& FCombo;
};

// The text field of a csDropDown combo box: a borderless edit over the text
// area. The combo box sees its keys first, to select and to open the list,
// and hears of every change of its text.
class TComboField : public TCustomEdit {
public:
    explicit TComboField(TCustomComboBox& combo) : TCustomEdit(&combo), FCombo(&combo)
    {
        SetBorderStyle(bsNone);
        SetTabStop(false);
        SetParentColor(true);
        SetParent(&combo);
    }

    // The combo box is going; nothing the field does reaches it now.
    void Detach() { FCombo = nullptr; }

    void Dispatch(TMessage& message) override
    {
        switch (message.Msg) {
        case WM_MOUSEWHEEL:
            // The wheel scrolls the open list.
            if (FCombo) {
                message.Result = FCombo->Perform(message.Msg, message.WParam, message.LParam);
                return;
            }
            break;
        case WM_SETFOCUS:
            TCustomEdit::Dispatch(message);
            // The form goes on knowing the combo box as its focused control,
            // so that Tab and Shift+Tab move on from it rather than back in.
            if (FCombo)
                if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(FCombo);
            return;
        case WM_KILLFOCUS:
            TCustomEdit::Dispatch(message);
            ToCombo([](TCustomComboBox& combo) { combo.FocusMoved(); });
            return;
        case WM_DESTROY:
            // The field's window goes just before the combo box's: the list
            // goes as quietly as the combo box's own window takes it.
            if (FCombo) FCombo->HideDropDown();
            break;
        default:
            break;
        }
        TCustomEdit::Dispatch(message);
    }

protected:
    bool WantsKey(std::uint16_t key) override { return FCombo && FCombo->WantsKey(key); }

    void KeyDown(std::uint16_t& key, TShiftState shift) override
    {
        if (ToCombo([&](TCustomComboBox& combo) { combo.KeyDown(key, shift); }) && key != 0)
            TCustomEdit::KeyDown(key, shift);
    }

    void KeyPress(char32_t& key) override
    {
        // A single line: Enter never breaks it, not even while the open list
        // makes Enter wanted.
        if (ToCombo([&](TCustomComboBox& combo) { combo.KeyPress(key); }) && key != 0 && key != U'\r')
            TCustomEdit::KeyPress(key);
    }

    void KeyUp(std::uint16_t& key, TShiftState shift) override
    {
        ToCombo([&](TCustomComboBox& combo) { combo.KeyUp(key, shift); });
    }

    void Change() override
    {
        ToCombo([](TCustomComboBox& combo) { combo.FieldChanged(); });
    }

private:
    // Calls into the combo box, which stays until the call has returned even
    // if a handler frees it; whether the combo box is still there after.
    bool ToCombo(const std::function<void(TCustomComboBox&)>& call)
    {
        if (!FCombo) return false;
        {
            TDispatchGuard guard(FCombo);
            call(*FCombo);
        }
        return FCombo != nullptr;
    }

    TCustomComboBox* FCombo;
};

TCustomComboBox::TCustomComboBox(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
    SetColor(clWindow);
    SetTabStop(true);
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    FFontItemHeight = LineHeight(Font()) + 2;
    FField = new TComboField(*this);
    SetBounds(0, 0, 145, 0);
}

TCustomComboBox::~TCustomComboBox()
{
    Destroying();
    FField->Detach();
    HideDropDown();
    // The list may be handling the message that led here; it goes once that
    // has returned.
    if (FDropDown) FDropDown->Free();
}

void TCustomComboBox::SetStyle(TComboBoxStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    // The focus comes off the field before it hides, and onto it when it shows.
    if (FocusInside()) ::SetFocus(Handle());
    FField->SetVisible(FStyle == csDropDown);
    if (Focused()) PassFocusToField();
    if (FStyle == csDropDownList) Select(FItemIndex);
    Invalidate();
}

void TCustomComboBox::SetItemIndex(int value)
{
    if (value < -1 || value >= FItems.Count())
        throw EListError(value);
    if (value != FItemIndex) Select(value);
}

void TCustomComboBox::Select(int index)
{
    FItemIndex = index;
    ShowText(index >= 0 ? FItems[index] : std::string());
}

void TCustomComboBox::ShowText(const std::string& text)
{
    FText = text;
    {
        TFlagScope quiet(FShowingText);
        FField->SetText(text);
    }
    FField->SetSelStart(static_cast<int>(text.size()));
    Invalidate();
}

void TCustomComboBox::SetText(const std::string& value)
{
    if (FStyle == csDropDownList) {
        SetItemIndex(MatchingItem(value));
        return;
    }
    if (FText == value) return;
    FItemIndex = MatchingItem(value);
    ShowText(value);
}

void TCustomComboBox::SetItemHeight(int value)
{
    if (value < 1) throw Exception("Item height must be at least 1 (" + std::to_string(value) + ")");
    if (value == FItemHeight) return;
    FItemHeight = value;
    AdjustHeight();
}

void TCustomComboBox::SetDropDownCount(int value)
{
    if (value < 1) throw Exception("Drop-down count must be at least 1 (" + std::to_string(value) + ")");
    FDropDownCount = value;
}

void TCustomComboBox::SetDroppedDown(bool value)
{
    if (value)
        DropDown();
    else
        CloseUp(false);
}

TCustomListBox* TCustomComboBox::DropDownList() const
{
    return FDroppedDown ? FDropDown : nullptr;
}

int TCustomComboBox::MatchingItem(const std::string& text) const
{
    for (int i = 0; i < FItems.Count(); ++i)
        if (strcasecmp(FItems[i].c_str(), text.c_str()) == 0) return i;
    return -1;
}

void TCustomComboBox::ItemsChanged()
{
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    if (FStyle == csDropDownList) Select(FItemIndex);
    Invalidate();
}

int TCustomComboBox::FixedHeight()
{
    const int frame = Ctl3D() ? 2 : 1;
    return ItemHeight() + 2 + 2 * frame;
}

void TCustomComboBox::AdjustHeight()
{
    SetBounds(Left(), Top(), Width(), FixedHeight());
}

void TCustomComboBox::SetBounds(int left, int top, int width, int)
{
    // The height always follows from the font (or ItemHeight).
    TCustomControl::SetBounds(left, top, width, FixedHeight());
}

void TCustomComboBox::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
    AddBorder(params);
}

void TCustomComboBox::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The window's border takes its room from the client area.
    PlaceField();
}

void TCustomComboBox::Resize()
{
    TCustomControl::Resize();
    PlaceField();
}

void TCustomComboBox::PlaceField()
{
    const TRect area = TextRect();
    FField->SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

TRect TCustomComboBox::ButtonRect()
{
    const TRect client = ClientRect();
    return {std::max(client.Left, client.Right - kButtonWidth), client.Top, client.Right, client.Bottom};
}

TRect TCustomComboBox::TextRect()
{
    const TRect client = ClientRect();
    return {client.Left, client.Top, ButtonRect().Left, client.Bottom};
}

void TCustomComboBox::SetButtonPushed(bool value)
{
    if (FButtonPushed == value) return;
    FButtonPushed = value;
    Invalidate();
}

void TCustomComboBox::Paint()
{
    // In csDropDown the text field covers the text area.
    if (FStyle == csDropDownList) PaintSelectedText();
    const unsigned state = DFCS_SCROLLDOWN | (FButtonPushed ? unsigned{DFCS_PUSHED} : 0u) |
                           (Enabled() ? 0u : unsigned{DFCS_INACTIVE});
    DrawFrameControl(Canvas().Handle(), ButtonRect(), DFC_SCROLL, state);
}

void TCustomComboBox::PaintSelectedText()
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    const TRect area = TextRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(area);

    TRect textRect = InflateRect(area, -1, -1);
    TColor textColor = Enabled() ? Font().Color() : clGrayText;
    const bool showSelection = Focused() && Enabled();
    if (showSelection) {
        canvas.Brush().SetColor(clHighlight);
        canvas.FillRect(textRect);
        textColor = clHighlightText;
    }
    canvas.Font().SetColor(textColor);
    canvas.Brush().SetStyle(bsClear);
    TRect text{textRect.Left + kTextIndent - 1, textRect.Top, textRect.Right - 1, textRect.Bottom};
    DrawText(canvas.Handle(), FText, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (showSelection) canvas.DrawFocusRect(textRect);
}

void TCustomComboBox::DropDown()
{
    if (FDroppedDown || !Showing() || !Enabled()) return;
    // The handler may still fill the list.
    if (OnDropDown) OnDropDown(this);
    if (!FDropDown) FDropDown = new TComboDropDown(*this);
    FDropDown->SetFont(Font());
    FDropDown->SetItemHeight(ItemHeight());
    FDropDown->SetItems(FItems);
    const int rows = std::clamp(FItems.Count(), 1, FDropDownCount);
    const int height = rows * ItemHeight() + 2;
    const TRect combo = GetWindowRect(Handle());
    int top = combo.Bottom;
    if (top + height > Screen().Height() && combo.Top - height >= 0) top = combo.Top - height;
    FDropDown->SetBounds(combo.Left, top, combo.Width(), height);
    FDropDown->SetItemIndex(FItemIndex);
    if (FItemIndex >= 0) FDropDown->MakeVisible(FItemIndex);
    FDropDown->Show();
    FDroppedDown = true;
    // A press anywhere but on the list or the combo box itself closes it.
    FMouseHook = SetMouseHook([this](std::uint32_t, HWND target, TPoint) {
        if (!FDroppedDown) return;
        const HWND top = target ? target->TopLevel() : nullptr;
        if (HandleAllocated() && target == Handle()) return;
        if (FDropDown->HandleAllocated() && top == FDropDown->Handle()) return;
        TDispatchGuard guard(this);
        CloseUp(false);
    });
    Invalidate();
}

bool TCustomComboBox::HideDropDown()
{
    if (!FDroppedDown) return false;
    FDroppedDown = false;
    UnhookWindowsHookEx(FMouseHook);
    FMouseHook = 0;
    FDropDown->Hide();
    if (!IsBeingDestroyed()) Invalidate();
    return true;
}

void TCustomComboBox::CloseUp(bool accept)
{
    const int highlighted = FDroppedDown ? FDropDown->ItemIndex() : -1;
    if (!HideDropDown()) return;
    if (accept && highlighted >= 0) SelectByUser(highlighted, true);
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::ChooseFromList(int index)
{
    if (!FDroppedDown) return;
    FDropDown->SetItemIndex(index);
    CloseUp(true);
}

void TCustomComboBox::SelectByUser(int index, bool fromList)
{
    if (index < 0 || index >= FItems.Count()) return;
    const bool changed = index != FItemIndex || FText != FItems[index];
    if (changed) {
        Select(index);
        Change();
    }
    if (changed || fromList) Click();
}

void TCustomComboBox::Change()
{
    if (OnChange) OnChange(this);
}

void TCustomComboBox::FieldChanged()
{
    FText = FField->Text();
    if (!FShowingText) EditedByUser();
}

void TCustomComboBox::EditedByUser()
{
    FItemIndex = MatchingItem(FText);
    if (FDroppedDown) FDropDown->MoveHighlight(FItemIndex);
    Invalidate();
    Change();
}

bool TCustomComboBox::FocusInside() const
{
    return Focused() || FField->Focused();
}

void TCustomComboBox::FocusMoved()
{
    if (!FocusInside()) CloseUp(false);
}

void TCustomComboBox::PassFocusToField()
{
    if (FStyle == csDropDown && FField->Visible()) ::SetFocus(FField->Handle());
}

void TCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        if (CanFocus() && !FocusInside()) SetFocus();
        // The text field takes the presses on the text of csDropDown.
        if (FDroppedDown) {
            CloseUp(false);
        } else {
            FButtonHeld = true;
            DropDown();
        }
        SetButtonPushed(FButtonHeld && ButtonRect().Contains({x, y}));
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomComboBox::MouseMove(TShiftState shift, int x, int y)
{
    if (FButtonHeld) {
        SetButtonPushed(ButtonRect().Contains({x, y}));
        // Dragging from the button into the open list highlights as it goes.
        if (FDroppedDown) FDropDown->HoverAt(ClientToScreen({x, y}));
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && FButtonHeld) {
        FButtonHeld = false;
        SetButtonPushed(false);
        // Released over an item after dragging into the list: that item.
        if (FDroppedDown) {
            const int index = FDropDown->ItemAtScreen(ClientToScreen({x, y}));
            if (index >= 0) ChooseFromList(index);
        }
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomComboBox::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (key == 0) return;
    if (key == VK_F4 || (shift.Contains(ssAlt) && (key == VK_DOWN || key == VK_UP))) {
        if (FDroppedDown)
            CloseUp(true);
        else
            DropDown();
        key = 0;
        return;
    }
    if (FDroppedDown) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            CloseUp(key == VK_RETURN);
            key = 0;
            return;
        }
        const int target = NavigateList(key, FDropDown->ItemIndex(), FItems.Count(), FDropDown->VisibleRowCount() - 1);
        const bool editing = FStyle == csDropDown && (key == VK_HOME || key == VK_END);
        if (target >= 0 && !editing) {
            FDropDown->MoveHighlight(target);
            key = 0;
            return;
        }
    } else {
        const bool listKey = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                             (FStyle == csDropDownList && (key == VK_HOME || key == VK_END));
        const int target = listKey ? NavigateList(key, FItemIndex, FItems.Count(), FDropDownCount - 1) : -1;
        if (target >= 0) {
            SelectByUser(target, false);
            key = 0;
            return;
        }
    }
}

void TCustomComboBox::KeyPress(char32_t& key)
{
    TCustomControl::KeyPress(key);
    // The text field types the characters of csDropDown.
    if (key < U' ' || key == 0x7F || FStyle == csDropDown) return;
    if (FDroppedDown) {
        FDropDown->MoveHighlight(FindItemStartingWith(FItems, key, FDropDown->ItemIndex()));
    } else {
        SelectByUser(FindItemStartingWith(FItems, key, FItemIndex), false);
    }
    key = 0;
}

bool TCustomComboBox::WantsKey(std::uint16_t key)
{
    return FDroppedDown && (key == VK_RETURN || key == VK_ESCAPE);
}

void TCustomComboBox::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        message.Result = 1;
        return;
    case WM_MOUSEWHEEL:
        if (FDroppedDown) {
            message.Result = FDropDown->Perform(message.Msg, message.WParam, message.LParam);
            return;
        }
        break;
    case WM_SETFOCUS:
        TCustomControl::Dispatch(message);
        Invalidate();
        PassFocusToField();
        return;
    case WM_KILLFOCUS:
        FocusMoved();
        Invalidate();
        break;
    case WM_CANCELMODE:
        FButtonHeld = false;
        SetButtonPushed(false);
        break;
    case WM_DESTROY:
        HideDropDown();
        break;
    case CM_ENABLEDCHANGED:
        FField->SetEnabled(Enabled());
        [[fallthrough]];
    case CM_VISIBLECHANGED:
    case CM_SHOWINGCHANGED:
        CloseUp(false);
        break;
    case CM_FONTCHANGED:
        FFontItemHeight = LineHeight(Font()) + 2;
        AdjustHeight();
        break;
    case CM_CTL3DCHANGED:
        RecreateWnd();
        AdjustHeight();
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}
