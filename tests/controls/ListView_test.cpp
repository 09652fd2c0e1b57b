/*
 * Tests a list view control: how its items are made and numbered, their rectangles and hit tests,
 * selection notifications, custom draw, caption editing, keys, the wheel, image lists and
 * painting. TRecordingListView sits between the window messages and the base class's Dispatch. It
 * records notifications, redraw switches and scrolls, and it can answer item rectangles and custom
 * draw itself. Each test builds a list on a fresh form through MakeList, drives it with the
 * fixture's mouse, key and timer helpers, and compares the recorded vectors or the control's state
 * with what it expects.
 */
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// An item class of a descendant list.
class TTaggedItem : public TListItem {
public:
    using TListItem::TListItem;
    int Tag = 7;
};

// One recorded list notification: its code, the item index and the old and new state masks copied
// from a TNMListView. The defaulted == lets whole vectors of notes be compared in one EXPECT_EQ.
struct TNote {
    int Code;
    int Item;
    unsigned OldState;
    unsigned NewState;
    bool operator==(const TNote&) const = default;
};

// A descendant that makes its own items, records what reaches its Dispatch
// and can answer some messages itself.
class TRecordingListView : public TListView {
public:
    using TListView::TListView;

    // Every item the list creates, through Add or Insert, comes from this override. That is how
    // the first test can check each item with dynamic_cast.
    TListItem* CreateListItem() override { return new TTaggedItem(&Items()); }

    // Records each message of interest before passing it on. Only three cases skip the base class:
    // the overridden item rectangle and the prepaint and item-prepaint custom draw stages, which
    // this class answers itself.
    void Dispatch(TMessage& message) override
    {
        // WParam 0 stops painting and nonzero restarts it, so the BeginUpdate test expects {0, 1}.
        if (message.Msg == WM_SETREDRAW) Redraws.push_back(static_cast<int>(message.WParam));
        // WParam and LParam are stored as X and Y. The tests scroll with 0 in WParam and a
        // vertical amount in LParam.
        if (message.Msg == LVM_SCROLL) Scrolls.push_back({static_cast<int>(message.WParam), static_cast<int>(message.LParam)});
        // LParam points to the TRect to fill, and a Result of 1 reports success. Returning without
        // calling the base makes the base's DisplayRect use this rectangle, but only for
        // OwnRectItem and only while OwnRect holds a value.
        if (message.Msg == LVM_GETITEMRECT && OwnRect && static_cast<int>(message.WParam) == OwnRectItem) {
            *reinterpret_cast<TRect*>(message.LParam) = *OwnRect;
            message.Result = 1;
            return;
        }
        if (message.Msg == CN_NOTIFY) {
            // Only the leading int of the notify structure is read here, to learn the code before
            // choosing which structure to cast LParam to.
            const int code = *reinterpret_cast<const int*>(message.LParam);
            if (code == NM_CUSTOMDRAW) {
                const auto& cd = *reinterpret_cast<const TNMLVCustomDraw*>(message.LParam);
                Draws.push_back({cd.DrawStage, cd.ItemSpec});
                // PrePaintAnswer decides whether item-prepaint and postpaint notes follow. Its
                // default, CDRF_DODEFAULT, asks for neither.
                if (cd.DrawStage == CDDS_PREPAINT) {
                    message.Result = PrePaintAnswer;
                    return;
                }
                if (cd.DrawStage == CDDS_ITEMPREPAINT) {
                    // Skipping only SkippedItem leaves that one row unpainted by the base. The
                    // default of -1 matches no item, since indices start at 0.
                    message.Result = cd.ItemSpec == SkippedItem ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
                    return;
                }
            } else if (code == LVN_BEGINLABELEDIT || code == LVN_ENDLABELEDIT) {
                const auto& nm = *reinterpret_cast<const TNMLVDispInfo*>(message.LParam);
                // A notification without text is recorded as the "<cancelled>" marker that the
                // edit tests compare against.
                Edits.push_back({code, nm.Item, nm.HasText ? nm.Text : "<cancelled>"});
            } else {
                const auto& nm = *reinterpret_cast<const TNMListView*>(message.LParam);
                // Every other code is read as a TNMListView, which covers the insert and
                // item-changing or item-changed notes the tests check.
                Notes.push_back({nm.Code, nm.Item, nm.OldState, nm.NewState});
            }
        }
        // Recording never blocks the base class: apart from the early returns above, each message
        // still reaches TListView::Dispatch.
        TListView::Dispatch(message);
    }

    // One custom draw note: the stage and the item spec. The tests expect the item -1 for the
    // whole-control prepaint and postpaint stages.
    struct TDraw {
        unsigned Stage;
        int Item;
        bool operator==(const TDraw&) const = default;
    };
    // One begin-edit or end-edit note, with the item's text or the "<cancelled>" marker.
    struct TEditNote {
        int Code;
        int Item;
        std::string Text;
        bool operator==(const TEditNote&) const = default;
    };

    // MakeList clears Notes and Draws after setup. Edits, Redraws and Scrolls are not cleared
    // there, so those hold everything from the list's creation on.
    std::vector<TNote> Notes;
    std::vector<TDraw> Draws;
    std::vector<TEditNote> Edits;
    std::vector<int> Redraws;
    std::vector<TPoint> Scrolls;
    // Returned for CDDS_PREPAINT; tests set it to CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT to
    // get per-item and postpaint notes.
    std::intptr_t PrePaintAnswer = CDRF_DODEFAULT;
    int SkippedItem = -1;
    // While this is empty, every item rectangle comes from the base class.
    std::optional<TRect> OwnRect;
    int OwnRectItem = -1;
};

}  // namespace

// Each MakeList call replaces Form. Tests that loop over cases free the form at the end of each
// round, so the next round starts on a clean form.
class ListViewTest : public AppFixture {
protected:
    // A focused list with items "Item 0", "Item 1", ... on a form.
    TRecordingListView* MakeList(TViewStyle style, int count, int width = 240, int height = 160)
    {
        // The form is 40 pixels wider and taller than the list, which sits at (10, 10). With the
        // default size, points such as (200, 140) lie inside the list but past its few items.
        Form = MakeForm(width + 40, height + 40);
        auto* list = new TRecordingListView(Form);
        list->SetParent(Form);
        list->SetBounds(10, 10, width, height);
        // The style is set first, and only a report gets columns: two of them, so its rows have
        // somewhere to be laid out.
        list->SetViewStyle(style);
        if (style == vsReport) {
            list->Columns().Add()->SetCaption("Name");
            list->Columns().Add()->SetCaption("Size");
        }
        // Tests rely on these captions: the editor starts with "Item 1", and OnDeletion reports
        // captions.
        for (int i = 0; i < count; ++i) list->Items().Add()->SetCaption("Item " + std::to_string(i));
        Settle();
        // Focusing the list makes key presses from TapKey reach it, as the key and edit tests
        // need.
        list->SetFocus();
        Settle();
        // Dropping the notes and draws made during setup, such as the insert notes from the loop
        // above, leaves only what the test itself causes.
        list->Notes.clear();
        list->Draws.clear();
        return list;
    }

    // Integer centre of a rectangle: {10, 20, 31, 41} gives ((10+31)/2, (20+41)/2) = (20, 30).
    static TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

    void ClickItem(TListView* list, int index, TDisplayCode part = drLabel)
    {
        const TPoint p = Middle(list->Items()[index]->DisplayRect(part));
        Click(list, p.X, p.Y);
        // Without this wait, two ClickItem calls on one item would make a double click. The F2
        // test needs two single clicks, the second of which starts an edit.
        Advance(DoubleClickTime + 1);  // the next click is one of its own
    }

    static TControl* EditorOf(TListView* list)
    {
        // LVM_GETEDITCONTROL answers the editor's window handle, and 0 once no edit is open, as
        // the edit tests check. FindControl maps the handle to its control.
        return FindControl(reinterpret_cast<HWND>(list->Perform(LVM_GETEDITCONTROL)));
    }

    TForm* Form = nullptr;
};

// The factory and index bookkeeping: Add gives a index 0 and c index 1, then Insert(1) puts b
// between them. OnInsert and the LVN_INSERTITEM notes both record the indices in that order: 0, 1,
// 1.
TEST_F(ListViewTest, ItemsComeFromTheFactoryAndLeaveTheirListHoweverDestroyed)
{
    TRecordingListView* list = MakeList(vsIcon, 0);
    std::vector<std::string> inserted, deleted;
    list->OnInsert = [&](TObject*, TListItem* item) { inserted.push_back(std::to_string(item->Index())); };
    list->OnDeletion = [&](TObject*, TListItem* item) { deleted.push_back(item->Caption()); };

    TListItem* a = list->Items().Add();
    TListItem* c = list->Items().Add();
    TListItem* b = list->Items().Insert(1);
    a->SetCaption("a");
    b->SetCaption("b");
    c->SetCaption("c");
    for (TListItem* item : {a, b, c}) {
        ASSERT_NE(dynamic_cast<TTaggedItem*>(item), nullptr);
        EXPECT_EQ(item->ListView(), list);
    }
    EXPECT_EQ(inserted, (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_EQ(list->Items()[1], b);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(list->Items().IndexOf(c), 2);
    const std::vector<TNote> insertNotes{{LVN_INSERTITEM, 0, 0, 0}, {LVN_INSERTITEM, 1, 0, 0}, {LVN_INSERTITEM, 1, 0, 0}};
    std::vector<TNote> seen;
    for (const TNote& note : list->Notes)
        if (note.Code == LVN_INSERTITEM) seen.push_back(note);
    EXPECT_EQ(seen, insertNotes);

    // With three items, Insert accepts 0 to 3, while Delete and [] accept 0 to 2. Each
    // out-of-range call throws and leaves the count at 3.
    EXPECT_THROW(list->Items().Insert(4), Exception);
    EXPECT_THROW(list->Items().Insert(-1), Exception);
    EXPECT_THROW(list->Items().Delete(3), Exception);
    EXPECT_THROW(list->Items()[3], Exception);
    EXPECT_EQ(list->Items().Count(), 3);

    // Three ways to remove an item, each reported by OnDeletion in order: Delete on the item (b),
    // the destructor (a), then Clear (c). c's index falls from 2 to 1 and then to 0 as the others
    // go.
    b->Delete();
    EXPECT_EQ(c->Index(), 1);
    delete a;  // destroying an item takes it out of its list
    EXPECT_EQ(list->Items().Count(), 1);
    EXPECT_EQ(c->Index(), 0);
    list->Items().Clear();
    EXPECT_EQ(list->Items().Count(), 0);
    EXPECT_EQ(deleted, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(ListViewTest, MovingAnItemMovesAllItsRectanglesAlike)
{
    // Repeats the same check for all four view styles, each on a new list.
    for (TViewStyle style : {vsIcon, vsSmallIcon, vsList, vsReport}) {
        SCOPED_TRACE(style);
        TRecordingListView* list = MakeList(style, 4);
        TListItem* item = list->Items()[2];
        const TPoint from = item->Position();
        std::vector<TRect> before;
        for (TDisplayCode code : {drBounds, drIcon, drLabel, drSelectBounds}) before.push_back(item->DisplayRect(code));
        // The bounds' top-left corner is the item's Position, so moving the Position must move
        // every rectangle by the same offset.
        EXPECT_EQ(before[0].TopLeft(), from);
        EXPECT_FALSE(before[2].IsEmpty());

        item->SetPosition({from.X + 13, from.Y + 21});
        EXPECT_EQ(item->Left(), from.X + 13);
        EXPECT_EQ(item->Top(), from.Y + 21);
        int code = drBounds;
        // code++ walks drBounds, drIcon, drLabel and drSelectBounds in the order `before` was
        // filled, which relies on those codes being consecutive in that order.
        for (const TRect& r : before) EXPECT_EQ(item->DisplayRect(TDisplayCode(code++)), OffsetRect(r, 13, 21));
        // The others stay where they were.
        EXPECT_EQ(list->Items()[3]->DisplayRect(drBounds).TopLeft(), list->Items()[3]->Position());
        // Arranging puts the item back into its place.
        list->Perform(LVM_ARRANGE);
        EXPECT_EQ(item->Position(), from);
        // Freeing the form frees the list with it, so the next style starts from nothing.
        Form->Free();
        Settle();
    }
}

TEST_F(ListViewTest, HitTestsTellTheIconFromTheCaption)
{
    TRecordingListView* list = MakeList(vsIcon, 3);
    TListItem* item = list->Items()[1];
    struct Case {
        TPoint Point;
        unsigned Flags;
        int Item;
    };
    const TRect icon = item->DisplayRect(drIcon);
    const TRect label = item->DisplayRect(drLabel);
    // Label.Bottom is exclusive: Bottom - 1 still hits the label, while Bottom itself is nowhere.
    // (200, 140) lies past the three items.
    const Case cases[] = {
        {Middle(icon), LVHT_ONITEMICON, 1},
        {Middle(label), LVHT_ONITEMLABEL, 1},
        {{label.Left, label.Bottom - 1}, LVHT_ONITEMLABEL, 1},
        {{label.Left, label.Bottom}, LVHT_NOWHERE, -1},
        {{200, 140}, LVHT_NOWHERE, -1},
    };
    for (const Case& c : cases) {
        TLVHitTestInfo info;
        info.Point = c.Point;
        // LVM_HITTEST returns the item index, or -1 for none, and also fills in Flags and Item.
        EXPECT_EQ(list->Perform(LVM_HITTEST, 0, reinterpret_cast<std::intptr_t>(&info)), c.Item);
        EXPECT_EQ(info.Flags, c.Flags) << c.Point.X << "," << c.Point.Y;
        EXPECT_EQ(info.Item, c.Item);
    }
    EXPECT_EQ(list->GetItemAt(Middle(icon).X, Middle(icon).Y), item);
}

TEST_F(ListViewTest, SelectionChangesAreNotifiedWithOldAndNewState)
{
    TRecordingListView* list = MakeList(vsReport, 3);
    std::vector<std::string> events;
    list->OnChange = [&](TObject*, TListItem* item, TItemChange change) {
        if (change == ctState) events.push_back("change " + item->Caption());
    };
    list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        events.push_back((selected ? "select " : "unselect ") + item->Caption());
    };

    ClickItem(list, 1);
    ClickItem(list, 2);
    // A clicked item gains both the selection and the focus in one change.
    constexpr unsigned both = LVIS_SELECTED | LVIS_FOCUSED;
    // The first click gives item 1 one changing and changed pair. The second click asks item 2
    // first, then item 1 loses the focus and then the selection in two separate pairs, and item
    // 2's changed note comes last.
    const std::vector<TNote> expected{
        {LVN_ITEMCHANGING, 1, 0, both}, {LVN_ITEMCHANGED, 1, 0, both},
        // The newly selected item is asked first; the old one then loses
        // the focus and the selection.
        {LVN_ITEMCHANGING, 2, 0, both},
        {LVN_ITEMCHANGING, 1, both, LVIS_SELECTED}, {LVN_ITEMCHANGED, 1, both, LVIS_SELECTED},
        {LVN_ITEMCHANGING, 1, LVIS_SELECTED, 0}, {LVN_ITEMCHANGED, 1, LVIS_SELECTED, 0},
        {LVN_ITEMCHANGED, 2, 0, both},
    };
    EXPECT_EQ(list->Notes, expected);
    // OnChange fires once per LVN_ITEMCHANGED with a state change, so four times. OnSelectItem
    // fires only when the selection flips: select 1, unselect 1, select 2.
    EXPECT_EQ(events, (std::vector<std::string>{"change Item 1", "select Item 1", "change Item 1", "change Item 1",
                                                "unselect Item 1", "change Item 2", "select Item 2"}));
    EXPECT_EQ(list->Selected(), list->Items()[2]);
    EXPECT_EQ(list->ItemFocused(), list->Items()[2]);

    // A refusal leaves everything as it was, from the user or from code.
    list->OnChanging = [](TObject*, TListItem* item, TItemChange, bool& allow) { allow = item->Index() != 0; };
    // OnChanging refuses any change to item 0, so neither this click nor SetSelected below moves
    // the selection off item 2.
    ClickItem(list, 0);
    list->Items()[0]->SetSelected(true);
    EXPECT_EQ(list->Selected(), list->Items()[2]);
    EXPECT_FALSE(list->Items()[0]->Selected());
    EXPECT_EQ(list->SelCount(), 1);
}

TEST_F(ListViewTest, MultiSelectTogglesWithCtrlAndSingleSelectKeepsOne)
{
    TRecordingListView* list = MakeList(vsList, 4);
    // In single selection, selecting item 1 takes the selection from item 0, so the count stays 1.
    // With multiselect on, selecting 0 again adds it: items 0 and 1 make a count of 2.
    list->Items()[0]->SetSelected(true);
    list->Items()[1]->SetSelected(true);
    EXPECT_EQ(list->SelCount(), 1);
    list->SetMultiSelect(true);
    list->Items()[0]->SetSelected(true);
    EXPECT_EQ(list->SelCount(), 2);
    // With Ctrl held, a click toggles: 3 is added and 0 removed, leaving items 1 and 3.
    PressKey(VK_CONTROL);
    ClickItem(list, 3);
    ClickItem(list, 0);
    ReleaseKey(VK_CONTROL);
    EXPECT_FALSE(list->Items()[0]->Selected());
    EXPECT_TRUE(list->Items()[1]->Selected());
    EXPECT_TRUE(list->Items()[3]->Selected());
    ClickItem(list, 2);  // a plain click selects one alone
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->Selected(), list->Items()[2]);
}

TEST_F(ListViewTest, CustomDrawComesInOrderWithinOnePaintAndOnlyForPaintedItems)
{
    TRecordingListView* list = MakeList(vsReport, 200);
    // Asks for per-item and postpaint notes, so one paint gives prepaint, one note per painted
    // row, then postpaint.
    list->PrePaintAnswer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    list->Invalidate();
    Settle();
    using D = TRecordingListView::TDraw;
    ASSERT_GE(list->Draws.size(), 3u);
    EXPECT_EQ(list->Draws.front(), (D{CDDS_PREPAINT, -1}));
    EXPECT_EQ(list->Draws.back(), (D{CDDS_POSTPAINT, -1}));
    // The area below the header down to the client's bottom. Only items whose bounds meet it are
    // expected to get an item-prepaint note, in index order.
    const TRect items{0, list->Items()[0]->DisplayRect(drBounds).Top, list->ClientWidth(), list->ClientHeight()};
    std::vector<D> expected{{CDDS_PREPAINT, -1}};
    for (int i = 0; i < list->Items().Count(); ++i) {
        TRect overlap;
        if (IntersectRect(overlap, list->Items()[i]->DisplayRect(drBounds), items)) {
            expected.push_back({CDDS_ITEMPREPAINT, i});
        }
    }
    expected.push_back({CDDS_POSTPAINT, -1});
    EXPECT_EQ(list->Draws, expected);
    // Of the 200 items, only the rows that fit get notes, so fewer than 20 are expected.
    EXPECT_LT(expected.size(), 20u);

    // Repainting one row asks about that row alone.
    list->Draws.clear();
    // Invalidating one row's bounds without erasing asks custom draw about row 3 alone, wrapped in
    // its own prepaint and postpaint.
    const TRect row = list->Items()[3]->DisplayRect(drBounds);
    InvalidateRect(list->Handle(), &row, false);
    Settle();
    EXPECT_EQ(list->Draws, (std::vector<D>{{CDDS_PREPAINT, -1}, {CDDS_ITEMPREPAINT, 3}, {CDDS_POSTPAINT, -1}}));

    // An item answered with "skip" is left to the descendant.
    list->Items()[3]->SetSelected(true);
    // After multiselect is turned on, selecting item 3 again makes both 3 and 4 selected, so both
    // labels would be highlighted.
    list->Items()[4]->SetSelected(true);  // single selection: moves it
    list->SetMultiSelect(true);
    list->Items()[3]->SetSelected(true);
    list->SkippedItem = 3;
    list->Invalidate();
    Settle();
    const TRect skipped = list->Items()[3]->DisplayRect(drLabel);
    const TRect painted = list->Items()[4]->DisplayRect(drLabel);
    // A pixel just inside each label's right edge: item 4, drawn by the base, shows the highlight,
    // while skipped item 3 keeps the window colour.
    EXPECT_EQ(Pixel(list, painted.Right - 2, painted.Top + 1), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(list, skipped.Right - 2, skipped.Top + 1), ColorToRGB(clWindow));
}

TEST_F(ListViewTest, TheBaseUsesADescendantsAnswersForItemRectsAndScrolling)
{
    TRecordingListView* list = MakeList(vsReport, 50);
    // The label of item 5 is placed at y 400 to 417, far below the visible rows, and only through
    // Dispatch's rectangle answer.
    list->OwnRect = TRect{5, 400, 60, 417};
    list->OwnRectItem = 5;
    EXPECT_EQ(list->Items()[5]->DisplayRect(drLabel), *list->OwnRect);

    // Showing the item scrolls by what the descendant's rectangle needs.
    list->Items()[5]->MakeVisible(false);
    // Exactly one vertical scroll is expected. It must bring the label's bottom, 400 + 17, inside
    // the client: if ClientHeight were 156, Y would have to be at least 261.
    ASSERT_EQ(list->Scrolls.size(), 1u);
    EXPECT_EQ(list->Scrolls[0].X, 0);
    EXPECT_GT(list->Scrolls[0].Y, 0);
    EXPECT_LE(400 - list->Scrolls[0].Y + 17, list->ClientHeight());
    EXPECT_EQ(list->ViewOrigin().Y, list->Scrolls[0].Y);

    // Scrolling past the end stops there.
    list->Perform(LVM_SCROLL, 0, 100000);
    // After a scroll of 100000, the last item's bottom must be on screen but no more than one row
    // height above the client's bottom, so the view stopped exactly at the end.
    const TRect last = list->Items()[49]->DisplayRect(drBounds);
    EXPECT_LE(last.Bottom, list->ClientHeight());
    EXPECT_GT(last.Bottom, list->ClientHeight() - last.Height() - 1);
}

TEST_F(ListViewTest, CaptionEditsBeginAndEndInPairs)
{
    using E = TRecordingListView::TEditNote;
    struct Case {
        const char* Name;
        std::function<void(TRecordingListView*)> Finish;
        std::string Caption;
        std::string Ended;
    };
    // Caption of "" means the item is gone and its caption is not checked. Ended is the text the
    // end-edit note should carry.
    const Case cases[] = {
        {"enter commits", [this](TRecordingListView*) { TapKey(VK_RETURN); }, "Item 1x", "Item 1x"},
        {"escape cancels", [this](TRecordingListView*) { TapKey(VK_ESCAPE); }, "Item 1", "<cancelled>"},
        {"focus loss commits",
         [this](TRecordingListView*) {
             // A new button takes the focus away from the editor, which commits the edit.
             auto* button = new TButton(Form);
             button->SetParent(Form);
             button->SetBounds(0, 0, 10, 10);
             button->SetFocus();
         },
         "Item 1x", "Item 1x"},
        {"a press on the list commits",
         [this](TRecordingListView* list) { Click(list, 200, 140); }, "Item 1x", "Item 1x"},
        {"deleting the item cancels",
         [](TRecordingListView* list) { list->Items().Delete(1); }, "", "<cancelled>"},
        {"cancelled from code", [](TRecordingListView* list) { list->Items()[1]->CancelEdit(); }, "Item 1",
         "<cancelled>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingListView* list = MakeList(vsReport, 3);
        std::vector<std::string> edited;
        list->OnEdited = [&](TObject*, TListItem*, std::string& s) { edited.push_back(s); };
        // Each case starts a fresh three-row report and opens an edit on item 1.
        ASSERT_TRUE(list->Items()[1]->EditCaption());
        TControl* editor = EditorOf(list);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(list->IsEditing());
        EXPECT_EQ(editor->Text(), "Item 1");
        EXPECT_EQ(editor->Perform(EM_GETLINECOUNT), 1);
        // EditCaption selects the whole caption, so "x" replaces it. Home then puts the caret
        // before it, and typing "Item 1" makes "Item 1x".
        Type("x");  // the whole caption was selected: typing would replace it
        EXPECT_EQ(editor->Text(), "x");
        TapKey(VK_HOME);
        Type("Item 1");
        TapKey(VK_END);
        c.Finish(list);
        Settle();
        EXPECT_EQ(list->Perform(LVM_GETEDITCONTROL), 0);
        // Every way of ending gives exactly one begin note and one end note for item 1.
        EXPECT_EQ(list->Edits, (std::vector<E>{{LVN_BEGINLABELEDIT, 1, "Item 1"}, {LVN_ENDLABELEDIT, 1, c.Ended}}));
        if (!c.Caption.empty()) {
            EXPECT_EQ(list->Items()[1]->Caption(), c.Caption);
        }
        // OnEdited runs only for a committed edit, never for a cancelled one.
        EXPECT_EQ(edited.size(), c.Ended == "<cancelled>" ? 0u : 1u);
        Form->Free();
        Settle();
    }
}

TEST_F(ListViewTest, RefusedEditsAndTheEditedEventsSay)
{
    using E = TRecordingListView::TEditNote;
    TRecordingListView* list = MakeList(vsIcon, 3);
    // A read-only list refuses the edit before any notification is sent.
    list->SetReadOnly(true);
    EXPECT_FALSE(list->Items()[0]->EditCaption());
    EXPECT_TRUE(list->Edits.empty());

    list->SetReadOnly(false);
    // Refusing in OnEditing still sends the begin note, followed by a cancelled end note, and no
    // editor stays open.
    list->OnEditing = [](TObject*, TListItem* item, bool& allow) { allow = item->Index() != 0; };
    EXPECT_FALSE(list->Items()[0]->EditCaption());
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->Edits, (std::vector<E>{{LVN_BEGINLABELEDIT, 0, "Item 0"}, {LVN_ENDLABELEDIT, 0, "<cancelled>"}}));

    // OnEdited may change the text that goes in.
    list->Edits.clear();
    // OnEdited gets the typed text by reference. Wrapping "new" makes the stored caption "[new]".
    list->OnEdited = [](TObject*, TListItem*, std::string& s) { s = "[" + s + "]"; };
    EXPECT_TRUE(list->Items()[2]->EditCaption());
    Type("new");
    TapKey(VK_RETURN);
    EXPECT_EQ(list->Items()[2]->Caption(), "[new]");
    // There are three items, so index 9 throws.
    EXPECT_THROW(list->Perform(LVM_EDITLABEL, 9), Exception);
}

// What OnEdited does to the item or the list is no concern of the edit's
// end: an item it deletes takes no caption, a list it frees goes once the
// edit is over, and so does a list freed with an edit still open.
TEST_F(ListViewTest, AnEditOutlivesNeitherItsItemNorItsList)
{
    TRecordingListView* list = MakeList(vsIcon, 3);
    // OnEdited deletes the item it was given. The edit's end stores no caption, and the old item 2
    // moves down to index 1.
    list->OnEdited = [](TObject*, TListItem* item, std::string&) { item->Delete(); };
    ASSERT_TRUE(list->Items()[1]->EditCaption());
    Type("new");
    TapKey(VK_RETURN);
    ASSERT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(list->Items()[1]->Caption(), "Item 2");

    // OnEdited frees the whole list.
    list->OnEdited = [list](TObject*, TListItem*, std::string&) { list->Free(); };
    ASSERT_TRUE(list->Items()[0]->EditCaption());
    Type("new");
    TapKey(VK_RETURN);
    Settle();

    TRecordingListView* open = MakeList(vsIcon, 3);
    int edited = 0;
    // This list is freed while its edit is still open, which must not run OnEdited.
    open->OnEdited = [&](TObject*, TListItem*, std::string&) { ++edited; };
    ASSERT_TRUE(open->Items()[2]->EditCaption());
    Type("x");
    open->Free();
    Settle();
    EXPECT_EQ(edited, 0);
}

TEST_F(ListViewTest, TheEditorMovesThroughItsWindowProcedure)
{
    TRecordingListView* list = MakeList(vsReport, 40);
    list->Items()[1]->EditCaption();
    const auto editor = reinterpret_cast<HWND>(list->Perform(LVM_GETEDITCONTROL));
    ASSERT_NE(editor, nullptr);
    const TRect label = list->Items()[1]->DisplayRect(drLabel);
    // The editor starts at the label's left edge, measured in the list's client coordinates.
    EXPECT_EQ(GetWindowRect(editor).Left - list->ClientOrigin().X, label.Left);

    // A descendant's procedure rewrites every move before it happens.
    const TWindowProc previous = GetWindowProc(editor);
    int rewrites = 0;
    // Every WM_WINDOWPOSCHANGING is rewritten to a width of 150 and counted before the previous
    // procedure runs. This proves the list moves the editor through its window procedure.
    SetWindowProc(editor, [&](TMessage& message) {
        if (message.Msg == WM_WINDOWPOSCHANGING) {
            reinterpret_cast<TWindowPos*>(message.LParam)->CX = 150;
            ++rewrites;
        }
        CallWindowProc(previous, message);
    });
    // A 17-pixel scroll moves the editor once. The editor keeps the rewritten width and follows
    // the label, one pixel above its top.
    list->Perform(LVM_SCROLL, 0, 17);
    EXPECT_EQ(rewrites, 1);
    EXPECT_EQ(GetWindowRect(editor).Width(), 150);
    EXPECT_EQ(GetWindowRect(editor).Top - list->ClientOrigin().Y, list->Items()[1]->DisplayRect(drLabel).Top - 1);
    // The old procedure is put back before Escape closes the editor, since the lambda captures
    // locals of this test.
    SetWindowProc(editor, previous);
    TapKey(VK_ESCAPE);
}

TEST_F(ListViewTest, BeginAndEndUpdateStopAndRestartPainting)
{
    TRecordingListView* list = MakeList(vsIcon, 2);
    // Nested calls: only the outermost BeginUpdate sends WM_SETREDRAW 0, and only the matching
    // outermost EndUpdate sends 1.
    list->Items().BeginUpdate();
    list->Items().BeginUpdate();
    list->Items().Add()->SetCaption("more");
    list->Items().EndUpdate();
    EXPECT_EQ(list->Redraws, std::vector<int>{0});
    list->Items().EndUpdate();
    list->Items().EndUpdate();  // unbalanced: ignored
    EXPECT_EQ(list->Redraws, (std::vector<int>{0, 1}));
}

TEST_F(ListViewTest, KeysMoveTheFocusInTheLayoutsDirectionAndScrollItIntoView)
{
    // From and To are item indices in a 30-item list. From 1, Up in the icon view stays put on the
    // first row, and from 0, Left has nowhere to go.
    struct Case {
        TViewStyle Style;
        std::uint16_t Key;
        int From;
        int To;
    };
    // To -1: one line of the grid further (a row of icons, a column of the list).
    const Case cases[] = {
        {vsIcon, VK_RIGHT, 1, 2},  {vsIcon, VK_DOWN, 1, -1},   {vsIcon, VK_UP, 1, 1},  {vsIcon, VK_LEFT, 0, 0},
        {vsList, VK_DOWN, 1, 2},   {vsList, VK_RIGHT, 1, -1}, {vsReport, VK_DOWN, 1, 2}, {vsReport, VK_UP, 1, 0},
        {vsReport, VK_END, 1, 29}, {vsReport, VK_HOME, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Style) + " key " + std::to_string(c.Key));
        TRecordingListView* list = MakeList(c.Style, 30);
        list->SetSelected(list->Items()[c.From]);
        TapKey(c.Key);
        int to = c.To;
        if (to < 0) {
            // If item 1 shares item 0's top, the layout runs in rows (icons); otherwise it runs in
            // columns (list).
            const bool rows = list->Items()[1]->Top() == list->Items()[0]->Top();
            int perLine = 0;
            // Counts the items in the first row or column. With 4 per row, a move one line further
            // from item 1 lands on item 5.
            for (int i = 0; i < list->Items().Count(); ++i)
                if (rows ? list->Items()[i]->Top() == list->Items()[0]->Top()
                         : list->Items()[i]->Left() == list->Items()[0]->Left())
                    ++perLine;
            ASSERT_GT(perLine, 1);
            to = c.From + perLine;
        }
        EXPECT_EQ(list->ItemFocused(), list->Items()[to]);
        EXPECT_EQ(list->Selected(), list->Items()[to]);
        TRect shown;
        // The newly focused item must at least partly meet the client area, so the key also
        // scrolled it into view.
        EXPECT_TRUE(IntersectRect(shown, list->Items()[to]->DisplayRect(drBounds), list->ClientRect()));
        Form->Free();
        Settle();
    }
}

TEST_F(ListViewTest, F2AndASecondClickOnTheCaptionStartAnEdit)
{
    TRecordingListView* list = MakeList(vsSmallIcon, 3);
    // The first click selects item 1. The second, a double-click time later, falls on the selected
    // caption and opens an edit.
    ClickItem(list, 1);
    EXPECT_FALSE(list->IsEditing());
    ClickItem(list, 1);
    EXPECT_TRUE(list->IsEditing());
    TapKey(VK_ESCAPE);
    // A double click opens nothing.
    const TPoint p = Middle(list->Items()[1]->DisplayRect(drLabel));
    int doubles = 0;
    list->OnDblClick = [&](TObject*) { ++doubles; };
    // Two clicks with no wait make one double click, which opens no edit even after the pending
    // time runs out.
    Click(list, p.X, p.Y);
    Click(list, p.X, p.Y);
    Advance(1000);
    EXPECT_EQ(doubles, 1);
    EXPECT_FALSE(list->IsEditing());
    // F2 opens an edit on the focused item.
    TapKey(VK_F2);
    EXPECT_TRUE(list->IsEditing());
    TapKey(VK_RETURN);
}

// A second click asks for an edit after a pause; a modal window that came
// up meanwhile has disabled the form, and keeps the focus.
TEST_F(ListViewTest, APendingEditWaitsForNoModalWindow)
{
    TRecordingListView* list = MakeList(vsSmallIcon, 3);
    ClickItem(list, 1);
    const TPoint p = Middle(list->Items()[1]->DisplayRect(drLabel));
    // This second click asks for an edit after a pause. Disabling the form before the pause stands
    // in for a modal window.
    Click(list, p.X, p.Y);
    EnableWindow(Form->Handle(), false);
    EXPECT_FALSE(list->CanFocus());
    // Once the pause is over, no edit opens and the focus stays outside the form.
    Advance(1000);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_FALSE(IsChild(Form->Handle(), GetFocus()));
    EnableWindow(Form->Handle(), true);
    EXPECT_TRUE(list->CanFocus());
}

TEST_F(ListViewTest, ImageListsAreSentToTheListAndForgottenWhenFreed)
{
    TRecordingListView* list = MakeList(vsIcon, 2);
    auto* images = new TImageList(48, 48);
    std::vector<std::intptr_t> sent;
    // The WindowProc is replaced to see each LVM_SETIMAGELIST. Every message still goes on to
    // WndProc.
    list->WindowProc = [&, list](TMessage& message) {
        if (message.Msg == LVM_SETIMAGELIST) sent.push_back(message.WParam);
        list->WndProc(message);
    };
    list->SetLargeImages(images);
    list->SetSmallImages(images);
    // LVSIL_NORMAL is sent for the large images and LVSIL_SMALL for the small ones, in the order
    // they were set.
    EXPECT_EQ(sent, (std::vector<std::intptr_t>{LVSIL_NORMAL, LVSIL_SMALL}));
    EXPECT_EQ(list->Items()[0]->DisplayRect(drIcon).Width(), 48);
    // Deleting the image list clears both properties, and the icon rectangle falls back from 48 to
    // 32 pixels wide.
    delete images;
    EXPECT_EQ(list->LargeImages(), nullptr);
    EXPECT_EQ(list->SmallImages(), nullptr);
    EXPECT_EQ(list->Items()[0]->DisplayRect(drIcon).Width(), 32);
    // The new procedure drops the captures of `sent` and `images`, which end with this test.
    list->WindowProc = [list](TMessage& message) { list->WndProc(message); };
}

TEST_F(ListViewTest, ScreenshotOfAnIconListAReportAndATree)
{
    TForm* form = MakeForm(560, 200);
    form->SetColor(clBtnFace);
    // Four 32 x 32 pictures and their 16 x 16 versions, on a magenta mask.
    TImageList large(32, 32), small(16, 16);
    const TColor colours[] = {clRed, clGreen, clBlue, clOlive};
    // Each strip is four images wide on a fuchsia background: even indices are circles, odd ones
    // squares, inset from the cell edges.
    for (auto [list, size] : {std::pair{&large, 32}, std::pair{&small, 16}}) {
        TBitmap strip(size * 4, size);
        TCanvas& canvas = strip.Canvas();
        canvas.Brush().SetColor(clFuchsia);
        canvas.FillRect({0, 0, size * 4, size});
        for (int i = 0; i < 4; ++i) {
            canvas.Brush().SetColor(colours[i]);
            canvas.Pen().SetColor(clBlack);
            const int x = i * size;
            if (i % 2 == 0)
                canvas.Ellipse(x + 2, 2, x + size - 2, size - 2);
            else
                canvas.Rectangle(x + 3, 3, x + size - 3, size - 3);
        }
        // Fuchsia is passed as the mask colour.
        list->AddMasked(strip, clFuchsia);
    }

    auto* icons = new TListView(form);
    icons->SetParent(form);
    icons->SetBounds(8, 8, 190, 184);
    icons->SetLargeImages(&large);
    const char* names[] = {"Documents", "A rather long caption that wraps", "Pictures", "Music", "Work", "Games"};
    for (int i = 0; i < 6; ++i) {
        TListItem* item = icons->Items().Add();
        item->SetCaption(names[i]);
        // i % 4 cycles the six items through the four pictures: 0, 1, 2, 3, 0, 1.
        item->SetImageIndex(i % 4);
    }
    icons->Items()[2]->SetSelected(true);

    auto* report = new TListView(form);
    report->SetParent(form);
    report->SetBounds(206, 8, 206, 184);
    report->SetViewStyle(vsReport);
    report->SetSmallImages(&small);
    report->Columns().Add()->SetCaption("Name");
    report->Columns()[0]->SetWidth(100);
    TListColumn* size = report->Columns().Add();
    size->SetCaption("Size");
    size->SetAlignment(taRightJustify);
    size->SetWidth(60);
    report->Columns().Add()->SetCaption("Kind");
    for (int i = 0; i < 12; ++i) {
        TListItem* item = report->Items().Add();
        item->SetCaption("File " + std::to_string(i));
        item->SetImageIndex(i % 4);
        // Sizes grow by 37: row 0 shows "37 KB" and row 11 "444 KB". Odd rows say "Text" and even
        // rows "Picture".
        item->SubItems().Add(std::to_string((i + 1) * 37) + " KB");
        item->SubItems().Add(i % 2 ? "Text" : "Picture");
    }
    auto* tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetBounds(420, 8, 132, 184);
    tree->SetImages(&small);
    TTreeNode* root = tree->Items().AddChild(nullptr, "Outbar Today");
    const char* folders[] = {"Calendar", "Contacts", "Deleted Items", "Drafts", "Inbox", "Journal", "Notes"};
    for (int i = 0; i < 7; ++i) {
        TTreeNode* node = tree->Items().AddChild(root, folders[i]);
        node->SetImageIndex(i % 4);
        node->SetSelectedIndex(i % 4);
    }
    tree->FullExpand();
    // Item(4) is "Inbox", the fifth folder.
    tree->SetSelected(root->Item(4));
    Settle();
    // Focusing the report makes its selection use the highlight colour, while the unfocused icon
    // list shows its selection in the face colour.
    report->SetFocus();
    report->SetSelected(report->Items()[1]);
    Settle();
    Screenshot(form, "list-views");

    // The focused report's selection shows in the highlight colour, the
    // unfocused icon list's in the face colour; the header is raised.
    const TRect selected = report->Items()[1]->DisplayRect(drLabel);
    EXPECT_EQ(Pixel(report, selected.Right - 3, selected.Top + 2), ColorToRGB(clHighlight));
    const TRect iconLabel = icons->Items()[2]->DisplayRect(drLabel);
    EXPECT_EQ(Pixel(icons, iconLabel.Left + 1, iconLabel.Top + 1), ColorToRGB(clBtnFace));
    // The header's top row is the raised edge's light colour.
    EXPECT_EQ(Pixel(report, 50, 0), ColorToRGB(cl3DLight));
    EXPECT_TRUE(report->Controls(1)->Visible());  // the vertical scroll bar: twelve rows do not fit
    report->SetSmallImages(nullptr);
    icons->SetLargeImages(nullptr);
}

TEST_F(ListViewTest, TheWheelKeepsPartialNotchesUntilTheyMakeAWholeOne)
{
    TRecordingListView* list = MakeList(vsReport, 50);
    // Returns the list's vertical view origin after one wheel turn at (20, 40).
    const auto wheel = [&](int delta) {
        Wheel(list, 20, 40, delta);
        return list->ViewOrigin().Y;
    };
    EXPECT_EQ(wheel(-60), 0);  // half a notch: nothing yet
    // Two half notches of -60 add up to one whole notch of 120.
    const int oneNotch = wheel(-60);
    EXPECT_GT(oneNotch, 0);
    EXPECT_EQ(wheel(-120), 2 * oneNotch);
    // Small steps back add up the same way: the third makes the notch.
    EXPECT_EQ(wheel(40), 2 * oneNotch);
    // Steps of 40 add up: the first two together make 80, which does not scroll, and the third
    // reaches 120, which scrolls back one notch.
    EXPECT_EQ(wheel(40), 2 * oneNotch);
    EXPECT_EQ(wheel(40), oneNotch);
}

// The captions of the header are drawn the same on the first paint as on
// any later one, whatever the items left on the context.
TEST_F(ListViewTest, TheHeaderOfTheFirstPaintIsWhatAFullRepaintDraws)
{
    TForm* form = MakeForm(300, 120);
    auto* list = new TListView(form);
    list->SetParent(form);
    list->SetBounds(1, 1, 280, 100);
    list->SetViewStyle(vsReport);
    for (const char* caption : {"From", "Subject"}) list->Columns().Add()->SetCaption(caption);
    TListItem* item = list->Items().Add();
    item->SetCaption("Sender");
    item->SetImageIndex(0);
    item->SubItems().Add("Greetings");
    Settle();
    EXPECT_EQ(DifferenceFromFullRepaint(form), "");
}

// While its caption is edited an item is not painted; when the editor goes
// (here the focus moves on) the whole row comes back, not only what the
// editor covered.
TEST_F(ListViewTest, LeavingTheEditorPaintsTheWholeRowAgain)
{
    TRecordingListView* list = MakeList(vsReport, 3);
    // A sub-item gives row 1 text beyond its label, outside the part the editor covers.
    list->Items()[1]->SubItems().Add("12 kB");
    auto* next = new TEdit(Form);
    next->SetParent(Form);
    next->SetBounds(10, 175, 80, 20);
    ClickItem(list, 1);
    TapKey(VK_F2);
    ASSERT_TRUE(list->IsEditing());
    // Tab moves the focus to the next edit, which ends the caption edit.
    TapKey(VK_TAB);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(DifferenceFromFullRepaint(Form), "");
}

// A handler may delete the very item whose caption or image is changing;
// the setter must not touch it afterwards (the sanitizer build sees it).
TEST_F(ListViewTest, AHandlerMayDeleteTheItemItsSetterChanges)
{
    TRecordingListView* list = MakeList(vsIcon, 0);
    for (int i = 0; i < 4; ++i) list->Items().Add()->SetCaption("item " + std::to_string(i));
    // Any change to "item 0" makes OnChanging delete it. The SetImageIndex call below therefore
    // deletes its own item, leaving "item 1" to "item 3".
    list->OnChanging = [&](TObject*, TListItem* item, TItemChange, bool&) {
        if (item->Caption() == "item 0") item->Delete();
    };
    // Renaming to "doomed" makes OnChange delete the item after its caption changed, leaving "item
    // 2" and "item 3".
    list->OnChange = [&](TObject*, TListItem* item, TItemChange) {
        if (item->Caption() == "doomed") list->Items().Delete(item->Index());
    };
    list->Items()[0]->SetImageIndex(2);
    ASSERT_EQ(list->Items().Count(), 3);
    list->Items()[0]->SetCaption("doomed");
    ASSERT_EQ(list->Items().Count(), 2);
    // Items()[1] is now "item 3", which no handler deletes, so its state index is kept.
    list->Items()[1]->SetStateIndex(1);
    EXPECT_EQ(list->Items()[1]->StateIndex(), 1);
    EXPECT_EQ(list->Items()[0]->Caption(), "item 2");
}
