#pragma once

#include "platform/base/Component.h"
#include "platform/controls/CustomControl.h"
#include "platform/core/Input.h"

#include <memory>
#include <string>
#include <vector>

// One entry of a menu: a command with a caption ("&" marks the accelerator
// letter, "-" makes the entry a separator line), a check mark or radio
// bullet, and the entries below it.
//
// Ownership and the menu tree are separate: the owner (a form, say)
// destroys its items, while Add and Insert only make an item a child. An
// item that goes away leaves its parent; an item's destructor frees the
// children that have no owner and lets the others go.
class TMenuWindow;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool IsLine() const { return FCaption == "-"; }

    // Checking a radio item unchecks the radio items of the same group
    // index under the same parent.
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises Exception for an index outside the children.
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return FParent; }
    int IndexOf(const TMenuItem* item) const;
    // Adding an item that has a parent, the item itself or one of its
    // ancestors raises Exception, as do an index out of range and removing
    // an item that is not a child.
    void Add(TMenuItem* item) { Insert(Count(), item); }
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);

    // The accelerator: the upper-case letter or digit after a single "&" in
    // the caption, or 0.
    char32_t Accelerator() const;

    // Fires OnClick when the item is enabled.
    virtual void Click();

    TNotifyEvent OnClick;

    // In a form description a menu item sits inside its menu or its parent
    // item, and is written there.
    bool HasParent() const override { return true; }
    void ReadState(TReader& reader) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

private:
    friend class TMenuWindow;
    void UncheckRadioSiblings();
    // A change of what the item shows reaches the menu window showing it.
    void Changed();

    std::string FCaption;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    bool FEnabled = true;
    bool FVisible = true;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    TMenuWindow* FWindow = nullptr;  // the window showing the children, if one does
};

// The window of a menu while it shows: the visible children of one item in
// a column, the pointer and the arrow keys highlighting, Enter, a click or
// an accelerator choosing. It never takes the focus.
class TMenuWindow : public TCustomControl {
public:
    explicit TMenuWindow(TMenuItem& items);
    ~TMenuWindow() override;

    // Sizes the window to its items and shows it with its top-left at
    // `screen`, moved left or up where it would leave the screen.
    void ShowAt(TPoint screen);
    // The area of child `index` of the menu's item, in client coordinates;
    // empty for a hidden one.
    TRect ItemRect(int index) const;
    // The highlighted child, -1 for none.
    int HotIndex() const { return FHot; }

    // Ends the menu, with the item chosen or null.
    void Close(TMenuItem* chosen);
    bool Closed() const { return FClosed; }
    TMenuItem* Chosen() const { return FChosen; }
    // A key pressed while the menu shows; every key belongs to the menu.
    void KeyPressed(std::uint16_t key);
    // The items or what they show changed while the menu shows.
    void MenuChanged();

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void Layout();
    bool Selectable(int index) const;
    int ItemAt(TPoint p) const;
    void SetHot(int index);
    void MoveHot(int step);
    void PaintItem(int index);

    TMenuItem* FMenu;
    std::vector<TRect> FItemRects;
    int FHot = -1;
    bool FClosed = false;
    TMenuItem* FChosen = nullptr;
};

// A menu that shows where it is asked to, usually under the pointer when
// the user right-clicks a control.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // The root item; its children are the menu's entries.
    TMenuItem& Items() { return *FItems; }

    // Whether a right click on a control that uses the menu shows it.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    // The control the menu was last shown for.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* value);

    // Fires OnPopup, shows the menu at (x, y) on the screen and runs the
    // message loop until it closes; then the chosen item's OnClick fires,
    // after the menu's window is gone. A menu without visible entries does
    // not show; a menu that shows already is not shown twice.
    void Popup(int x, int y);
    // The menu's window while it shows, else null.
    TMenuWindow* Window() const { return FWindow; }

    TNotifyEvent OnPopup;

    void Notification(TComponent* component, TOperation operation) override;
    // The menu's entries are written inside it.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

private:
    std::unique_ptr<TMenuItem> FItems;
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
    TMenuWindow* FWindow = nullptr;
    // Cleared when the menu is destroyed, which a handler may do while its
    // loop runs.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
