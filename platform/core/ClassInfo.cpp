/*
 * Keeps class descriptions in two registries: one keyed by C++ type that owns each TClassInfo, and
 * one keyed case-insensitively by name that points into it for form reading. Define makes one
 * description per type, linked to its ancestor's, which must exist first. Lookups walk the parent
 * chain; the Expect helpers check a value's kind and range, raising EParserError with its line.
 */
#include "platform/core/ClassInfo.h"

#include <map>
#include <strings.h>
#include <unordered_map>

namespace {

std::unordered_map<std::type_index, std::unique_ptr<TClassInfo>>& Described()
{
    static std::unordered_map<std::type_index, std::unique_ptr<TClassInfo>> classes;
    return classes;
}

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Assigning through operator[] means a second class registered under the same name, in any case,
// replaces the first.
std::map<std::string, const TClassInfo*, CaseInsensitiveLess>& Registered()
{
    static std::map<std::string, const TClassInfo*, CaseInsensitiveLess> classes;
    return classes;
}

std::string KindName(TDescriptionValue::TKind kind)
{
    static const char* names[] = {"a number", "a number", "a string", "a name", "a set", "a list", "binary data",
                                  "a collection"};
    return names[kind];
}

}  // namespace

// Searches this class before its ancestors, so a property that a descendant describes again is
// found in the descendant's version.
const TPropertyInfo* TClassInfo::FindProperty(const std::string& name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& p : c->FProperties)
            if (strcasecmp(p.Name.c_str(), name.c_str()) == 0) return &p;
    return nullptr;
}

// Builds the ancestors' list first, then overlays this class's own: with parent [Left, Caption]
// and own [caption, Color] the result is [Left, caption, Color], and the redescribed property
// keeps the ancestor's place.
std::vector<const TPropertyInfo*> TClassInfo::AllProperties() const
{
    std::vector<const TPropertyInfo*> result;
    if (FParent) result = FParent->AllProperties();
    for (const auto& p : FProperties) {
        // A property described again by a descendant replaces the ancestor's.
        const auto same = std::find_if(result.begin(), result.end(),
                                       [&](const TPropertyInfo* q) { return strcasecmp(q->Name.c_str(), p.Name.c_str()) == 0; });
        if (same != result.end())
            *same = &p;
        else
            result.push_back(&p);
    }
    return result;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other) return true;
    return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const
{
    if (!FCreate) throw EClassNotFound("Class " + FName + " cannot be created from a form description");
    return FCreate(owner);
}

const TClassInfo* FindClassInfo(std::type_index type)
{
    const auto it = Described().find(type);
    return it == Described().end() ? nullptr : it->second.get();
}

// Looks up only the object's dynamic type, so a class whose ancestor alone was described is not
// found.
const TClassInfo& ClassInfoOf(const TPersistent& object)
{
    if (const TClassInfo* info = FindClassInfo(std::type_index(typeid(object)))) return *info;
    throw EClassNotFound("Class " + object.ClassName() + " has no published properties described");
}

void RegisterClass(const TClassInfo& info)
{
    Registered()[info.Name()] = &info;
}

const TClassInfo* FindClass(const std::string& name)
{
    const auto it = Registered().find(name);
    return it == Registered().end() ? nullptr : it->second;
}

const TClassInfo& GetClass(const std::string& name)
{
    if (const TClassInfo* info = FindClass(name)) return *info;
    throw EClassNotFound("Class " + name + " not found");
}

namespace ClassInfoDetail {

// A second call for the same type returns its existing description unchanged, ignoring the name
// and parent given.
TClassInfo& Define(std::type_index type, const std::string& name, std::optional<std::type_index> parent)
{
    auto& described = Described();
    const auto it = described.find(type);
    if (it != described.end()) return *it->second;
    const TClassInfo* parentInfo = nullptr;
    if (parent) {
        parentInfo = FindClassInfo(*parent);
        if (!parentInfo) throw EClassNotFound("Describe the ancestor of " + name + " first");
    }
    // Held by unique_ptr so the description's address stays fixed when the map rehashes; parent
    // links and registered pointers rely on it.
    auto info = std::make_unique<TClassInfo>(name, parentInfo);
    TClassInfo& result = *info;
    described.emplace(type, std::move(info));
    return result;
}

void WrongKind(const TDescriptionValue& value, const std::string& property, const std::string& expected)
{
    throw EParserError("Line " + std::to_string(value.Line) + ": " + property + " needs " + expected + ", not " +
                       KindName(value.Kind));
}

// The value must fit in 32 bits even though it is returned as 64: 3000000000 is rejected with its
// line.
std::int64_t ExpectInteger(const TDescriptionValue& value, const std::string& property)
{
    if (value.Kind != TDescriptionValue::Integer) WrongKind(value, property, "a whole number");
    if (value.IntValue < INT32_MIN || value.IntValue > INT32_MAX)
        throw EParserError("Line " + std::to_string(value.Line) + ": " + std::to_string(value.IntValue) +
                           " is out of range for " + property);
    return value.IntValue;
}

bool ExpectBoolean(const TDescriptionValue& value, const std::string& property)
{
    // Accepts only the identifiers True and False, in any case; the number 1 or a string falls
    // through to WrongKind, which does not return.
    if (value.Kind == TDescriptionValue::Identifier) {
        if (strcasecmp(value.Text.c_str(), "True") == 0) return true;
        if (strcasecmp(value.Text.c_str(), "False") == 0) return false;
    }
    WrongKind(value, property, "True or False");
}

std::string ExpectString(const TDescriptionValue& value, const std::string& property)
{
    if (value.Kind != TDescriptionValue::String) WrongKind(value, property, "a string");
    return value.Text;
}

// Returns the index of the first case-insensitive match, which Enum uses as the ordinal.
int ExpectName(const TDescriptionValue& value, const std::string& property, const std::vector<std::string>& names)
{
    if (value.Kind != TDescriptionValue::Identifier) WrongKind(value, property, "one of its value names");
    for (std::size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), value.Text.c_str()) == 0) return static_cast<int>(i);
    throw EParserError("Line " + std::to_string(value.Line) + ": '" + value.Text + "' is not a value of " + property);
}

// Checks each member as an identifier on the set's line and sets the bit at its index: with names
// [a, b, c], the set [a, c] gives 0b101 = 5, and a repeated member sets the same bit again.
std::uint64_t ExpectSet(const TDescriptionValue& value, const std::string& property, const std::vector<std::string>& names)
{
    if (value.Kind != TDescriptionValue::Set) WrongKind(value, property, "a set such as [a, b]");
    std::uint64_t bits = 0;
    for (const auto& member : value.Names) {
        TDescriptionValue one = TDescriptionValue::MakeIdentifier(member);
        one.Line = value.Line;
        bits |= std::uint64_t{1} << ExpectName(one, property, names);
    }
    return bits;
}

// The reverse of ExpectSet: lists names in their own order, not the bits', and drops bits beyond
// the names; 5 with [a, b, c] gives [a, c].
TDescriptionValue SetValue(std::uint64_t bits, const std::vector<std::string>& names)
{
    std::vector<std::string> members;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (bits & (std::uint64_t{1} << i)) members.push_back(names[i]);
    return TDescriptionValue::MakeSet(std::move(members));
}

}  // namespace ClassInfoDetail
