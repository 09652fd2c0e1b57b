/*
 * Tests the tree view. The tests cover the node list and its tree-order walks, where each add
 * function places a node, expansion and its events, selection from the mouse, the keyboard and
 * code, and handlers that delete nodes or the tree. Further tests cover row geometry and painting,
 * scrolling, deletion, image lists, borders, in-place editing and copying. Build fills a tree from
 * an indented outline and Walk joins the texts met by a stepping member, so most tests compare a
 * whole order as one string. MakeTree puts a focused tree on a new form and records every OnChange
 * in Changes. The click helpers wait out the double-click time so that consecutive clicks stay
 * separate.
 */
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/TreeView.h"
#include "platform/core/Input.h"
#include "platform/core/Painting.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Records every row it paints.
class TRecordingTreeView : public TTreeView {
public:
    using TTreeView::TTreeView;
    // Every node passed to PaintNode, in call order; tests clear it just before the paint they
    // measure.
    std::vector<TTreeNode*> Painted;

protected:
    void PaintNode(TTreeNode* node, const TRect& row) override
    {
        Painted.push_back(node);
        // The base painting still runs, so recording changes nothing that is drawn.
        TTreeView::PaintNode(node, row);
    }
};

// Adds nodes from an outline: one node per line, indented one space per level.
void Build(TCustomTreeView* tree, const std::string& outline)
{
    std::vector<TTreeNode*> parents;
    std::istringstream lines(outline);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t level = line.find_first_not_of(' ');
        // parents keeps one node per level above the current line. Cutting it to level and pushing
        // the new node makes parents.back() the parent of a line one space deeper. For example, "
        // B" keeps [A] and pushes B, so "  C" is then added under B.
        parents.resize(level);
        // A line with no indent has nullptr as its parent and is added at the top level.
        parents.push_back(tree->Items().AddChild(level > 0 ? parents.back() : nullptr, line.substr(level)));
    }
}

// The texts of the nodes met by stepping from `first`, separated by spaces.
std::string Walk(const TTreeNode* first, TTreeNode* (TTreeNode::*step)() const)
{
    std::string texts;
    // From A with &TTreeNode::GetNext over kOutline the result is "A B C D E F G H"; a null node
    // ends the walk.
    for (const TTreeNode* node = first; node; node = (node->*step)())
        texts += (texts.empty() ? "" : " ") + node->Text();
    return texts;
}

std::string Text(const TTreeNode* node)
{
    // "(none)" stands for a null node, so expected lists can show a lost selection.
    return node ? node->Text() : "(none)";
}

// A holds B and E, B holds C and D, F holds G, and H has no children; the letters run in
// depth-first order.
constexpr const char* kOutline = "A\n B\n  C\n  D\n E\nF\n G\nH";

}  // namespace

class TreeView : public AppFixture {
protected:
    // A focused tree on a form, filled from `outline`.
    template <class T = TTreeView>
    T* MakeTree(const std::string& outline, int width = 200, int height = 150)
    {
        // Each call makes a new form and keeps it in Form, for tests that put more controls beside
        // the tree.
        Form = MakeForm(260, 220);
        auto* tree = new T(Form);
        tree->SetParent(Form);
        tree->SetBounds(10, 10, width, height);
        Build(tree, outline);
        // The handler is set after Build, so only the selection changes that follow are recorded.
        tree->OnChange = [this](TObject*, TTreeNode* node) { Changes.push_back(Text(node)); };
        Settle();
        // Settling before SetFocus shows the tree first; settling again paints its focused state.
        tree->SetFocus();
        Settle();
        return tree;
    }

    TTreeNode* Find(TCustomTreeView* tree, const std::string& text)
    {
        for (int i = 0; i < tree->Items().Count(); ++i)
            if (tree->Items()[i]->Text() == text) return tree->Items()[i];
        // ADD_FAILURE fails the test but lets it go on; the caller gets nullptr.
        ADD_FAILURE() << "no node " << text;
        return nullptr;
    }

    TPoint TextCentre(TTreeNode* node)
    {
        const TRect r = node->DisplayRect(true);
        // Integer middle of the text cell; DisplayRect(true) is the text cell and
        // DisplayRect(false) the whole row.
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    void ClickText(TCustomTreeView* tree, TTreeNode* node)
    {
        const TPoint p = TextCentre(node);
        Click(tree, p.X, p.Y);
        // Waiting past DoubleClickTime keeps the next click from pairing with this one as a double
        // click.
        Advance(DoubleClickTime + 1);
    }

    // The middle of the node's expand button.
    void ClickButton(TCustomTreeView* tree, TTreeNode* node)
    {
        const TRect row = node->DisplayRect(false);
        const int column = node->Level() + 1;
        // The button of a level-L node is in column L+1. Its middle is Indent/2 into that column,
        // so level 0 gives row.Left + Indent/2 and level 1 gives row.Left + Indent + Indent/2.
        Click(tree, row.Left + (column - 1) * tree->Indent() + tree->Indent() / 2, (row.Top + row.Bottom) / 2);
        Advance(DoubleClickTime + 1);
    }

    TForm* Form = nullptr;
    std::vector<std::string> Changes;
};

TEST_F(TreeView, NodesFollowTreeOrderDepthFirst)
{
    TTreeView* tree = MakeTree(kOutline);
    TTreeNodes& items = tree->Items();
    EXPECT_EQ(items.Count(), 8);
    EXPECT_EQ(Walk(items.GetFirstNode(), &TTreeNode::GetNext), "A B C D E F G H");
    EXPECT_EQ(Walk(items[7], &TTreeNode::GetPrev), "H G F E D C B A");
    EXPECT_EQ(Walk(items.GetFirstNode(), &TTreeNode::GetNextSibling), "A F H");
    // Item in tree order, also when asked for out of sequence.
    for (const int i : {5, 2, 7, 0, 6, 1}) EXPECT_EQ(items[i]->Text(), std::string(1, static_cast<char>('A' + i)));
    // An index outside 0 to Count-1 throws, at either end.
    EXPECT_THROW(items.Item(8), Exception);
    EXPECT_THROW(items.Item(-1), Exception);

    TTreeNode* d = Find(tree, "D");
    EXPECT_EQ(d->Level(), 2);
    // Index counts among siblings: D is B's second child, so it is 1.
    EXPECT_EQ(d->Index(), 1);
    EXPECT_EQ(Text(d->Parent()), "B");
    EXPECT_EQ(Text(d->GetPrevSibling()), "C");
    EXPECT_EQ(d->GetNextSibling(), nullptr);
    EXPECT_EQ(Find(tree, "A")->Parent(), nullptr);
    EXPECT_EQ(Find(tree, "B")->Count(), 2);
    EXPECT_EQ(Text(Find(tree, "B")->Item(1)), "D");
    EXPECT_THROW(Find(tree, "B")->Item(2), Exception);
    EXPECT_TRUE(d->HasAsParent(Find(tree, "A")));
    EXPECT_FALSE(d->HasAsParent(Find(tree, "F")));
}

TEST_F(TreeView, AddFunctionsPlaceNodesWhereAsked)
{
    struct Case {
        const char* What;
        std::function<void(TTreeNodes&, TTreeNode* b)> Add;
        const char* Order;
    };
    // With b = B, whose siblings under A are B and E: Add places x after E, and AddFirst and
    // Insert place it before B. AddChild places x after D and AddChildFirst before C. With
    // nullptr, Add and Insert append at the top level and AddChildFirst puts x first.
    const Case cases[] = {
        {"Add", [](TTreeNodes& n, TTreeNode* b) { n.Add(b, "x"); }, "A B C D E x F G H"},
        {"AddFirst", [](TTreeNodes& n, TTreeNode* b) { n.AddFirst(b, "x"); }, "A x B C D E F G H"},
        {"AddChild", [](TTreeNodes& n, TTreeNode* b) { n.AddChild(b, "x"); }, "A B C D x E F G H"},
        {"AddChildFirst", [](TTreeNodes& n, TTreeNode* b) { n.AddChildFirst(b, "x"); }, "A B x C D E F G H"},
        {"Insert", [](TTreeNodes& n, TTreeNode* b) { n.Insert(b, "x"); }, "A x B C D E F G H"},
        {"Add top", [](TTreeNodes& n, TTreeNode*) { n.Add(nullptr, "x"); }, "A B C D E F G H x"},
        {"AddChildFirst top", [](TTreeNodes& n, TTreeNode*) { n.AddChildFirst(nullptr, "x"); }, "x A B C D E F G H"},
        {"Insert null", [](TTreeNodes& n, TTreeNode*) { n.Insert(nullptr, "x"); }, "A B C D E F G H x"},
    };
    TTreeView* tree = MakeTree("");
    for (const Case& c : cases) {
        // Each case starts from a fresh kOutline tree.
        tree->Items().Clear();
        Build(tree, kOutline);
        c.Add(tree->Items(), Find(tree, "B"));
        EXPECT_EQ(Walk(tree->Items().GetFirstNode(), &TTreeNode::GetNext), c.Order) << c.What;
        EXPECT_EQ(tree->Items().Count(), 9) << c.What;
        // Indexes among siblings follow the insertion.
        for (int i = 0; i < tree->Items().Count(); ++i) {
            const TTreeNode* node = tree->Items()[i];
            const TTreeNode* previous = node->GetPrevSibling();
            // After any insertion, every node's Index is its previous sibling's plus one, or 0 for
            // a first child.
            EXPECT_EQ(node->Index(), previous ? previous->Index() + 1 : 0) << c.What;
        }
    }

    // Nodes of another tree are refused.
    auto* other = new TTreeView(Form);
    TTreeNode* stranger = other->Items().Add(nullptr, "stranger");
    // Each refused call throws, and the count stays 9 afterwards.
    EXPECT_THROW(tree->Items().AddChild(stranger, "x"), Exception);
    EXPECT_THROW(tree->Items().Add(stranger, "x"), Exception);
    EXPECT_THROW(tree->Items().Delete(stranger), Exception);
    EXPECT_THROW(tree->Items().Delete(nullptr), Exception);
    EXPECT_THROW(tree->SetSelected(stranger), Exception);
    EXPECT_THROW(tree->SetTopItem(stranger), Exception);
    EXPECT_EQ(tree->Items().Count(), 9);
}

TEST_F(TreeView, ExpandingAndCollapsingDecideWhatIsVisible)
{
    TTreeView* tree = MakeTree(kOutline);
    TTreeNodes& items = tree->Items();
    // Nodes start collapsed, so only the top-level nodes show.
    EXPECT_EQ(Walk(items.GetFirstNode(), &TTreeNode::GetNextVisible), "A F H");
    EXPECT_FALSE(Find(tree, "B")->IsVisible());
    // A hidden node's display rectangle is empty.
    EXPECT_TRUE(Find(tree, "B")->DisplayRect(false).IsEmpty());

    tree->FullExpand();
    EXPECT_EQ(Walk(items.GetFirstNode(), &TTreeNode::GetNextVisible), "A B C D E F G H");
    EXPECT_EQ(Walk(items[7], &TTreeNode::GetPrevVisible), "H G F E D C B A");
    tree->FullCollapse();
    EXPECT_EQ(Walk(items.GetFirstNode(), &TTreeNode::GetNextVisible), "A F H");
    EXPECT_FALSE(Find(tree, "B")->Expanded());

    // Expand(false) opens A alone and leaves B closed. After the collapse, Expand(true) opens
    // everything below A, which brings in C and D but leaves F, and so G, closed.
    Find(tree, "A")->Expand(false);
    EXPECT_EQ(Walk(items.GetFirstNode(), &TTreeNode::GetNextVisible), "A B E F H");
    Find(tree, "A")->Collapse(false);
    Find(tree, "A")->Expand(true);
    EXPECT_EQ(Walk(items.GetFirstNode(), &TTreeNode::GetNextVisible), "A B C D E F H");
    // A node without children cannot be expanded.
    Find(tree, "H")->SetExpanded(true);
    EXPECT_FALSE(Find(tree, "H")->Expanded());
    // From a hidden node the walk goes on at the next visible one.
    Find(tree, "B")->Collapse(false);
    EXPECT_EQ(Text(Find(tree, "D")->GetNextVisible()), "E");
    // D is hidden under the collapsed B; the next visible node after it is E and the previous one
    // is B.
    EXPECT_EQ(Text(Find(tree, "D")->GetPrevVisible()), "B");

    // MakeVisible opens the way down to a node.
    tree->FullCollapse();
    // MakeVisible expands A and B, so C gets a real row.
    Find(tree, "C")->MakeVisible();
    EXPECT_TRUE(Find(tree, "C")->IsVisible());
    EXPECT_FALSE(Find(tree, "C")->DisplayRect(false).IsEmpty());
}

TEST_F(TreeView, ExpansionEventsMayRefuseAndFillInChildren)
{
    TTreeView* tree = MakeTree(kOutline);
    std::vector<std::string> log;
    bool allow = true;
    tree->OnExpanding = [&](TObject*, TTreeNode* node, bool& allowed) {
        log.push_back("expanding " + node->Text());
        // Setting allowed to false refuses the change; the attempt is still logged.
        allowed = allow;
        // Children of a node that promised some arrive when it opens.
        if (node->Text() == "lazy") tree->Items().AddChild(node, "loaded");
    };
    tree->OnExpanded = [&](TObject*, TTreeNode* node) { log.push_back("expanded " + node->Text()); };
    tree->OnCollapsing = [&](TObject*, TTreeNode* node, bool& allowed) {
        log.push_back("collapsing " + node->Text());
        allowed = allow;
    };
    tree->OnCollapsed = [&](TObject*, TTreeNode* node) { log.push_back("collapsed " + node->Text()); };

    TTreeNode* a = Find(tree, "A");
    allow = false;
    a->Expand(false);
    EXPECT_FALSE(a->Expanded());
    allow = true;
    a->Expand(false);
    a->Collapse(false);
    // The refused expand logs only "expanding A"; "expanded A" follows only the allowed one.
    EXPECT_EQ(log, (std::vector<std::string>{"expanding A", "expanding A", "expanded A", "collapsing A",
                                             "collapsed A"}));

    TTreeNode* lazy = tree->Items().Add(nullptr, "lazy");
    TTreeNode* empty = tree->Items().Add(nullptr, "empty");
    // SetHasChildren gives a node with no children a button, so Expand asks OnExpanding, which
    // adds "loaded" to the lazy node.
    lazy->SetHasChildren(true);
    empty->SetHasChildren(true);
    EXPECT_TRUE(lazy->HasChildren());
    lazy->Expand(false);
    EXPECT_TRUE(lazy->Expanded());
    EXPECT_EQ(Text(lazy->GetFirstChild()), "loaded");
    // A promise that nothing kept takes the button away.
    empty->Expand(false);
    EXPECT_FALSE(empty->Expanded());
    EXPECT_FALSE(empty->HasChildren());
}

TEST_F(TreeView, SelectionChangesFromMouseKeyboardAndCodeFireOnChange)
{
    TTreeView* tree = MakeTree(kOutline);
    ClickText(tree, Find(tree, "F"));
    EXPECT_EQ(Text(tree->Selected()), "F");
    EXPECT_TRUE(Find(tree, "F")->Selected());
    EXPECT_TRUE(Find(tree, "F")->Focused());
    TapKey(VK_DOWN);
    EXPECT_EQ(Text(tree->Selected()), "H");
    tree->SetSelected(Find(tree, "A"));
    Find(tree, "H")->SetSelected(true);
    Find(tree, "H")->SetSelected(false);
    ClickText(tree, Find(tree, "F"));
    ClickText(tree, Find(tree, "F"));  // no change, no event
    // Traced: the click on F gives "F" and Down among the visible A F H gives "H". SetSelected(A)
    // gives "A", H->SetSelected(true) gives "H" and SetSelected(false) gives "(none)". The click
    // on F gives "F", and the repeat click adds nothing.
    EXPECT_EQ(Changes, (std::vector<std::string>{"F", "H", "A", "H", "(none)", "F"}));

    // Selecting a hidden node from code opens its parents.
    tree->SetSelected(Find(tree, "D"));
    EXPECT_TRUE(Find(tree, "D")->IsVisible());
    EXPECT_EQ(Changes.back(), "D");

    // OnChanging sees the node to come and can keep the selection where it is.
    Changes.clear();
    std::vector<std::string> asked;
    tree->OnChanging = [&](TObject*, TTreeNode* node, bool& allow) {
        asked.push_back(Text(node));
        // A change to A is refused and any other change is allowed.
        allow = node->Text() != "A";
    };
    ClickText(tree, Find(tree, "A"));
    TapKey(VK_HOME);
    tree->SetSelected(Find(tree, "A"));
    EXPECT_EQ(Text(tree->Selected()), "D");
    TapKey(VK_UP);
    EXPECT_EQ(Text(tree->Selected()), "C");
    // The click, Home and SetSelected each ask for A and are refused, so D stays selected. Up from
    // D asks for C and is allowed, so only C reaches Changes.
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "A", "A", "C"}));
    EXPECT_EQ(Changes, (std::vector<std::string>{"C"}));

    // Clicking a button or outside the rows leaves the selection alone.
    tree->OnChanging = nullptr;
    Changes.clear();
    ClickButton(tree, Find(tree, "F"));
    EXPECT_TRUE(Find(tree, "F")->Expanded());
    // A point 3 pixels above the bottom of the client area is expected to hit no row.
    Click(tree, 100, tree->ClientHeight() - 3);
    EXPECT_EQ(Text(tree->Selected()), "C");
    EXPECT_TRUE(Changes.empty());
}

TEST_F(TreeView, ButtonsAndDoubleClicksToggleExpansion)
{
    TTreeView* tree = MakeTree(kOutline);
    TTreeNode* a = Find(tree, "A");
    ClickButton(tree, a);
    EXPECT_TRUE(a->Expanded());
    EXPECT_EQ(tree->Selected(), nullptr);  // the button does not select
    ClickButton(tree, Find(tree, "B"));
    EXPECT_TRUE(Find(tree, "B")->Expanded());
    ClickButton(tree, a);
    EXPECT_FALSE(a->Expanded());
    EXPECT_TRUE(Find(tree, "B")->Expanded());  // remembered for next time

    int doubleClicks = 0;
    tree->OnDblClick = [&](TObject*) { ++doubleClicks; };
    const TPoint f = TextCentre(Find(tree, "F"));
    Click(tree, f.X, f.Y);
    // Two clicks with no wait make a double click: it selects F, toggles its expansion and fires
    // OnDblClick once.
    Click(tree, f.X, f.Y);
    EXPECT_EQ(Text(tree->Selected()), "F");
    EXPECT_TRUE(Find(tree, "F")->Expanded());
    EXPECT_EQ(doubleClicks, 1);

    // Without ShowRoot the top level has no buttons: the click selects.
    Advance(DoubleClickTime + 1);
    tree->SetShowRoot(false);
    Settle();
    const TRect row = a->DisplayRect(false);
    // Where A's button was drawn, the click now lands on A's row and selects it; A stays
    // collapsed.
    Click(tree, row.Left + tree->Indent() / 2, (row.Top + row.Bottom) / 2);
    EXPECT_FALSE(a->Expanded());
    EXPECT_EQ(Text(tree->Selected()), "A");
}

TEST_F(TreeView, ArrowKeysWalkExpandAndCollapse)
{
    struct Case {
        const char* From;
        std::uint16_t Key;
        const char* Selected;
        const char* Visible;  // the visible nodes afterwards
    };
    const Case cases[] = {
        {"A", VK_RIGHT, "A", "A B E F H"},          // expands
        {"A", VK_RIGHT, "B", "A B E F H"},          // then goes to the first child
        {"B", VK_RIGHT, "B", "A B C D E F H"},
        {"B", VK_DOWN, "C", "A B C D E F H"},
        {"C", VK_LEFT, "B", "A B C D E F H"},       // no children: to the parent
        {"B", VK_LEFT, "B", "A B E F H"},           // collapses
        {"B", VK_LEFT, "A", "A B E F H"},
        {"A", VK_LEFT, "A", "A F H"},
        {"A", VK_LEFT, "A", "A F H"},               // top level: stays
        {"H", VK_DOWN, "H", "A F H"},
        {"A", VK_UP, "A", "A F H"},
        {"A", VK_END, "H", "A F H"},
        {"H", VK_HOME, "A", "A F H"},
        {"F", VK_NEXT, "H", "A F H"},
        {"F", VK_PRIOR, "A", "A F H"},
    };
    TTreeView* tree = MakeTree(kOutline);
    for (const Case& c : cases) {
        // Each case sets the selection and taps one key, but expansion carries over from the case
        // before, so the rows must be read in order.
        tree->SetSelected(Find(tree, c.From));
        TapKey(c.Key);
        EXPECT_EQ(Text(tree->Selected()), c.Selected) << c.From << " key " << c.Key;
        EXPECT_EQ(Walk(tree->Items().GetFirstNode(), &TTreeNode::GetNextVisible), c.Visible)
            << c.From << " key " << c.Key;
    }

    // Typed '+', '-' and '*' expand and collapse the selected node.
    tree->SetSelected(Find(tree, "A"));
    // '*' expands everything below the selected node.
    Type("*");
    EXPECT_EQ(Walk(tree->Items().GetFirstNode(), &TTreeNode::GetNextVisible), "A B C D E F H");
    Type("-");
    EXPECT_FALSE(Find(tree, "A")->Expanded());
    Type("+");
    EXPECT_TRUE(Find(tree, "A")->Expanded());

    // With nothing selected the first key selects the first node (End the last).
    tree->SetSelected(nullptr);
    TapKey(VK_DOWN);
    EXPECT_EQ(Text(tree->Selected()), "A");
    tree->SetSelected(nullptr);
    TapKey(VK_END);
    EXPECT_EQ(Text(tree->Selected()), "H");
}

TEST_F(TreeView, CollapsingMovesAHiddenSelectionToTheCollapsedNode)
{
    TTreeView* tree = MakeTree(kOutline);
    tree->SetSelected(Find(tree, "C"));
    Changes.clear();
    // Collapsing A hides the selected C, so the selection moves up to A with one OnChange.
    Find(tree, "A")->Collapse(false);
    EXPECT_EQ(Text(tree->Selected()), "A");
    EXPECT_EQ(Changes, (std::vector<std::string>{"A"}));
    // A selection that stays in view does not move.
    tree->SetSelected(Find(tree, "F"));
    Find(tree, "A")->Expand(true);
    // F stays visible when B collapses, so it keeps the selection.
    Find(tree, "B")->Collapse(false);
    EXPECT_EQ(Text(tree->Selected()), "F");
}

TEST_F(TreeView, HandlersMayDeleteTheNodesTheyAreToldAbout)
{
    TTreeView* tree = MakeTree(kOutline);
    // consistent checks that the GetNext walk meets as many nodes as Count reports, which a
    // deletion inside a handler could throw out of step.
    const auto consistent = [&] {
        int walked = 0;
        for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext()) ++walked;
        return walked == tree->Items().Count();
    };
    // The node being expanded deletes itself from OnExpanding, and A's whole subtree goes with it.
    tree->OnExpanding = [](TObject*, TTreeNode* node, bool&) { node->Delete(); };
    Find(tree, "A")->Expand(false);
    EXPECT_EQ(Walk(tree->Items().GetFirstNode(), &TTreeNode::GetNext), "F G H");
    tree->FullExpand();
    EXPECT_TRUE(consistent());

    tree->OnExpanding = nullptr;
    tree->Items().Clear();
    Build(tree, kOutline);
    // OnChanging clears every node, including the one about to be selected, so nothing ends up
    // selected.
    tree->OnChanging = [&](TObject*, TTreeNode*, bool&) { tree->Items().Clear(); };
    tree->SetSelected(Find(tree, "H"));
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Items().Count(), 0);

    // Each node selected deletes itself, which selects the next one.
    tree->OnChanging = nullptr;
    Build(tree, kOutline);
    tree->OnChange = [](TObject*, TTreeNode* node) {
        // The guard is needed because the last deletion reports a null node.
        if (node) node->Delete();
    };
    ClickText(tree, Find(tree, "A"));
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Items().Count(), 0);

    tree->OnChange = nullptr;
    Build(tree, kOutline);
    tree->OnEdited = [](TObject*, TTreeNode* node, std::string&) { node->Delete(); };
    // The edit of F ends by deleting F from OnEdited, which takes G with it.
    ASSERT_TRUE(tree->EditText(Find(tree, "F")));
    Type("x");
    TapKey(VK_RETURN);
    EXPECT_EQ(Walk(tree->Items().GetFirstNode(), &TTreeNode::GetNext), "A B C D E H");
    EXPECT_TRUE(consistent());
    Settle();

    // A handler that frees the tree ends the edit's work there.
    tree->OnEdited = [tree](TObject*, TTreeNode*, std::string&) { tree->Free(); };
    // The lambda captured tree by value and frees it in OnEdited; nothing after this touches the
    // tree.
    ASSERT_TRUE(tree->EditText(Find(tree, "H")));
    Type("x");
    TapKey(VK_RETURN);
    Settle();
}

TEST_F(TreeView, RowsAreAsHighAsTheFontOrThePictures)
{
    TTreeView* tree = MakeTree(kOutline);
    tree->FullExpand();
    TTreeNode* c = Find(tree, "C");
    tree->SetSelected(c);
    Settle();

    TBitmap scratch(1, 1);
    scratch.Canvas().SetFont(tree->Font());
    // The text height for "Wg" is the reference for the row height checks below.
    const int textHeight = scratch.Canvas().TextHeight("Wg");
    const TRect cell = c->DisplayRect(true);
    const TRect row = c->DisplayRect(false);
    EXPECT_GE(cell.Height(), textHeight + 2);
    // The text cell is 2 or 3 pixels taller than the text.
    EXPECT_LE(cell.Height(), textHeight + 3);
    EXPECT_EQ(row.Top, cell.Top);
    EXPECT_EQ(row.Bottom, cell.Bottom);
    EXPECT_EQ(row.Width(), tree->ClientWidth());
    // The text cell is the text's width plus 4.
    EXPECT_EQ(cell.Width(), scratch.Canvas().TextWidth("C") + 4);
    // Rows touch: D's row starts where C's ends.
    EXPECT_EQ(Find(tree, "D")->DisplayRect(false).Top, row.Bottom);
    // Each level moves the text one indent to the right.
    EXPECT_EQ(cell.Left - Find(tree, "B")->DisplayRect(true).Left, tree->Indent());

    // The highlight fills exactly the text cell.
    const TColor highlight = ColorToRGB(clHighlight);
    EXPECT_EQ(Pixel(tree, cell.Left + 1, cell.Top + 1), highlight);
    EXPECT_EQ(Pixel(tree, cell.Right - 2, cell.Bottom - 2), highlight);
    EXPECT_NE(Pixel(tree, cell.Left - 1, cell.Top + 1), highlight);
    // The cell's Right is exclusive, so the first pixel past it is already window colour; below
    // and above are checked the same way.
    EXPECT_EQ(Pixel(tree, cell.Right, cell.Top + 1), ColorToRGB(clWindow));
    EXPECT_NE(Pixel(tree, cell.Left + 1, cell.Bottom), highlight);
    EXPECT_NE(Pixel(tree, cell.Left + 1, cell.Top - 1), highlight);

    // Taller pictures make taller rows, and the text moves past them.
    TImageList images(16, 20);
    tree->SetImages(&images);
    Settle();
    // With pictures 20 high the row is at least 20 + 2 = 22.
    EXPECT_EQ(c->DisplayRect(false).Height(), std::max(cell.Height(), 22));
    // The text starts past the 16-pixel-wide picture.
    EXPECT_GE(c->DisplayRect(true).Left, cell.Left + 16);
    tree->SetImages(nullptr);
    Settle();
    // Removing the list restores the original text cell exactly.
    EXPECT_EQ(c->DisplayRect(true), cell);

    // A bigger font makes bigger rows.
    tree->Font().SetSize(16);
    Settle();
    EXPECT_GT(c->DisplayRect(false).Height(), cell.Height() + 6);
    // A negative indent throws.
    EXPECT_THROW(tree->SetIndent(-1), Exception);
}

TEST_F(TreeView, LinesAndButtonsAreDrawnInTheIndent)
{
    TTreeView* tree = MakeTree(kOutline);
    Find(tree, "A")->Expand(false);
    Settle();
    const auto inkIn = [&](const TRect& r) {
        int ink = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) ink += Pixel(tree, x, y) != ColorToRGB(clWindow);
        return ink;
    };
    const int indent = tree->Indent();
    const TRect a = Find(tree, "A")->DisplayRect(false);
    const TRect e = Find(tree, "E")->DisplayRect(false);
    const int cy = (a.Top + a.Bottom) / 2;
    const TColor text = ColorToRGB(clWindowText);
    // A's button shows a minus: a dark middle, no upright above it.
    EXPECT_EQ(Pixel(tree, indent / 2, cy), text);
    EXPECT_NE(Pixel(tree, indent / 2, cy - 2), text);
    // F's button shows a plus.
    const TRect f = Find(tree, "F")->DisplayRect(false);
    EXPECT_EQ(Pixel(tree, indent / 2, (f.Top + f.Bottom) / 2 - 2), text);
    // E is a leaf: a line, no button, in its column; the line from A to F
    // passes the row in the column before.
    EXPECT_GT(inkIn({indent, e.Top, 2 * indent, e.Bottom}), 0);
    EXPECT_NE(Pixel(tree, indent + indent / 2, (e.Top + e.Bottom) / 2 - 2), text);
    // The strip at indent/2 in E's row is A's column; the ink there is the line running down from
    // A to F.
    EXPECT_GT(inkIn({indent / 2 - 1, e.Top, indent / 2 + 2, e.Bottom}), 0);

    tree->SetShowLines(false);
    Settle();
    // With lines off, E's column holds no ink.
    EXPECT_EQ(inkIn({indent, e.Top, 2 * indent, e.Bottom}), 0);
    tree->SetShowButtons(false);
    tree->SetShowRoot(false);
    Settle();
    // With no buttons and no root, a top node's text starts at 0 and F's first columns stay blank.
    EXPECT_EQ(Find(tree, "A")->DisplayRect(true).Left, 0);
    EXPECT_EQ(inkIn({0, f.Top, 2, f.Bottom}), 0);
}

TEST_F(TreeView, PaintsOnlyTheRowsInTheUpdateArea)
{
    auto* tree = MakeTree<TRecordingTreeView>("", 200, 120);
    tree->Items().BeginUpdate();
    for (int i = 0; i < 10000; ++i) tree->Items().Add(nullptr, "Node " + std::to_string(i));
    tree->Items().EndUpdate();
    // Painted is cleared after the 10000 adds, so only the paint done by Settle is counted.
    tree->Painted.clear();
    Settle();
    const int rows = tree->VisibleRowCount();
    ASSERT_GT(rows, 3);
    ASSERT_FALSE(tree->Painted.empty());
    // rows + 1 allows for a partly shown row at the bottom.
    EXPECT_LE(static_cast<int>(tree->Painted.size()), rows + 1);
    EXPECT_EQ(tree->Painted.front(), tree->Items().GetFirstNode());

    // One row's area repaints that row alone.
    TTreeNode* third = tree->Items()[2];
    tree->Painted.clear();
    const TRect area = third->DisplayRect(false);
    // Only the third row's rectangle is invalidated, without erasing the background.
    InvalidateRect(tree->Handle(), &area, false);
    Settle();
    EXPECT_EQ(tree->Painted, std::vector<TTreeNode*>{third});

    // At the far end the last rows are painted, and nothing from the start.
    tree->Painted.clear();
    TapKey(VK_END);
    EXPECT_EQ(tree->Selected(), tree->Items()[9999]);
    // End selects the last node and scrolls it to the bottom row, so the top row is 10000 - rows.
    EXPECT_EQ(tree->TopRow(), 10000 - rows);
    ASSERT_FALSE(tree->Painted.empty());
    EXPECT_LE(static_cast<int>(tree->Painted.size()), rows + 1);
    // Every painted node lies in the last page or the partly shown row above it.
    for (TTreeNode* node : tree->Painted) EXPECT_GE(node->Index(), 10000 - rows - 1);
}

TEST_F(TreeView, ScrollBarsWheelAndTopItem)
{
    TTreeView* tree = MakeTree("", 150, 120);
    for (int i = 0; i < 40; ++i) tree->Items().Add(nullptr, "Node " + std::to_string(i));
    Settle();
    const int rows = tree->VisibleRowCount();
    // The vertical bar takes the right of the client area.
    TControl* bar = tree->ControlAtPos({tree->ClientWidth() - 8, 20}, false, true);
    ASSERT_NE(dynamic_cast<TScrollBar*>(bar), nullptr);
    // Rows stop ScrollBarThickness short of the client's right edge, leaving the bar's width.
    EXPECT_EQ(tree->Items()[0]->DisplayRect(false).Right, tree->ClientWidth() - ScrollBarThickness);

    // -120 is one wheel notch down and scrolls three rows. The +240 that follows is two notches
    // up, which would reach -3 and is held at 0.
    Wheel(tree, 20, 20, -120);
    EXPECT_EQ(tree->TopRow(), 3);
    EXPECT_EQ(Text(tree->TopItem()), "Node 3");
    Wheel(tree, 20, 20, 240);
    EXPECT_EQ(tree->TopRow(), 0);

    // This is the down arrow at the bar's bottom end, and one click scrolls one row.
    Click(tree, tree->ClientWidth() - 8, tree->ClientHeight() - 4);  // the down arrow
    EXPECT_EQ(tree->TopRow(), 1);
    // A node's rectangle moves with the scrolling.
    EXPECT_EQ(tree->Items()[1]->DisplayRect(false).Top, 0);
    EXPECT_EQ(tree->GetNodeAt(20, 2), tree->Items()[1]);

    tree->SetTopItem(tree->Items()[39]);
    // The top row is capped at Count - rows, 40 - rows here.
    EXPECT_EQ(tree->TopRow(), 40 - rows);  // no further than the last page
    tree->SetTopRow(-5);
    EXPECT_EQ(tree->TopRow(), 0);

    // The selection is scrolled into view.
    tree->SetSelected(tree->Items()[30]);
    // From top 0, selecting node 30 scrolls it to the bottom row: 30 - rows + 1 = 31 - rows.
    EXPECT_EQ(tree->TopRow(), 31 - rows);

    // Deleting down to a page takes the bar away.
    while (tree->Items().Count() > 2) tree->Items()[2]->Delete();
    Settle();
    EXPECT_EQ(tree->TopRow(), 0);
    EXPECT_EQ(tree->ControlAtPos({tree->ClientWidth() - 8, 20}, false, true), nullptr);

    // Text wider than the tree brings a horizontal bar.
    tree->Items()[0]->SetText(std::string(60, 'W'));
    Settle();
    EXPECT_NE(tree->ControlAtPos({20, tree->ClientHeight() - 8}, false, true), nullptr);
    const int left = tree->Items()[0]->DisplayRect(true).Left;
    // SetScrollX moves the text cells left by the same number of pixels.
    tree->SetScrollX(30);
    EXPECT_EQ(tree->Items()[0]->DisplayRect(true).Left, left - 30);
}

TEST_F(TreeView, DeletingTheSelectionMovesItToANeighbour)
{
    struct Case {
        const char* Deleted;
        const char* Selected;  // selected before
        const char* After;
    };
    // The selection moves to the deleted node's next sibling, else to its previous one, else to
    // its parent. Deleting an ancestor of the selection applies the same rule from the ancestor,
    // so deleting B while D is selected goes to E.
    const Case cases[] = {
        {"C", "C", "D"},  // the next sibling
        {"D", "D", "C"},  // else the previous one
        {"E", "E", "B"},
        {"B", "D", "E"},  // an ancestor of the selection goes
        {"G", "G", "F"},  // else the parent
        {"H", "A", "A"},  // elsewhere: no change
    };
    TTreeView* tree = MakeTree(kOutline);
    for (const Case& c : cases) {
        tree->Items().Clear();
        Build(tree, kOutline);
        tree->FullExpand();
        tree->SetSelected(Find(tree, c.Selected));
        Changes.clear();
        Find(tree, c.Deleted)->Delete();
        EXPECT_EQ(Text(tree->Selected()), c.After) << c.Deleted;
        // OnChange fires once when the selection moves and not at all when it stays.
        EXPECT_EQ(Changes.size(), std::string(c.After) == c.Selected ? 0u : 1u) << c.Deleted;
        if (!Changes.empty()) {
            EXPECT_EQ(Changes.back(), c.After) << c.Deleted;
        }
    }
    // Each case rebuilds the tree, so what is left is kOutline without H, the node the last case
    // deleted.
    EXPECT_EQ(tree->Items().Count(), 7);
    // A's subtree of five nodes goes, leaving F and G.
    Find(tree, "A")->Delete();
    EXPECT_EQ(tree->Items().Count(), 2);
    EXPECT_EQ(Walk(tree->Items().GetFirstNode(), &TTreeNode::GetNext), "F G");

    // The last child gone, its parent has nothing left to show.
    Find(tree, "G")->Delete();
    // With its last child gone, F loses both its expanded state and its button.
    EXPECT_FALSE(Find(tree, "F")->Expanded());
    EXPECT_FALSE(Find(tree, "F")->HasChildren());

    tree->SetSelected(Find(tree, "F"));
    Changes.clear();
    Find(tree, "F")->Delete();
    EXPECT_EQ(tree->Selected(), nullptr);
    // With no sibling and no parent left, nothing is selected and "(none)" is reported.
    EXPECT_EQ(Changes, (std::vector<std::string>{"(none)"}));
    EXPECT_EQ(tree->Items().Count(), 0);
    EXPECT_THROW(tree->Items().Item(0), Exception);
    Settle();  // paints an empty tree

    Build(tree, kOutline);
    tree->SetSelected(Find(tree, "F"));
    Changes.clear();
    tree->Items().Clear();
    EXPECT_EQ(tree->Selected(), nullptr);
    // Clear reports the lost selection once as "(none)".
    EXPECT_EQ(Changes, (std::vector<std::string>{"(none)"}));
}

TEST_F(TreeView, DeletingTheTopRowsKeepsTheViewInRange)
{
    TTreeView* tree = MakeTree("", 150, 100);
    for (int i = 0; i < 30; ++i) tree->Items().Add(nullptr, "Node " + std::to_string(i));
    tree->SetTopRow(20);
    // SetTopRow(20) may be capped at 30 - rows, so the top row actually set is read back.
    const int top = tree->TopRow();
    ASSERT_GT(top, 0);
    TTreeNode* topItem = tree->TopItem();
    topItem->Delete();
    // The rows below move up, so the same row number now shows Node top+1.
    EXPECT_EQ(Text(tree->TopItem()), "Node " + std::to_string(top + 1));
    // Deleting from the end pulls the view back so the last page stays full.
    for (int i = 0; i < 10; ++i) tree->Items()[tree->Items().Count() - 1]->Delete();
    // The top row is kept at most Count - rows, and never below 0.
    EXPECT_EQ(tree->TopRow(), std::max(0, tree->Items().Count() - tree->VisibleRowCount()));
    Settle();
}

TEST_F(TreeView, ForgetsAnImageListThatIsFreed)
{
    TTreeView* tree = MakeTree(kOutline);
    auto* images = new TImageList(Form);
    images->SetSize(16, 24);
    // The 32×24 strip holds two 16×24 pictures: red at index 0 and blue at index 1.
    TBitmap strip(32, 24);
    strip.Canvas().Brush().SetColor(clRed);
    strip.Canvas().FillRect({0, 0, 16, 24});
    strip.Canvas().Brush().SetColor(clBlue);
    strip.Canvas().FillRect({16, 0, 32, 24});
    images->Add(strip);
    tree->SetImages(images);
    TTreeNode* a = Find(tree, "A");
    a->SetImageIndex(0);
    a->SetSelectedIndex(1);
    Settle();
    const TRect row = a->DisplayRect(false);
    // The row is the 24-pixel picture plus 2.
    EXPECT_EQ(row.Height(), 26);
    // The picture starts one indent in, after A's button column; 8 is the middle of the 16-pixel
    // picture.
    const int imageX = tree->Indent() + 8;
    const int imageY = (row.Top + row.Bottom) / 2;
    EXPECT_EQ(Pixel(tree, imageX, imageY), clRed);
    // The selected node shows its SelectedIndex picture, the blue one.
    tree->SetSelected(a);  // the selected picture
    Settle();
    EXPECT_EQ(Pixel(tree, imageX, imageY), clBlue);

    // Changing the list's pictures is seen through the change link.
    images->SetSize(16, 30);
    Settle();
    // 30 + 2: the new size reaches the tree without calling SetImages again.
    EXPECT_EQ(a->DisplayRect(false).Height(), 32);

    images->Free();
    // Freeing the list clears the tree's pointer, and the rows shrink back to the font's height,
    // below 26.
    EXPECT_EQ(tree->Images(), nullptr);
    EXPECT_LT(a->DisplayRect(false).Height(), 26);
    tree->Invalidate();
    Settle();
    for (int y = row.Top; y < row.Bottom; ++y)
        for (int x = tree->Indent(); x < tree->Indent() + 16; ++x) ASSERT_NE(Pixel(tree, x, y), clBlue) << x << "," << y;
}

TEST_F(TreeView, SelectionLooksDifferentWithoutTheFocus)
{
    TTreeView* tree = MakeTree(kOutline);
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetBounds(10, 180, 75, 25);
    tree->SetSelected(Find(tree, "F"));
    Settle();
    const TRect cell = Find(tree, "F")->DisplayRect(true);
    const auto back = [&] { return Pixel(tree, cell.Left + 1, cell.Top + 1); };
    EXPECT_EQ(back(), ColorToRGB(clHighlight));
    button->SetFocus();
    Settle();
    // Without the focus the selected cell is painted in the button-face colour.
    EXPECT_EQ(back(), ColorToRGB(clBtnFace));
    EXPECT_FALSE(Find(tree, "F")->Focused());
    tree->SetHideSelection(false);
    Settle();
    // With HideSelection off, the highlight stays even without the focus.
    EXPECT_EQ(back(), ColorToRGB(clHighlight));
    // Clicking gives the tree the focus back.
    ClickText(tree, Find(tree, "A"));
    EXPECT_TRUE(tree->Focused());
}

TEST_F(TreeView, BorderStyleAndCtl3DChooseTheFrame)
{
    struct Case {
        TBorderStyle Style;
        bool Ctl3D;
        int Frame;  // pixels on each side
    };
    TTreeView* tree = MakeTree(kOutline);
    // Single with Ctl3D leaves 2 pixels on each side, flat single 1 and none 0. So a
    // 200-pixel-wide tree with Ctl3D has a ClientWidth of 200 - 4 = 196.
    for (const Case c : {Case{bsSingle, true, 2}, Case{bsSingle, false, 1}, Case{bsNone, true, 0}}) {
        tree->SetBorderStyle(c.Style);
        tree->SetCtl3D(c.Ctl3D);
        Settle();
        EXPECT_EQ(tree->ClientWidth(), tree->Width() - 2 * c.Frame) << c.Style << c.Ctl3D;
        EXPECT_EQ(tree->ClientHeight(), tree->Height() - 2 * c.Frame) << c.Style << c.Ctl3D;
        // The rows follow the client area.
        EXPECT_EQ(Find(tree, "A")->DisplayRect(false).Right, tree->ClientWidth()) << c.Style << c.Ctl3D;
    }
}

TEST_F(TreeView, EditsANodesText)
{
    TTreeView* tree = MakeTree(kOutline);
    std::vector<std::string> edited;
    tree->OnEdited = [&](TObject*, TTreeNode* node, std::string& text) {
        edited.push_back(node->Text() + "->" + text);
        if (text == "shout") text = "SHOUT";
    };
    TTreeNode* f = Find(tree, "F");
    tree->SetSelected(f);
    TapKey(VK_F2);
    ASSERT_TRUE(tree->IsEditing());
    Type("shout");  // replaces the selected old text
    TapKey(VK_RETURN);
    EXPECT_FALSE(tree->IsEditing());
    // OnEdited receives the typed text by reference, so "shout" is stored as "SHOUT".
    EXPECT_EQ(f->Text(), "SHOUT");
    EXPECT_TRUE(tree->Focused());

    TapKey(VK_F2);
    Type("gone");
    TapKey(VK_ESCAPE);
    // Escape drops the typed text without calling OnEdited.
    EXPECT_EQ(f->Text(), "SHOUT");

    // A second click on the selected text edits once the double-click time
    // has passed; clicking elsewhere keeps what was typed.
    const TPoint p = TextCentre(f);
    // A click on the already selected F does not edit at once; the edit starts only when the
    // double-click time passes with no second click.
    Click(tree, p.X, p.Y);
    EXPECT_FALSE(tree->IsEditing());
    Advance(DoubleClickTime + 1);
    ASSERT_TRUE(tree->IsEditing());
    Type("F2");
    // Clicking another node ends the edit and keeps "F2", which OnEdited hears as SHOUT->F2.
    ClickText(tree, Find(tree, "A"));
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(f->Text(), "F2");
    EXPECT_EQ(edited, (std::vector<std::string>{"F->shout", "SHOUT->F2"}));

    // OnEditing and ReadOnly keep the editor closed.
    tree->OnEditing = [](TObject*, TTreeNode* node, bool& allow) { allow = node->Text() != "A"; };
    // EditText returns false when the editor stays closed; a null node throws instead.
    EXPECT_FALSE(tree->EditText(Find(tree, "A")));
    tree->SetReadOnly(true);
    EXPECT_FALSE(tree->EditText(Find(tree, "H")));
    EXPECT_THROW(tree->EditText(nullptr), Exception);

    // Deleting the node being edited drops the editor.
    tree->SetReadOnly(false);
    ASSERT_TRUE(tree->EditText(Find(tree, "H")));
    // Deleting the node under edit closes the editor.
    Find(tree, "H")->Delete();
    EXPECT_FALSE(tree->IsEditing());
    Settle();
}

// As in the list view: no edit starts behind a modal window.
TEST_F(TreeView, APendingEditWaitsForNoModalWindow)
{
    TTreeView* tree = MakeTree(kOutline);
    TTreeNode* f = Find(tree, "F");
    ClickText(tree, f);
    Advance(DoubleClickTime + 1);
    const TPoint p = TextCentre(f);
    // F is already selected, so this click arms a pending edit; the form is disabled before the
    // double-click time runs out.
    Click(tree, p.X, p.Y);
    HWND form = Form->Handle();
    EnableWindow(form, false);
    Advance(DoubleClickTime + 1);
    EXPECT_FALSE(tree->IsEditing());
    // The focus has not moved into the form's windows either.
    EXPECT_FALSE(IsChild(form, GetFocus()));
    EnableWindow(form, true);
}

TEST_F(TreeView, AssignCopiesTheNodes)
{
    TTreeView* tree = MakeTree(kOutline);
    Find(tree, "B")->Expand(false);
    Find(tree, "C")->SetImageIndex(4);
    auto* copy = new TTreeView(Form);
    // SetItems copies the nodes into the copy's own list, with their texts, image indexes and
    // expanded states; the copied nodes are owned by copy->Items().
    copy->SetItems(tree->Items());
    EXPECT_EQ(Walk(copy->Items().GetFirstNode(), &TTreeNode::GetNext), "A B C D E F G H");
    EXPECT_EQ(copy->Items()[2]->ImageIndex(), 4);
    EXPECT_EQ(copy->Items()[2]->Owner(), &copy->Items());
    EXPECT_TRUE(copy->Items()[1]->Expanded());
    EXPECT_FALSE(copy->Items()[0]->Expanded());
    TBitmap notNodes(1, 1);
    // Assign from an object that is not a node list throws.
    EXPECT_THROW(copy->Items().Assign(&notNodes), Exception);
}

TEST_F(TreeView, Screenshot)
{
    TForm* form = MakeForm(260, 220);
    auto* tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetBounds(8, 8, 244, 204);
    auto* images = new TImageList(form);
    // Two pictures: a folder and a page.
    TBitmap strip(32, 16);
    TCanvas& canvas = strip.Canvas();
    // Fuchsia fills the space around the two pictures and is passed to AddMasked below as the mask
    // colour.
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect({0, 0, 32, 16});
    canvas.Brush().SetColor(RGB(230, 190, 60));
    canvas.Pen().SetColor(RGB(150, 110, 20));
    canvas.Rectangle(1, 4, 15, 14);
    canvas.Rectangle(1, 2, 7, 5);
    canvas.Brush().SetColor(clWhite);
    canvas.Pen().SetColor(clGray);
    canvas.Rectangle(19, 1, 29, 15);
    canvas.Pen().SetColor(clNavy);
    for (int y = 4; y < 13; y += 3) {
        canvas.MoveTo(21, y);
        canvas.LineTo(27, y);
    }
    images->AddMasked(strip, clFuchsia);
    tree->SetImages(images);
    Build(tree, "Desktop\n Documents\n  Letters\n  Reports\n   Annual.txt\n   Quarterly.txt\n  Notes.txt\n Pictures\n"
                " Music\nNetwork\n Server\nRecycle Bin");
    for (int i = 0; i < tree->Items().Count(); ++i) {
        TTreeNode* node = tree->Items()[i];
        // Texts containing a dot get the page picture at index 1, the rest get the folder at index
        // 0.
        node->SetImageIndex(node->Text().find('.') != std::string::npos ? 1 : 0);
    }
    // Desktop is opened one level and Documents fully, so Quarterly.txt is showing when it is
    // selected.
    tree->Items()[0]->Expand(false);
    Find(tree, "Documents")->Expand(true);
    tree->SetSelected(Find(tree, "Quarterly.txt"));
    tree->SetFocus();
    Settle();
    Screenshot(form, "treeview");
    EXPECT_EQ(Pixel(tree, Find(tree, "Quarterly.txt")->DisplayRect(true).Left + 1,
                    Find(tree, "Quarterly.txt")->DisplayRect(true).Top + 1),
              ColorToRGB(clHighlight));
}
