/*
 * Implements the string list. Each mutator checks its index through CheckIndex, which raises
 * EListError, and ends in Changed. Changed fires OnChange at once or, between BeginUpdate and
 * EndUpdate, records the change and fires it once when the outermost EndUpdate brings the count to
 * zero.
 */
#include "platform/base/Strings.h"

#include "platform/base/Exception.h"

#include <algorithm>

void TStrings::CheckIndex(int index, bool allowEnd) const
{
    // Insert passes allowEnd so that index Count appends: with 3 items, Insert(3, s) works but
    // operator[](3) raises.
    const int limit = Count() + (allowEnd ? 1 : 0);
    if (index < 0 || index >= limit) throw EListError(index);
}

const std::string& TStrings::operator[](int index) const
{
    CheckIndex(index, false);
    return FItems[static_cast<std::size_t>(index)];
}

void TStrings::SetStrings(int index, const std::string& value)
{
    CheckIndex(index, false);
    FItems[static_cast<std::size_t>(index)] = value;
    Changed();
}

int TStrings::Add(const std::string& value)
{
    FItems.push_back(value);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const std::string& value)
{
    CheckIndex(index, true);
    FItems.insert(FItems.begin() + index, value);
    Changed();
}

void TStrings::Delete(int index)
{
    CheckIndex(index, false);
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStrings::Clear()
{
    // Clearing an empty list fires no OnChange.
    if (FItems.empty()) return;
    FItems.clear();
    Changed();
}

int TStrings::IndexOf(const std::string& value) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), value);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TStrings::Assign(const TPersistent* source)
{
    // Another list is copied by value; any other source goes to the base, which asks it to
    // AssignTo or raises.
    if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
        SetItems(strings->FItems);
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::SetItems(std::vector<std::string> items)
{
    FItems = std::move(items);
    Changed();
}

std::string TStrings::Join(const std::string& separator) const
{
    std::string result;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (i) result += separator;
        result += FItems[i];
    }
    return result;
}

std::string TStrings::Text() const
{
    std::string result;
    for (const auto& line : FItems) result += line + "\r\n";
    return result;
}

void TStrings::SetText(const std::string& value)
{
    std::vector<std::string> lines;
    std::string current;
    // CR LF counts as one break and a lone CR or LF as one each: "a\r\nb\n\nc" gives a, b, an
    // empty line, c.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    // A trailing break adds no empty last line, so the output of Text reads back as the same
    // lines.
    if (!current.empty()) lines.push_back(current);
    SetItems(std::move(lines));
}

void TStrings::EndUpdate()
{
    // An unmatched EndUpdate leaves the count at zero and still flushes a pending change.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        Changed();
    }
}

void TStrings::Changed()
{
    if (FUpdateCount > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    if (OnChange) OnChange(this);
}
