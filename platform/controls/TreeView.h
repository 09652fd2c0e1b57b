#pragma once

#include "platform/controls/CustomControl.h"
#include "platform/controls/WheelAccumulator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TChangeLink;
class TCustomEdit;
class TCustomTreeView;
class TImageList;
class TScrollBar;
class TTreeNodes;

// One item of a tree view: a line of text with an optional picture, and
// children below it that show while it is expanded. Nodes belong to their
// tree's TTreeNodes, which creates and destroys them; a node pointer stays
// valid until the node is deleted.
class TTreeNode : public TPersistent {
public:
    ~TTreeNode() override;

    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& value);
    // Pictures of the tree's Images: ImageIndex normally, SelectedIndex while
    // the node is selected (ImageIndex when that is -1); -1 shows none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int value);
    // The program's own value; the tree never looks at it.
    void* Data() const { return FData; }
    void SetData(void* value) { FData = value; }

    // Null for a top-level node.
    TTreeNode* Parent() const;
    int Count() const { return static_cast<int>(FChildren.size()); }
    // Child `index`; an index out of range raises Exception.
    TTreeNode* Item(int index) const;
    // Whether the node shows an expand button: it has children, or the
    // program said it will have some (filled in OnExpanding when expanded).
    bool HasChildren() const { return !FChildren.empty() || FHasChildren; }
    void SetHasChildren(bool value);
    // 0 for top-level nodes.
    int Level() const;
    // The position among its siblings.
    int Index() const { return FIndex; }

    bool Expanded() const { return FExpanded; }
    // Expands or collapses as the user would, through OnExpanding or
    // OnCollapsing, and repaints.
    void SetExpanded(bool value);
    void Expand(bool recurse);
    void Collapse(bool recurse);

    // Tree order: depth first, a node's children before its next sibling.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    TTreeNode* GetFirstChild() const;
    TTreeNode* GetLastChild() const;
    // The nodes before and after this one that are visible (IsVisible).
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    // Whether this node is one of `node`'s descendants.
    bool HasAsParent(const TTreeNode* node) const;

    bool Selected() const;
    void SetSelected(bool value);
    // Selected, and the tree has the keyboard focus.
    bool Focused() const;
    // Every ancestor is expanded (the node may still be scrolled away).
    bool IsVisible() const;
    // Expands the ancestors and scrolls the node into view.
    void MakeVisible();
    // Where the node is shown, in the tree's client coordinates: its row
    // across the tree, or with `textOnly` the cell of its text. Empty while
    // an ancestor is collapsed; outside the client area while scrolled away.
    TRect DisplayRect(bool textOnly) const;
    // Deletes the node and its children; the pointer is invalid afterwards.
    void Delete();

    // Copies the text, pictures, data and the expanded state, not children.
    void Assign(const TPersistent* source) override;

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;

    TTreeNode(TTreeNodes* owner, TTreeNode* parent);
    bool IsRoot() const { return FParent == nullptr; }
    // The last node of this node's subtree in tree order.
    TTreeNode* LastDescendant() const;
    // The node after this one's whole subtree, or null.
    TTreeNode* NextOutside() const;
    void Changed(bool widthChanged);

    TTreeNodes* FOwner;
    TTreeNode* FParent;  // the invisible root above the top-level nodes
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    int FIndex = 0;
    std::string FText;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    void* FData = nullptr;
    bool FExpanded = false;
    bool FHasChildren = false;
    int FTextWidth = -1;  // measured in the tree's font; -1 until measured
};

// The nodes of one tree view. Count and Item see every node in tree order.
// Nodes are made by the Add functions; a sibling or parent given to them
// must be a node of this tree (or null for the top level).
class TTreeNodes : public TPersistent {
public:
    explicit TTreeNodes(TCustomTreeView& owner);
    ~TTreeNodes() override;

    TCustomTreeView* Owner() const { return &FOwner; }

    int Count() const { return FCount; }
    // Node `index` in tree order; an index out of range raises Exception.
    TTreeNode* Item(int index);
    TTreeNode* operator[](int index) { return Item(index); }
    TTreeNode* GetFirstNode() const;

    // The last (Add) or first (AddFirst) sibling of `sibling`; a top-level
    // node when `sibling` is null.
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
    // The last or first child of `parent`; a top-level node when it is null.
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
    // A new node just before `sibling`; the last top-level node when null.
    TTreeNode* Insert(TTreeNode* sibling, const std::string& text);

    void Delete(TTreeNode* node);
    void Clear();

    // Changes made between these calls are shown once, at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // Copies another tree's nodes.
    void Assign(const TPersistent* source) override;

private:
    friend class TCustomTreeView;

    TTreeNode* InsertNode(TTreeNode* parent, int index, const std::string& text);
    // Takes a node and its subtree out of the tree and frees them.
    void RemoveNode(TTreeNode* node);
    void RemoveAll();
    // Raises Exception unless `node` is one of this tree's nodes.
    void CheckOwned(const TTreeNode* node, const char* what) const;
    // The parent a new sibling of `sibling` goes under.
    TTreeNode* SiblingParent(TTreeNode* sibling) const;
    // Whether `node` is still in this tree (it may have been deleted).
    bool Contains(const TTreeNode* node) const;

    TCustomTreeView& FOwner;
    std::unique_ptr<TTreeNode> FRoot;
    int FCount = 0;
    int FUpdateCount = 0;
    // Counts deletions, so code that called out to a handler can tell
    // whether a node it holds may have gone.
    unsigned FDeletions = 0;
    // The node Item last returned, so loops over Item walk the tree once.
    TTreeNode* FCacheNode = nullptr;
    int FCacheIndex = -1;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)>;

// A hierarchy of nodes shown one per row, each indented by its level, with
// dotted lines to its parent, a plus or minus button where it has children,
// a picture from Images and its text. Scroll bars appear when the rows do
// not fit.
//
// The user selects with a click or the arrow keys; clicking a button,
// double-clicking a row, Left and Right, '+' and '-' expand and collapse
// ('*' expands everything below the selection). Clicking the selected
// node's text again, or F2, edits it unless ReadOnly.
//
// OnChanging (which may refuse) and OnChange fire for every change of the
// selection, by the user or by code. When the selected node is deleted the
// selection moves to its next sibling, else its previous sibling, else its
// parent, so the keyboard always has a place to go on from; collapsing a
// node moves a selection hidden by it to that node. Neither can be refused.
class TCustomTreeView : public TCustomControl {
public:
    explicit TCustomTreeView(TComponent* owner);
    ~TCustomTreeView() override;

    TTreeNodes& Items() { return *FNodes; }
    void SetItems(const TTreeNodes& value) { FNodes->Assign(&value); }

    TTreeNode* Selected() const { return FSelected; }
    // Selects `value` (null for none), expanding its ancestors and
    // scrolling it into view. A node of another tree raises Exception.
    void SetSelected(TTreeNode* value);

    // The node on the first row shown.
    TTreeNode* TopItem();
    void SetTopItem(TTreeNode* value);
    // The first row shown and the horizontal scroll offset in pixels.
    int TopRow();
    void SetTopRow(int value);
    int ScrollX() const { return FScrollX; }
    void SetScrollX(int value);

    // Default true: an unfocused tree shows its selection in the button face
    // colour; false keeps the highlight colour.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    // How far each level is indented; negative raises Exception.
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    // The tree forgets the list when it is destroyed.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    // Lines and buttons also for the top-level nodes.
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool value);
    // Stops the user from editing the nodes' text.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    void FullExpand();
    void FullCollapse();

    // The node on the row at a client point, or null.
    TTreeNode* GetNodeAt(int x, int y);
    // The height of every row: a line of the font or a picture, whichever is
    // taller, plus two pixels, made even so the dotted lines join up.
    int RowHeight() const { return FRowHeight; }
    // Rows that fit whole in the area rows are shown in (at least one).
    int VisibleRowCount();

    // Opens the editor over the node's text; false when ReadOnly or
    // OnEditing refused. Enter or leaving the editor keeps the text, Escape
    // drops it.
    bool EditText(TTreeNode* node);
    bool IsEditing() const { return FEditor != nullptr && FEditNode != nullptr; }
    void EndEditing(bool cancel);

    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    // Paints one row: `row` spans the rows area at the node's height.
    virtual void PaintNode(TTreeNode* node, const TRect& row);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    bool WantsKey(std::uint16_t key) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    class TLabelEditor;

    // Where a point falls on a row.
    struct THit {
        TTreeNode* Node = nullptr;
        bool OnButton = false;
        bool OnLabel = false;
    };

    // Called by the nodes.
    void NodeChanged(TTreeNode* node, bool widthChanged);
    void NodeAdded();
    void DeleteNode(TTreeNode* node);
    void ClearNodes();
    void ExpandNode(TTreeNode* node, bool expand);
    // Expands or collapses every node from `node` up to `end` in tree order.
    void ExpandRange(TTreeNode* node, const TTreeNode* end, bool expand);
    void MakeNodeVisible(TTreeNode* node);
    TRect NodeRect(const TTreeNode* node, bool textOnly);
    void ImagesChanged();

    // Something changed the rows: the counts and widths are worked out
    // again before the next paint (through a posted message, so a burst of
    // changes costs one pass).
    void RequestLayout();
    void EnsureLayout();
    void UpdateScrollBars();
    void InvalidateRows();
    void MeasureRows();
    void ForgetTextWidths();
    int TextWidthOf(TTreeNode* node);

    // Geometry in content coordinates: x before horizontal scrolling.
    TRect RowsArea();
    int FullRows();
    TTreeNode* TopNode() const;
    int NodeColumn(const TTreeNode* node) const;
    int ImageWidth() const;
    int TextLeft(const TTreeNode* node) const;
    int ContentRight(TTreeNode* node);
    // The visible row a node is on (-1 when hidden).
    int RowOf(const TTreeNode* node);
    // The visible node `rows` rows after (or before) `from`, stopping at the ends.
    TTreeNode* StepVisible(TTreeNode* from, int rows) const;
    TTreeNode* LastVisible() const;
    THit HitTest(TPoint p);

    // Changes the selection; `ask` lets OnChanging refuse. Returns whether
    // `node` is selected afterwards.
    bool ChangeSelection(TTreeNode* node, bool ask);
    // Moves the selection where the user did not choose (deletion,
    // collapse); OnChange fires, OnChanging is not asked.
    void MoveSelection(TTreeNode* node);
    void SelectByUser(TTreeNode* node);
    void ToggleByUser(TTreeNode* node);
    void KeyNavigate(std::uint16_t key);
    void WMMouseWheel(TMessage& message);

    void PaintLines(TTreeNode* node, const TRect& row, int x0);
    void PaintButton(TTreeNode* node, int cx, int cy);
    void DottedLine(int x0, int y0, int x1, int y1);

    std::unique_ptr<TTreeNodes> FNodes;
    TTreeNode* FSelected = nullptr;
    TTreeNode* FTopItem = nullptr;  // null: the first node
    int FTopRow = 0;
    int FScrollX = 0;
    bool FHideSelection = true;
    int FIndent = 19;
    TImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    TBorderStyle FBorderStyle = bsSingle;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    bool FReadOnly = false;

    int FRowHeight = 16;
    std::unique_ptr<TBitmap> FMeasure;  // a canvas in the tree's font for text widths
    bool FLayoutDirty = true;
    bool FLayoutPosted = false;
    bool FInLayout = false;
    int FVisibleCount = 0;
    int FContentWidth = 0;
    TScrollBar* FVertScroll = nullptr;
    TScrollBar* FHorzScroll = nullptr;
    TWheelAccumulator FWheel;

    // A click on the already selected node's text starts editing on release.
    TTreeNode* FEditCandidate = nullptr;
    TLabelEditor* FEditor = nullptr;
    TTreeNode* FEditNode = nullptr;
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};
