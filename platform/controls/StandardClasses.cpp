/*
 * Describes how the standard components, controls and graphics objects are written to and read
 * from text descriptions. Each DefineClass call names a class and, where given, its base, then
 * chains one entry per property with its getter, setter, optional default and, for some, a
 * predicate. Enumerations use the name tables at the top, colours and cursors go through string
 * converters, and string lists and bitmaps get custom readers and writers. Every base is described
 * before the classes that name it, and only classes passed to RegisterClass are registered.
 * RegisterControlClasses runs the whole sequence once and ignores later calls.
 */
#include "platform/controls/StandardClasses.h"

#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/base/Strings.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Form.h"
#include "platform/controls/Panel.h"
#include "platform/core/ClassInfo.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"

#include <strings.h>

namespace {

// Cursor ids are paired with their names because the ids are not positions in a list;
// CursorToString and StringToCursor both search this table from the top.
const std::pair<TCursor, const char*> kCursorNames[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},       {crCross, "crCross"},
    {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},     {crMultiDrag, "crMultiDrag"},
    {crNo, "crNo"},             {crAppStart, "crAppStart"}, {crHelp, "crHelp"},         {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// Each name list gives its enum's value names in value order, since the lists carry no values of
// their own; kScrollStyleNames matches TScrollStyle exactly, so a list has to change together with
// its enum.
const std::vector<std::string> kAlignNames = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
// One list serves both TFormBorderStyle on forms and TBorderStyle on panels, list boxes and edits,
// each property with its own default.
const std::vector<std::string> kBorderStyleNames = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                                    "bsSizeToolWin"};
const std::vector<std::string> kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> kBevelNames = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
const std::vector<std::string> kDragModeNames = {"dmManual", "dmAutomatic"};
const std::vector<std::string> kDragKindNames = {"dkDrag", "dkDock"};
const std::vector<std::string> kAnchorNames = {"akLeft", "akTop", "akRight", "akBottom"};
const std::vector<std::string> kBiDiModeNames = {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                                 "bdRightToLeftReadingOnly"};
const std::vector<std::string> kPositionNames = {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                                 "poScreenCenter", "poMainFormCenter"};
const std::vector<std::string> kFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const std::vector<std::string> kPitchNames = {"fpDefault", "fpVariable", "fpFixed"};
const std::vector<std::string> kDrawingStyleNames = {"dsFocus", "dsSelected", "dsNormal", "dsTransparent"};
const std::vector<std::string> kComboStyleNames = {"csDropDown", "csDropDownList"};
const std::vector<std::string> kCheckStateNames = {"cbUnchecked", "cbChecked", "cbGrayed"};
const std::vector<std::string> kScrollStyleNames = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const std::vector<std::string> kCharsetNames = {"ANSI_CHARSET", "DEFAULT_CHARSET", "SYMBOL_CHARSET"};

// These wrap StringToColor and ColorToString as std::function values for Named<TColor>; TFont and
// TControl each get a fresh pair.
std::function<TColor(const std::string&)> ColorFromName() { return [](const std::string& s) { return StringToColor(s); }; }
std::function<std::string(TColor)> ColorName() { return [](TColor c) { return ColorToString(c); }; }

// TFont, TStrings and TBitmap are described here but none is passed to RegisterClass.
void DescribeGraphics()
{
    DefineClass<TFont>("TFont")
        .Named<int>("Charset", &TFont::Charset, &TFont::SetCharset,
                    [](const std::string& s) {
                        // A charset name is read as its position in kCharsetNames, ignoring case;
                        // any other text throws Exception quoting the text.
                        for (std::size_t i = 0; i < kCharsetNames.size(); ++i)
                            if (strcasecmp(kCharsetNames[i].c_str(), s.c_str()) == 0) return static_cast<int>(i);
                        throw Exception("'" + s + "' is not a character set");
                    },
                    [](int c) { return c >= 0 && c < 3 ? kCharsetNames[static_cast<std::size_t>(c)] : std::string(); })
        .Named<TColor>("Color", &TFont::Color, &TFont::SetColor, ColorFromName(), ColorName())
        .Integer("Height", &TFont::Height, &TFont::SetHeight)
        .String("Name", &TFont::Name, &TFont::SetName)
        .Enum<TFontPitch>("Pitch", &TFont::Pitch, &TFont::SetPitch, kPitchNames, fpDefault)
        .SetOf<TFontStyles>("Style", &TFont::Style, &TFont::SetStyle, kFontStyleNames);

    // A string list stores its lines as "Strings = ('one' 'two')".
    DefineClass<TStrings>("TStrings").Custom(
        "Strings",
        [](TStrings& list, const TDescriptionValue& v, TReadContext&) {
            // Anything but a list goes to WrongKind with the expected form; each item must then be
            // a string, which ExpectString checks and unwraps.
            if (v.Kind != TDescriptionValue::List) ClassInfoDetail::WrongKind(v, "Strings", "a list of strings");
            std::vector<std::string> lines;
            for (const auto& item : v.Values) lines.push_back(ClassInfoDetail::ExpectString(item, "Strings"));
            // The list gets its lines in one SetItems call, only after every item has been read.
            list.SetItems(std::move(lines));
        },
        [](TStrings& list) -> std::optional<TDescriptionValue> {
            // An empty list writes no Strings entry at all.
            if (list.Count() == 0) return std::nullopt;
            std::vector<TDescriptionValue> values;
            // Each line becomes one string value in list order, the same order the reader above
            // consumes.
            for (const auto& line : list.Items()) values.push_back(TDescriptionValue::MakeString(line));
            return TDescriptionValue::MakeList(std::move(values));
        });

    // A picture stores its pixels as a BMP file: "Data = {424D...}".
    DefineClass<TBitmap>("TBitmap").Custom(
        "Data",
        [](TBitmap& bitmap, const TDescriptionValue& v, TReadContext&) {
            // The bytes must come as a binary value; they are wrapped in a memory stream and
            // handed to the bitmap's own loader.
            if (v.Kind != TDescriptionValue::Binary) ClassInfoDetail::WrongKind(v, "Data", "binary data {..}");
            TMemoryStream stream(v.Bytes);
            bitmap.LoadFromStream(stream);
        },
        [](TBitmap& bitmap) -> std::optional<TDescriptionValue> {
            // An empty bitmap writes no Data entry; otherwise the bitmap saves into a memory
            // stream whose bytes become the binary value.
            if (bitmap.Empty()) return std::nullopt;
            TMemoryStream stream;
            bitmap.SaveToStream(stream);
            return TDescriptionValue::MakeBinary(stream.Bytes());
        });
}

void DescribeComponents()
{
    // TImageList and TControl name TComponent as their base, and Tag with default 0 is its only
    // entry.
    DefineClass<TComponent>("TComponent").Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);

    // The builder is held in a variable so its Info() can be registered after the chain ends;
    // width and height default to 16.
    auto imageList = DefineClass<TImageList, TComponent>("TImageList")
                         .Enum<TDrawingStyle>("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle,
                                              kDrawingStyleNames, dsNormal)
                         .Integer("Height", &TImageList::Height, &TImageList::SetHeight, 16)
                         .Integer("Width", &TImageList::Width, &TImageList::SetWidth, 16);
    RegisterClass(imageList.Info());
}

void DescribeControls()
{
    // Cursor and DragCursor read and write the names in kCursorNames through these two lambdas.
    const auto cursorFromName = [](const std::string& s) { return StringToCursor(s); };
    const auto cursorName = [](TCursor c) { return CursorToString(c); };
    // All four limits default to 0; no base class is named, and TControl reaches it through its
    // Constraints object.
    DefineClass<TSizeConstraints>("TSizeConstraints")
        .Integer("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
        .Integer("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
        .Integer("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
        .Integer("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
    // Left, Top, Width and Height get no default argument. Color, Ctl3D, Font, ShowHint and
    // BiDiMode each carry a predicate that is true only when the matching Parent property is off,
    // and those with values take std::nullopt in place of a default.
    DefineClass<TControl, TComponent>("TControl")
        .Integer("Left", &TControl::Left, &TControl::SetLeft)
        .Integer("Top", &TControl::Top, &TControl::SetTop)
        .Integer("Width", &TControl::Width, &TControl::SetWidth)
        .Integer("Height", &TControl::Height, &TControl::SetHeight)
        .Enum<TAlign>("Align", &TControl::Align, &TControl::SetAlign, kAlignNames, alNone)
        .Named<TColor>("Color", &TControl::Color, &TControl::SetColor, ColorFromName(), ColorName(), std::nullopt,
                       [](TControl& c) { return !c.ParentColor(); })
        .Boolean("Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D, std::nullopt, [](TControl& c) { return !c.ParentCtl3D(); })
        .Named<TCursor>("Cursor", &TControl::Cursor, &TControl::SetCursor, cursorFromName, cursorName, crDefault)
        .Named<TCursor>("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, cursorFromName, cursorName, crDrag)
        .Enum<TDragMode>("DragMode", &TControl::DragMode, &TControl::SetDragMode, kDragModeNames, dmManual)
        .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .Object("Font", &TControl::Font, [](TControl& c) { return !c.ParentFont(); })
        .String("Hint", &TControl::Hint, &TControl::SetHint, "")
        .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
        .Boolean("ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D, true)
        .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
        .Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
        .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, std::nullopt,
                 [](TControl& c) { return !c.ParentShowHint(); })
        .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true)
        .Reference<TPopupMenu>("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Event("OnClick", &TControl::OnClick)
        .Event("OnDblClick", &TControl::OnDblClick)
        .Event("OnDragDrop", &TControl::OnDragDrop)
        .Event("OnDragOver", &TControl::OnDragOver)
        .Event("OnEndDrag", &TControl::OnEndDrag)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseMove", &TControl::OnMouseMove)
        .Event("OnMouseUp", &TControl::OnMouseUp)
        .Event("OnResize", &TControl::OnResize)
        .SetOf<TAnchors>("Anchors", &TControl::Anchors, &TControl::SetAnchors, kAnchorNames, kDefaultAnchors)
        .Enum<TBiDiMode>("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, kBiDiModeNames, std::nullopt,
                         [](TControl& c) { return !c.ParentBiDiMode(); })
        .Object("Constraints", &TControl::Constraints)
        .Enum<TDragKind>("DragKind", &TControl::DragKind, &TControl::SetDragKind, kDragKindNames, dkDrag)
        .Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0)
        .Boolean("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true)
        .Event("OnCanResize", &TControl::OnCanResize)
        .Event("OnConstrainedResize", &TControl::OnConstrainedResize)
        .Event("OnEndDock", &TControl::OnEndDock)
        .Event("OnStartDock", &TControl::OnStartDock)
        .Event("OnStartDrag", &TControl::OnStartDrag);

    // TabStop defaults to false here; TabOrder has no default argument.
    DefineClass<TWinControl, TControl>("TWinControl")
        .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
        .Event("OnEnter", &TWinControl::OnEnter)
        .Event("OnExit", &TWinControl::OnExit)
        .Event("OnKeyDown", &TWinControl::OnKeyDown)
        .Event("OnKeyPress", &TWinControl::OnKeyPress)
        .Event("OnKeyUp", &TWinControl::OnKeyUp)
        .Boolean("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite, false)
        .Boolean("UseDockManager", &TWinControl::UseDockManager, &TWinControl::SetUseDockManager, false)
        .Event("OnDockDrop", &TWinControl::OnDockDrop)
        .Event("OnDockOver", &TWinControl::OnDockOver)
        .Event("OnGetSiteInfo", &TWinControl::OnGetSiteInfo)
        .Event("OnUnDock", &TWinControl::OnUnDock);
    // Adds no entries; TButton, TCheckBox and the other self-drawn controls below name it as their
    // base.
    DefineClass<TCustomControl, TWinControl>("TCustomControl");

    // Caption and the client size use TControl's accessors but are listed only here and on the
    // classes below that add them; Visible is listed again with default false, where TControl's
    // entry defaults to true.
    DefineClass<TCustomForm, TWinControl>("TCustomForm")
        .Reference<TWinControl>("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
        .Enum<TFormBorderStyle>("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, kBorderStyleNames,
                                bsSizeable)
        .String("Caption", &TControl::Caption, &TControl::SetCaption, "")
        .Integer("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight)
        .Integer("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth)
        .Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
        .Boolean("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
        .Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
        .Enum<TPosition>("Position", &TCustomForm::Position, &TCustomForm::SetPosition, kPositionNames, poDesigned)
        .Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
        .Integer("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight)
        .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, false)
        .Event("OnActivate", &TCustomForm::OnActivate)
        .Event("OnClose", &TCustomForm::OnClose)
        .Event("OnCloseQuery", &TCustomForm::OnCloseQuery)
        .Event("OnCreate", &TCustomForm::OnCreate)
        .Event("OnDeactivate", &TCustomForm::OnDeactivate)
        .Event("OnDestroy", &TCustomForm::OnDestroy)
        .Event("OnHide", &TCustomForm::OnHide)
        .Event("OnShow", &TCustomForm::OnShow);
    // TForm adds nothing to TCustomForm and is defined and registered in one expression.
    RegisterClass(DefineClass<TForm, TCustomForm>("TForm").Info());

    // A panel defaults to a raised outer bevel, no inner bevel, a bevel width of 1 and no border
    // style.
    DefineClass<TCustomPanel, TCustomControl>("TCustomPanel")
        .Enum<TAlignment>("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, kAlignmentNames, taCenter)
        .Enum<TPanelBevel>("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, kBevelNames, bvNone)
        .Enum<TPanelBevel>("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, kBevelNames, bvRaised)
        .Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1)
        .Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth, 0)
        .Enum<TBorderStyle>("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, kBorderStyleNames,
                            bsNone)
        .String("Caption", &TControl::Caption, &TControl::SetCaption, "")
        .Boolean("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint, true);
    RegisterClass(DefineClass<TPanel, TCustomPanel>("TPanel").Info());

    // Registered straight from the chain, as are the classes below; Cancel and Default default to
    // false and ModalResult to 0.
    RegisterClass(DefineClass<TButton, TCustomControl>("TButton")
                      .Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
                      .String("Caption", &TControl::Caption, &TControl::SetCaption, "")
                      .Boolean("Default", &TButton::Default, &TButton::SetDefault, false)
                      .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0)
                      .Info());

    // Described without registration so TLabel can name it as its base.
    DefineClass<TGraphicControl, TControl>("TGraphicControl");
    // Labels default to left alignment while check boxes default to right alignment, both named
    // from the shared kAlignmentNames.
    RegisterClass(DefineClass<TLabel, TGraphicControl>("TLabel")
                      .Enum<TAlignment>("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, kAlignmentNames,
                                        taLeftJustify)
                      .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
                      .String("Caption", &TControl::Caption, &TControl::SetCaption, "")
                      .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
                      .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
                      .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false)
                      .Info());
    RegisterClass(DefineClass<TCheckBox, TCustomControl>("TCheckBox")
                      .Enum<TAlignment>("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, kAlignmentNames,
                                        taRightJustify)
                      .Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false)
                      .String("Caption", &TControl::Caption, &TControl::SetCaption, "")
                      .Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false)
                      .Enum<TCheckBoxState>("State", &TCheckBox::State, &TCheckBox::SetState, kCheckStateNames,
                                            cbUnchecked)
                      .Info());
    RegisterClass(DefineClass<TGroupBox, TCustomControl>("TGroupBox")
                      .String("Caption", &TControl::Caption, &TControl::SetCaption, "")
                      .Info());

    // BorderStyle defaults to bsSingle from the shared border list; ItemHeight has no default.
    DefineClass<TCustomListBox, TCustomControl>("TCustomListBox")
        .Enum<TBorderStyle>("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle,
                            kBorderStyleNames, bsSingle)
        .Integer("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight)
        .Object("Items", &TCustomListBox::Items);
    RegisterClass(DefineClass<TListBox, TCustomListBox>("TListBox").Info());

    // ItemIndex defaults to -1 and DropDownCount to 8; Text uses TControl's accessors.
    DefineClass<TCustomComboBox, TCustomControl>("TCustomComboBox")
        .Integer("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8)
        .Integer("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
        .Object("Items", &TCustomComboBox::Items)
        .Integer("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1)
        .Enum<TComboBoxStyle>("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, kComboStyleNames, csDropDown)
        .String("Text", &TControl::Text, &TControl::SetText, "")
        .Event("OnChange", &TCustomComboBox::OnChange)
        .Event("OnCloseUp", &TCustomComboBox::OnCloseUp)
        .Event("OnDropDown", &TCustomComboBox::OnDropDown);
    RegisterClass(DefineClass<TComboBox, TCustomComboBox>("TComboBox").Info());

    // Shared by TEdit and TMemo; Text is added only for TEdit, while TMemo gets Lines and no Text
    // entry.
    DefineClass<TCustomEdit, TCustomControl>("TCustomEdit")
        .Enum<TBorderStyle>("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, kBorderStyleNames,
                            bsSingle)
        .Boolean("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true)
        .Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
        .Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
        .Event("OnChange", &TCustomEdit::OnChange);
    RegisterClass(DefineClass<TEdit, TCustomEdit>("TEdit").String("Text", &TControl::Text, &TControl::SetText, "").Info());
    // A memo defaults to word wrap on and to ssNone from kScrollStyleNames.
    RegisterClass(DefineClass<TMemo, TCustomEdit>("TMemo")
                      .Enum<TAlignment>("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, kAlignmentNames,
                                        taLeftJustify)
                      .Object("Lines", &TMemo::Lines)
                      .Enum<TScrollStyle>("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, kScrollStyleNames,
                                          ssNone)
                      .Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true)
                      .Info());

    // Menu items and popup menus name TComponent as their base, not TControl.
    RegisterClass(DefineClass<TMenuItem, TComponent>("TMenuItem")
                      .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, "")
                      .Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
                      .Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
                      .Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0)
                      .Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
                      .Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
                      .Event("OnClick", &TMenuItem::OnClick)
                      .Info());
    RegisterClass(DefineClass<TPopupMenu, TComponent>("TPopupMenu")
                      .Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
                      .Event("OnPopup", &TPopupMenu::OnPopup)
                      .Info());
}

}  // namespace

// Both accessors return references to this file's own tables, which live for the whole run.
const std::vector<std::string>& AlignmentNames()
{
    return kAlignmentNames;
}

const std::vector<std::string>& AlignNames()
{
    return kAlignNames;
}

// An id found in kCursorNames gives its name; any other id comes back as its decimal number.
std::string CursorToString(TCursor cursor)
{
    for (const auto& [id, name] : kCursorNames)
        if (id == cursor) return name;
    return std::to_string(cursor);
}

// Names match ignoring case, so "crarrow" gives crArrow; any other text, including a number,
// throws EConvertError quoting the text.
TCursor StringToCursor(const std::string& name)
{
    for (const auto& [id, text] : kCursorNames)
        if (strcasecmp(text, name.c_str()) == 0) return id;
    throw EConvertError("'" + name + "' is not a cursor name");
}

void RegisterControlClasses()
{
    // The flag is set before any description runs, so repeated calls, and any call made while
    // registering, return at once.
    static bool done = false;
    if (done) return;
    done = true;
    // This order keeps each base described before its derived classes, for example TComponent in
    // DescribeComponents before TControl in DescribeControls.
    DescribeGraphics();
    DescribeComponents();
    DescribeControls();
    RegisterListClasses();
}
