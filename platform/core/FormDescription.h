#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The text form of a component tree:
//
//   object Form1: TForm1
//     Caption = 'Zarvo OutBar demo'
//     Font.Name = 'Tahoma'
//     OnCreate = FormCreate
//     object Panel1: TPanel
//       Align = alTop
//       Anchors = [akLeft, akTop]
//       Items.Strings = ('One' 'Two')
//       Data = {0101}
//       Columns = <
//         item
//           Caption = 'From'
//         end>
//     end
//   end
//
// Values are integers (decimal or $hex), floats, strings ('it''s',
// #13#10 character codes, parts joined with +), identifiers (enumerations,
// booleans, colours, references, handlers), sets [a, b], lists ( ... ),
// binary data {hex} and item collections < item ... end >.

struct TDescriptionItem;

struct TDescriptionValue {
    enum TKind { Integer, Float, String, Identifier, Set, List, Binary, Collection };
    TKind Kind = Integer;
    int Line = 0;
    std::int64_t IntValue = 0;
    double FloatValue = 0;
    std::string Text;                       // String, Identifier
    std::vector<std::string> Names;         // Set
    std::vector<TDescriptionValue> Values;  // List
    std::vector<std::uint8_t> Bytes;        // Binary
    std::vector<TDescriptionItem> Items;    // Collection

    static TDescriptionValue MakeInteger(std::int64_t v);
    static TDescriptionValue MakeString(std::string v);
    static TDescriptionValue MakeIdentifier(std::string v);
    static TDescriptionValue MakeSet(std::vector<std::string> names);
    static TDescriptionValue MakeList(std::vector<TDescriptionValue> values);
    static TDescriptionValue MakeBinary(std::vector<std::uint8_t> bytes);
};

struct TDescriptionProperty {
    std::string Name;  // a path: "Font.Name"
    TDescriptionValue Value;
    int Line = 0;
};

struct TDescriptionItem {
    std::vector<TDescriptionProperty> Properties;
    int Line = 0;
};

struct TDescriptionObject {
    std::string Name;
    std::string ClassName;
    std::vector<TDescriptionProperty> Properties;
    std::vector<TDescriptionObject> Children;
    int Line = 0;
};

// Reads a description. Text that is not one raises EParserError naming the
// line and what was expected. Nesting and sizes are bounded, so no input
// can exhaust the stack or memory.
TDescriptionObject ParseDescription(const std::string& text);

// Writes a description in the same form, two spaces per level.
std::string FormatDescription(const TDescriptionObject& object);
