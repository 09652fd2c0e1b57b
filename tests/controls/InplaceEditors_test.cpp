// The one key contract of the in-place editors (a tree node's text, a list
// item's caption, a group's caption): Enter commits and Escape cancels, the
// key reaches neither the form's default nor its cancel button, and its
// character types nothing anywhere else.

#include "pack/outbar/GroupBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Memo.h"
#include "platform/controls/TreeView.h"
#include "tests/controls/EditingFixture.h"

#include <functional>
#include <string>

namespace {

class InplaceEditors : public EditingFixture {
protected:
    // A form with a default and a cancel button that count their clicks,
    // and a memo that would show any character that strays into it: it is
    // the only other control the focus can go to.
    TForm* MakeDialog()
    {
        TForm* form = MakeForm(400, 300);
        const auto button = [&](int left, bool isDefault) {
            auto* b = new TButton(form);
            b->SetParent(form);
            b->SetBounds(left, 260, 80, 30);
            b->SetDefault(isDefault);
            b->SetCancel(!isDefault);
            b->SetTabStop(false);
            b->OnClick = [this](TObject*) { ++FButtonClicks; };
        };
        button(220, true);
        button(310, false);
        FMemo = new TMemo(form);
        FMemo->SetParent(form);
        FMemo->SetBounds(220, 10, 170, 100);
        return form;
    }

    int FButtonClicks = 0;
    TMemo* FMemo = nullptr;
};

// One kind of editor: how to open it over the text "Item" and how to read
// the text back.
struct TEditedText {
    const char* Name;
    std::function<std::function<std::string()>(TForm*)> Open;
};

}  // namespace

TEST_F(InplaceEditors, EnterCommitsEscapeCancelsAndTheKeyGoesNoFurther)
{
    const TEditedText kinds[] = {
        {"tree node",
         [](TForm* form) -> std::function<std::string()> {
             auto* tree = new TTreeView(form);
             tree->SetParent(form);
             tree->SetBounds(10, 10, 200, 200);
             TTreeNode* node = tree->Items().Add(nullptr, "Item");
             tree->SetFocus();
             tree->EditText(node);
             return [node] { return node->Text(); };
         }},
        {"list item",
         [](TForm* form) -> std::function<std::string()> {
             auto* list = new TListView(form);
             list->SetParent(form);
             list->SetBounds(10, 10, 200, 200);
             TListItem* item = list->Items().Add();
             item->SetCaption("Item");
             list->SetFocus();
             item->EditCaption();
             return [item] { return item->Caption(); };
         }},
        {"group caption",
         [](TForm* form) -> std::function<std::string()> {
             auto* bar = new TZvGroupBar(form);
             bar->SetParent(form);
             bar->SetBounds(10, 10, 200, 200);
             TZvOutBarGroup* group = bar->CreateGroup();
             group->SetCaption("Item");
             bar->EditGroupCaption(0);
             return [group] { return group->Caption(); };
         }},
    };
    for (const TEditedText& kind : kinds) {
        for (const bool commit : {true, false}) {
            SCOPED_TRACE(std::string(kind.Name) + (commit ? ", Enter" : ", Escape"));
            TForm* form = MakeDialog();
            const std::function<std::string()> text = kind.Open(form);
            Settle();
            Type("x");  // the editors open with the whole text selected
            if (commit)
                Enter();
            else
                TapChar(VK_ESCAPE, 27);
            Settle();
            EXPECT_EQ(text(), commit ? "x" : "Item");
            EXPECT_EQ(FButtonClicks, 0);
            EXPECT_EQ(FMemo->Text(), "");
            form->Free();
            Settle();
            FButtonClicks = 0;
        }
    }
}
