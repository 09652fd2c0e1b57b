/*
 * Implements a menu tree, the popup window that shows one item's children, and a popup menu that
 * runs its own message loop until that window closes. A TMenuItem keeps parent and child links,
 * and when what it shows changes it tells the TMenuWindow registered on its parent, which lays out
 * and repaints again. TPopupMenu::Popup builds the window over its root item and installs mouse
 * and keyboard hooks: a press outside the window closes it, and keys go to KeyPressed. It then
 * pumps messages until the window is Closed, frees it, and only then clicks the chosen item. Free
 * notifications close the window when the root or any shown item is destroyed.
 */
#include "platform/controls/Menus.h"

#include "platform/base/Exception.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Screen.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Edge.h"
#include "platform/graphics/Text.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kFrame = 3;          // raised edge and a pixel of menu colour
constexpr int kGutter = 18;        // room for the check mark left of the text
constexpr int kRightMargin = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kMinWidth = 80;

// Glyphs of the check gutter, one string per pixel row.
constexpr const char* kCheckMark[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
// The bullet is drawn for checked radio items and the check mark for other checked items; every
// row of a glyph must be as long as the first.
constexpr const char* kBullet[] = {".####.", "######", "######", "######", "######", ".####."};

// Fills one pixel per '#' so the glyph's middle cell lands on center; for example, the 7x7 check
// mark centred at (9, 10) starts at left 6, top 7.
template <std::size_t N>
void DrawGlyph(HDC dc, const char* const (&rows)[N], TPoint center, TColor color)
{
    const int width = static_cast<int>(std::char_traits<char>::length(rows[0]));
    const int left = center.X - width / 2, top = center.Y - static_cast<int>(N) / 2;
    for (std::size_t y = 0; y < N; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#') dc->FillRect(Bounds(left + x, top + static_cast<int>(y), 1, 1), ColorToRGB(color));
}

// Only a to z change, so 'f' gives 'F' while digits and every other byte pass through unchanged.
char32_t UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char32_t>(c - 'a' + 'A') : static_cast<char32_t>(c);
}

}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    Destroying();
    if (FParent) FParent->Remove(this);
    // The children are unlinked from a copy, and each child's FParent is cleared before Free, so a
    // freed child's destructor never calls Remove on this item.
    const std::vector<TMenuItem*> children = FItems;
    FItems.clear();
    for (TMenuItem* child : children) {
        child->FParent = nullptr;
        // Only children without an owner are freed here; owned children stay alive, now
        // parentless, for their owner to destroy.
        if (!child->Owner()) child->Free();
    }
}

void TMenuItem::SetCaption(const std::string& value)
{
    if (FCaption == value) return;
    FCaption = value;
    Changed();
}

void TMenuItem::SetChecked(bool value)
{
    if (FChecked == value) return;
    FChecked = value;
    // Only checking clears the group; unchecking leaves the siblings alone, so a group may end up
    // with none checked.
    if (value) UncheckRadioSiblings();
    Changed();
}

void TMenuItem::SetEnabled(bool value)
{
    if (FEnabled == value) return;
    FEnabled = value;
    Changed();
}

void TMenuItem::SetVisible(bool value)
{
    if (FVisible == value) return;
    FVisible = value;
    Changed();
}

// The window is reached through the parent, because an item's FWindow is the window showing that
// item's children; an item whose parent is not shown notifies nothing.
void TMenuItem::Changed()
{
    if (FParent && FParent->FWindow) FParent->FWindow->MenuChanged();
}

void TMenuItem::SetRadioItem(bool value)
{
    if (FRadioItem == value) return;
    FRadioItem = value;
    // Becoming a radio item while checked applies the one-checked rule at once; SetGroupIndex does
    // the same for the new group.
    if (FChecked) UncheckRadioSiblings();
    Changed();
}

void TMenuItem::SetGroupIndex(int value)
{
    if (FGroupIndex == value) return;
    FGroupIndex = value;
    if (FChecked) UncheckRadioSiblings();
    Changed();
}

void TMenuItem::UncheckRadioSiblings()
{
    // Siblings are cleared directly rather than through SetChecked, so they get no Changed call of
    // their own; the caller's Changed reaches the same window, since they share a parent.
    if (!FRadioItem || !FParent) return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count()) throw Exception("Menu index out of range (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

// Gives -1 for null or for an item that is not a direct child.
int TMenuItem::IndexOf(const TMenuItem* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// While a form loads, the item attaches itself to the popup menu's root item or to its parent item
// before its own properties are read; for any other reader parent it stays detached.
void TMenuItem::ReadState(TReader& reader)
{
    if (auto* menu = dynamic_cast<TPopupMenu*>(reader.Parent()))
        menu->Items().Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(reader.Parent()))
        item->Add(this);
    TComponent::ReadState(reader);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Owner() == root) proc(Items(i));
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // An index equal to Count appends, which is what Add relies on.
    if (!item) throw Exception("Cannot insert a null menu item");
    if (item->FParent) throw Exception("Menu item '" + item->Caption() + "' is in a menu already");
    // The ancestor walk stops cycles: inserting A into its grandchild C visits C, B and then A,
    // and throws there.
    for (const TMenuItem* ancestor = this; ancestor; ancestor = ancestor->FParent)
        if (ancestor == item) throw Exception("A menu item cannot be inserted into itself");
    if (index < 0 || index > Count()) throw Exception("Menu index out of range (" + std::to_string(index) + ")");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    if (item->FChecked) item->UncheckRadioSiblings();
    // This item's own window is told, because the new child is one of the entries it shows.
    if (FWindow) FWindow->MenuChanged();
}

// The item is not freed; it becomes parentless and can be inserted elsewhere.
void TMenuItem::Remove(TMenuItem* item)
{
    const int index = IndexOf(item);
    if (index < 0) throw Exception("Menu item is not in this menu");
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    if (FWindow) FWindow->MenuChanged();
}

char32_t TMenuItem::Accelerator() const
{
    // The loop stops one short of the end, so a trailing '&' is ignored; for "Save && &Exit" the
    // pair at 5 and 6 is skipped and 'E' after index 8 is returned.
    for (std::size_t i = 0; i + 1 < FCaption.size(); ++i) {
        if (FCaption[i] != '&') continue;
        if (FCaption[i + 1] == '&') {
            ++i;  // "&&" is a literal ampersand
            continue;
        }
        return UpperAscii(FCaption[i + 1]);
    }
    return 0;
}

void TMenuItem::Click()
{
    if (FEnabled && OnClick) OnClick(this);
}

// The window has no owner and starts hidden; registering itself as the root's FWindow routes item
// changes to MenuChanged.
TMenuWindow::TMenuWindow(TMenuItem& items) : TCustomControl(nullptr), FMenu(&items)
{
    SetVisible(false);
    SetColor(clMenu);
    Font().SetName("Tahoma");
    Font().SetHeight(-11);
    Font().SetColor(clMenuText);
    // The menu goes away when one of its items does.
    FreeNotification(FMenu);
    for (int i = 0; i < FMenu->Count(); ++i) FreeNotification(FMenu->Items(i));
    FMenu->FWindow = this;
}

TMenuWindow::~TMenuWindow()
{
    Destroying();
    // The link is cleared only while it still points here, so a window that has taken it over
    // since keeps it.
    if (FMenu && FMenu->FWindow == this) FMenu->FWindow = nullptr;
}

void TMenuWindow::MenuChanged()
{
    // A closed window ignores changes.
    if (!FMenu || FClosed) return;
    // Registering again covers items added since the window opened, so their destruction also
    // closes it.
    for (int i = 0; i < FMenu->Count(); ++i) FreeNotification(FMenu->Items(i));
    // An item added or taken away moves the others: no index is hot then.
    const bool itemsMoved = static_cast<int>(FItemRects.size()) != FMenu->Count();
    Layout();
    if (itemsMoved || !Selectable(FHot)) FHot = -1;
    Invalidate();
}

void TMenuWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // The raised frame is painted with the items.
    params.Style = WS_POPUP;
    // A topmost tool window that does not activate, so the focused control keeps the focus while
    // the menu shows.
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WndParent = nullptr;
    params.ClassStyle |= CS_SAVEBITS;
}

void TMenuWindow::Layout()
{
    // Captions are measured with DT_CALCRECT on a 1x1 bitmap canvas that carries the window's
    // font.
    TBitmap measure(1, 1);
    measure.Canvas().SetFont(Font());
    const int itemHeight = LineHeight(Font()) + 4;
    int textWidth = 0;
    for (int i = 0; i < FMenu->Count(); ++i) {
        const TMenuItem* item = FMenu->Items(i);
        if (!item->Visible() || item->IsLine()) continue;
        TRect r{0, 0, 0, 0};
        DrawText(measure.Canvas().Handle(), item->Caption(), r, DT_CALCRECT | DT_SINGLELINE);
        textWidth = std::max(textWidth, r.Width());
    }
    // For a widest caption of 60, the width is max(80, 18 + 60 + 18 + 6) = 102.
    const int width = std::max(kMinWidth, kGutter + textWidth + kRightMargin + 2 * kFrame);
    // Hidden items keep an empty rect, so indices stay in step with the menu's children while
    // ItemAt and Paint pass over them.
    FItemRects.assign(static_cast<std::size_t>(FMenu->Count()), TRect{});
    int y = kFrame;
    for (int i = 0; i < FMenu->Count(); ++i) {
        const TMenuItem* item = FMenu->Items(i);
        if (!item->Visible()) continue;
        const int height = item->IsLine() ? kSeparatorHeight : itemHeight;
        FItemRects[static_cast<std::size_t>(i)] = {kFrame, y, width - kFrame, y + height};
        y += height;
    }
    // For two items 17 high with a separator between them, y ends at 3 + 17 + 8 + 17 = 45, giving
    // a height of 48.
    SetBounds(Left(), Top(), width, y + kFrame);
}

void TMenuWindow::ShowAt(TPoint screen)
{
    Layout();
    int x = screen.X, y = screen.Y;
    // On a screen 1280 wide, x 1200 with width 102 overflows, so the window opens at x 1098, to
    // the left of the point.
    if (x + Width() > Screen().Width()) x = std::max(0, x - Width());
    if (y + Height() > Screen().Height()) y = std::max(0, y - Height());
    SetBounds(x, y, Width(), Height());
    Show();
}

TRect TMenuWindow::ItemRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(FItemRects.size())) return {};
    return FItemRects[static_cast<std::size_t>(index)];
}

bool TMenuWindow::Selectable(int index) const
{
    if (!FMenu || index < 0 || index >= FMenu->Count()) return false;
    const TMenuItem* item = FMenu->Items(index);
    return item->Visible() && item->Enabled() && !item->IsLine();
}

int TMenuWindow::ItemAt(TPoint p) const
{
    // Gives the first rect that contains p, and -1 over the frame or below the last item.
    for (std::size_t i = 0; i < FItemRects.size(); ++i)
        if (FItemRects[i].Contains(p)) return static_cast<int>(i);
    return -1;
}

void TMenuWindow::SetHot(int index)
{
    // Hovering a separator, a disabled item or the frame clears the highlight; repainting happens
    // only on a real change.
    if (!Selectable(index)) index = -1;
    if (FHot == index) return;
    FHot = index;
    Invalidate();
}

void TMenuWindow::MoveHot(int step)
{
    const int count = static_cast<int>(FItemRects.size());
    // With nothing hot, the start is one before the first or one past the last item, so the first
    // step lands on index 0 or on the last index.
    int index = FHot < 0 ? (step > 0 ? -1 : count) : FHot;
    // Around the menu once at most, past separators and disabled items.
    for (int i = 0; i < count; ++i) {
        // Double modulo keeps negative results in range: with 4 items, index 0 and step -1 give
        // ((-1 % 4) + 4) % 4 = 3.
        index = ((index + step) % count + count) % count;
        if (Selectable(index)) {
            SetHot(index);
            return;
        }
    }
}

void TMenuWindow::Close(TMenuItem* chosen)
{
    // Only the first call counts, so the later Close(nullptr) in Popup keeps an item chosen
    // earlier.
    if (FClosed) return;
    FClosed = true;
    FChosen = chosen;
    Hide();
}

void TMenuWindow::KeyPressed(std::uint16_t key)
{
    switch (key) {
    case VK_UP: MoveHot(-1); return;
    case VK_DOWN: MoveHot(1); return;
    case VK_RETURN:
        // Enter with nothing hot leaves the menu open.
        if (FHot >= 0) Close(FMenu->Items(FHot));
        return;
    case VK_ESCAPE:
    // VK_MENU is the Alt key.
    case VK_MENU: Close(nullptr); return;
    default: break;
    }
    if (!FMenu) return;
    // Virtual-key codes of letters and digits equal their upper-case characters, which is why
    // Accelerator upper-cases; the first selectable match is chosen.
    for (int i = 0; i < FMenu->Count(); ++i)
        if (Selectable(i) && FMenu->Items(i)->Accelerator() == key) {
            Close(FMenu->Items(i));
            return;
        }
}

void TMenuWindow::MouseMove(TShiftState shift, int x, int y)
{
    SetHot(ItemAt({x, y}));
    TCustomControl::MouseMove(shift, x, y);
}

void TMenuWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    // A release of the left or right button over a selectable item chooses it; a release anywhere
    // else keeps the menu open.
    if (button == mbMiddle) return;
    const int index = ItemAt({x, y});
    if (Selectable(index)) Close(FMenu->Items(index));
}

void TMenuWindow::Paint()
{
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    // BF_ADJUST shrinks r to inside the edge, so the fill that follows leaves the frame intact.
    DrawEdge(canvas.Handle(), r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(r);
    if (!FMenu) return;
    for (int i = 0; i < FMenu->Count(); ++i)
        if (!ItemRect(i).IsEmpty()) PaintItem(i);
}

void TMenuWindow::PaintItem(int index)
{
    TCanvas& canvas = Canvas();
    const TMenuItem* item = FMenu->Items(index);
    const TRect r = ItemRect(index);
    if (item->IsLine()) {
        // The separator is an etched line across the middle of its rect.
        TRect line{r.Left + 1, (r.Top + r.Bottom) / 2 - 1, r.Right - 1, r.Bottom};
        DrawEdge(canvas.Handle(), line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool hot = index == FHot;
    canvas.Brush().SetColor(hot ? clHighlight : Color());
    canvas.FillRect(r);
    canvas.SetFont(Font());
    canvas.Brush().SetStyle(bsClear);
    const TRect textRect{r.Left + kGutter, r.Top, r.Right - kRightMargin, r.Bottom};
    const TPoint glyphCenter{r.Left + kGutter / 2, (r.Top + r.Bottom) / 2};
    // Draws the caption and, when the item is checked, its glyph, both shifted by offset and in
    // the given colour.
    const auto draw = [&](TPoint offset, TColor color) {
        canvas.Font().SetColor(color);
        TRect t = OffsetRect(textRect, offset.X, offset.Y);
        DrawText(canvas.Handle(), item->Caption(), t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!item->Checked()) return;
        const TPoint center{glyphCenter.X + offset.X, glyphCenter.Y + offset.Y};
        if (item->RadioItem())
            DrawGlyph(canvas.Handle(), kBullet, center, color);
        else
            DrawGlyph(canvas.Handle(), kCheckMark, center, color);
    };
    if (!item->Enabled()) {
        // Engraved: a lit copy below and to the right of the grey one.
        draw({1, 1}, clBtnHighlight);
        draw({0, 0}, clGrayText);
    } else {
        draw({0, 0}, hot ? clHighlightText : clMenuText);
    }
}

void TMenuWindow::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // Returning 1 skips erasing, since Paint fills the whole client area.
        message.Result = 1;
        return;
    case WM_ACTIVATEAPP:
        // A WParam of 0 means the application is losing activation, so the menu closes; the
        // message still goes on to the base class.
        if (message.WParam == 0) Close(nullptr);
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}

void TMenuWindow::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    // Any registered removal, of the root or of any item, ends the menu with no choice.
    if (component == FMenu) FMenu = nullptr;
    // FChosen is cleared even on an already closed window, so Popup never clicks a destroyed item.
    FChosen = nullptr;
    FHot = -1;
    Close(nullptr);
}

// The root item has no owner; the menu holds it through the unique_ptr.
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu()
{
    Destroying();
    *FAlive = false;
    // Closing the window ends that loop.
    if (FWindow) FWindow->Close(nullptr);
}

void TPopupMenu::SetPopupComponent(TComponent* value)
{
    if (FPopupComponent == value) return;
    // The free notification moves from the old control to the new one, so Notification can clear
    // the pointer when the control is destroyed.
    if (FPopupComponent) RemoveFreeNotification(FPopupComponent);
    FPopupComponent = value;
    if (value) FreeNotification(value);
}

void TPopupMenu::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    FItems->GetChildren(proc, root);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int x, int y)
{
    // A second call while the menu shows returns at once.
    if (FWindow) return;
    // OnPopup runs before the visibility check, so a handler can show or hide entries first.
    if (OnPopup) OnPopup(this);
    bool anyVisible = false;
    for (int i = 0; i < FItems->Count(); ++i) anyVisible = anyVisible || FItems->Items(i)->Visible();
    if (!anyVisible) return;

    auto* window = new TMenuWindow(*FItems);
    FWindow = window;
    // A press anywhere but on the menu closes it; every key belongs to it.
    const HHOOK mouseHook = SetMouseHook([window](std::uint32_t, HWND target, TPoint) {
        // A mouse message for no window, before the handle exists, or for a window whose top level
        // is not the menu closes it.
        if (!target || !window->HandleAllocated() || target->TopLevel() != window->Handle()) window->Close(nullptr);
    });
    const HHOOK keyHook = SetKeyboardHook([window](std::uint16_t key, bool down) {
        if (down) window->KeyPressed(key);
        return true;
    });
    // This copy keeps the flag itself alive after the menu, and its FAlive, have been destroyed.
    const std::shared_ptr<bool> alive = FAlive;
    // Whatever ends the loop, the hooks and the window go.
    struct Cleanup {
        HHOOK Mouse, Keys;
        TMenuWindow* Window;
        ~Cleanup()
        {
            UnhookWindowsHookEx(Mouse);
            UnhookWindowsHookEx(Keys);
            Window->Free();
        }
    };
    TMenuItem* chosen = nullptr;
    {
        Cleanup cleanup{mouseHook, keyHook, window};
        window->ShowAt({x, y});
        // The loop also ends when there are no application services or the application is
        // terminating.
        while (!window->Closed() && ApplicationServices() && !ApplicationServices()->Terminated())
            ApplicationServices()->HandleMessage();
        window->Close(nullptr);
        chosen = window->Chosen();
        if (*alive) FWindow = nullptr;
    }
    // Click runs after the cleanup block, with the hooks removed, the window freed and FWindow
    // null, so a handler can call Popup again.
    if (*alive && chosen) chosen->Click();
}
