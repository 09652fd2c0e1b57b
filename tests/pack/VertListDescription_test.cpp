/*
 * Tests reading and writing a vertical list view through the text component description format.
 * Read gives a form three named handler methods that append a marker to FCalls, parses the text
 * into that form, and frees the form if parsing throws. One test reads a description that sets
 * every published property and checks each one. It then writes the form out, reads the result
 * back, and requires the second write to equal the first. Another test checks that defaults are
 * not written and that bad values raise an exception whose message begins with the line number.
 */
#include "pack/outbar/OutBarUnit.h"
#include "pack/outbar/VertListView.h"
#include "platform/base/Exception.h"
#include "platform/core/FormReader.h"
#include "tests/support/AppFixture.h"

#include <string>
#include <vector>

namespace {

class VertListDescription : public AppFixture {
protected:
    // Runs in the constructor so that it comes before any description naming TZvVertListView is
    // read.
    VertListDescription() { InitializeOutBarUnit(); }

    TForm* Read(const std::string& text)
    {
        auto* form = new TForm(&App());
        // Binds the method names used in the text, such as OnButtonClick = Clicked, to lambdas
        // that record which event fired.
        form->DeclareMethod("Clicked", TZvButtonClickEvent([this](TObject*, TListItem*) { FCalls.push_back("click"); }));
        form->DeclareMethod("Execute", TExecuteItemEvent([this](TObject*, TZvVertListItem*, bool&) {
                                FCalls.push_back("execute");
                            }));
        form->DeclareMethod("Menu", TPopupMenuEvent([this](TObject*, TListItem*, TPopupMenu*&) { FCalls.push_back("menu"); }));
        // If parsing throws, the half-built form is freed and the exception passes on, so the
        // caller gets either a whole form or an exception.
        try {
            ReadComponentDescription(form, text);
        } catch (...) {
            form->Free();
            throw;
        }
        return form;
    }

    // Returns null when the form has no component named List, or when that component is of another
    // class; the tests assert it is non-null before use.
    static TZvVertListView* List(TForm* form) { return dynamic_cast<TZvVertListView*>(form->FindComponent("List")); }

    // Event markers in call order, cleared before each round's checks.
    std::vector<std::string> FCalls;
};

// Every property here differs from its default, so a property that the writer drops or the reader
// ignores shows up in the read-back round.
const char* const kList = R"(object F: TForm
  object Images: TImageList
    Height = 24
    Width = 24
  end
  object List: TZvVertListView
    Left = 4
    Top = 6
    Width = 120
    Height = 180
    BackgroundMode = bkmGradientVert
    BorderStyle = bsNone
    GradientBeginColor = clRed
    GradientEndColor = clYellow
    DragEnabled = False
    DragPlaceColor = clNavy
    HighlightColor = clAqua
    HighlightFontColor = clMaroon
    HighlightSelection = True
    Items = <
      item
        Caption = 'Inbox'
        ImageIndex = 2
      end
      item
        Caption = 'Outbox'
        ImageIndex = 0
      end>
    LargeImages = Images
    ReadOnly = True
    SelectionType = stExpanded
    SmallImages = Images
    SunkSelected = True
    ViewStyle = vsSmallIcon
    OnButtonClick = Clicked
    OnExecuteItem = Execute
    OnPopupMenu = Menu
  end
end
)";

}  // namespace

TEST_F(VertListDescription, EveryPublishedPropertyReadsWritesAndReadsBack)
{
    TForm* form = Read(kList);
    // A picture to carry through the text as well.
    TBitmap picture(3, 2);
    picture.Canvas().SetPixel(2, 1, clRed);
    List(form)->SetBackground(&picture);
    std::string previous;
    // Round 0 checks the form read from kList, and round 1 checks the form read from round 0's
    // output; each round writes, frees and re-reads.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "read" : "read back");
        TZvVertListView* list = List(form);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->BackgroundMode(), bkmGradientVert);
        EXPECT_EQ(list->BorderStyle(), bsNone);
        EXPECT_EQ(list->GradientBeginColor(), clRed);
        EXPECT_EQ(list->GradientEndColor(), clYellow);
        EXPECT_FALSE(list->DragEnabled());
        EXPECT_EQ(list->DragPlaceColor(), clNavy);
        EXPECT_EQ(list->HighlightColor(), clAqua);
        EXPECT_EQ(list->HighlightFontColor(), clMaroon);
        EXPECT_TRUE(list->HighlightSelection());
        ASSERT_EQ(list->Items().Count(), 2);
        EXPECT_EQ(list->Items()[1]->Caption(), "Outbox");
        EXPECT_EQ(list->Items()[0]->ImageIndex(), 2);
        EXPECT_TRUE(dynamic_cast<TZvVertListItem*>(list->Items()[0]));
        EXPECT_EQ(list->LargeImages(), form->FindComponent("Images"));
        EXPECT_EQ(list->SmallImages(), form->FindComponent("Images"));
        EXPECT_TRUE(list->ReadOnly());
        EXPECT_EQ(list->SelectionType(), stExpanded);
        EXPECT_TRUE(list->SunkSelected());
        EXPECT_EQ(list->ViewStyle(), vsSmallIcon);
        ASSERT_EQ(list->Background().Width(), 3);
        EXPECT_EQ(list->Background().Canvas().Pixel(2, 1), ColorToRGB(clRed));
        // Read in order and arranged once loaded.
        EXPECT_EQ(list->Items()[0]->DisplayRect(drBounds).Left, 7);
        EXPECT_EQ(list->Items()[1]->DisplayRect(drBounds).Top, 5 + list->ItemHeight() + 10);
        FCalls.clear();
        bool processed = false;
        TPopupMenu* menu = nullptr;
        // The event properties are called directly with null items; the handlers ignore their
        // arguments, so only the marker order proves each event is bound to its own method.
        list->OnButtonClick(list, nullptr);
        list->OnExecuteItem(list, nullptr, processed);
        list->OnPopupMenu(list, nullptr, menu);
        EXPECT_EQ(FCalls, (std::vector<std::string>{"click", "execute", "menu"}));

        const std::string text = WriteComponentDescription(form);
        EXPECT_EQ(text.find("Version"), std::string::npos) << text;
        // The picture must be written as a binary data block.
        EXPECT_NE(text.find("Background.Data = {"), std::string::npos) << text;
        // Round 0 has no earlier text to compare with, so only round 1 checks that writing is
        // stable.
        if (round == 1) {
            EXPECT_EQ(text, previous);
        }
        previous = text;
        form->Free();
        form = Read(text);
    }
    // Frees the form that was read from round 1's output.
    form->Free();
}

TEST_F(VertListDescription, DefaultsAreNotWrittenAndBadValuesNameTheirLine)
{
    TForm* form = Read("object F: TForm\n  object List: TZvVertListView\n  end\nend\n");
    const std::string written = WriteComponentDescription(form);
    // Only the list's part of the text is searched, so properties of the form itself cannot match.
    const std::string text = written.substr(written.find("object List"));
    // " Color =" has a leading space, so GradientBeginColor and the other colour names do not
    // match it.
    for (const char* unwritten : {"BackgroundMode", "Gradient", "DragEnabled", "Highlight", "SelectionType", "Sunk",
                                  "ViewStyle", "Items", "Background.Data", "BorderStyle", " Color ="})
        EXPECT_EQ(text.find(unwritten), std::string::npos) << unwritten << " written in\n" << text;
    // Another colour is written and read back.
    List(form)->SetColor(clYellow);
    const std::string yellow = WriteComponentDescription(form);
    form->Free();
    form = Read(yellow);
    EXPECT_EQ(List(form)->Color(), clYellow);
    form->Free();

    for (const auto& [line, message] :
         {std::pair{"ViewStyle = vsReport", "Line 3: Invalid view style"},
          std::pair{"Background.Data = {424D00}", "Line 3: "},
          std::pair{"SelectionType = stWide", "Line 3: "}}) {
        const std::string text = std::string("object F: TForm\n  object List: TZvVertListView\n    ") + line + "\n  end\nend\n";
        try {
            Read(text);
            FAIL() << "accepted " << line;
        } catch (const Exception& error) {
            // rfind with position 0 returns 0 only when the message begins with the expected
            // prefix.
            EXPECT_EQ(error.Message().rfind(message, 0), 0u) << error.Message();
        }
    }
}
