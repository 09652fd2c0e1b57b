/*
 * Exercises reading and writing of textual component descriptions with nested objects, references,
 * event handlers and binary data. TProbe logs each property set and each Loaded call to gLog, so
 * the order in which the reader applies values, resolves references and finishes loading can be
 * checked. Other tests write a read form and read it back into a fresh form, and feed broken texts
 * that must raise EParserError carrying the line and leave the form empty.
 */
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/Panel.h"
#include "platform/controls/StandardClasses.h"
#include "platform/core/FormReader.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all TProbe instances and cleared in SetUp, so each test sees only what its own reading
// logged.
std::vector<std::string> gLog;

// A component that writes down when its properties are set and when it is
// loaded, with whether it was loading at the time.
class TProbe : public TComponent {
public:
    using TComponent::TComponent;
    int First() const { return FFirst; }
    void SetFirst(int v) { FFirst = v; Note("First"); }
    int Second() const { return FSecond; }
    void SetSecond(int v) { FSecond = v; Note("Second"); }
    TProbe* Partner() const { return FPartner; }
    // The log gives the partner's name, or nil for a null pointer, so it shows which component the
    // reader resolved the reference to.
    void SetPartner(TProbe* p) { FPartner = p; Note("Partner=" + (p ? p->Name() : std::string("nil"))); }
    std::vector<std::uint8_t> Data;
    TNotifyEvent OnPing;

    void Loaded() override
    {
        // Unlike Note, this entry never carries a loading mark; the expected 'A.Loaded' and
        // 'B.Loaded' entries come from here.
        TComponent::Loaded();
        gLog.push_back(Name() + ".Loaded");
    }
    void DefineProperties(TFiler& filer) override
    {
        // The reader lambda sizes Data from the stream (3 bytes for {0A0B0C}) and fills it, and
        // the writer copies it out. The last argument is true only when Data holds bytes.
        filer.DefineBinaryProperty(
            "Data",
            [this](TStream& s) {
                Data.resize(static_cast<std::size_t>(s.Size()));
                s.ReadBuffer(Data.data(), Data.size());
            },
            [this](TStream& s) { s.WriteBuffer(Data.data(), Data.size()); }, !Data.empty());
    }

private:
    void Note(const std::string& what)
    {
        // csLoading tells whether the reader or later code called the setter; for example,
        // SetFirst during reading logs 'A.First (loading)'.
        gLog.push_back(Name() + "." + what + (ComponentState().Contains(csLoading) ? " (loading)" : ""));
    }
    // The streaming default of 0 is given in DescribeTestClasses, which lets the round-trip test
    // show that a 0 is not written and reads back as 7.
    int FFirst = 7;  // the initial value differs from the default of 0 on purpose
    int FSecond = 0;
    TProbe* FPartner = nullptr;
};

// Known to descriptions only as a field class of the form, not registered.
class TFieldOnly : public TProbe {
public:
    using TProbe::TProbe;
};

class TTestForm : public TForm {
public:
    using TForm::TForm;
    int Pings = 0;
};

void DescribeTestClasses()
{
    // Runs the registration only once per process, even though every SetUp calls this.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterControlClasses();
    // Only TProbe is registered by name; TFieldOnly reaches the reader only through the Fields
    // list built in SetUp.
    RegisterClass(DefineClass<TProbe, TComponent>("TProbe")
                      .Integer("First", &TProbe::First, &TProbe::SetFirst, 0)
                      .Integer("Second", &TProbe::Second, &TProbe::SetSecond, 0)
                      .Reference<TProbe>("Partner", &TProbe::Partner, &TProbe::SetPartner)
                      .Event("OnPing", &TProbe::OnPing)
                      .Info());
    DefineClass<TFieldOnly, TProbe>("TFieldOnly");
    DefineClass<TTestForm, TForm>("TTestForm");
}

// A lists Second before First and refers to B before B is declared. The caption joins quoted parts
// with a doubled quote and #13#10 character codes.
const char* const kDescription = R"(object TestForm: TTestForm
  Left = 10
  Caption = 'Probe ''form'''#13#10'line two'
  object A: TProbe
    Second = 2
    First = 1
    Partner = B
    OnPing = Ping
  end
  object Panel1: TPanel
    Align = alTop
    Font.Style = [fsBold, fsItalic]
    Color = clTeal
    object Button1: TButton
      Caption = 'Go'
    end
  end
  object B: TFieldOnly
    Data = {0A0B0C}
  end
end
)";

}  // namespace

class FormReader : public AppFixture {
protected:
    void SetUp() override
    {
        DescribeTestClasses();
        gLog.clear();
        Form = new TTestForm(&App());
        // The name Ping used by OnPing in descriptions resolves to this lambda, which counts calls
        // on the form.
        Form->DeclareMethod("Ping", TNotifyEvent([this](TObject*) { ++Form->Pings; }));
        // Classes the reader may use besides registered ones; without this list TFieldOnly could
        // not be found.
        Fields = {FindClassInfo(typeid(TFieldOnly))};
    }
    TTestForm* Form = nullptr;
    std::vector<const TClassInfo*> Fields;
};

TEST_F(FormReader, PropertiesInOrderWhileLoadingThenReferencesThenLoaded)
{
    ReadComponentDescription(Form, kDescription, Fields);
    // Values are set in text order while csLoading is set, and the forward reference to B is still
    // applied during loading. Loaded then runs for each component in declaration order.
    const std::vector<std::string> expected = {"A.Second (loading)", "A.First (loading)", "A.Partner=B (loading)",
                                               "A.Loaded", "B.Loaded"};
    EXPECT_EQ(gLog, expected);
    auto* a = dynamic_cast<TProbe*>(Form->FindComponent("A"));
    auto* b = dynamic_cast<TFieldOnly*>(Form->FindComponent("B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Partner(), b);  // declared later in the description
    EXPECT_EQ(b->Data, (std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C}));
    EXPECT_FALSE(a->ComponentState().Contains(csLoading));
    EXPECT_EQ(Form->Caption(), "Probe 'form'\r\nline two");

    // Firing the event proves OnPing was bound to the method declared in SetUp.
    a->OnPing(a);
    EXPECT_EQ(Form->Pings, 1);

    auto* panel = dynamic_cast<TPanel*>(Form->FindComponent("Panel1"));
    auto* button = dynamic_cast<TButton*>(Form->FindComponent("Button1"));
    ASSERT_TRUE(panel && button);
    EXPECT_EQ(button->Parent(), panel);  // the object holding it is its parent
    EXPECT_EQ(button->Owner(), Form);    // the form owns everything
    EXPECT_EQ(panel->Font().Style(), (TFontStyles{fsBold, fsItalic}));
    // The panel keeps its own font, while the button still takes its parent's and so gets the
    // panel's style.
    EXPECT_FALSE(panel->ParentFont());
    EXPECT_TRUE(button->ParentFont());
    EXPECT_EQ(button->Font().Style(), (TFontStyles{fsBold, fsItalic}));  // passed on after reading
    EXPECT_EQ(panel->Color(), clTeal);
    EXPECT_EQ(panel->Align(), alTop);
}

TEST_F(FormReader, WrittenAndReadBackGivesTheSameTree)
{
    ReadComponentDescription(Form, kDescription, Fields);
    const std::string written = WriteComponentDescription(Form);

    // Another form of the same name may not share the owner.
    auto copy = std::make_unique<TTestForm>(nullptr);
    copy->DeclareMethod("Ping", TNotifyEvent([](TObject*) {}));
    ReadComponentDescription(copy.get(), written, Fields);
    EXPECT_EQ(WriteComponentDescription(copy.get()), written);
    auto* copiedA = dynamic_cast<TProbe*>(copy->FindComponent("A"));
    EXPECT_EQ(copiedA->First(), 1);
    EXPECT_NE(written.find("OnPing = Ping"), std::string::npos);
    EXPECT_NE(written.find("Data = {0A0B0C}"), std::string::npos);
    EXPECT_NE(written.find("Font.Style = [fsBold, fsItalic]"), std::string::npos);
    EXPECT_EQ(written.find("Visible"), std::string::npos);  // at its default
    EXPECT_EQ(dynamic_cast<TProbe*>(copiedA->Partner())->Name(), "B");
    // Controls are written inside their parents, other components after them.
    EXPECT_LT(written.find("object Panel1"), written.find("object Button1"));
    EXPECT_LT(written.find("object Button1"), written.find("object A"));

    // A value equal to the streaming default is not written even where the
    // initial value differs, so reading it back gives the initial value.
    copiedA->SetFirst(0);
    const std::string again = WriteComponentDescription(copy.get());
    auto third = std::make_unique<TTestForm>(nullptr);
    third->DeclareMethod("Ping", TNotifyEvent([](TObject*) {}));
    ReadComponentDescription(third.get(), again, Fields);
    // Setting First to 0, the streaming default, leaves it out of again, so the new A keeps its
    // initial 7.
    EXPECT_EQ(dynamic_cast<TProbe*>(third->FindComponent("A"))->First(), 7);
}

TEST_F(FormReader, BrokenDescriptionsAreRejectedWithTheirLineAndNothingIsLeftBehind)
{
    struct Case {
        const char* Text;
        const char* Message;
    };
    // Each case pairs a broken text with a fragment of the expected message, matched by substring,
    // which is why some fragments omit the line prefix.
    const Case cases[] = {
        {"object TestForm: TTestForm\n  Left = 1\n", "Line 3: 'end' missing for object TestForm"},
        {"object TestForm TTestForm\nend", "Line 1: expected ':' and a class name"},
        {"object TestForm: TTestForm\n  Caption = 'open\nend", "Line 2: string not closed"},
        {"object TestForm: TTestForm\n  object X: TNoSuchClass\n  end\nend", "Line 2: class TNoSuchClass not found"},
        {"object TestForm: TTestForm\n  object A: TProbe\n    Third = 1\n  end\nend", "Line 3: TProbe has no property Third"},
        {"object TestForm: TTestForm\n  object P: TPanel\n    Align = alMiddle\n  end\nend",
         "Line 3: 'alMiddle' is not a value of Align"},
        {"object TestForm: TTestForm\n  Color = clNotAColour\nend", "Line 2: 'clNotAColour' is not a valid colour"},
        {"object TestForm: TTestForm\n  Left = 'ten'\nend", "Line 2: Left needs a whole number, not a string"},
        {"object TestForm: TTestForm\n  object A: TProbe\n    Partner = Nobody\n  end\nend",
         "Line 3: component Nobody not found"},
        {"object TestForm: TTestForm\n  object A: TProbe\n    OnPing = NoHandler\n  end\nend",
         "Line 3: handler NoHandler not found"},
        {"object TestForm: TTestForm\n  object A: TProbe\n  end\n  object A: TProbe\n  end\nend",
         "A component named A already exists"},
        {"object TestForm: TTestForm\n  object A: TProbe\n    Data = {0A0}\n  end\nend", "Line 3: binary data has an odd number"},
        {"object Other: TForm\nend", "Line 1: the description is of a TForm, not of a TTestForm"},
        {"object TestForm: TTestForm\nend\nend", "text after the final 'end'"},
        {"object TestForm: TTestForm\n  Left = 99999999999\nend", "out of range for Left"},
        {"object TestForm: TTestForm\n  Font.Style = [fsBold, fsHeavy]\nend", "Line 2: 'fsHeavy' is not a value of Style"},
    };
    for (const auto& c : cases) {
        try {
            // Every case reads into the same Form, so the checks below also keep earlier failures
            // from leaving components behind for later cases.
            ReadComponentDescription(Form, c.Text, Fields);
            ADD_FAILURE() << "accepted:\n" << c.Text;
        } catch (const EParserError& e) {
            EXPECT_NE(e.Message().find(c.Message), std::string::npos) << "got: " << e.Message() << "\nfor:\n" << c.Text;
        }
        EXPECT_EQ(Form->ComponentCount(), 0) << c.Text;  // nothing half-built stays
        // The loading state must be cleared even when reading fails partway.
        EXPECT_FALSE(Form->ComponentState().Contains(csLoading));
    }
}
