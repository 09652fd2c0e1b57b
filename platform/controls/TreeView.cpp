/*
 * Implements a tree view. TTreeNode keeps a node's text, picture indexes, expanded flag and an
 * owned vector of children, each child caching its position in FIndex. TTreeNodes owns an
 * invisible, always-expanded root whose children are the top-level nodes; it keeps the node count,
 * a preorder index cache and a deletion counter. TCustomTreeView turns the visible nodes into rows
 * and handles scrolling, painting, mouse, keys and in-place label editing. Node setters report
 * back through NodeChanged, and RequestLayout marks the rows dirty for EnsureLayout to recount
 * before rows are read. Program callbacks may delete nodes, so callers compare FDeletions before
 * and after and then check Contains.
 */
#include "platform/controls/TreeView.h"

#include "platform/base/Exception.h"
#include "platform/base/FlagScope.h"
#include "platform/controls/InplaceEditor.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/ScrollGeometry.h"
#include "platform/core/Input.h"
#include "platform/core/Timers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Text.h"

#include <algorithm>

namespace {

// Posted to the tree's own window to work out the rows once after a burst
// of changes.
constexpr std::uint32_t kLayoutMessage = WM_USER + 1;
// Id of the timer that starts a label edit after a second click on the selected node's text; it
// waits out the double-click time so that a double click can cancel it first.
constexpr unsigned kEditTimer = 1;
constexpr int kTextPadding = 2;  // inside the text cell, left and right
constexpr int kImageGap = 1;     // between the picture and the text cell
// Side of the plus/minus box in pixels; being odd, it centres on a pixel: with half = 4 the box
// spans cx - 4 up to cx + 5 exclusive.
constexpr int kButtonSize = 9;
// Rows scrolled for each wheel notch.
constexpr int kRowsPerNotch = 3;
// Narrowest label editor in pixels, however short the text; EditText still stops the editor at the
// right edge of the rows.
constexpr int kMinEditorWidth = 40;


}  // namespace

// ---------------------------------------------------------------- TTreeNode

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}

TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const
{
    return FOwner->Owner();
}

// A new text can change the node's width, so the cached width is reset to -1 for TextWidthOf to
// measure again, and a width change is reported, which relays out the rows and cancels an edit
// open on this node.
void TTreeNode::SetText(const std::string& value)
{
    if (FText == value) return;
    FText = value;
    FTextWidth = -1;
    Changed(true);
}

// Picture indexes do not change a node's width, so only a repaint is asked for.
void TTreeNode::SetImageIndex(int value)
{
    if (FImageIndex == value) return;
    FImageIndex = value;
    Changed(false);
}

void TTreeNode::SetSelectedIndex(int value)
{
    if (FSelectedIndex == value) return;
    FSelectedIndex = value;
    Changed(false);
}

// Lets a node show an expand button before it has children; ExpandNode clears this again when
// expanding finds no children.
void TTreeNode::SetHasChildren(bool value)
{
    if (FHasChildren == value) return;
    FHasChildren = value;
    Changed(false);
}

void TTreeNode::Changed(bool widthChanged)
{
    TreeView()->NodeChanged(this, widthChanged);
}

// The root is hidden, so top-level nodes report no parent.
TTreeNode* TTreeNode::Parent() const
{
    return FParent && !FParent->IsRoot() ? FParent : nullptr;
}

// Index into this node's direct children only; throws when out of range.
TTreeNode* TTreeNode::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception("Tree node index out of bounds (" + std::to_string(index) + ")");
    return FChildren[static_cast<std::size_t>(index)].get();
}

// Counts ancestors below the root: a top-level node is level 0 and its children are level 1.
int TTreeNode::Level() const
{
    int level = 0;
    for (const TTreeNode* p = FParent; p && !p->IsRoot(); p = p->FParent) ++level;
    return level;
}

// Goes through the view so that the expanding and collapsing events run and can refuse.
void TTreeNode::SetExpanded(bool value)
{
    TreeView()->ExpandNode(this, value);
}

// With recurse, every node from this one up to NextOutside, the first node after its subtree in
// preorder, is expanded in turn, hidden descendants included.
void TTreeNode::Expand(bool recurse)
{
    if (recurse)
        TreeView()->ExpandRange(this, NextOutside(), true);
    else
        TreeView()->ExpandNode(this, true);
}

void TTreeNode::Collapse(bool recurse)
{
    if (recurse)
        TreeView()->ExpandRange(this, NextOutside(), false);
    else
        TreeView()->ExpandNode(this, false);
}

// Relies on InsertNode and RemoveNode keeping FIndex equal to the node's position among its
// siblings.
TTreeNode* TTreeNode::GetNextSibling() const
{
    if (IsRoot()) return nullptr;
    const auto next = static_cast<std::size_t>(FIndex) + 1;
    return next < FParent->FChildren.size() ? FParent->FChildren[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    if (IsRoot() || FIndex == 0) return nullptr;
    return FParent->FChildren[static_cast<std::size_t>(FIndex) - 1].get();
}

TTreeNode* TTreeNode::GetFirstChild() const
{
    return FChildren.empty() ? nullptr : FChildren.front().get();
}

TTreeNode* TTreeNode::GetLastChild() const
{
    return FChildren.empty() ? nullptr : FChildren.back().get();
}

// The last node of this subtree in preorder, whether expanded or not; a node without children
// returns itself.
TTreeNode* TTreeNode::LastDescendant() const
{
    const TTreeNode* node = this;
    while (!node->FChildren.empty()) node = node->FChildren.back().get();
    return const_cast<TTreeNode*>(node);
}

// The first node after this subtree in preorder: the next sibling of this node or of its nearest
// ancestor that has one; null at the very end. The walk stops at the root, which has no siblings.
TTreeNode* TTreeNode::NextOutside() const
{
    for (const TTreeNode* node = this; node && !node->IsRoot(); node = node->FParent)
        if (TTreeNode* sibling = node->GetNextSibling()) return sibling;
    return nullptr;
}

// Preorder successor over all nodes, expanded or not.
TTreeNode* TTreeNode::GetNext() const
{
    if (!FChildren.empty()) return FChildren.front().get();
    return NextOutside();
}

// Preorder predecessor: the deepest last descendant of the previous sibling, or else the parent,
// which is null for the first top-level node.
TTreeNode* TTreeNode::GetPrev() const
{
    if (TTreeNode* sibling = GetPrevSibling()) return sibling->LastDescendant();
    return Parent();
}

// A node counts as visible when every ancestor below the root is expanded; whether its row is
// scrolled into view is not considered.
bool TTreeNode::IsVisible() const
{
    for (const TTreeNode* p = FParent; p && !p->IsRoot(); p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

// The node on the row after this one. For a hidden node that is the row after the subtree of its
// nearest visible ancestor; the walk up ends at the root at the latest, since the root has no
// ancestors and counts as visible.
TTreeNode* TTreeNode::GetNextVisible() const
{
    if (!IsVisible()) {
        // Everything below the nearest visible ancestor is hidden too.
        const TTreeNode* shown = FParent;
        while (!shown->IsVisible()) shown = shown->FParent;
        return shown->NextOutside();
    }
    if (FExpanded && !FChildren.empty()) return FChildren.front().get();
    // The nodes after a visible node's subtree hang from its ancestors,
    // which are all expanded: they are visible.
    return NextOutside();
}

// The node on the row before this one. A hidden node gives its nearest visible ancestor, the row
// it is folded into, or null when that is the root. A visible node gives its previous sibling's
// deepest expanded last child, or else its parent.
TTreeNode* TTreeNode::GetPrevVisible() const
{
    if (!IsVisible()) {
        TTreeNode* shown = FParent;
        while (!shown->IsVisible()) shown = shown->FParent;
        return shown->IsRoot() ? nullptr : shown;
    }
    TTreeNode* node = GetPrevSibling();
    if (!node) return Parent();
    while (node->FExpanded && !node->FChildren.empty()) node = node->FChildren.back().get();
    return node;
}

// True when node is an ancestor at any depth, the root included; a node is not its own parent, and
// null gives false.
bool TTreeNode::HasAsParent(const TTreeNode* node) const
{
    if (!node) return false;
    for (const TTreeNode* p = FParent; p; p = p->FParent)
        if (p == node) return true;
    return false;
}

bool TTreeNode::Selected() const
{
    return TreeView()->Selected() == this;
}

// Clearing only deselects when this node is the selected one; clearing another node does nothing.
void TTreeNode::SetSelected(bool value)
{
    if (value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

bool TTreeNode::Focused() const
{
    return Selected() && TreeView()->Focused();
}

void TTreeNode::MakeVisible()
{
    TreeView()->MakeNodeVisible(this);
}

// Asks the view, which returns an empty rectangle for a hidden node.
TRect TTreeNode::DisplayRect(bool textOnly) const
{
    return TreeView()->NodeRect(this, textOnly);
}

// Goes through the owner to the view, which fixes up the editor, top row and selection before the
// subtree is freed.
void TTreeNode::Delete()
{
    FOwner->Delete(this);
}

// Copies text, picture indexes and the HasChildren flag through the setters so the view repaints,
// and copies the data pointer; children and the expanded state are not copied.
void TTreeNode::Assign(const TPersistent* source)
{
    const auto* node = dynamic_cast<const TTreeNode*>(source);
    if (!node) {
        TPersistent::Assign(source);
        return;
    }
    SetText(node->FText);
    SetImageIndex(node->FImageIndex);
    SetSelectedIndex(node->FSelectedIndex);
    SetHasChildren(node->FHasChildren);
    FData = node->FData;
}

// --------------------------------------------------------------- TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView& owner) : FOwner(owner), FRoot(new TTreeNode(this, nullptr))
{
    // The invisible root always shows its children: the top-level nodes.
    FRoot->FExpanded = true;
}

TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::GetFirstNode() const
{
    return FRoot->GetFirstChild();
}

// Index counts every node in preorder, hidden ones included. The walk starts at the last node
// asked for when that is nearer. Example: after index 50, asking for 48 gives 50 - 48 = 2 < 48, so
// it steps back twice from the cache; asking for 10 gives 40, which is not below 10, so it walks
// forward from the first node.
TTreeNode* TTreeNodes::Item(int index)
{
    if (index < 0 || index >= FCount) throw Exception("Tree view index out of bounds (" + std::to_string(index) + ")");
    TTreeNode* node = GetFirstNode();
    int at = 0;
    // Start from the node asked for last when it is nearer.
    if (FCacheNode && (index >= FCacheIndex || FCacheIndex - index < index)) {
        node = FCacheNode;
        at = FCacheIndex;
    }
    for (; at < index; ++at) node = node->GetNext();
    for (; at > index; --at) node = node->GetPrev();
    // The cache is cleared on every insert and removal, because those shift the preorder
    // positions.
    FCacheNode = node;
    FCacheIndex = index;
    return node;
}

// A null node passes; only a node from another tree's collection throws.
void TTreeNodes::CheckOwned(const TTreeNode* node, const char* what) const
{
    if (node && node->FOwner != this) throw Exception(std::string("The ") + what + " node belongs to another tree view");
}

// A null sibling stands for the top level, whose parent is the root.
TTreeNode* TTreeNodes::SiblingParent(TTreeNode* sibling) const
{
    CheckOwned(sibling, "sibling");
    return sibling ? sibling->FParent : FRoot.get();
}

// Index must lie within 0..parent->Count(). The children from the insertion point on are
// renumbered so that FIndex stays equal to their position; the index cache is dropped and the view
// is told to relay out.
TTreeNode* TTreeNodes::InsertNode(TTreeNode* parent, int index, const std::string& text)
{
    std::unique_ptr<TTreeNode> node(new TTreeNode(this, parent));
    node->FText = text;
    TTreeNode* added = node.get();
    auto& children = parent->FChildren;
    children.insert(children.begin() + index, std::move(node));
    for (std::size_t i = static_cast<std::size_t>(index); i < children.size(); ++i)
        children[i]->FIndex = static_cast<int>(i);
    ++FCount;
    FCacheNode = nullptr;
    FOwner.NodeAdded();
    return added;
}

// Appends after the last node on the sibling's level.
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text)
{
    TTreeNode* parent = SiblingParent(sibling);
    return InsertNode(parent, parent->Count(), text);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text)
{
    return InsertNode(SiblingParent(sibling), 0, text);
}

// A null parent adds a top-level node at the end.
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text)
{
    CheckOwned(parent, "parent");
    TTreeNode* under = parent ? parent : FRoot.get();
    return InsertNode(under, under->Count(), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text)
{
    CheckOwned(parent, "parent");
    return InsertNode(parent ? parent : FRoot.get(), 0, text);
}

// Inserts before sibling, which takes the new node's old place; a null sibling appends at the end
// of the top level.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text)
{
    if (!sibling) return Add(nullptr, text);
    TTreeNode* parent = SiblingParent(sibling);
    return InsertNode(parent, sibling->FIndex, text);
}

// The view does the removal, so that it can let go of anything pointing into the subtree first.
void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node) throw Exception("There is no node to delete");
    CheckOwned(node, "deleted");
    FOwner.DeleteNode(node);
}

// Before unlinking, the subtree is counted by walking in preorder from the node up to NextOutside:
// a node with two children and one grandchild counts 4. The node's unique_ptr is moved out into
// doomed, so the whole subtree is freed when this function returns.
void TTreeNodes::RemoveNode(TTreeNode* node)
{
    int removed = 0;
    for (const TTreeNode *n = node, *end = node->NextOutside(); n != end; n = n->GetNext()) ++removed;
    TTreeNode* parent = node->FParent;
    auto& children = parent->FChildren;
    const auto index = static_cast<std::size_t>(node->FIndex);
    std::unique_ptr<TTreeNode> doomed = std::move(children[index]);
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < children.size(); ++i) children[i]->FIndex = static_cast<int>(i);
    // A node without children has nothing to be expanded over.
    if (children.empty() && !parent->IsRoot()) parent->FExpanded = false;
    FCount -= removed;
    // Callers save this counter before a callback and compare it afterwards to learn whether any
    // node may have gone.
    ++FDeletions;
    FCacheNode = nullptr;
}

// Frees every node; the root stays, still expanded.
void TTreeNodes::RemoveAll()
{
    FRoot->FChildren.clear();
    FCount = 0;
    ++FDeletions;
    FCacheNode = nullptr;
}

void TTreeNodes::Clear()
{
    FOwner.ClearNodes();
}

// Walks all nodes in preorder, so callers only call it after FDeletions has changed.
bool TTreeNodes::Contains(const TTreeNode* node) const
{
    for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        if (n == node) return true;
    return false;
}

// While the count is above zero, RequestLayout and InvalidateRows only mark the rows dirty and
// neither repaint nor post.
void TTreeNodes::BeginUpdate()
{
    ++FUpdateCount;
}

void TTreeNodes::EndUpdate()
{
    // An unmatched EndUpdate is ignored; the last matching one requests the layout that was held
    // back.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) FOwner.RequestLayout();
}

// Replaces all nodes with a deep copy of the source's. Clear goes through the view, which resets
// the selection, the top item and the editor. The copy sets fields directly, so there is one
// layout at the end, and EndUpdate also runs when an exception escapes.
void TTreeNodes::Assign(const TPersistent* source)
{
    const auto* nodes = dynamic_cast<const TTreeNodes*>(source);
    if (!nodes) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning to itself would clear the source before copying it.
    if (nodes == this) return;
    BeginUpdate();
    try {
        Clear();
        const auto copy = [this](const auto& self, const TTreeNode* from, TTreeNode* parent) -> void {
            for (const auto& child : from->FChildren) {
                TTreeNode* node = InsertNode(parent, parent->Count(), child->FText);
                node->FImageIndex = child->FImageIndex;
                node->FSelectedIndex = child->FSelectedIndex;
                node->FData = child->FData;
                node->FHasChildren = child->FHasChildren;
                // Children are copied before the expanded flag is set, so that a node is marked
                // expanded only when it really has children.
                self(self, child.get(), node);
                node->FExpanded = child->FExpanded && !node->FChildren.empty();
            }
        };
        copy(copy, nodes->FRoot.get(), FRoot.get());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ------------------------------------------------------------- label editor

// The edit box over a node's text while it is being edited; losing the
// focus keeps what was typed.
class TCustomTreeView::TLabelEditor : public TInplaceEditor {
public:
    // Turns off the 3D look and auto-select; EditText selects the whole text itself after setting
    // it.
    explicit TLabelEditor(TCustomTreeView& tree) : TInplaceEditor(&tree, TEndKeyStage::KeyDown), FTree(&tree)
    {
        // The thin black frame of an in-place editor.
        SetParentCtl3D(false);
        SetCtl3D(false);
        SetAutoSelect(false);
    }

    // The tree has let go of the editor; nothing it does reaches the tree now.
    void Detach() { FTree = nullptr; }

protected:
    // A commit key saves the text and any other ending key cancels it; EndEditing takes a cancel
    // flag, hence the negation.
    void EndByKey(bool commit) override
    {
        if (FTree) FTree->EndEditing(!commit);
    }

    // Losing the focus commits what was typed.
    void FocusLost() override
    {
        if (FTree) FTree->EndEditing(false);
    }

private:
    // Cleared by Detach once EndEditing has taken the editor over, so that hiding or freeing the
    // editor does not call back into the tree.
    TCustomTreeView* FTree;
};

// ---------------------------------------------------------- TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TCustomControl(owner), FNodes(std::make_unique<TTreeNodes>(*this)), FImageChangeLink(std::make_unique<TChangeLink>()),
      FMeasure(std::make_unique<TBitmap>(1, 1))
{
    // Default size and colours; the scroll bars are child controls, hidden until UpdateScrollBars
    // shows them.
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    // Any change in the image list remeasures the rows and relays them out.
    FImageChangeLink->OnChange = [this](TObject*) { ImagesChanged(); };
    const auto makeBar = [this](TScrollBarKind kind) {
        auto* bar = new TScrollBar(this);
        bar->SetKind(kind);
        bar->SetTabStop(false);
        bar->SetVisible(false);
        bar->SetParent(this);
        return bar;
    };
    FVertScroll = makeBar(sbVertical);
    // The vertical bar's position is the top row and the horizontal bar's is the pixel offset
    // FScrollX.
    FVertScroll->OnChange = [this](TObject*) { SetTopRow(FVertScroll->Position()); };
    FHorzScroll = makeBar(sbHorizontal);
    FHorzScroll->OnChange = [this](TObject*) { SetScrollX(FHorzScroll->Position()); };
    // Row height needs the font, so it is measured right away.
    MeasureRows();
}

TCustomTreeView::~TCustomTreeView()
{
    // The editor is detached first so that freeing it cannot end an edit on a tree being
    // destroyed; the bars' handlers capture this, so they are cleared too.
    Destroying();
    if (FEditor) {
        FEditor->Detach();
        FEditor->Free();
        FEditor = nullptr;
    }
    FVertScroll->OnChange = nullptr;
    FHorzScroll->OnChange = nullptr;
}

// Properties.

void TCustomTreeView::SetHideSelection(bool value)
{
    if (FHideSelection == value) return;
    FHideSelection = value;
    InvalidateRows();
}

// Indent is the width of one level column in pixels; it shifts every text, so the rows are laid
// out again.
void TCustomTreeView::SetIndent(int value)
{
    if (value < 0) throw Exception("A tree view's indent cannot be negative (" + std::to_string(value) + ")");
    if (FIndent == value) return;
    FIndent = value;
    RequestLayout();
}

// Moves the change link and free notification to the new list; ImagesChanged then recomputes the
// row height, which depends on the picture height, and the layout.
void TCustomTreeView::SetImages(TImageList* value)
{
    if (FImages == value) return;
    if (FImages) {
        FImages->UnRegisterChanges(FImageChangeLink.get());
        RemoveFreeNotification(FImages);
    }
    FImages = value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FreeNotification(FImages);
    }
    ImagesChanged();
}

void TCustomTreeView::ImagesChanged()
{
    MeasureRows();
    RequestLayout();
}

// The border comes from CreateParams, so a new window is made.
void TCustomTreeView::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    RecreateWnd();
}

void TCustomTreeView::SetShowButtons(bool value)
{
    if (FShowButtons == value) return;
    FShowButtons = value;
    RequestLayout();
}

void TCustomTreeView::SetShowLines(bool value)
{
    if (FShowLines == value) return;
    FShowLines = value;
    RequestLayout();
}

void TCustomTreeView::SetShowRoot(bool value)
{
    if (FShowRoot == value) return;
    FShowRoot = value;
    RequestLayout();
}

// Checked by EditText and MouseDown; nothing on screen changes, so there is no repaint.
void TCustomTreeView::SetReadOnly(bool value)
{
    FReadOnly = value;
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    // An editor freed from outside leaves no references to it or to its node.
    if (operation == opRemove && component == FEditor) {
        FEditor = nullptr;
        FEditNode = nullptr;
    }
    if (operation == opRemove && component == FImages) {
        // The list is on its way out and drops the change links itself.
        FImages = nullptr;
        if (!IsBeingDestroyed()) ImagesChanged();
    }
}

// Selection.

void TCustomTreeView::SetSelected(TTreeNode* value)
{
    // Goes through OnChanging, which may refuse the change.
    FNodes->CheckOwned(value, "selected");
    ChangeSelection(value, true);
}

// Returns whether the selection ends up on node. An open edit is committed first. Making the node
// visible expands its ancestors, whose handlers may delete it, and OnChanging may refuse or delete
// it too; only then is the selection set, the pending label edit dropped and OnChange called. The
// final check catches an OnChange that moved the selection again.
bool TCustomTreeView::ChangeSelection(TTreeNode* node, bool ask)
{
    if (IsEditing()) EndEditing(false);
    if (node) {
        const unsigned deletions = FNodes->FDeletions;
        MakeNodeVisible(node);
        if (deletions != FNodes->FDeletions && !FNodes->Contains(node)) return false;
    }
    if (node == FSelected) return true;
    if (ask && OnChanging) {
        bool allow = true;
        const unsigned deletions = FNodes->FDeletions;
        OnChanging(this, node, allow);
        if (!allow || (deletions != FNodes->FDeletions && node && !FNodes->Contains(node))) return false;
    }
    FSelected = node;
    FEditCandidate = nullptr;
    InvalidateRows();
    if (OnChange) OnChange(this, node);
    return FSelected == node;
}

// Moves the selection without asking OnChanging; used when the selected node gets hidden or
// deleted and the selection has to move. OnChange is skipped while the tree is being destroyed.
void TCustomTreeView::MoveSelection(TTreeNode* node)
{
    FSelected = node;
    FEditCandidate = nullptr;
    InvalidateRows();
    if (OnChange && !IsBeingDestroyed()) OnChange(this, node);
}

// Expanding and collapsing.

void TCustomTreeView::ExpandNode(TTreeNode* node, bool expand)
{
    // Nothing happens when the state is already the one asked for, or when expanding a node whose
    // HasChildren() is false.
    if (node->FExpanded == expand || (expand && !node->HasChildren())) return;
    const unsigned deletions = FNodes->FDeletions;
    bool allow = true;
    if (expand && OnExpanding) OnExpanding(this, node, allow);
    if (!expand && OnCollapsing) OnCollapsing(this, node, allow);
    // A handler may have deleted the node; nothing else may be touched then.
    if (deletions != FNodes->FDeletions && !FNodes->Contains(node)) return;
    // Besides a refusal, a handler may already have set the state itself.
    if (!allow || node->FExpanded == expand) return;
    // An edit on a descendant is committed, since that row is about to appear or vanish.
    if (IsEditing() && FEditNode->HasAsParent(node)) EndEditing(false);
    if (expand && node->FChildren.empty()) {
        // The children promised by HasChildren did not come: drop the button.
        node->FHasChildren = false;
        InvalidateRows();
        return;
    }
    node->FExpanded = expand;
    // A top item inside the collapsed subtree is replaced by the node itself, so the view keeps
    // its place.
    if (!expand && FTopItem && FTopItem->HasAsParent(node)) FTopItem = node;
    RequestLayout();
    // A selection hidden inside the collapsed subtree moves up to the node, without asking
    // OnChanging.
    if (!expand && FSelected && FSelected->HasAsParent(node)) {
        MoveSelection(node);
        if (deletions != FNodes->FDeletions && !FNodes->Contains(node)) return;
    }
    if (expand && OnExpanded) OnExpanded(this, node);
    if (!expand && OnCollapsed) OnCollapsed(this, node);
}

// Walks preorder from node up to end, exclusive, hidden nodes included; it stops when a handler
// deleted the current node, since GetNext cannot be taken from it.
void TCustomTreeView::ExpandRange(TTreeNode* node, const TTreeNode* end, bool expand)
{
    while (node && node != end) {
        const unsigned deletions = FNodes->FDeletions;
        ExpandNode(node, expand);
        if (deletions != FNodes->FDeletions && !FNodes->Contains(node)) return;
        node = node->GetNext();
    }
}

void TCustomTreeView::FullExpand()
{
    ExpandRange(FNodes->GetFirstNode(), nullptr, true);
}

void TCustomTreeView::FullCollapse()
{
    ExpandRange(FNodes->GetFirstNode(), nullptr, false);
}

// Ancestors are expanded outermost first. A handler may refuse, and then the node stays hidden and
// nothing scrolls. Scrolling is minimal: with top row 10 and 5 whole rows, row 17 sets the top to
// 17 - 5 + 1 = 13, which puts the node on the bottom line.
void TCustomTreeView::MakeNodeVisible(TTreeNode* node)
{
    std::vector<TTreeNode*> ancestors;
    for (TTreeNode* p = node->Parent(); p; p = p->Parent()) ancestors.push_back(p);
    const unsigned deletions = FNodes->FDeletions;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        ExpandNode(*it, true);
        if (deletions != FNodes->FDeletions && !FNodes->Contains(node)) return;
    }
    if (!node->IsVisible()) return;
    EnsureLayout();
    const int row = RowOf(node);
    const int rows = FullRows();
    if (row < FTopRow)
        SetTopRow(row);
    else if (row >= FTopRow + rows)
        SetTopRow(row - rows + 1);
}

// Changes to the nodes.

void TCustomTreeView::NodeChanged(TTreeNode* node, bool widthChanged)
{
    // A text change on the node being edited cancels the edit; a width change needs a new layout,
    // anything else only a repaint.
    if (node == FEditNode && widthChanged) EndEditing(true);
    if (widthChanged)
        RequestLayout();
    else
        InvalidateRows();
}

void TCustomTreeView::NodeAdded()
{
    RequestLayout();
}

// References into the subtree are dropped or moved before it is freed. A top item inside it moves
// to the first row after the subtree, or else to the row before it. A deleted selection moves to
// the next sibling, then the previous sibling, then the parent, or null; FSelected is cleared
// before the removal and OnChange only runs after it.
void TCustomTreeView::DeleteNode(TTreeNode* node)
{
    const auto goes = [node](const TTreeNode* n) { return n && (n == node || n->HasAsParent(node)); };
    if (goes(FEditNode)) EndEditing(true);
    if (goes(FEditCandidate)) FEditCandidate = nullptr;
    if (goes(FTopItem)) {
        // The top item was visible, so the node was: the rows after it move up.
        TTreeNode* after = node->NextOutside();
        FTopItem = after ? after : node->GetPrevVisible();
    }
    const bool selectionGoes = goes(FSelected);
    TTreeNode* replacement = nullptr;
    if (selectionGoes) {
        replacement = node->GetNextSibling();
        if (!replacement) replacement = node->GetPrevSibling();
        if (!replacement) replacement = node->Parent();
        FSelected = nullptr;
    }
    FNodes->RemoveNode(node);
    RequestLayout();
    if (selectionGoes) MoveSelection(replacement);
}

// Commits an open edit and resets the top, the horizontal scroll and the selection before freeing
// every node; OnChange runs only when something was selected.
void TCustomTreeView::ClearNodes()
{
    if (IsEditing()) EndEditing(true);
    FEditCandidate = nullptr;
    FTopItem = nullptr;
    const bool hadSelection = FSelected != nullptr;
    FSelected = nullptr;
    FNodes->RemoveAll();
    FScrollX = 0;
    RequestLayout();
    if (hadSelection) MoveSelection(nullptr);
}

// Layout.

void TCustomTreeView::InvalidateRows()
{
    // Held back while the nodes are updating.
    if (!FNodes->Updating()) Invalidate();
}

// The dirty flag is always set. At most one layout message is in flight, and reads such as TopRow
// or Paint run EnsureLayout themselves, so a message that never comes does no harm.
void TCustomTreeView::RequestLayout()
{
    FLayoutDirty = true;
    if (FNodes->Updating() || IsBeingDestroyed()) return;
    Invalidate();
    if (HandleAllocated() && !FLayoutPosted) {
        FLayoutPosted = true;
        PostMessage(Handle(), kLayoutMessage);
    }
}

// A new window gets no message posted to the old one, so a new layout is requested.
void TCustomTreeView::CreateWnd()
{
    TCustomControl::CreateWnd();
    // A layout message posted to an earlier window went with it.
    FLayoutPosted = false;
    FLayoutDirty = true;
}

// Row height is the taller of the font's "Wg" and the pictures, plus 2, made even: text 13 high
// without images gives 15, which becomes 16.
void TCustomTreeView::MeasureRows()
{
    TCanvas& canvas = FMeasure->Canvas();
    canvas.SetFont(Font());
    const int height = std::max(canvas.TextHeight("Wg"), FImages ? FImages->Height() : 0) + 2;
    // Even rows keep the dots of the connecting lines in step from row to row.
    FRowHeight = height + (height & 1);
}

// Run after a font change, since every cached width was measured with the old font.
void TCustomTreeView::ForgetTextWidths()
{
    for (TTreeNode* node = FNodes->GetFirstNode(); node; node = node->GetNext()) node->FTextWidth = -1;
}

// Measured lazily and cached, using the 1x1 bitmap's canvas whose font MeasureRows sets, so no
// window is needed.
int TCustomTreeView::TextWidthOf(TTreeNode* node)
{
    if (node->FTextWidth < 0) node->FTextWidth = FMeasure->Canvas().TextWidth(node->FText);
    return node->FTextWidth;
}

// A null top item means the list starts at the first node.
TTreeNode* TCustomTreeView::TopNode() const
{
    return FTopItem ? FTopItem : FNodes->GetFirstNode();
}

// SetTopRow and SetScrollX, reached from the bars' OnChange, call this again; the flag makes such
// inner calls return at once. When dirty, a hidden top item moves to its nearest visible ancestor
// (null meaning the first node), and one pass over the visible nodes counts the rows, finds the
// top row and the widest content edge. The bars are updated every time, since the size may have
// changed.
void TCustomTreeView::EnsureLayout()
{
    if (FInLayout) return;
    TFlagScope inLayout(FInLayout);
    if (FLayoutDirty) {
        FLayoutDirty = false;
        if (FTopItem && !FTopItem->IsVisible()) {
            TTreeNode* shown = FTopItem->Parent();
            while (shown && !shown->IsVisible()) shown = shown->Parent();
            FTopItem = shown;
        }
        int count = 0;
        int width = 0;
        FTopRow = 0;
        for (TTreeNode* node = FNodes->GetFirstNode(); node; node = node->GetNextVisible()) {
            if (node == FTopItem) FTopRow = count;
            ++count;
            width = std::max(width, ContentRight(node));
        }
        FVisibleCount = count;
        FContentWidth = width;
    }
    UpdateScrollBars();
}

void TCustomTreeView::UpdateScrollBars()
{
    // Vertical bar when the rows outnumber the whole rows that fit the view's height, horizontal
    // bar when the content is wider than the view.
    const int rowHeight = std::max(1, FRowHeight);
    const TScrollGeometry bars = ArrangeScrollBars(
        ClientRect(), ScrollBarThickness, TScrollBarRule::AsNeeded, TScrollBarRule::AsNeeded,
        [&](TSize view) { return TScrollNeeds{FVisibleCount > view.cy / rowHeight, FContentWidth > view.cx}; });
    const bool vertical = bars.Vertical, horizontal = bars.Horizontal;
    const int width = bars.View.Width();
    FVertScroll->SetVisible(vertical);
    FHorzScroll->SetVisible(horizontal);
    if (vertical) FVertScroll->SetBoundsRect(bars.VerticalBar);
    if (horizontal) FHorzScroll->SetBoundsRect(bars.HorizontalBar);

    // Keep the view within what there is to show.
    const int maxTop = std::max(0, FVisibleCount - FullRows());
    if (FTopRow > maxTop) {
        FTopItem = StepVisible(TopNode(), maxTop - FTopRow);
        FTopRow = maxTop;
    }
    FScrollX = std::clamp(FScrollX, 0, std::max(0, FContentWidth - width));
    if (vertical) {
        const int page = FullRows();
        // Range 0..count-1 with a page of whole rows, so the thumb reaches the end when the last
        // row is at the bottom.
        FVertScroll->SetParams(FTopRow, 0, FVisibleCount - 1, page);
        FVertScroll->SetLargeChange(page);
    }
    if (horizontal) {
        FHorzScroll->SetParams(FScrollX, 0, FContentWidth - 1, width);
        FHorzScroll->SetSmallChange(std::max(1, FIndent));
        FHorzScroll->SetLargeChange(std::max(1, width));
    }
}

// Client area minus the visible bars, never turned inside out.
TRect TCustomTreeView::RowsArea()
{
    TRect r = ClientRect();
    if (FVertScroll->Visible()) r.Right = std::max(r.Left, r.Right - ScrollBarThickness);
    if (FHorzScroll->Visible()) r.Bottom = std::max(r.Top, r.Bottom - ScrollBarThickness);
    return r;
}

// Only whole rows count, and at least 1: a 100 pixel area with 16 pixel rows holds 6.
int TCustomTreeView::FullRows()
{
    return std::max(1, RowsArea().Height() / std::max(1, FRowHeight));
}

int TCustomTreeView::VisibleRowCount()
{
    EnsureLayout();
    return FullRows();
}

// Number of indent columns before the node's picture: its level, plus one for the root's lines or
// buttons when shown. A top-level node with ShowRoot and lines is in column 1.
int TCustomTreeView::NodeColumn(const TTreeNode* node) const
{
    const bool rootColumn = FShowRoot && (FShowLines || FShowButtons);
    return node->Level() + (rootColumn ? 1 : 0);
}

int TCustomTreeView::ImageWidth() const
{
    return FImages ? FImages->Width() + kImageGap : 0;
}

// Left of the text cell in content coordinates: indent 19, column 2 and 16 pixel pictures give 38
// + 17 = 55.
int TCustomTreeView::TextLeft(const TTreeNode* node) const
{
    return NodeColumn(node) * FIndent + ImageWidth();
}

int TCustomTreeView::ContentRight(TTreeNode* node)
{
    return TextLeft(node) + TextWidthOf(node) + 2 * kTextPadding;
}

// Moves rows down for positive counts and up for negative ones, stopping at either end; returns
// the last node reached, or null only when from was null.
TTreeNode* TCustomTreeView::StepVisible(TTreeNode* from, int rows) const
{
    for (; from && rows != 0; rows += rows > 0 ? -1 : 1) {
        TTreeNode* next = rows > 0 ? from->GetNextVisible() : from->GetPrevVisible();
        if (!next) break;
        from = next;
    }
    return from;
}

// The node on the last row: the last top-level node, then last children while expanded.
TTreeNode* TCustomTreeView::LastVisible() const
{
    TTreeNode* node = FNodes->FRoot->GetLastChild();
    while (node && node->FExpanded && !node->FChildren.empty()) node = node->GetLastChild();
    return node;
}

// Returns -1 for a hidden node. The first loop scans the rows on screen plus one, and the second
// falls back to counting from the first node.
int TCustomTreeView::RowOf(const TTreeNode* node)
{
    // Most nodes asked about are on the screen: look there first.
    int row = FTopRow;
    for (const TTreeNode* n = TopNode(); n && row <= FTopRow + FullRows(); n = n->GetNextVisible(), ++row)
        if (n == node) return row;
    row = 0;
    for (const TTreeNode* n = FNodes->GetFirstNode(); n; n = n->GetNextVisible(), ++row)
        if (n == node) return row;
    return -1;
}

TTreeNode* TCustomTreeView::TopItem()
{
    EnsureLayout();
    return TopNode();
}

// Null scrolls to the top. Otherwise ancestors are expanded, and the node becomes the top row as
// far as the clamp allows.
void TCustomTreeView::SetTopItem(TTreeNode* value)
{
    FNodes->CheckOwned(value, "top");
    if (!value) {
        SetTopRow(0);
        return;
    }
    MakeNodeVisible(value);
    if (value->IsVisible()) SetTopRow(RowOf(value));
}

int TCustomTreeView::TopRow()
{
    EnsureLayout();
    return FTopRow;
}

void TCustomTreeView::SetTopRow(int value)
{
    // The top is clamped so the last page stays full; an open edit is committed, as the editor
    // does not move with the rows; the top item moves by the difference in rows.
    EnsureLayout();
    value = std::clamp(value, 0, std::max(0, FVisibleCount - FullRows()));
    if (value == FTopRow) return;
    if (IsEditing()) EndEditing(false);
    FTopItem = StepVisible(TopNode(), value - FTopRow);
    FTopRow = value;
    if (FVertScroll->Visible()) FVertScroll->SetPosition(value);
    InvalidateRows();
}

void TCustomTreeView::SetScrollX(int value)
{
    // Clamped to the content's overflow past the rows' width, 0 when it fits; an open edit is
    // committed for the same reason as in SetTopRow.
    EnsureLayout();
    value = std::clamp(value, 0, std::max(0, FContentWidth - RowsArea().Width()));
    if (value == FScrollX) return;
    if (IsEditing()) EndEditing(false);
    FScrollX = value;
    if (FHorzScroll->Visible()) FHorzScroll->SetPosition(value);
    InvalidateRows();
}

// Client coordinates relative to the top row, so a scrolled-off node gets a rectangle outside the
// rows area. textOnly gives the text cell as painted, padding included.
TRect TCustomTreeView::NodeRect(const TTreeNode* node, bool textOnly)
{
    if (!node->IsVisible()) return {};
    EnsureLayout();
    const TRect rows = RowsArea();
    const int top = rows.Top + (RowOf(node) - FTopRow) * FRowHeight;
    if (!textOnly) return {rows.Left, top, rows.Right, top + FRowHeight};
    const int left = rows.Left - FScrollX + TextLeft(node);
    return {left, top, left + TextWidthOf(const_cast<TTreeNode*>(node)) + 2 * kTextPadding, top + FRowHeight};
}

// The row is the y offset divided by the row height, stepped down from the top node; x is turned
// into content coordinates. The button zone is the column before the node's: indent 19 and column
// 2 give x from 19 to 37.
TCustomTreeView::THit TCustomTreeView::HitTest(TPoint p)
{
    EnsureLayout();
    const TRect rows = RowsArea();
    if (!rows.Contains(p)) return {};
    THit hit;
    hit.Node = TopNode();
    for (int row = (p.Y - rows.Top) / FRowHeight; row > 0 && hit.Node; --row) hit.Node = hit.Node->GetNextVisible();
    if (!hit.Node) return {};
    const int x = p.X - rows.Left + FScrollX;
    const int column = NodeColumn(hit.Node);
    hit.OnButton = FShowButtons && column > 0 && hit.Node->HasChildren() && x >= (column - 1) * FIndent &&
                   x < column * FIndent;
    const int textLeft = TextLeft(hit.Node);
    hit.OnLabel = x >= textLeft && x < textLeft + TextWidthOf(hit.Node) + 2 * kTextPadding;
    return hit;
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y)
{
    return HitTest({x, y}).Node;
}

// Painting.

void TCustomTreeView::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // The scroll bars and the editor paint themselves.
    params.Style |= WS_CLIPCHILDREN;
    if (FBorderStyle == bsSingle) AddBorder(params);
}

// Background erasing is skipped in Dispatch, so everything is painted here. Rows are clipped to
// the rows area so a partial last row does not run over the bars, and the space below the last row
// is filled.
void TCustomTreeView::Paint()
{
    EnsureLayout();
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    const TRect rows = RowsArea();
    const TRect clip = Intersection(canvas.ClipRect(), rows);
    HDC dc = canvas.Handle();
    {
        const TSavedDCState saved(dc);
        dc->IntersectClipRect(rows);
        int y = rows.Top;
        TTreeNode* node = TopNode();
        // Rows above the area being painted are stepped over, not drawn.
        if (!clip.IsEmpty())
            for (; node && y + FRowHeight <= clip.Top; y += FRowHeight) node = node->GetNextVisible();
        for (; node && y < clip.Bottom; y += FRowHeight, node = node->GetNextVisible())
            PaintNode(node, {rows.Left, y, rows.Right, y + FRowHeight});
        if (y < rows.Bottom) {
            canvas.Brush().SetColor(Color());
            canvas.FillRect({rows.Left, y, rows.Right, rows.Bottom});
        }
    }
    if (FVertScroll->Visible() && FHorzScroll->Visible()) {
        // The square where the two bars meet.
        const TRect client = ClientRect();
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect({rows.Right, rows.Bottom, client.Right, client.Bottom});
    }
}

// Fills the row, then draws lines, button, picture and the text cell, in content coordinates
// shifted by x0.
void TCustomTreeView::PaintNode(TTreeNode* node, const TRect& row)
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(row);
    // Where x = 0 of the scrolled content lies.
    const int x0 = row.Left - FScrollX;
    const int column = NodeColumn(node);
    const int cy = row.Top + FRowHeight / 2;
    if (FShowLines) PaintLines(node, row, x0);
    if (FShowButtons && column > 0 && node->HasChildren())
        PaintButton(node, x0 + (column - 1) * FIndent + FIndent / 2, cy);

    const bool selected = node == FSelected;
    if (FImages) {
        // The selected picture is used when one is set; a negative SelectedIndex falls back to
        // ImageIndex.
        const int index = selected && node->FSelectedIndex >= 0 ? node->FSelectedIndex : node->FImageIndex;
        FImages->Draw(canvas, x0 + column * FIndent, row.Top + (FRowHeight - FImages->Height()) / 2, index, Enabled());
    }

    const int left = x0 + TextLeft(node);
    const TRect cell{left, row.Top, left + TextWidthOf(node) + 2 * kTextPadding, row.Bottom};
    TColor text = Enabled() ? Font().Color() : clGrayText;
    if (selected) {
        TColor back = clBtnFace;
        // Highlighted when focused, or when HideSelection is off; otherwise the selection shows in
        // the button face colour.
        if (Enabled() && (Focused() || !FHideSelection)) {
            back = clHighlight;
            text = clHighlightText;
        }
        canvas.Brush().SetColor(back);
        canvas.FillRect(cell);
    }
    canvas.Font().SetColor(text);
    canvas.Brush().SetStyle(bsClear);
    TRect textRect{cell.Left + kTextPadding, cell.Top, cell.Right, cell.Bottom};
    DrawText(canvas.Handle(), node->FText, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (selected && Focused()) canvas.DrawFocusRect(cell);
}

// Covers the half-open rectangle x0..x1, y0..y1, at least one pixel in each direction, so a
// horizontal line with y1 == y0 still draws one pixel row.
void TCustomTreeView::DottedLine(int x0, int y0, int x1, int y1)
{
    // Dots sit on the pixels whose content coordinates add up to an even
    // number, so lines drawn row by row, or scrolled, meet without a seam.
    HDC dc = Canvas().Handle();
    const TColor color = ColorToRGB(clBtnShadow);
    for (int y = y0; y < std::max(y1, y0 + 1); ++y)
        for (int x = x0; x < std::max(x1, x0 + 1); ++x)
            if (((x + FScrollX + y) & 1) == 0) dc->SetPixel({x, y}, color);
}

// centre(c) is the middle of indent column c. The node's own connector lies in the column before
// its own.
void TCustomTreeView::PaintLines(TTreeNode* node, const TRect& row, int x0)
{
    const int column = NodeColumn(node);
    const int cy = row.Top + FRowHeight / 2;
    const auto centre = [&](int c) { return x0 + c * FIndent + FIndent / 2; };
    if (column > 0) {
        const int cx = centre(column - 1);
        // Up to the node above (the very first node has none), down to the
        // next sibling and across to the picture or text.
        if (node->GetPrevSibling() || node->Parent()) DottedLine(cx, row.Top, cx, cy);
        if (node->GetNextSibling()) DottedLine(cx, cy, cx, row.Bottom);
        DottedLine(cx, cy, x0 + column * FIndent, cy);
    }
    // Lines of ancestors that pass this row on their way to a later sibling.
    int c = column - 2;
    for (const TTreeNode* a = node->Parent(); a && c >= 0; a = a->Parent(), --c)
        if (a->GetNextSibling()) DottedLine(centre(c), row.Top, centre(c), row.Bottom);
}

// The 9 pixel box is centred on cx, cy; the minus is 5 pixels wide.
void TCustomTreeView::PaintButton(TTreeNode* node, int cx, int cy)
{
    TCanvas& canvas = Canvas();
    const int half = kButtonSize / 2;
    const TRect box{cx - half, cy - half, cx - half + kButtonSize, cy - half + kButtonSize};
    canvas.Brush().SetColor(Color());
    canvas.FillRect(box);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(box);
    // A minus, and the upright that makes it a plus while collapsed.
    canvas.Brush().SetColor(clWindowText);
    canvas.FillRect({cx - 2, cy, cx + 3, cy + 1});
    if (!node->FExpanded) canvas.FillRect({cx, cy - 2, cx + 1, cy + 3});
}

// Mouse and keyboard.

void TCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        if (IsEditing()) EndEditing(false);
        if (HandleAllocated()) KillTimer(Handle(), kEditTimer);
        FEditCandidate = nullptr;
        const THit hit = HitTest({x, y});
        if (hit.Node) {
            if (hit.OnButton || shift.Contains(ssDouble)) {
                ToggleByUser(hit.Node);
            } else {
                const bool wasSelected = hit.Node == FSelected;
                SelectByUser(hit.Node);
                // A second click on the selected node's text edits it, unless
                // it turns out to be half of a double click.
                if (wasSelected && hit.OnLabel && !FReadOnly) FEditCandidate = hit.Node;
            }
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomTreeView::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The edit timer starts only when the button is released over the same node's text; otherwise
    // the candidate is dropped.
    if (button == mbLeft && FEditCandidate) {
        const THit hit = HitTest({x, y});
        if (hit.Node == FEditCandidate && hit.OnLabel && HandleAllocated())
            SetTimer(Handle(), kEditTimer, DoubleClickTime);
        else
            FEditCandidate = nullptr;
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomTreeView::SelectByUser(TTreeNode* node)
{
    if (node) ChangeSelection(node, true);
}

void TCustomTreeView::ToggleByUser(TTreeNode* node)
{
    ExpandNode(node, !node->FExpanded);
}

// Navigation keys and F2 are consumed by setting key to 0.
void TCustomTreeView::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        KeyNavigate(key);
        key = 0;
        break;
    case VK_F2:
        if (FSelected) EditText(FSelected);
        key = 0;
        break;
    default:
        break;
    }
}

// With no selection, or a hidden one, End picks the last row and any other key the first. A page
// is one row fewer than the whole rows: 10 rows step 9. Left collapses an expanded node or else
// goes to its parent; Right expands a collapsed node or else goes to its first child. SelectByUser
// ignores a null target.
void TCustomTreeView::KeyNavigate(std::uint16_t key)
{
    TTreeNode* first = FNodes->GetFirstNode();
    if (!first) return;
    EnsureLayout();
    TTreeNode* current = FSelected && FSelected->IsVisible() ? FSelected : nullptr;
    if (!current) {
        SelectByUser(key == VK_END ? LastVisible() : first);
        return;
    }
    const int page = std::max(1, FullRows() - 1);
    TTreeNode* target = current;
    switch (key) {
    case VK_UP: target = StepVisible(current, -1); break;
    case VK_DOWN: target = StepVisible(current, 1); break;
    case VK_HOME: target = first; break;
    case VK_END: target = LastVisible(); break;
    case VK_PRIOR: target = StepVisible(current, -page); break;
    case VK_NEXT: target = StepVisible(current, page); break;
    case VK_LEFT:
        if (current->FExpanded) {
            ExpandNode(current, false);
            return;
        }
        if (current->Parent()) target = current->Parent();
        break;
    case VK_RIGHT:
        if (!current->FExpanded) {
            ExpandNode(current, true);
            return;
        }
        target = current->GetFirstChild();
        break;
    default: break;
    }
    SelectByUser(target);
}

// "+" expands the selection, "-" collapses it and "*" expands its whole subtree; the key is
// consumed only then.
void TCustomTreeView::KeyPress(char32_t& key)
{
    TCustomControl::KeyPress(key);
    if (!FSelected || (key != U'+' && key != U'-' && key != U'*')) return;
    if (key == U'+')
        ExpandNode(FSelected, true);
    else if (key == U'-')
        ExpandNode(FSelected, false);
    else
        ExpandRange(FSelected, FSelected->NextOutside(), true);
    key = 0;
}

bool TCustomTreeView::WantsKey(std::uint16_t key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TCustomTreeView::WMMouseWheel(TMessage& message)
{
    // Positive notch counts move towards the first row, kRowsPerNotch rows per notch; the message
    // is always marked handled.
    const int notches = FWheel.Take(message);
    if (notches != 0) SetTopRow(TopRow() - notches * kRowsPerNotch);
    message.Result = 1;
}

// Editing.

bool TCustomTreeView::EditText(TTreeNode* node)
{
    if (!node) throw Exception("There is no node to edit");
    FNodes->CheckOwned(node, "edited");
    if (FReadOnly) return false;
    if (IsEditing()) EndEditing(false);
    const unsigned deletions = FNodes->FDeletions;
    if (OnEditing) {
        bool allow = true;
        OnEditing(this, node, allow);
        if (!allow) return false;
    }
    if (deletions != FNodes->FDeletions && !FNodes->Contains(node)) return false;
    MakeNodeVisible(node);
    if (!node->IsVisible() || !Showing()) return false;
    const TRect cell = NodeRect(node, true);
    const TRect rows = RowsArea();
    // The editor's frame and margin put its text where the node's text is.
    const int left = cell.Left - 1;
    // The cell width plus padding, at least 40, and cut off at the rows' right edge: a 30 pixel
    // cell gives 34, raised to 40.
    const int width = std::min(std::max(cell.Width() + 2 * kTextPadding, kMinEditorWidth), rows.Right - left);
    auto* editor = new TLabelEditor(*this);
    editor->SetParent(this);
    editor->SetBounds(left, cell.Top - 1, std::max(width, 1), FRowHeight + 2);
    editor->SetText(node->FText);
    editor->SelectAll();
    FEditor = editor;
    FEditNode = node;
    editor->SetFocus();
    return true;
}

void TCustomTreeView::EndEditing(bool cancel)
{
    // Does nothing when no edit is open. The fields are cleared first so that calls made during
    // the focus change return at once.
    if (!FEditor) return;
    // The focus moving back and OnEdited run the program's code, which may
    // free the tree: it stays until this returns, and is looked at again
    // after each.
    const TDispatchGuard guard(this);
    TLabelEditor* editor = FEditor;
    TTreeNode* node = FEditNode;
    FEditor = nullptr;
    FEditNode = nullptr;
    // The text is read before the editor is freed; the focus returns to the tree before the editor
    // goes away.
    std::string text = editor->Text();
    editor->Detach();
    const bool hadFocus = editor->Focused();
    editor->Hide();
    if (hadFocus && CanFocus()) SetFocus();
    editor->Free();
    if (IsBeingDestroyed()) return;
    InvalidateRows();
    // A cancelled edit stops here, after the repaint. Otherwise OnEdited sees the typed text, and
    // when the node survives, SetText applies it.
    if (cancel || !node) return;
    if (OnEdited) {
        const unsigned deletions = FNodes->FDeletions;
        OnEdited(this, node, text);
        if (IsBeingDestroyed()) return;
        if (deletions != FNodes->FDeletions && !FNodes->Contains(node)) return;
    }
    node->SetText(text);
}

// Messages.

void TCustomTreeView::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case kLayoutMessage:
        FLayoutPosted = false;
        EnsureLayout();
        return;
    case WM_MOUSEWHEEL: WMMouseWheel(message); return;
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_TIMER:
        if (static_cast<unsigned>(message.WParam) == kEditTimer) {
            KillTimer(Handle(), kEditTimer);
            TTreeNode* node = FEditCandidate;
            FEditCandidate = nullptr;
            // An edit the tree cannot give the focus to (a modal window
            // came up meanwhile) would take no keys: it does not start.
            if (node && node == FSelected && CanFocus()) EditText(node);
            return;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRows();
        break;
    case WM_SIZE:
        TCustomControl::Dispatch(message);
        EnsureLayout();
        return;
    case CM_FONTCHANGED:
        MeasureRows();
        ForgetTextWidths();
        RequestLayout();
        break;
    case CM_CTL3DCHANGED:
        if (FBorderStyle == bsSingle) RecreateWnd();
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}
