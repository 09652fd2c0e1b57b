/*
 * Tests reading and writing the text component description format with ReadComponentDescription
 * and WriteComponentDescription. RegisterStandardClasses must run first so the class names in the
 * text can be created, and an event value such as List1Click binds to a method the form declared
 * with DeclareMethod before reading. Each round trip writes the form, reads that text into a fresh
 * form and requires the second write to equal the first. The popup test answers the modal popup
 * menu from a Display idle handler.
 */
#include "platform/app/ApplicationClasses.h"
#include "platform/app/OpenDialog.h"
#include "platform/app/Timer.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Menus.h"
#include "platform/core/FormReader.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

namespace {

// cbxViewStyle names PopupMenu1 before it is defined, so references are resolved once reading
// ends. Both radio items share one handler, and the '-' caption makes a separator line.
const char* const kDescription = R"(object Form7: TForm
  object cbxViewStyle: TComboBox
    Left = 8
    Top = 34
    Width = 139
    Style = csDropDownList
    ItemHeight = 16
    Items.Strings = (
      'Icon'
      'Small Icon')
    PopupMenu = PopupMenu1
  end
  object ListBox1: TListBox
    Left = 160
    Top = 8
    Items.Strings = (
      'One'
      'Two')
  end
  object PopupMenu1: TPopupMenu
    object Icon1: TMenuItem
      Caption = 'Lar&ge Icons'
      RadioItem = True
      OnClick = List1Click
    end
    object List1: TMenuItem
      Tag = 1
      Caption = 'S&mall Icons'
      RadioItem = True
      OnClick = List1Click
    end
    object N2: TMenuItem
      Caption = '-'
      Enabled = False
    end
  end
  object OpenDialog1: TOpenDialog
    Filter = 'Bitmap|*.bmp|All Files|*.*'
  end
  object Timer1: TTimer
    Interval = 500
  end
end
)";

}  // namespace

class DescribedControls : public AppFixture {};

TEST_F(DescribedControls, MenusListsDialogsAndTimersReadAndWriteBack)
{
    RegisterStandardClasses();
    auto* form = new TForm(&App());
    int clicks = 0;
    // The method must be declared before reading so the OnClick lines find it.
    form->DeclareMethod("List1Click", TNotifyEvent([&](TObject*) { ++clicks; }));
    ReadComponentDescription(form, kDescription);

    auto* menu = dynamic_cast<TPopupMenu*>(form->FindComponent("PopupMenu1"));
    auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("cbxViewStyle"));
    ASSERT_TRUE(menu && combo);
    ASSERT_EQ(menu->Items().Count(), 3);
    EXPECT_EQ(menu->Items().Items(1)->Tag(), 1);
    EXPECT_TRUE(menu->Items().Items(2)->IsLine());
    // The forward reference from the combo box was resolved to the menu read later in the text.
    EXPECT_EQ(combo->PopupMenu(), menu);
    EXPECT_EQ(combo->Items().Count(), 2);
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(dynamic_cast<TOpenDialog*>(form->FindComponent("OpenDialog1"))->Filter(), "Bitmap|*.bmp|All Files|*.*");
    EXPECT_EQ(dynamic_cast<TTimer*>(form->FindComponent("Timer1"))->Interval(), 500u);
    // Icon1 was bound to List1Click, so clicking it runs the declared method once.
    menu->Items().Items(0)->Click();
    EXPECT_EQ(clicks, 1);

    const std::string written = WriteComponentDescription(form);
    // Menu items are written inside their menu only.
    EXPECT_EQ(written.find("object Icon1"), written.rfind("object Icon1"));
    EXPECT_LT(written.find("object PopupMenu1"), written.find("object Icon1"));
    auto copy = std::make_unique<TForm>(nullptr);
    // The copy has no owner and is freed by the unique_ptr; it declares List1Click too, so the
    // OnClick lines in the written text have a method to bind to.
    copy->DeclareMethod("List1Click", TNotifyEvent([](TObject*) {}));
    ReadComponentDescription(copy.get(), written);
    EXPECT_EQ(WriteComponentDescription(copy.get()), written);
}

TEST_F(DescribedControls, RightClickShowsTheControlsPopupMenu)
{
    TForm* form = MakeForm(200, 100);
    auto* menu = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("&Rename");
    menu->Items().Add(item);
    int chosen = 0;
    item->OnClick = [&](TObject*) { ++chosen; };
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetPopupMenu(menu);
    Settle();
    bool pressed = false;
    // Returns false until the popup's window exists. Once it does, it presses Down and Enter once
    // to choose the only item; pressed keeps this from repeating.
    Display().SetIdleHandler([&] {
        if (!menu->Window() || pressed) return false;
        pressed = true;
        for (std::uint16_t key : {VK_DOWN, VK_RETURN}) {
            Display().KeyDown(key);
            Display().KeyUp(key);
        }
        return true;
    });
    Click(list, 10, 10, mbRight);
    EXPECT_EQ(chosen, 1);
    // The menu remembers which control it was shown for.
    EXPECT_EQ(menu->PopupComponent(), list);
    // Deleting the menu must clear the list's reference to it, or the list would keep a dangling
    // pointer.
    delete menu;  // the list forgets it
    EXPECT_EQ(list->PopupMenu(), nullptr);
}

#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"

TEST_F(DescribedControls, TreeNodesListItemsAndColumnsReadAndWriteBack)
{
    RegisterStandardClasses();
    auto* form = new TForm(&App());
    ReadComponentDescription(form, R"(object Form8: TForm
  object TreeView1: TTreeView
    Indent = 19
    Items = <
      item
        Text = 'Products'
        Items = <
          item
            Text = 'Out bar'
          end
          item
            Text = 'Group bar'
            ImageIndex = 2
          end>
      end
      item
        Text = 'Ordering Benefits'
      end>
  end
  object lvMessages: TListView
    ViewStyle = vsReport
    HideSelection = False
    Columns = <
      item
        Caption = 'From'
        Width = 100
      end
      item
        Caption = 'Subject'
        Width = 150
      end>
    Items = <
      item
        Caption = 'Zarvo Company'
        SubItems.Strings = (
          'Welcome to Zarvo Outbar Controls'
          '4.04.99')
      end>
  end
end
)");
    auto* tree = dynamic_cast<TTreeView*>(form->FindComponent("TreeView1"));
    auto* list = dynamic_cast<TListView*>(form->FindComponent("lvMessages"));
    ASSERT_TRUE(tree && list);
    // The count takes nodes at every level: Products, its two children and Ordering Benefits make
    // 4.
    ASSERT_EQ(tree->Items().Count(), 4);
    TTreeNode* products = tree->Items().GetFirstNode();
    EXPECT_EQ(products->Text(), "Products");
    ASSERT_EQ(products->Count(), 2);
    // Item(1) is the second child, the only node read with an ImageIndex.
    EXPECT_EQ(products->Item(1)->ImageIndex(), 2);
    EXPECT_EQ(products->GetNextSibling()->Text(), "Ordering Benefits");
    EXPECT_EQ(list->ViewStyle(), vsReport);
    ASSERT_EQ(list->Columns().Count(), 2);
    EXPECT_EQ(list->Columns().Items(1)->Width(), 150);
    ASSERT_EQ(list->Items().Count(), 1);
    EXPECT_EQ(list->Items().Item(0)->SubItems()[1], "4.04.99");

    const std::string written = WriteComponentDescription(form);
    auto copy = std::make_unique<TForm>(nullptr);
    ReadComponentDescription(copy.get(), written);
    EXPECT_EQ(WriteComponentDescription(copy.get()), written);

    // A misspelt item property is named with its line.
    auto other = std::make_unique<TForm>(nullptr);
    EXPECT_THROW(ReadComponentDescription(other.get(), "object F: TForm\n  object T: TTreeView\n    Items = <\n"
                                                      "      item\n        Txt = 'x'\n      end>\n  end\nend\n"),
                 EParserError);
}
