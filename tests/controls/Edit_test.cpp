/*
 * Tests TEdit through simulated input from EditingFixture: typing, caret and selection keys,
 * clipboard shortcuts, read-only mode, key filtering, length limits, edit messages, mouse
 * selection, caret and selection drawing, alignment and scrolling. Positions and lengths are byte
 * offsets into UTF-8 text, yet each edit step moves over a whole character. MakeEdit counts
 * OnChange calls in FChanges, so a test can check how many changes each step fired. The clipboard
 * test routes copies and pastes to a RecordingClipboard through SetClipboardProvider and then
 * restores the previous provider.
 */
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Memo.h"
#include "platform/controls/ScrollBar.h"
#include "tests/controls/EditingFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class EditTest : public EditingFixture {
protected:
    // The height is fixed at 21. Settle makes sure the edit is laid out and painted before the
    // test uses it.
    TEdit* MakeEdit(TForm* form, int left = 10, int top = 10, int width = 200)
    {
        auto* edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(left, top, width, 21);
        edit->OnChange = [this](TObject*) { ++FChanges; };
        Settle();
        return edit;
    }

    // The column the caret blinks in while the edit is focused and empty:
    // where its text begins.
    int TextLeft(TEdit* edit)
    {
        const std::string text = edit->Text();
        edit->SetText("");
        edit->SetFocus();
        Settle();
        int left = -1;
        for (int x = 0; x < edit->ClientWidth() && left < 0; ++x)
            if (Pixel(edit, x, edit->ClientHeight() / 2) != ColorToRGB(edit->Color())) left = x;
        edit->SetText(text);
        return left;
    }

    // Counts OnChange calls from every edit made by MakeEdit.
    int FChanges = 0;
};

// Records each text copied and hands Offered to every paste, so a test sees what went through the
// clipboard without a real one.
class RecordingClipboard : public TClipboardProvider {
public:
    void SetText(const std::string& text) override { Copied.push_back(text); }
    std::string Text() override { return Offered; }

    std::vector<std::string> Copied;
    std::string Offered;
};

}  // namespace

TEST_F(EditTest, TypingBackspaceAndDeleteEditAtTheCaretByWholeCharacters)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    edit->SetFocus();
    Type("Hello wörld");
    EXPECT_EQ(edit->Text(), "Hello wörld");
    EXPECT_EQ(edit->SelStart(), 12);  // bytes: the ö takes two
    TapKey(VK_HOME);
    TapKey(VK_DELETE);
    EXPECT_EQ(edit->Text(), "ello wörld");
    TapKey(VK_END);
    Backspace();
    TapKey(VK_LEFT);
    TapKey(VK_LEFT);
    Backspace();  // the ö, both of its bytes
    EXPECT_EQ(edit->Text(), "ello wrl");
    // After End and two Lefts the caret sits before 'r'. Backspace removes the two bytes of ö and
    // leaves the caret at byte 6, right after "ello w".
    EXPECT_EQ(edit->SelStart(), 6);
    // Control characters other than the editing ones insert nothing.
    Display().Char(U'\x1b');
    Display().Char(U'\t');
    Settle();
    EXPECT_EQ(edit->Text(), "ello wrl");
    // One change per character typed, per deletion.
    EXPECT_EQ(FChanges, 11 + 3);
}

TEST_F(EditTest, ShiftExtendsTheSelectionAndCtrlMovesByWords)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    edit->SetText("one two, three");
    edit->SetFocus();
    struct Step {
        std::vector<std::uint16_t> Modifiers;
        std::uint16_t Key;
    };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        int SelStart, SelLength;
    };
    // In "one two, three", "two" starts at 4, the comma stands at 7 and "three" runs from 9 to 14,
    // so word moves stop at 4, 7 and 9. Every case starts with Home or End so the previous case's
    // caret does not carry over.
    const std::vector<Case> cases = {
        {"shift+end from the start", {{{}, VK_HOME}, {{VK_SHIFT}, VK_END}}, 0, 14},
        {"shift+left twice from the end", {{{}, VK_END}, {{VK_SHIFT}, VK_LEFT}, {{VK_SHIFT}, VK_LEFT}}, 12, 2},
        {"left collapses a selection to its start", {{{}, VK_END}, {{VK_SHIFT}, VK_HOME}, {{}, VK_LEFT}}, 0, 0},
        {"right collapses a selection to its end", {{{}, VK_HOME}, {{VK_SHIFT}, VK_RIGHT}, {{}, VK_RIGHT}}, 1, 0},
        {"ctrl+right to the next word", {{{}, VK_HOME}, {{VK_CONTROL}, VK_RIGHT}}, 4, 0},
        {"ctrl+right stops at punctuation", {{{}, VK_HOME}, {{VK_CONTROL}, VK_RIGHT}, {{VK_CONTROL}, VK_RIGHT}}, 7, 0},
        {"ctrl+shift+left selects the last word", {{{}, VK_END}, {{VK_CONTROL, VK_SHIFT}, VK_LEFT}}, 9, 5},
        {"ctrl+left over spaces to the word start", {{{}, VK_END}, {{VK_CONTROL}, VK_LEFT}, {{VK_CONTROL}, VK_LEFT}}, 7, 0},
    };
    for (const Case& c : cases) {
        for (const Step& step : c.Steps) Chord(step.Modifiers, step.Key);
        EXPECT_EQ(edit->SelStart(), c.SelStart) << c.Name;
        EXPECT_EQ(edit->SelLength(), c.SelLength) << c.Name;
    }
    EXPECT_EQ(edit->Text(), "one two, three");
    EXPECT_EQ(FChanges, 1);  // only the SetText
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPasteThroughTheProvider)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    RecordingClipboard clipboard;
    TClipboardProvider* previous = SetClipboardProvider(&clipboard);
    struct Case {
        const char* Name;
        std::function<void()> Keys;
        std::string Text, Copied;
    };
    const std::vector<Case> cases = {
        {"ctrl+c copies", [&] { Ctrl('C'); }, "abc def", "abc"},
        {"ctrl+insert copies", [&] { Chord({VK_CONTROL}, VK_INSERT); }, "abc def", "abc"},
        {"ctrl+x cuts", [&] { Ctrl('X'); }, " def", "abc"},
        {"shift+delete cuts", [&] { Chord({VK_SHIFT}, VK_DELETE); }, " def", "abc"},
        {"ctrl+v replaces the selection", [&] { Ctrl('V'); }, "XY def", ""},
        {"shift+insert replaces the selection", [&] { Chord({VK_SHIFT}, VK_INSERT); }, "XY def", ""},
    };
    // Each case starts from "abc def" with its first three bytes selected. Pastes copy nothing, so
    // their expected Copied is empty.
    clipboard.Offered = "XY\r\nsecond line";  // an edit takes the first line only
    edit->SetFocus();
    for (const Case& c : cases) {
        edit->SetText("abc def");
        edit->SetSelStart(0);
        edit->SetSelLength(3);
        clipboard.Copied.clear();
        c.Keys();
        EXPECT_EQ(edit->Text(), c.Text) << c.Name;
        // An empty Copied is read as "", so a case that copies nothing compares cleanly.
        EXPECT_EQ(clipboard.Copied.empty() ? "" : clipboard.Copied.back(), c.Copied) << c.Name;
    }
    SetClipboardProvider(previous);

    // The in-memory clipboard round trip: select all, copy, paste twice.
    edit->SetText("round");
    // Ctrl+A selects all 5 bytes; the copy then goes to the in-memory clipboard, since the
    // recording provider is gone.
    Ctrl('A');
    EXPECT_EQ(edit->SelLength(), 5);
    Ctrl('C');
    TapKey(VK_END);
    Ctrl('V');
    Ctrl('V');
    EXPECT_EQ(edit->Text(), "roundroundround");
    EXPECT_EQ(GetClipboardText(), "round");
}

TEST_F(EditTest, ReadOnlyRefusesChangesButSelectsAndCopies)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    edit->SetText("fixed");
    edit->SetReadOnly(true);
    edit->SetFocus();
    SetClipboardText("pasted");
    // SetText counted one change; resetting shows that none of the key steps below add any.
    FChanges = 0;
    TapKey(VK_END);
    Type("x");
    Backspace();
    TapKey(VK_HOME);
    TapKey(VK_DELETE);
    Ctrl('V');
    Chord({VK_SHIFT}, VK_RIGHT);
    Ctrl('X');
    // ClearSelection from code is refused too while ReadOnly is set, but SetSelText below is not.
    edit->ClearSelection();
    EXPECT_EQ(edit->Text(), "fixed");
    EXPECT_EQ(FChanges, 0);
    EXPECT_EQ(edit->SelText(), "f");
    Ctrl('A');
    Ctrl('C');
    EXPECT_EQ(GetClipboardText(), "fixed");
    // Code still changes it.
    edit->SetSelStart(0);
    edit->SetSelLength(1);
    edit->SetSelText("F");
    EXPECT_EQ(edit->Text(), "Fixed");
    EXPECT_EQ(FChanges, 1);
}

TEST_F(EditTest, KeyPressCanChangeOrSwallowACharacter)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    // The x test runs first: once key is 0 it is below 'a' and is not uppercased, and a zero key
    // inserts nothing.
    edit->OnKeyPress = [](TObject*, char32_t& key) {
        if (key == U'x') key = 0;
        if (key >= U'a' && key <= U'z') key = key - U'a' + U'A';
    };
    edit->SetFocus();
    Type("abxc-x");
    EXPECT_EQ(edit->Text(), "ABC-");
    // A, B, C and '-' make 4 inserted characters; both x's were swallowed.
    EXPECT_EQ(FChanges, 4);
}

TEST_F(EditTest, MaxLengthLimitsTypingAndPastingInCharactersNotCode)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    edit->SetMaxLength(5);
    edit->SetFocus();
    Type("héllo world");
    // "héllo" is 5 characters but 6 bytes, so the limit counts characters.
    EXPECT_EQ(edit->Text(), "héllo");
    // A paste over two characters has room for two.
    SetClipboardText("XYZ");
    // Bytes 3 to 5 of "héllo" are "ll", two characters. With 5 allowed, 5 present and 2 replaced,
    // only "XY" of "XYZ" fits.
    edit->Perform(EM_SETSEL, 3, 5);
    Ctrl('V');
    EXPECT_EQ(edit->Text(), "héXYo");
    // Text set from code is not cut to MaxLength.
    edit->SetText("longer than five");
    EXPECT_EQ(edit->Text(), "longer than five");
    EXPECT_THROW(edit->SetMaxLength(-1), Exception);
    // The refused value leaves the old limit in place.
    EXPECT_EQ(edit->MaxLength(), 5);
}

TEST_F(EditTest, EditMessagesSetAndReportTheSelection)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    // "añb cd" is 7 bytes: a 0, ñ 1–2, b 3, space 4, c 5, d 6.
    edit->SetText("añb cd");  // ñ is bytes 1 and 2
    struct Case {
        std::intptr_t Start, End;
        int SelStart, SelLength;
    };
    // The cases run in order on one edit. The last keeps the caret at 7, where the previous case
    // left it after clamping 100 to the text length.
    const Case cases[] = {
        {0, -1, 0, 7},   // everything
        {3, 5, 3, 2},    //
        {5, 3, 3, 2},    // backwards: the caret at 3
        {2, 4, 1, 3},    // inside ñ: from its start
        {4, 100, 4, 3},  // past the end: to the end
        {-1, 0, 7, 0},   // no selection; the caret stays
    };
    edit->Perform(EM_SETSEL, 0, 3);
    for (const Case& c : cases) {
        edit->Perform(EM_SETSEL, c.Start, c.End);
        EXPECT_EQ(edit->SelStart(), c.SelStart) << c.Start << "," << c.End;
        EXPECT_EQ(edit->SelLength(), c.SelLength) << c.Start << "," << c.End;
    }
    edit->Perform(EM_SETSEL, 1, 4);
    int start = -1, end = -1;
    // EM_GETSEL writes start and end through the pointers passed in wParam and lParam and also
    // returns both packed in one value.
    const std::intptr_t packed =
        edit->Perform(EM_GETSEL, reinterpret_cast<std::intptr_t>(&start), reinterpret_cast<std::intptr_t>(&end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(packed, MAKELPARAM(1, 4));
    EXPECT_EQ(edit->SelText(), "ñb");
    EXPECT_EQ(edit->Perform(EM_GETLINECOUNT), 1);
}

TEST_F(EditTest, TextGoesThroughTheWindowAndGetTextKeepsWholeCharacters)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    std::vector<std::string> seen;
    const TWndMethod original = edit->WindowProc;
    // Watches WM_SETTEXT on its way to the original window procedure, which still handles every
    // message.
    edit->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_SETTEXT) seen.push_back(reinterpret_cast<const char*>(m.LParam));
        original(m);
    };
    edit->SetText("aé");
    edit->SetText("aé");  // unchanged: nothing happens
    // Only one WM_SETTEXT was seen, so the repeated SetText with equal text sent no message and
    // fired no OnChange.
    EXPECT_EQ(seen, std::vector<std::string>{"aé"});
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(edit->Handle()->Text(), "aé");

    char buffer[8];
    struct Case {
        std::intptr_t Size;
        const char* Expected;
    };
    // "aé" takes 3 bytes plus the terminator. A size of 3 leaves room for 2 bytes, which would
    // split é, so only "a" is copied. A size of 1 holds only the terminator.
    for (const Case c : {Case{8, "aé"}, Case{4, "aé"}, Case{3, "a"}, Case{1, ""}}) {
        // Filling with 'x' makes a missing terminator show up in the string compare.
        std::memset(buffer, 'x', sizeof buffer);
        const std::intptr_t copied = SendMessage(edit->Handle(), WM_GETTEXT, c.Size, reinterpret_cast<std::intptr_t>(buffer));
        EXPECT_STREQ(buffer, c.Expected) << c.Size;
        // The return value counts the bytes copied without the terminator.
        EXPECT_EQ(copied, static_cast<std::intptr_t>(std::strlen(c.Expected)));
    }
    EXPECT_EQ(SendMessage(edit->Handle(), WM_GETTEXT, 0, reinterpret_cast<std::intptr_t>(buffer)), 0);

    // The user's typing reaches the window's copy too, and a recreated
    // window keeps the text.
    edit->SetFocus();
    TapKey(VK_END);
    Type("!");
    EXPECT_EQ(edit->Handle()->Text(), "aé!");
    // The original procedure is put back before the window is recreated, so the observer is gone.
    edit->WindowProc = original;
    edit->SetBorderStyle(bsNone);
    Settle();
    EXPECT_EQ(edit->Text(), "aé!");
    // An edit refuses the sizeable border style.
    EXPECT_THROW(edit->SetBorderStyle(bsSizeable), Exception);
}

TEST_F(EditTest, MouseClicksPlaceDragsSelectAndDoubleClicksSelectAWord)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    edit->SetText("alpha beta gamma");
    const int left = TextLeft(edit);
    ASSERT_GE(left, 0);
    const int y = edit->ClientHeight() / 2;
    // Just right of the boundary after `prefix`.
    const auto at = [&](const std::string& prefix) { return left + Width(edit, prefix) + 1; };

    Click(edit, at("alpha "), y);
    EXPECT_EQ(edit->SelStart(), 6);
    EXPECT_EQ(edit->SelLength(), 0);
    // The pause keeps the next press from pairing with the click above as a double click.
    Advance(1000);  // the press below is no double click
    Press(edit, at("alpha "), y);
    MoveTo(edit, at("alpha be"), y);
    MoveTo(edit, at("alpha beta"), y);
    Release(edit, at("alpha beta"), y);
    EXPECT_EQ(edit->SelText(), "beta");
    // Shift and a click extend from where the selection started.
    PressKey(VK_SHIFT);
    // A shift click extends from the anchor at 6, where the drag began, to 14, giving "beta gam".
    Click(edit, at("alpha beta gam"), y);
    ReleaseKey(VK_SHIFT);
    EXPECT_EQ(edit->SelText(), "beta gam");
    Advance(1000);  // not a double click with the one before
    Click(edit, at("alpha beta ga"), y);
    Click(edit, at("alpha beta ga"), y);
    // The second click pairs with the first as a double click and selects the whole word under the
    // pointer.
    EXPECT_EQ(edit->SelText(), "gamma");
    // Far right of the text: the end.
    Click(edit, edit->ClientWidth() - 2, y);
    // 16 is the length of "alpha beta gamma".
    EXPECT_EQ(edit->SelStart(), 16);
}

TEST_F(EditTest, CaretBlinksWhileFocusedAndTheSelectionHidesWithTheFocus)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    TEdit* other = MakeEdit(form, 10, 35);
    const TColor background = edit->Color();
    EXPECT_EQ(CountPixels(edit, clBlack), 0);
    edit->SetFocus();
    Settle();
    // An empty edit shows nothing but the caret: a one-pixel line.
    const int caret = CountPixels(edit, clBlack);
    EXPECT_GT(caret, 5);
    // Every pixel that is not background is caret; nothing else is drawn in an empty edit.
    EXPECT_EQ(caret, edit->ClientHeight() * edit->ClientWidth() - CountPixels(edit, background));
    // The test expects the caret to switch off within one 500 ms step and back on within the next.
    Advance(500);
    EXPECT_EQ(CountPixels(edit, clBlack), 0);
    Advance(500);
    EXPECT_EQ(CountPixels(edit, clBlack), caret);
    Type("abc");
    Ctrl('A');
    EXPECT_GT(CountPixels(edit, clHighlight), 0);

    other->SetFocus();
    Settle();
    // HideSelection, on unless changed, hides the highlight once the focus leaves.
    EXPECT_EQ(CountPixels(edit, clHighlight), 0);
    edit->SetHideSelection(false);
    Settle();
    EXPECT_GT(CountPixels(edit, clHighlight), 0);
}

TEST_F(EditTest, AutoSelectSelectsAllWhenTabbedIntoButNotWhenClicked)
{
    TForm* form = MakeForm(300, 60);
    TEdit* first = MakeEdit(form);
    TEdit* second = MakeEdit(form, 10, 35);
    second->SetText("tabbed into");
    first->SetFocus();
    TapKey(VK_TAB);
    EXPECT_TRUE(second->Focused());
    // Entering by Tab selects all 11 bytes of "tabbed into".
    EXPECT_EQ(second->SelLength(), 11);
    first->SetFocus();
    Click(second, 3, 5);
    // Entering by a click places the caret and selects nothing.
    EXPECT_EQ(second->SelLength(), 0);
    second->SetAutoSelect(false);
    second->SetSelStart(2);
    first->SetFocus();
    TapKey(VK_TAB);
    // With AutoSelect off, tabbing in keeps the caret where it was set.
    EXPECT_EQ(second->SelLength(), 0);
    EXPECT_EQ(second->SelStart(), 2);
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form, 10, 10, 80);
    edit->SetFocus();
    const std::string text = std::string(40, 'x') + "END";
    Type(text);
    const int y = edit->ClientHeight() / 2;
    // The end of the text is what shows at the right edge...
    Click(edit, edit->ClientWidth() - 3, y);
    // The 43-byte text is wider than the 80-pixel edit, so a click at the right edge finding the
    // end shows the view has scrolled to the caret.
    EXPECT_GE(edit->SelStart(), static_cast<int>(text.size()) - 1);
    // ...and after Home the start shows at the left.
    TapKey(VK_HOME);
    Click(edit, 1, y);
    EXPECT_EQ(edit->SelStart(), 0);
    Click(edit, edit->ClientWidth() - 3, y);
    // After Home the view shows the start, so the right edge is still far from the end of the
    // text.
    EXPECT_LT(edit->SelStart(), 30);
    // Deleting the tail scrolls back so no space is left empty at the right.
    TapKey(VK_END);
    // Removing 35 of 43 bytes leaves 8; the view must scroll back so the start shows again at the
    // left.
    for (int i = 0; i < 35; ++i) Backspace();
    Click(edit, 1, y);
    EXPECT_EQ(edit->SelStart(), 0);
}

TEST_F(EditTest, AlignmentPlacesShortTextAndTheCaretFollowsIt)
{
    TForm* form = MakeForm(300, 60);
    TEdit* edit = MakeEdit(form);
    TEdit* other = MakeEdit(form, 10, 35);
    edit->SetText("ab");
    const int width = edit->ClientWidth(), y = edit->ClientHeight() / 2;
    // The columns with ink: where the text lies.
    const auto ink = [&] {
        // Holds the leftmost and rightmost columns with any pixel that differs from the background
        // in any row; {width, -1} means no ink was found.
        std::pair<int, int> span{width, -1};
        for (int x = 0; x < width; ++x)
            for (int row = 0; row < edit->ClientHeight(); ++row)
                if (Pixel(edit, x, row) != ColorToRGB(edit->Color())) span = {std::min(span.first, x), x};
        return span;
    };
    struct Case {
        TAlignment Alignment;
        std::function<bool(int first, int last)> Placed;
    };
    // Left text must start within 6 pixels of the left edge and right text end within 6 of the
    // right. Centred text must leave margins that differ by at most 4.
    const Case cases[] = {
        {taLeftJustify, [&](int first, int) { return first < 6; }},
        {taRightJustify, [&](int, int last) { return last > width - 6; }},
        {taCenter, [&](int first, int last) { return std::abs(first - (width - 1 - last)) <= 4; }},
    };
    for (const Case& c : cases) {
        edit->SetAlignment(c.Alignment);
        Settle();
        const auto [first, last] = ink();
        EXPECT_TRUE(c.Placed(first, last)) << c.Alignment << ": ink from " << first << " to " << last;
        // A click left of the text goes to its start, right of it to its end.
        Click(edit, 1, y);
        EXPECT_EQ(edit->SelStart(), 0) << c.Alignment;
        Advance(1000);
        Click(edit, width - 2, y);
        EXPECT_EQ(edit->SelStart(), 2) << c.Alignment;
        Advance(1000);
        // Moves the focus away so the caret is not counted as ink in the next case.
        other->SetFocus();
    }
}

TEST_F(EditTest, ScreenshotOfTheEditingControls)
{
    TForm* form = MakeForm(320, 200);
    form->SetColor(clBtnFace);
    TEdit* edit = MakeEdit(form, 10, 10, 140);
    edit->SetText("Selected text here");
    TEdit* readOnly = MakeEdit(form, 170, 10, 140);
    readOnly->SetText("Read-only text");
    readOnly->SetReadOnly(true);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(10, 40, 300, 110);
    memo->SetScrollBars(ssVertical);
    for (int i = 1; i <= 12; ++i)
        memo->Lines().Add("Line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog and away");
    auto* bar = new TScrollBar(form);
    bar->SetParent(form);
    // ScrollBarThickness sets the height of the standalone horizontal bar.
    bar->SetBounds(10, 165, 300, ScrollBarThickness);
    bar->SetParams(30, 0, 100, 20);
    edit->SetFocus();
    edit->SetSelStart(9);
    edit->SetSelLength(4);
    Settle();
    Screenshot(form, "editing-controls");

    // The selection shows in the focused edit, the memo has rows to scroll
    // and the bars are drawn with arrow buttons on a dithered track.
    EXPECT_GT(CountPixels(edit, clHighlight), 0);
    // The read-only edit is not focused and has no selection, so it shows no highlight.
    EXPECT_EQ(CountPixels(readOnly, clHighlight), 0);
    ASSERT_NE(memo->VertScrollBar(), nullptr);
    EXPECT_GT(memo->Perform(EM_GETLINECOUNT), 12);
    EXPECT_GT(CountPixels(memo->VertScrollBar(), clBtnHighlight), 0);
    EXPECT_GT(CountPixels(bar, clBtnShadow), 0);
}
