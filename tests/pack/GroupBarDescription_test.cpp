#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBarUnit.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FormReader.h"
#include "tests/support/AppFixture.h"

#include <typeinfo>

namespace {

class GroupBarDescription : public AppFixture {
protected:
    GroupBarDescription() { InitializeOutBarUnit(); }

    // Reads `text` into a new form that declares a group bar field.
    TForm* Read(const std::string& text)
    {
        auto* form = new TForm(&App());
        form->DeclareMethod("BarChanged", TNotifyEvent([this](TObject*) { ++FChanges; }));
        ReadComponentDescription(form, text, {FindClassInfo(typeid(TZvGroupBar))});
        return form;
    }

    static TZvGroupBar* Bar(TForm* form) { return dynamic_cast<TZvGroupBar*>(form->FindComponent("Bar")); }

    int FChanges = 0;
};

const char* const kThreeGroups = R"(object F: TForm
  object Bar: TZvGroupBar
    Left = 0
    Top = 0
    Width = 150
    Height = 200
    ActiveGroupIndex = 2
    BorderStyle = bsSingle
    OnChange = BarChanged
    object A: TZvOutBarGroup
      Left = 40
      Top = 40
      Width = 10
      Height = 10
      Caption = 'A'
    end
    object B: TZvOutBarGroup
      Caption = 'B'
    end
    object C: TZvOutBarGroup
      Caption = 'C'
      CaptionAlignment = taLeftJustify
    end
  end
end
)";

TEST_F(GroupBarDescription, GroupsJoinInOrderAndTheStoredGroupOpensInLoaded)
{
    TForm* form = Read(kThreeGroups);
    TZvGroupBar* bar = Bar(form);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GroupCount(), 3);
    EXPECT_EQ(bar->Groups(0)->Name(), "A");
    EXPECT_EQ(bar->Groups(2)->Name(), "C");
    EXPECT_EQ(bar->Groups(2)->CaptionAlignment(), taLeftJustify);
    EXPECT_EQ(bar->ActiveGroupIndex(), 2);
    EXPECT_EQ(FChanges, 1);
    EXPECT_TRUE(bar->Groups(2)->Visible());
    EXPECT_FALSE(bar->Groups(0)->Visible());
    // Stored bounds do not move a group: only the bar places it.
    EXPECT_EQ(bar->Groups(0)->Left(), 0);
    EXPECT_EQ(bar->Groups(2)->BoundsRect(), bar->GetPageRect());
}

TEST_F(GroupBarDescription, AStoredIndexOfMinusOneLeavesNoGroupOpen)
{
    std::string text = kThreeGroups;
    text.replace(text.find("ActiveGroupIndex = 2"), 20, "ActiveGroupIndex = -1");
    TZvGroupBar* bar = Bar(Read(text));
    EXPECT_EQ(bar->ActiveGroupIndex(), -1);
    EXPECT_EQ(FChanges, 0);
}

TEST_F(GroupBarDescription, WritesGroupsInListOrderAndOnlyWhatDiffersFromTheDefaults)
{
    TForm* form = Read(kThreeGroups);
    TZvGroupBar* bar = Bar(form);
    bar->Groups(0)->SetGroupIndex(2);  // B, C, A; C stays open
    bar->SetVersion("1.0");
    const std::string text = WriteComponentDescription(form);

    const auto b = text.find("object B:"), c = text.find("object C:"), a = text.find("object A:");
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(b, c);
    EXPECT_LT(c, a);
    EXPECT_NE(text.find("ActiveGroupIndex = 1"), std::string::npos) << text;
    // clSilver is not the streaming default of the colour, so it is written.
    EXPECT_NE(text.find("ButtonSpaceColor = clSilver"), std::string::npos);
    // Groups are shown and ordered by their bar, so neither is written.
    for (const char* absent : {"Version", " GroupIndex =", "FlatGroups", "Frequency", "CaptionHeight", "CaptionAutoSize",
                               "Visible", "TabOrder = 1", "TabOrder = 2", "TabOrder = 3"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " written in\n" << text;

    // What was written reads back the same.
    form->Free();
    TZvGroupBar* reread = Bar(Read(text));
    ASSERT_EQ(reread->GroupCount(), 3);
    EXPECT_EQ(reread->Groups(0)->Caption(), "B");
    EXPECT_EQ(reread->Groups(2)->Caption(), "A");
    EXPECT_EQ(reread->ActiveGroupIndex(), 1);
}

TEST_F(GroupBarDescription, ABarSetToGrayIsWrittenWithoutTheColourAndReadsBackSilver)
{
    TForm* form = Read(kThreeGroups);
    Bar(form)->SetButtonSpaceColor(clGray);
    const std::string text = WriteComponentDescription(form);
    EXPECT_EQ(text.find("ButtonSpaceColor"), std::string::npos);
    form->Free();
    EXPECT_EQ(Bar(Read(text))->ButtonSpaceColor(), clSilver);
}

// A bar lower than its buttons leaves its page no room: height 0, not
// less, so the description writes the same after it is read back.
TEST_F(GroupBarDescription, ABarLowerThanItsButtonsGivesThePageNoHeight)
{
    std::string tiny = kThreeGroups;
    tiny.replace(tiny.find("Height = 200"), 12, "Height = 2");
    TForm* form = Read(tiny);
    EXPECT_EQ(Bar(form)->Groups(2)->Height(), 0);
    const std::string written = WriteComponentDescription(form);
    form->Free();
    TForm* again = Read(written);
    EXPECT_EQ(WriteComponentDescription(again), written);
}

TEST_F(GroupBarDescription, AStoredIndexOutsideTheGroupsFailsTheWholeReading)
{
    std::string text = kThreeGroups;
    text.replace(text.find("ActiveGroupIndex = 2"), 20, "ActiveGroupIndex = 5");
    const int components = App().ComponentCount();
    try {
        Read(text);
        FAIL() << "the description was read";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.Message(), "Line 2: List index out of bounds (5)");
    }
    // Nothing of the description is left over.
    EXPECT_EQ(App().ComponentCount(), components + 1);
    EXPECT_EQ(dynamic_cast<TForm*>(App().Components(components))->ComponentCount(), 0);
}

}  // namespace
