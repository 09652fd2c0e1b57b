/*
 * Tests popup menus by driving a simulated display while the menu runs: Drive installs an idle
 * handler that runs one step each time the menu waits for input, and Popup returns only after the
 * menu closes, so the checks after it see the outcome. MakeMenu builds a six-item menu whose
 * clicks append their captions to Log, and ClickAt and Key feed synthetic mouse and key events.
 * Other tests cover radio groups, the item tree's parent and owner rules, accelerators, and PNG
 * screenshots of a form with its popups.
 */
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Panel.h"
#include "platform/graphics/PngWriter.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::function<void(TMenuWindow&)>>;

// Whether a menu window shows on the screen.
bool MenuShowing()
{
    // Any visible topmost top-level window counts as a menu here, so another visible topmost
    // window would count too.
    for (HWND window : TopLevelWindows())
        if (window->Visible() && (window->ExStyle() & WS_EX_TOPMOST)) return true;
    return false;
}

TPoint ItemCenter(TMenuWindow& window, int index)
{
    const TRect r = window.ItemRect(index);
    // Midpoint of the item's client rectangle, taken to screen coordinates; a rectangle 0,20 to
    // 100,40 gives client point (50,30).
    return window.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

}  // namespace

class Menus : public AppFixture {
protected:
    // Open, Save, a line, Print (disabled), a line, Close; every click logged.
    TPopupMenu* MakeMenu()
    {
        // Stored in Form so tests can click on the form and give new controls a parent.
        Form = MakeForm(300, 200);
        auto* menu = new TPopupMenu(Form);
        // "-" makes a separator line, at indices 2 and 4; "&Print" sits at index 3.
        for (const char* caption : {"&Open", "&Save", "-", "&Print", "-", "&Close"}) {
            auto* item = new TMenuItem(Form);
            item->SetCaption(caption);
            // sender is the clicked item, so its caption records which item was chosen.
            item->OnClick = [this](TObject* sender) {
                Log.push_back(static_cast<TMenuItem*>(sender)->Caption());
                // The menu is gone by the time an item's OnClick runs.
                ShowingDuringClick = MenuShowing();
            };
            menu->Items().Add(item);
        }
        // Print is disabled after it is added, at index 3.
        menu->Items().Items(3)->SetEnabled(false);
        return menu;
    }

    // Runs one step each time the menu's loop waits for input.
    void Drive(TPopupMenu* menu, Steps steps)
    {
        // The lambda is not mutable, so it cannot advance a captured counter; a shared counter
        // works and stays shared by every copy of the handler.
        auto next = std::make_shared<std::size_t>(0);
        Display().SetIdleHandler([menu, steps, next] {
            // Once the steps run out or the menu has no window, the handler runs nothing and
            // returns false.
            if (*next >= steps.size() || !menu->Window()) return false;
            // Post-increment runs each step exactly once, in order, against the live window.
            steps[(*next)++](*menu->Window());
            return true;
        });
    }

    void ClickAt(TPoint screen)
    {
        // The move comes first so the menu sees the pointer over the item before the press.
        Display().MouseMove(screen);
        Display().MouseDown(mbLeft, screen);
        Display().MouseUp(mbLeft, screen);
    }

    void Key(std::uint16_t key)
    {
        Display().KeyDown(key);
        Display().KeyUp(key);
    }

    TForm* Form = nullptr;
    std::vector<std::string> Log;
    // Starts true so that a false result proves an OnClick actually ran and cleared it.
    bool ShowingDuringClick = true;
};

TEST_F(Menus, MouseHighlightsAndChoosesThenTheMenuCloses)
{
    TPopupMenu* menu = MakeMenu();
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    TRect shownAt;
    // Starts at -2 so that if the step never runs, the check against 1 fails.
    int hotAfterMove = -2;
    Drive(menu, {
        [&](TMenuWindow& w) {
            shownAt = GetWindowRect(w.Handle());
            Display().MouseMove(ItemCenter(w, 1));
        },
        [&](TMenuWindow& w) {
            hotAfterMove = w.HotIndex();
            // Clicks on the disabled item and on the line must leave the menu open; otherwise the
            // later steps would never run.
            ClickAt(ItemCenter(w, 3));  // disabled: nothing
        },
        [&](TMenuWindow& w) { ClickAt(ItemCenter(w, 2)); },  // a line: nothing
        [&](TMenuWindow& w) { ClickAt(ItemCenter(w, 1)); },
    });
    menu->Popup(400, 300);
    EXPECT_EQ(popups, 1);
    // The menu's top-left corner lands exactly at the point passed to Popup.
    EXPECT_EQ(shownAt.TopLeft(), (TPoint{400, 300}));
    EXPECT_EQ(hotAfterMove, 1);
    EXPECT_EQ(Log, std::vector<std::string>{"&Save"});
    EXPECT_FALSE(ShowingDuringClick);
    EXPECT_EQ(menu->Window(), nullptr);
    EXPECT_FALSE(MenuShowing());

    // A press outside closes without a choice; so does the program being
    // deactivated.
    Log.clear();
    // Each Drive replaces the previous idle handler, so this popup gets only the outside click.
    Drive(menu, {[&](TMenuWindow&) { ClickAt(Form->ClientToScreen({5, 5})); }});
    menu->Popup(400, 300);
    Drive(menu, {[&](TMenuWindow&) {
        TInputEvent event;
        event.Type = TInputEvent::AppDeactivate;
        // The deactivation is posted like any other input event, so the menu's loop reads it from
        // the queue.
        Display().Post(event);
    }});
    menu->Popup(400, 300);
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(MenuShowing());
}

TEST_F(Menus, KeysSkipLinesAndDisabledItemsAndChoose)
{
    struct Case {
        std::vector<std::uint16_t> Keys;
        std::string Chosen;  // empty: none
    };
    TPopupMenu* menu = MakeMenu();
    // Down from nothing reaches Open; three Downs go Open, Save, skip the line, the disabled Print
    // and the next line, then Close; Up starts at Close; Up Up skips back over the line, Print and
    // the line to Save; a letter chooses its item at once with no Return.
    for (const Case& c : {Case{{VK_DOWN, VK_RETURN}, "&Open"},
                          Case{{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, "&Close"},
                          Case{{VK_UP, VK_RETURN}, "&Close"},
                          Case{{VK_UP, VK_UP, VK_RETURN}, "&Save"},
                          Case{{VK_UP, VK_DOWN, VK_RETURN}, "&Open"},  // wraps around
                          Case{{VK_DOWN, VK_ESCAPE}, ""},
                          Case{{'S'}, "&Save"},
                          Case{{'P', VK_RETURN, VK_ESCAPE}, ""}}) {  // disabled, and nothing highlighted
        Log.clear();
        Steps steps;
        // One step per key, so each key is sent only after the menu has handled the one before.
        for (std::uint16_t key : c.Keys) steps.push_back([this, key](TMenuWindow&) { Key(key); });
        Drive(menu, steps);
        menu->Popup(200, 200);
        // An empty Chosen expects an empty Log.
        EXPECT_EQ(Log, c.Chosen.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Chosen})
            << "case chosen " << c.Chosen << " after " << c.Keys.size() << " keys";
        EXPECT_EQ(menu->Window(), nullptr);
    }
    // Keys while the menu shows belong to it, not to the focused control.
    auto* list = new TListBox(Form);
    list->SetParent(Form);
    list->Items().SetItems({"a", "b"});
    list->SetItemIndex(0);
    Settle();
    list->SetFocus();
    Drive(menu, {[this](TMenuWindow&) { Key(VK_DOWN); }, [this](TMenuWindow&) { Key(VK_ESCAPE); }});
    menu->Popup(200, 200);
    EXPECT_TRUE(list->Focused());
    // The Down went to the menu, so the list keeps its focus and its selection at 0.
    EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(Menus, MenusWithoutVisibleItemsDoNotShow)
{
    TPopupMenu* menu = MakeMenu();
    int popups = 0;
    // OnPopup may still change the items.
    menu->OnPopup = [&](TObject*) {
        ++popups;
        // Every item is hidden after Popup has started, so the menu has nothing visible to show.
        for (int i = 0; i < menu->Items().Count(); ++i) menu->Items().Items(i)->SetVisible(false);
    };
    menu->Popup(10, 10);  // would wait forever if it showed: no idle handler
    // OnPopup still runs once even though no window appears.
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(MenuShowing());
}

TEST_F(Menus, RadioItemsOfAGroupUncheckEachOther)
{
    TMenuItem root(nullptr);
    std::vector<TMenuItem*> items;
    // Three radio items in group 1 and one in group 2, then a plain item that is not a radio item.
    for (int group : {1, 1, 1, 2}) {
        auto* item = new TMenuItem(&root);
        item->SetRadioItem(true);
        item->SetGroupIndex(group);
        root.Add(item);
        items.push_back(item);
    }
    auto* plain = new TMenuItem(&root);
    root.Add(plain);
    plain->SetChecked(true);
    items[3]->SetChecked(true);
    items[0]->SetChecked(true);
    // Checking items[1] unchecks items[0] in group 1; items[3] in group 2 and the plain item keep
    // their checks.
    items[1]->SetChecked(true);
    const auto states = [&] {
        std::vector<bool> checked;
        for (int i = 0; i < root.Count(); ++i) checked.push_back(root.Items(i)->Checked());
        return checked;
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false, true, true}));
    // Moving a checked item into the group makes it the checked one.
    items[3]->SetGroupIndex(1);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, true}));
    // Unchecking leaves the others alone.
    items[3]->SetChecked(false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, true}));
}

// Code that runs while the menu shows (a timer, say) changes its items:
// the window shows the change at once and keeps its items reachable.
TEST_F(Menus, ChangesWhileTheMenuShowsReachTheScreen)
{
    TPopupMenu* menu = MakeMenu();
    TMenuItem* open = menu->Items().Items(0);
    std::vector<std::string> differences;
    int heightBefore = 0, heightAfter = 0;
    Drive(menu, {
        [&](TMenuWindow& w) {
            // An empty string means the window's pixels equal a full repaint of it.
            const auto check = [&] { differences.push_back(DifferenceFromFullRepaint(w.Handle())); };
            heightBefore = w.Height();
            open->SetChecked(true);
            check();
            // The first check covers a check mark alone; the second covers enabling Print and
            // widening the caption.
            menu->Items().Items(3)->SetEnabled(true);
            open->SetCaption("&Open a much longer caption");
            check();
            auto* added = new TMenuItem(Form);
            added->SetCaption("&Added");
            menu->Items().Add(added);
            check();
            // Read after adding an item and before hiding Save, so the taller height reflects the
            // added row.
            heightAfter = w.Height();
            menu->Items().Items(1)->SetVisible(false);
            check();
        },
        [&](TMenuWindow& w) { ClickAt(ItemCenter(w, 3)); },
    });
    menu->Popup(100, 100);
    EXPECT_EQ(differences, std::vector<std::string>(4, ""));
    EXPECT_GT(heightAfter, heightBefore);
    EXPECT_EQ(Log, std::vector<std::string>{"&Print"});
}

// A right click on a control without a menu (or whose menu does not pop up
// by itself) shows the menu of the nearest parent that has one.
TEST_F(Menus, ARightClickWithoutAMenuShowsTheParentsMenu)
{
    TPopupMenu* menu = MakeMenu();
    auto* outer = new TPanel(Form);
    outer->SetParent(Form);
    outer->SetBounds(10, 10, 200, 150);
    outer->SetPopupMenu(menu);
    auto* inner = new TPanel(Form);
    inner->SetParent(outer);
    inner->SetBounds(20, 20, 100, 80);
    auto* silent = new TPopupMenu(Form);
    silent->Items().Add(new TMenuItem(Form));
    silent->SetAutoPopup(false);
    // First round: inner has no menu; second round: inner's menu has AutoPopup off. Both must fall
    // through to outer's menu.
    for (TPopupMenu* own : {static_cast<TPopupMenu*>(nullptr), silent}) {
        inner->SetPopupMenu(own);
        // Cleared so the check after the click proves this click set it.
        menu->SetPopupComponent(nullptr);
        bool shown = false;
        Drive(menu, {[&](TMenuWindow&) {
            shown = true;
            // Escape closes the menu so Click can return.
            Key(VK_ESCAPE);
        }});
        Click(inner, 30, 30, mbRight);
        EXPECT_TRUE(shown);
        EXPECT_EQ(menu->PopupComponent(), outer);
    }
}

TEST_F(Menus, TreeKeepsParentsApartFromOwnersAndRejectsBadChanges)
{
    struct TTrackedItem : TMenuItem {
        // Sets the caller's flag in its destructor, so the test can see when the parent frees it.
        explicit TTrackedItem(bool& gone) : TMenuItem(nullptr), Gone(gone) {}
        ~TTrackedItem() override { Gone = true; }
        bool& Gone;
    };
    TComponent owner(nullptr);
    auto* file = new TMenuItem(&owner);
    auto* open = new TMenuItem(&owner);
    bool recentGone = false;
    auto* recent = new TTrackedItem(recentGone);  // nobody owns it: its parent frees it
    file->Add(open);
    // Inserting recent at 0 pushes open to index 1.
    file->Insert(0, recent);
    EXPECT_EQ(open->Parent(), file);
    EXPECT_EQ(file->IndexOf(open), 1);
    // Parent and owner stay separate: open belongs to file in the tree but is still owned by
    // owner.
    EXPECT_EQ(open->Owner(), &owner);

    EXPECT_THROW(file->Add(open), Exception);                      // has a parent
    EXPECT_THROW(open->Add(file), Exception);                      // its own ancestor
    EXPECT_THROW(file->Insert(5, new TMenuItem(&owner)), Exception);  // out of range
    EXPECT_THROW(file->Items(2), Exception);
    EXPECT_THROW(open->Remove(file), Exception);
    // None of the rejected calls changed the children.
    EXPECT_EQ(file->Count(), 2);

    file->Remove(open);
    EXPECT_EQ(open->Parent(), nullptr);
    file->Add(open);
    // Deleting a child removes it from its parent, leaving only recent.
    delete open;  // an item that goes leaves its parent
    EXPECT_EQ(file->Count(), 1);
    const int owned = owner.ComponentCount();
    file->Free();
    // Freeing file takes it out of its owner and frees its unowned child recent too.
    EXPECT_EQ(owner.ComponentCount(), owned - 1);
    EXPECT_TRUE(recentGone);

    // Accelerators: the character after a single "&", in upper case.
    TMenuItem item(nullptr);
    // "&&" is a literal ampersand, so "Fish && &chips" yields C; a trailing "&" has no character
    // after it and yields 0; E&xit's lowercase x comes back as X.
    for (const auto& [caption, expected] : {std::pair<const char*, char32_t>{"&Open", U'O'}, {"E&xit", U'X'},
                                            {"Fish && &chips", U'C'}, {"No key", 0}, {"Trailing&", 0}}) {
        item.SetCaption(caption);
        EXPECT_EQ(item.Accelerator(), expected) << caption;
    }
}

namespace {

// The form with every popup window over it, as the screen shows them.
std::string ScreenshotWithPopups(TCustomForm* form, const std::string& name)
{
    // The picture covers the union of the form and every visible topmost window; a form at 0,0 to
    // 340,200 with a popup at 300,150 to 420,260 gives a 420 by 260 picture.
    const TRect formRect = form->Handle()->Bounds();
    TRect area = formRect;
    std::vector<HWND> popups;
    for (HWND window : TopLevelWindows())
        if (window != form->Handle() && window->Visible() && (window->ExStyle() & WS_EX_TOPMOST)) {
            popups.push_back(window);
            area = UnionBounds(area, window->Bounds());
        }
    // Pixels covered by no window keep the workspace colour.
    TSurface picture(area.Width(), area.Height(), PixelFromRGB(ColorToRGB(clAppWorkSpace)));
    const auto paste = [&](HWND window) {
        const TSurface& surface = *window->Surface();
        const TRect r = window->Bounds();
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                picture.SetPixel(r.Left - area.Left + x, r.Top - area.Top + y, surface.Pixel(x, y));
    };
    // The form is pasted first so that its popups draw over it.
    paste(form->Handle());
    for (HWND popup : popups) paste(popup);
    std::filesystem::create_directories(ZV_TEST_OUTPUT_DIR);
    const std::string path = std::string(ZV_TEST_OUTPUT_DIR) + "/" + name + ".png";
    TFileStream stream(path, TFileMode::fmCreate);
    WritePng(picture, stream);
    // Returns the written file's path so callers can check that it exists.
    return path;
}

}  // namespace

TEST_F(Menus, ScreenshotOfListsAndMenu)
{
    TForm* form = MakeForm(340, 200);
    form->Font().SetName("Tahoma");
    form->Font().SetHeight(-11);
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 140, 120);
    for (int i = 0; i < 15; ++i) list->Items().Add("List item " + std::to_string(i + 1));
    list->SetItemIndex(2);
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(170, 10, 150, 0);
    // Drop-down list style: the combo's text comes only from its items.
    combo->SetStyle(csDropDownList);
    combo->Items().SetItems({"Red", "Green", "Blue", "Black", "White", "Yellow", "Cyan", "Magenta", "Gray", "Brown"});
    combo->SetItemIndex(1);
    auto* edit = new TComboBox(form);
    edit->SetParent(form);
    edit->SetBounds(170, 50, 150, 0);
    edit->SetText("Editable");
    auto* disabled = new TComboBox(form);
    disabled->SetParent(form);
    disabled->SetBounds(170, 90, 150, 0);
    disabled->SetText("Disabled");
    disabled->SetEnabled(false);
    Settle();
    combo->SetFocus();
    Settle();
    ScreenshotWithPopups(form, "lists-closed");
    // F4 opens the focused combo's drop-down list.
    TapKey(VK_F4);
    // Row height times 3 plus 5 puts the pointer inside the fourth row, Black, so it shows hot in
    // the screenshot.
    MoveTo(combo->DropDownList(), 20, combo->ItemHeight() * 3 + 5);
    ScreenshotWithPopups(form, "lists-open");
    TapKey(VK_ESCAPE);

    auto* menu = new TPopupMenu(form);
    for (const char* caption : {"&Undo", "-", "Cu&t", "&Copy", "&Paste", "-", "&Word wrap", "&Left", "&Centre", "-",
                                "Select &All"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        menu->Items().Add(item);
    }
    // Undo disabled, Word wrap checked, Left and Centre as radio items with Left checked.
    menu->Items().Items(0)->SetEnabled(false);
    menu->Items().Items(6)->SetChecked(true);
    for (int i : {7, 8}) menu->Items().Items(i)->SetRadioItem(true);
    menu->Items().Items(7)->SetChecked(true);
    std::string path;
    // The first step hovers Copy at index 3; the second step takes the screenshot with Copy
    // highlighted, then closes the menu.
    Drive(menu, {[&](TMenuWindow& w) { Display().MouseMove(ItemCenter(w, 3)); },
                 [&](TMenuWindow&) {
                     path = ScreenshotWithPopups(form, "lists-menu");
                     Key(VK_ESCAPE);
                 }});
    menu->Popup(form->ClientToScreen({60, 40}).X, form->ClientToScreen({60, 40}).Y);
    // path is set only if the second step ran while the menu was showing.
    EXPECT_TRUE(std::filesystem::exists(path));
}
