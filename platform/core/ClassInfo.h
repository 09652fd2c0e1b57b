#pragma once

#include "platform/base/Component.h"
#include "platform/base/Exception.h"
#include "platform/core/FormDescription.h"

#include <any>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

class TClassInfo;

// What a property needs while it is read: references to components and
// event handlers are bound by name once the whole description is read.
class TReadContext {
public:
    virtual ~TReadContext() = default;
    virtual void BindComponent(const std::string& name, int line, std::function<void(TComponent*)> apply) = 0;
    virtual void BindEvent(const std::string& handler, int line, std::function<void(const std::any&)> apply) = 0;
};

// A published property: how a value read from a description is applied and
// what is written back (nothing when the property is not stored or holds
// its streaming default). A nested object (Font, Items) reaches its own
// properties through Nested.
struct TPropertyInfo {
    std::string Name;
    std::function<void(TPersistent& object, const TDescriptionValue& value, TReadContext& context)> Read;
    std::function<std::optional<TDescriptionValue>(TPersistent& object)> Write;
    std::function<TPersistent*(TPersistent& object)> Nested;
    // Whether a nested object's properties are written at all.
    std::function<bool(TPersistent& object)> NestedStored;
};

// A class known to form descriptions: its name, the class it derives from,
// its published properties and, for components, how to make one.
class TClassInfo {
public:
    TClassInfo(std::string name, const TClassInfo* parent) : FName(std::move(name)), FParent(parent) {}

    const std::string& Name() const { return FName; }
    const TClassInfo* Parent() const { return FParent; }
    // The property of this class or an ancestor, case-insensitively.
    const TPropertyInfo* FindProperty(const std::string& name) const;
    // Every property, the ancestors' first.
    std::vector<const TPropertyInfo*> AllProperties() const;
    bool InheritsFrom(const TClassInfo& other) const;

    TComponent* Create(TComponent* owner) const;
    bool CanCreate() const { return static_cast<bool>(FCreate); }

    void AddProperty(TPropertyInfo property) { FProperties.push_back(std::move(property)); }
    void SetCreator(std::function<TComponent*(TComponent*)> create) { FCreate = std::move(create); }

private:
    std::string FName;
    const TClassInfo* FParent;
    std::vector<TPropertyInfo> FProperties;
    std::function<TComponent*(TComponent*)> FCreate;
};

// The class information of an object's own class; Exception when its class
// was never described.
const TClassInfo& ClassInfoOf(const TPersistent& object);
const TClassInfo* FindClassInfo(std::type_index type);

// Makes a described class findable by name for form reading.
void RegisterClass(const TClassInfo& info);
const TClassInfo* FindClass(const std::string& name);
// Like FindClass; raises EClassNotFound.
const TClassInfo& GetClass(const std::string& name);

class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};

namespace ClassInfoDetail {
TClassInfo& Define(std::type_index type, const std::string& name, std::optional<std::type_index> parent);
[[noreturn]] void WrongKind(const TDescriptionValue& value, const std::string& property, const std::string& expected);
std::int64_t ExpectInteger(const TDescriptionValue& value, const std::string& property);
bool ExpectBoolean(const TDescriptionValue& value, const std::string& property);
std::string ExpectString(const TDescriptionValue& value, const std::string& property);
int ExpectName(const TDescriptionValue& value, const std::string& property, const std::vector<std::string>& names);
std::uint64_t ExpectSet(const TDescriptionValue& value, const std::string& property, const std::vector<std::string>& names);
TDescriptionValue SetValue(std::uint64_t bits, const std::vector<std::string>& names);
}  // namespace ClassInfoDetail

// Describes the published properties of class C, deriving from Base's
// description:
//
//   DefineClass<TPanel, TCustomPanel>("TPanel")
//       .Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
//       .Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, kBevelNames, bvRaised);
//
// Getters and setters are anything std::invoke can call on a C&; a default
// of nullopt means the property is always written.
template <typename C>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}
    TClassInfo& Info() const { return FInfo; }

    template <typename Get, typename Set>
    TClassBuilder& Integer(const std::string& name, Get get, Set set, std::optional<std::int64_t> def = {},
                           std::function<bool(C&)> stored = {})
    {
        return Scalar(name, get, set, def, stored,
                      [](const TDescriptionValue& v, const std::string& n) { return ClassInfoDetail::ExpectInteger(v, n); },
                      [](std::int64_t x) { return TDescriptionValue::MakeInteger(x); });
    }

    template <typename Get, typename Set>
    TClassBuilder& Boolean(const std::string& name, Get get, Set set, std::optional<bool> def = {},
                           std::function<bool(C&)> stored = {})
    {
        return Scalar(name, get, set, def, stored,
                      [](const TDescriptionValue& v, const std::string& n) { return ClassInfoDetail::ExpectBoolean(v, n); },
                      [](bool x) { return TDescriptionValue::MakeIdentifier(x ? "True" : "False"); });
    }

    template <typename Get, typename Set>
    TClassBuilder& String(const std::string& name, Get get, Set set, std::optional<std::string> def = {},
                          std::function<bool(C&)> stored = {})
    {
        return Scalar(name, get, set, def, stored,
                      [](const TDescriptionValue& v, const std::string& n) { return ClassInfoDetail::ExpectString(v, n); },
                      [](const std::string& x) { return TDescriptionValue::MakeString(x); });
    }

    // An enumeration written by its value names, in ordinal order.
    template <typename E, typename Get, typename Set>
    TClassBuilder& Enum(const std::string& name, Get get, Set set, std::vector<std::string> names,
                        std::optional<E> def = {}, std::function<bool(C&)> stored = {})
    {
        auto shared = std::make_shared<std::vector<std::string>>(std::move(names));
        return Scalar(name, get, set, def, stored,
                      [shared](const TDescriptionValue& v, const std::string& n) {
                          return static_cast<E>(ClassInfoDetail::ExpectName(v, n, *shared));
                      },
                      [shared](E x) { return TDescriptionValue::MakeIdentifier(shared->at(static_cast<std::size_t>(x))); });
    }

    // A set of a small enumeration, written [a, b].
    template <typename S, typename Get, typename SetFn>
    TClassBuilder& SetOf(const std::string& name, Get get, SetFn set, std::vector<std::string> names,
                         std::optional<S> def = {}, std::function<bool(C&)> stored = {})
    {
        auto shared = std::make_shared<std::vector<std::string>>(std::move(names));
        return Scalar(name, get, set, def, stored,
                      [shared](const TDescriptionValue& v, const std::string& n) {
                          return S::FromBits(ClassInfoDetail::ExpectSet(v, n, *shared));
                      },
                      [shared](S x) { return ClassInfoDetail::SetValue(x.Bits(), *shared); });
    }

    // A value written as an identifier where it has one and as a number
    // otherwise (colours, cursors).
    template <typename T, typename Get, typename Set>
    TClassBuilder& Named(const std::string& name, Get get, Set set, std::function<T(const std::string&)> fromName,
                         std::function<std::string(T)> toName, std::optional<T> def = {},
                         std::function<bool(C&)> stored = {})
    {
        return Scalar(name, get, set, def, stored,
                      [fromName, name](const TDescriptionValue& v, const std::string& n) -> T {
                          if (v.Kind == TDescriptionValue::Integer) return static_cast<T>(v.IntValue);
                          if (v.Kind != TDescriptionValue::Identifier) ClassInfoDetail::WrongKind(v, n, "a name or a number");
                          try {
                              return fromName(v.Text);
                          } catch (const Exception& e) {
                              throw EParserError(e.Message());
                          }
                      },
                      [toName](T x) {
                          const std::string text = toName(x);
                          if (!text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
                              return TDescriptionValue::MakeIdentifier(text);
                          return TDescriptionValue::MakeInteger(static_cast<std::int64_t>(x));
                      });
    }

    // A nested object whose own properties are written with a dotted path
    // (Font.Name), when `stored` says so.
    template <typename Get>
    TClassBuilder& Object(const std::string& name, Get get, std::function<bool(C&)> stored = {})
    {
        TPropertyInfo p;
        p.Name = name;
        p.Nested = [get](TPersistent& o) -> TPersistent* { return &std::invoke(get, static_cast<C&>(o)); };
        p.NestedStored = [stored](TPersistent& o) { return !stored || stored(static_cast<C&>(o)); };
        FInfo.AddProperty(std::move(p));
        return *this;
    }

    // A reference to another component of the same root, bound by name
    // once everything is read.
    template <typename T, typename Get, typename Set>
    TClassBuilder& Reference(const std::string& name, Get get, Set set)
    {
        TPropertyInfo p;
        p.Name = name;
        p.Read = [set, name](TPersistent& o, const TDescriptionValue& v, TReadContext& context) {
            if (v.Kind != TDescriptionValue::Identifier) ClassInfoDetail::WrongKind(v, name, "a component name");
            C* object = &static_cast<C&>(o);
            context.BindComponent(v.Text, v.Line, [object, set, name, v](TComponent* component) {
                T* typed = dynamic_cast<T*>(component);
                if (!typed)
                    throw EParserError("Line " + std::to_string(v.Line) + ": " + v.Text + " cannot be used for " +
                                       name + ": it is a " + component->ClassName());
                std::invoke(set, *object, typed);
            });
        };
        p.Write = [get](TPersistent& o) -> std::optional<TDescriptionValue> {
            T* target = std::invoke(get, static_cast<C&>(o));
            if (!target || target->Name().empty()) return std::nullopt;
            return TDescriptionValue::MakeIdentifier(target->Name());
        };
        FInfo.AddProperty(std::move(p));
        return *this;
    }

    // An event bound by name to a handler that the root declared with
    // DeclareMethod; F is the event's std::function type.
    template <typename F, typename Owner>
    TClassBuilder& Event(const std::string& name, F Owner::*field)
    {
        static_assert(std::is_base_of_v<Owner, C>);
        return EventWithSetter<F>(name, [field](C& object, const F& handler) { object.*field = handler; });
    }

    // An event with a setter of its own instead of a public field.
    template <typename F, typename Set>
    TClassBuilder& EventWithSetter(const std::string& name, Set set)
    {
        TPropertyInfo p;
        p.Name = name;
        p.Read = [set, name](TPersistent& o, const TDescriptionValue& v, TReadContext& context) {
            if (v.Kind != TDescriptionValue::Identifier) ClassInfoDetail::WrongKind(v, name, "a handler name");
            C* object = &static_cast<C&>(o);
            context.BindEvent(v.Text, v.Line, [object, set, name, v](const std::any& handler) {
                const F* typed = std::any_cast<F>(&handler);
                if (!typed)
                    throw EParserError("Line " + std::to_string(v.Line) + ": the handler " + v.Text +
                                       " does not fit the event " + name);
                std::invoke(set, *object, *typed);
                if (auto* component = dynamic_cast<TComponent*>(object)) component->SetEventName(name, v.Text);
            });
        };
        p.Write = [name](TPersistent& o) -> std::optional<TDescriptionValue> {
            auto* component = dynamic_cast<TComponent*>(&o);
            const std::string* handler = component ? component->EventName(name) : nullptr;
            if (!handler) return std::nullopt;
            return TDescriptionValue::MakeIdentifier(*handler);
        };
        FInfo.AddProperty(std::move(p));
        return *this;
    }

    // Anything else: the reader and writer are the class's own.
    TClassBuilder& Custom(const std::string& name,
                          std::function<void(C&, const TDescriptionValue&, TReadContext&)> read,
                          std::function<std::optional<TDescriptionValue>(C&)> write)
    {
        TPropertyInfo p;
        p.Name = name;
        p.Read = [read](TPersistent& o, const TDescriptionValue& v, TReadContext& c) { read(static_cast<C&>(o), v, c); };
        p.Write = [write](TPersistent& o) { return write(static_cast<C&>(o)); };
        FInfo.AddProperty(std::move(p));
        return *this;
    }

private:
    template <typename T, typename Get, typename Set, typename Parse, typename Make>
    TClassBuilder& Scalar(const std::string& name, Get get, Set set, std::optional<T> def, std::function<bool(C&)> stored,
                          Parse parse, Make make)
    {
        TPropertyInfo p;
        p.Name = name;
        p.Read = [set, parse, name](TPersistent& o, const TDescriptionValue& v, TReadContext&) {
            using Arg = decltype(parse(v, name));
            std::invoke(set, static_cast<C&>(o), static_cast<Arg>(parse(v, name)));
        };
        p.Write = [get, def, stored, make](TPersistent& o) -> std::optional<TDescriptionValue> {
            C& object = static_cast<C&>(o);
            if (stored && !stored(object)) return std::nullopt;
            const T value = static_cast<T>(std::invoke(get, object));
            if (def && value == *def) return std::nullopt;
            return make(value);
        };
        FInfo.AddProperty(std::move(p));
        return *this;
    }

    TClassInfo& FInfo;
};

// Starts (or returns) the description of C, deriving from Base's; C is
// made by form reading through `create` when it is a component.
template <typename C, typename Base = void>
TClassBuilder<C> DefineClass(const std::string& name)
{
    std::optional<std::type_index> parent;
    if constexpr (!std::is_void_v<Base>) parent = std::type_index(typeid(Base));
    TClassInfo& info = ClassInfoDetail::Define(std::type_index(typeid(C)), name, parent);
    if constexpr (std::is_base_of_v<TComponent, C> && std::is_constructible_v<C, TComponent*> && !std::is_abstract_v<C>)
        info.SetCreator([](TComponent* owner) -> TComponent* { return new C(owner); });
    return TClassBuilder<C>(info);
}
