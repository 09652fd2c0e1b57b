#include "platform/controls/ComboBox.h"

#include "platform/base/Utf8.h"
#include "platform/base/Exception.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Screen.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FrameControl.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr int kButtonWidth = 16;
constexpr int kTextIndent = 2;


bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t PreviousBoundary(const std::string& text, std::size_t pos)
{
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && IsContinuationByte(text[pos])) --pos;
    return pos;
}

std::size_t NextBoundary(const std::string& text, std::size_t pos)
{
    if (pos >= text.size()) return text.size();
    ++pos;
    while (pos < text.size() && IsContinuationByte(text[pos])) ++pos;
    return pos;
}

}  // namespace

// The list of a combo box while it is dropped down: a popup window that
// never takes the focus (the combo box keeps it and steers the list with
// its keys), highlights the item under the pointer and hands a clicked item
// to the combo box.
class TComboDropDown : public TCustomListBox {
public:
    explicit TComboDropDown(TCustomComboBox& combo) : TCustomListBox(nullptr), FCombo(combo)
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

TCustomComboBox::TCustomComboBox(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
    SetColor(clWindow);
    SetTabStop(true);
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    FFontItemHeight = LineHeight(Font()) + 2;
    SetBounds(0, 0, 145, 0);
}

TCustomComboBox::~TCustomComboBox()
{
    Destroying();
    HideDropDown();
    // The list may be handling the message that led here; it goes once that
    // has returned.
    if (FDropDown) FDropDown->Free();
}

void TCustomComboBox::SetStyle(TComboBoxStyle value)
{
    if (FStyle == value) return;
    FStyle = value;
    if (FStyle == csDropDownList) FText = FItemIndex >= 0 ? FItems[FItemIndex] : std::string();
    FCaret = FText.size();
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
    FText = index >= 0 ? FItems[index] : std::string();
    FCaret = FText.size();
    Invalidate();
}

void TCustomComboBox::SetText(const std::string& value)
{
    if (FStyle == csDropDownList) {
        SetItemIndex(MatchingItem(value));
        return;
    }
    if (FText == value) return;
    FText = value;
    FCaret = FText.size();
    FItemIndex = MatchingItem(value);
    Invalidate();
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
    if (FStyle == csDropDownList) {
        FText = FItemIndex >= 0 ? FItems[FItemIndex] : std::string();
        FCaret = FText.size();
    }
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
    AddBorder(params);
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
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    const TRect area = TextRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(area);

    TRect textRect = InflateRect(area, -1, -1);
    TColor textColor = Enabled() ? Font().Color() : clGrayText;
    const bool showSelection = FStyle == csDropDownList && Focused() && Enabled();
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

    if (FStyle == csDropDown && Focused()) {
        // A thin caret, always on: nothing here blinks.
        const int x = text.Left + canvas.TextWidth(std::string_view(FText).substr(0, FCaret));
        const int height = LineHeight(Font());
        const int top = (area.Top + area.Bottom - height) / 2;
        canvas.Brush().SetColor(Font().Color());
        canvas.FillRect({x, top, x + 1, top + height});
    }

    const unsigned state = DFCS_SCROLLDOWN | (FButtonPushed ? unsigned{DFCS_PUSHED} : 0u) |
                           (Enabled() ? 0u : unsigned{DFCS_INACTIVE});
    DrawFrameControl(canvas.Handle(), ButtonRect(), DFC_SCROLL, state);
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
    if (!ComponentState().Contains(csDestroying)) Invalidate();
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

void TCustomComboBox::EditedByUser()
{
    FItemIndex = MatchingItem(FText);
    if (FDroppedDown) FDropDown->MoveHighlight(FItemIndex);
    Invalidate();
    Change();
}

void TCustomComboBox::InsertText(char32_t character)
{
    const std::string bytes = EncodeUtf8(character);
    FText.insert(FCaret, bytes);
    FCaret += bytes.size();
    EditedByUser();
}

bool TCustomComboBox::EditKey(std::uint16_t key)
{
    switch (key) {
    case VK_LEFT: FCaret = PreviousBoundary(FText, FCaret); break;
    case VK_RIGHT: FCaret = NextBoundary(FText, FCaret); break;
    case VK_HOME: FCaret = 0; break;
    case VK_END: FCaret = FText.size(); break;
    case VK_BACK:
    case VK_DELETE: {
        const std::size_t from = key == VK_BACK ? PreviousBoundary(FText, FCaret) : FCaret;
        const std::size_t to = key == VK_BACK ? FCaret : NextBoundary(FText, FCaret);
        if (from == to) return true;
        FText.erase(from, to - from);
        FCaret = from;
        EditedByUser();
        return true;
    }
    default: return false;
    }
    Invalidate();
    return true;
}

int TCustomComboBox::CaretFromX(int x)
{
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(Font());
    const int left = TextRect().Left + kTextIndent;
    // The boundary nearest to x.
    std::size_t best = 0;
    int bestDistance = std::abs(x - left);
    for (std::size_t pos = NextBoundary(FText, 0); pos <= FText.size() && pos > 0; pos = NextBoundary(FText, pos)) {
        const int distance = std::abs(x - left - measure.Canvas().TextWidth(std::string_view(FText).substr(0, pos)));
        if (distance < bestDistance) {
            best = pos;
            bestDistance = distance;
        }
        if (pos == FText.size()) break;
    }
    return static_cast<int>(best);
}

void TCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        const bool onButton = ButtonRect().Contains({x, y});
        if (FDroppedDown) {
            CloseUp(false);
        } else if (onButton || FStyle == csDropDownList) {
            FButtonHeld = true;
            DropDown();
        } else {
            FCaret = static_cast<std::size_t>(CaretFromX(x));
            Invalidate();
        }
        SetButtonPushed(FButtonHeld && onButton);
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
    if (FStyle == csDropDown && EditKey(key)) key = 0;
}

void TCustomComboBox::KeyPress(char32_t& key)
{
    TCustomControl::KeyPress(key);
    if (key < U' ' || key == 0x7F) return;
    if (FStyle == csDropDown) {
        InsertText(key);
    } else if (FDroppedDown) {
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
        Invalidate();
        break;
    case WM_KILLFOCUS:
        CloseUp(false);
        Invalidate();
        break;
    case WM_CANCELMODE:
        FButtonHeld = false;
        SetButtonPushed(false);
        break;
    case WM_DESTROY:
        HideDropDown();
        break;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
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
