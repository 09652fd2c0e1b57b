/*
 * Reads and writes the text form of component trees. ParseDescription checks the size and runs a
 * recursive-descent TParser that builds object, property and value trees and throws EParserError
 * with the current line at the first error. The Format functions walk the same tree back into
 * text, two spaces per level, writing each value so the parser reads it back as the same kind. The
 * Make functions build single values with their kind set.
 */
#include "platform/core/FormDescription.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <strings.h>

namespace {

// Bounds recursion for objects and values alike: a value starts at the depth of its object, and
// each list or collection adds one.
constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxTextSize = 16 * 1024 * 1024;

bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// A hand-written reader of the text; each method reads one construct and
// leaves the position after it.
class TParser {
public:
    // Holds a reference to `text`, which must outlive the parser; ParseDescription keeps it alive
    // for the single parse.
    explicit TParser(const std::string& text) : FText(text) {}

    TDescriptionObject ParseRoot()
    {
        SkipSpace();
        TDescriptionObject root = ParseObject(0);
        SkipSpace();
        // Anything but spaces and comments after the root's end is an error.
        if (!AtEnd()) Fail("text after the final 'end'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EParserError("Line " + std::to_string(FLine) + ": " + what);
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    // Returns '\0' at the end, which no start check here accepts, so callers can peek without
    // testing AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }

    // Skips spaces, tabs, CR, line breaks and // comments up to their line break, counting lines;
    // this is the only place FLine grows, which holds because strings may not span lines.
    void SkipSpace()
    {
        while (!AtEnd()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++FPos;
            } else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
                while (!AtEnd() && FText[FPos] != '\n') ++FPos;
            } else {
                break;
            }
        }
    }

    std::string ReadIdentifier(bool allowDots)
    {
        SkipSpace();
        if (!IsIdentStart(Peek())) Fail("expected a name");
        const std::size_t start = FPos;
        // With `allowDots`, a dot is taken only when a name start follows it, so "Font.Name" is
        // one identifier while "Font." stops before the dot.
        while (!AtEnd() && (IsIdentChar(FText[FPos]) ||
                            (allowDots && FText[FPos] == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))))
            ++FPos;
        return FText.substr(start, FPos - start);
    }

    // Compares case-insensitively and needs a non-name character or the end after the word: "End"
    // matches "end" but "endless" does not. The position moves only past spaces; callers step over
    // the word themselves.
    bool NextWordIs(const char* word)
    {
        SkipSpace();
        const std::size_t n = std::char_traits<char>::length(word);
        if (FText.size() - FPos < n || strncasecmp(FText.c_str() + FPos, word, n) != 0) return false;
        return FPos + n == FText.size() || !IsIdentChar(FText[FPos + n]);
    }

    void Expect(char c, const std::string& what)
    {
        SkipSpace();
        if (Peek() != c) Fail("expected " + what);
        ++FPos;
    }

    TDescriptionObject ParseObject(int depth)
    {
        if (depth > kMaxDepth) Fail("objects nested too deeply");
        if (!NextWordIs("object")) Fail("expected 'object'");
        TDescriptionObject object;
        // Recorded after NextWordIs skipped leading space, so it is the line of the keyword
        // itself.
        object.Line = FLine;
        // NextWordIs left FPos at the word, so this steps over its six letters.
        FPos += 6;
        object.Name = ReadIdentifier(false);
        Expect(':', "':' and a class name after the object name");
        object.ClassName = ReadIdentifier(false);
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail("'end' missing for object " + object.Name);
            // Checked before properties, so a line starting with the word end in any letter case
            // closes the object.
            if (NextWordIs("end")) {
                FPos += 3;
                return object;
            }
            if (NextWordIs("object")) {
                object.Children.push_back(ParseObject(depth + 1));
                continue;
            }
            object.Properties.push_back(ParseProperty(depth));
        }
    }

    TDescriptionProperty ParseProperty(int depth)
    {
        TDescriptionProperty property;
        property.Line = FLine;
        property.Name = ReadIdentifier(true);
        Expect('=', "'=' after the property name " + property.Name);
        property.Value = ParseValue(depth);
        return property;
    }

    TDescriptionValue ParseValue(int depth)
    {
        if (depth > kMaxDepth) Fail("values nested too deeply");
        SkipSpace();
        TDescriptionValue value;
        value.Line = FLine;
        const char c = Peek();
        // The first character picks the kind: a quote or # starts a string, a sign, $ or digit a
        // number, a bracket a compound kind, and any other name start an identifier.
        if (c == '\'' || c == '#') {
            value.Kind = TDescriptionValue::String;
            value.Text = ParseString();
        } else if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
            ParseNumber(value);
        } else if (c == '[') {
            value.Kind = TDescriptionValue::Set;
            ++FPos;
            SkipSpace();
            // An empty set [] has no names; otherwise names are separated by commas, and a
            // trailing comma fails because the next name is missing.
            if (Peek() != ']') {
                for (;;) {
                    value.Names.push_back(ReadIdentifier(false));
                    SkipSpace();
                    if (Peek() == ',') {
                        ++FPos;
                        continue;
                    }
                    break;
                }
            }
            Expect(']', "']' or ',' in a set");
        } else if (c == '(') {
            value.Kind = TDescriptionValue::List;
            ++FPos;
            // List elements have no separator; each is any value, possibly another list one level
            // deeper.
            for (;;) {
                SkipSpace();
                if (AtEnd()) Fail("')' missing at the end of a list");
                if (Peek() == ')') break;
                value.Values.push_back(ParseValue(depth + 1));
            }
            ++FPos;
        } else if (c == '{') {
            value.Kind = TDescriptionValue::Binary;
            ++FPos;
            ParseBinary(value.Bytes);
        } else if (c == '<') {
            value.Kind = TDescriptionValue::Collection;
            ++FPos;
            ParseCollection(value.Items, depth + 1);
        } else if (IsIdentStart(c)) {
            value.Kind = TDescriptionValue::Identifier;
            value.Text = ReadIdentifier(true);
        } else {
            Fail(AtEnd() ? "a value is missing at the end of the text" : std::string("unexpected '") + c + "' where a value should be");
        }
        return value;
    }

    std::string ParseString()
    {
        std::string result;
        for (;;) {
            ParseStringPart(result);
            SkipSpace();
            // Parts joined with + may continue on the next line.
            if (Peek() == '+') {
                // The + is taken only when a quote or # follows; otherwise position and line are
                // restored so the + stays unread for the caller.
                const std::size_t save = FPos;
                const int saveLine = FLine;
                ++FPos;
                SkipSpace();
                if (Peek() == '\'' || Peek() == '#') continue;
                FPos = save;
                FLine = saveLine;
            }
            return result;
        }
    }

    void ParseStringPart(std::string& out)
    {
        bool any = false;
        // Quoted runs and #codes may follow each other with no space, as in 'a'#13#10'b', all
        // joining into one part.
        while (Peek() == '\'' || Peek() == '#') {
            any = true;
            if (Peek() == '\'') {
                ++FPos;
                for (;;) {
                    if (AtEnd() || FText[FPos] == '\n') Fail("string not closed with '");
                    if (FText[FPos] == '\'') {
                        // A doubled quote stands for one quote and does not close the string.
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            out += '\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    out += FText[FPos++];
                }
            } else {
                ++FPos;
                const std::size_t start = FPos;
                while (!AtEnd() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
                unsigned code = 0;
                const auto [end, error] = std::from_chars(FText.data() + start, FText.data() + FPos, code);
                // Needs at least one digit and a code up to 0x10FFFF; from_chars reports overflow
                // for a very long digit run, so that is refused rather than wrapped.
                if (start == FPos || error != std::errc() || end != FText.data() + FPos || code > 0x10FFFF)
                    Fail("expected a character code after '#'");
                out += EncodeUtf8(code);
            }
        }
        if (!any) Fail("expected a string");
    }

    void ParseNumber(TDescriptionValue& value)
    {
        // A sign, then $ for hexadecimal, then the digits; the sign is applied after the magnitude
        // is read.
        bool negative = false;
        if (Peek() == '-' || Peek() == '+') {
            negative = Peek() == '-';
            ++FPos;
        }
        int base = 10;
        if (Peek() == '$') {
            base = 16;
            ++FPos;
        }
        const std::size_t start = FPos;
        // The scan takes hex digits, dots and, in decimal, e or E; other letters in a decimal
        // number are caught when conversion fails, so 12ab is refused.
        while (!AtEnd() && (std::isxdigit(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '.' ||
                            ((FText[FPos] == 'e' || FText[FPos] == 'E') && base == 10)))
            ++FPos;
        const std::string digits = FText.substr(start, FPos - start);
        if (digits.empty()) Fail("expected a number");
        // Any dot or exponent letter makes it a float read by strtod, which must consume every
        // scanned character: "1.5" gives 1.5, "1.2.3" fails.
        if (base == 10 && digits.find_first_of(".eE") != std::string::npos) {
            value.Kind = TDescriptionValue::Float;
            char* end = nullptr;
            value.FloatValue = std::strtod(digits.c_str(), &end);
            if (end != digits.c_str() + digits.size()) Fail("'" + digits + "' is not a number");
            if (negative) value.FloatValue = -value.FloatValue;
            return;
        }
        std::uint64_t magnitude = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        if (error != std::errc() || end != digits.data() + digits.size()) Fail("'" + digits + "' is not a number");
        // The magnitude is limited to INT64_MAX before the sign is applied, so integers range from
        // -9223372036854775807 to 9223372036854775807.
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) Fail("the number " + digits + " is too large");
        value.Kind = TDescriptionValue::Integer;
        value.IntValue = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    }

    void ParseBinary(std::vector<std::uint8_t>& bytes)
    {
        // -1 while no high nibble is pending; two digits make one byte, high first, so {0A1F}
        // gives 0x0A, 0x1F. Spaces, line breaks and comments between digits are skipped.
        int high = -1;
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail("'}' missing at the end of binary data");
            const char c = FText[FPos++];
            if (c == '}') break;
            if (!std::isxdigit(static_cast<unsigned char>(c))) Fail("binary data holds a character that is no hexadecimal digit");
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
            if (high < 0) {
                high = digit;
            } else {
                bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
                high = -1;
            }
        }
        if (high >= 0) Fail("binary data has an odd number of hexadecimal digits");
    }

    void ParseCollection(std::vector<TDescriptionItem>& items, int depth)
    {
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail("'>' missing at the end of a collection");
            if (Peek() == '>') {
                ++FPos;
                return;
            }
            // Each item is the word item, properties, then end; items hold properties only, never
            // objects.
            if (!NextWordIs("item")) Fail("expected 'item' or '>' in a collection");
            TDescriptionItem item;
            item.Line = FLine;
            FPos += 4;
            for (;;) {
                SkipSpace();
                if (AtEnd()) Fail("'end' missing for an item");
                if (NextWordIs("end")) {
                    FPos += 3;
                    break;
                }
                item.Properties.push_back(ParseProperty(depth));
            }
            items.push_back(std::move(item));
        }
    }

    const std::string& FText;
    std::size_t FPos = 0;
    int FLine = 1;
};

void FormatString(std::string& out, const std::string& text)
{
    // Printable runs go in quotes; control characters as #codes.
    if (text.empty()) {
        out += "''";
        return;
    }
    // `quoted` tracks whether a quote is open, so each change between kinds closes or opens one:
    // "a\r\nb" becomes 'a'#13#10'b'.
    bool quoted = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 128 up count as printable, so UTF-8 text is written as is inside quotes.
        if (c < 32) {
            if (quoted) out += '\'';
            quoted = false;
            out += '#' + std::to_string(c);
        } else {
            if (!quoted) out += '\'';
            quoted = true;
            out += ch;
            // A quote is doubled inside the run, as the parser expects.
            if (ch == '\'') out += '\'';
        }
    }
    if (quoted) out += '\'';
}

// Declared ahead because values and properties format each other through collections.
void FormatValue(std::string& out, const TDescriptionValue& value, int indent);

void FormatProperties(std::string& out, const std::vector<TDescriptionProperty>& properties, int indent)
{
    for (const auto& p : properties) {
        // Each property starts a line at `indent`; multi-line values continue from the end of it.
        out += std::string(static_cast<std::size_t>(indent), ' ') + p.Name + " = ";
        FormatValue(out, p.Value, indent);
        out += '\n';
    }
}

void FormatValue(std::string& out, const TDescriptionValue& value, int indent)
{
    switch (value.Kind) {
    case TDescriptionValue::Integer: out += std::to_string(value.IntValue); break;
    case TDescriptionValue::Float: {
        char buffer[64];
        // %.17g keeps enough digits for the double to read back unchanged; a result without dot or
        // exponent, such as 3 for 3.0, gets ".0" so it parses as a Float again.
        std::snprintf(buffer, sizeof buffer, "%.17g", value.FloatValue);
        std::string text = buffer;
        if (text.find_first_of(".eE") == std::string::npos) text += ".0";
        out += text;
        break;
    }
    case TDescriptionValue::String: FormatString(out, value.Text); break;
    case TDescriptionValue::Identifier: out += value.Text; break;
    case TDescriptionValue::Set:
        out += '[';
        // Names are joined with ", ", giving [akLeft, akTop]; an empty set is written [].
        for (std::size_t i = 0; i < value.Names.size(); ++i) out += (i ? ", " : "") + value.Names[i];
        out += ']';
        break;
    case TDescriptionValue::List:
        out += '(';
        for (const auto& v : value.Values) {
            // Each element starts a new line two spaces deeper; the closing ')' follows the last
            // element on its line.
            out += '\n' + std::string(static_cast<std::size_t>(indent + 2), ' ');
            FormatValue(out, v, indent + 2);
        }
        out += ')';
        break;
    case TDescriptionValue::Binary: {
        static const char* hex = "0123456789ABCDEF";
        out += '{';
        for (const auto b : value.Bytes) {
            // High nibble first, upper-case digits, matching what ParseBinary reads.
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        out += '}';
        break;
    }
    case TDescriptionValue::Collection:
        out += '<';
        for (const auto& item : value.Items) {
            // Items sit two spaces deeper than the property and their properties four, each item
            // ending with end just before the next item or the closing '>'.
            out += '\n' + std::string(static_cast<std::size_t>(indent + 2), ' ') + "item\n";
            FormatProperties(out, item.Properties, indent + 4);
            out += std::string(static_cast<std::size_t>(indent + 2), ' ') + "end";
        }
        out += '>';
        break;
    }
}

void FormatObject(std::string& out, const TDescriptionObject& object, int indent)
{
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    // Properties come before children, two spaces deeper, and every object closes with its own end
    // line.
    out += pad + "object " + object.Name + ": " + object.ClassName + '\n';
    FormatProperties(out, object.Properties, indent + 2);
    for (const auto& child : object.Children) FormatObject(out, child, indent + 2);
    out += pad + "end\n";
}

}  // namespace

// Each Make function sets only the kind and its one field; Line stays 0, and FormatDescription
// never writes it.
TDescriptionValue TDescriptionValue::MakeInteger(std::int64_t v)
{
    TDescriptionValue value;
    value.Kind = Integer;
    value.IntValue = v;
    return value;
}

TDescriptionValue TDescriptionValue::MakeString(std::string v)
{
    TDescriptionValue value;
    value.Kind = String;
    value.Text = std::move(v);
    return value;
}

TDescriptionValue TDescriptionValue::MakeIdentifier(std::string v)
{
    TDescriptionValue value;
    value.Kind = Identifier;
    value.Text = std::move(v);
    return value;
}

TDescriptionValue TDescriptionValue::MakeSet(std::vector<std::string> names)
{
    TDescriptionValue value;
    value.Kind = Set;
    value.Names = std::move(names);
    return value;
}

TDescriptionValue TDescriptionValue::MakeList(std::vector<TDescriptionValue> values)
{
    TDescriptionValue value;
    value.Kind = List;
    value.Values = std::move(values);
    return value;
}

TDescriptionValue TDescriptionValue::MakeBinary(std::vector<std::uint8_t> bytes)
{
    TDescriptionValue value;
    value.Kind = Binary;
    value.Bytes = std::move(bytes);
    return value;
}

TDescriptionObject ParseDescription(const std::string& text)
{
    // Checked before any parsing, so oversized text fails without reading a character.
    if (text.size() > kMaxTextSize) throw EParserError("The form description is larger than 16 MiB");
    return TParser(text).ParseRoot();
}

std::string FormatDescription(const TDescriptionObject& object)
{
    std::string out;
    FormatObject(out, object, 0);
    return out;
}
