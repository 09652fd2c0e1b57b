/*
 * Reads a parsed description tree into an existing root component, and turns a component tree back
 * into a description. Reading goes through one TDescriptionReader per call, which serves both as
 * the TReader given to ReadState and as the TReadContext given to property readers. ReadData
 * applies an object's properties in order and then creates its children, while component and event
 * references are queued and bound only after everything is read. On any failure, every child
 * created so far is freed and the root's loading states are cleared. Writing walks the tree
 * through Describe, flattening nested properties into dotted names.
 */
#include "platform/core/FormReader.h"

#include "platform/base/Exception.h"

#include <map>
#include <optional>
#include <strings.h>

namespace {

// Collects the properties a component defines for itself.
class TDefinedProperties : public TFiler {
public:
    struct Entry {
        TStreamProc Read, Write;
        bool HasData;
    };
    // Keeps definitions in call order; a repeated name is kept too, and Find then returns the
    // first one.
    void DefineBinaryProperty(const std::string& name, TStreamProc readData, TStreamProc writeData, bool hasData) override
    {
        FEntries.emplace_back(name, Entry{std::move(readData), std::move(writeData), hasData});
    }
    // Searches names without regard to case; null means the component defines no such property.
    const Entry* Find(const std::string& name) const
    {
        for (const auto& [n, e] : FEntries)
            if (strcasecmp(n.c_str(), name.c_str()) == 0) return &e;
        return nullptr;
    }
    const std::vector<std::pair<std::string, Entry>>& Entries() const { return FEntries; }

private:
    std::vector<std::pair<std::string, Entry>> FEntries;
};

std::string WithLine(int line, const std::string& message)
{
    if (message.rfind("Line ", 0) == 0) return message;
    return "Line " + std::to_string(line) + ": " + message;
}

class TDescriptionReader : public TReader, public TReadContext {
public:
    TDescriptionReader(TComponent* root, const std::vector<const TClassInfo*>& fieldClasses)
        : FRoot(root), FFieldClasses(fieldClasses)
    {
    }

    void Read(const TDescriptionObject& description)
    {
        try {
            const TClassInfo& rootClass = ClassInfoOf(*FRoot);
            // FCurrent is still null when this throws, but the message already carries the
            // description's line, so the catch keeps it.
            if (strcasecmp(rootClass.Name().c_str(), description.ClassName.c_str()) != 0)
                throw EParserError(WithLine(description.Line, "the description is of a " + description.ClassName +
                                                                  ", not of a " + rootClass.Name()));
            // Set before Begin, so the root's loaded record takes the description's line.
            FCurrent = &description;
            Begin(FRoot);
            FRoot->SetName(description.Name);
            FRoot->ReadState(*this);
            // Binding happens after all reading, so a reference may name a component that the
            // description declares later.
            Resolve();
        } catch (const Exception& error) {
            Abandon();
            throw EParserError(WithLine(FCurrent ? FCurrent->Line : 0, error.Message()));
        }
        // Only csReading is cleared here, and it is cleared on every component before any of them
        // gets Loaded.
        for (const auto& loaded : FLoaded) loaded.Component->SetComponentState(csReading, false);
        // Every component gets Loaded even when one fails, so none is left
        // half loaded; the first failure then undoes the whole reading.
        std::optional<EParserError> failure;
        // FLoaded holds the root first, then each child in the order Begin saw it, parents before
        // their children.
        for (const auto& loaded : FLoaded) {
            try {
                loaded.Component->Loaded();
            } catch (const Exception& error) {
                if (!failure) failure.emplace(WithLine(loaded.Line, error.Message()));
            }
        }
        if (failure) {
            Abandon();
            throw *failure;
        }
    }

    TComponent* Root() const override { return FRoot; }
    TComponent* Parent() const override { return FParent; }

    // ReadChild moves FCurrent to each child, so FCurrent is restored afterwards; later errors and
    // records then refer to this object again.
    void ReadData(TComponent* instance) override
    {
        const TDescriptionObject& object = *FCurrent;
        for (const auto& property : object.Properties) Apply(instance, property);
        for (const auto& child : object.Children) ReadChild(instance, child);
        FCurrent = &object;
    }

    // Queued with its line; Resolve binds all references before any events.
    void BindComponent(const std::string& name, int line, std::function<void(TComponent*)> apply) override
    {
        FReferences.push_back({name, line, std::move(apply)});
    }

    void BindEvent(const std::string& handler, int line, std::function<void(const std::any&)> apply) override
    {
        FEvents.push_back({handler, line, std::move(apply)});
    }

private:
    template <typename T>
    struct Fixup {
        std::string Name;
        int Line;
        std::function<void(T)> Apply;
    };

    // Records the component with the line of FCurrent, or 0 when there is none.
    void Begin(TComponent* component)
    {
        component->SetComponentState(csLoading, true);
        component->SetComponentState(csReading, true);
        FLoaded.push_back({component, FCurrent ? FCurrent->Line : 0});
    }

    // Looks in the registered classes first, then in the root's field classes, comparing names
    // without regard to case.
    const TClassInfo& FindClassFor(const TDescriptionObject& object) const
    {
        if (const TClassInfo* info = FindClass(object.ClassName)) return *info;
        for (const TClassInfo* info : FFieldClasses)
            if (strcasecmp(info->Name().c_str(), object.ClassName.c_str()) == 0) return *info;
        throw EParserError(WithLine(object.Line, "class " + object.ClassName + " not found"));
    }

    // The child is owned by the root, and it is listed in FCreated before its own reading starts,
    // so a failure inside still frees it. The parent is saved and restored, so nested objects see
    // their own holder and later siblings see the original one.
    void ReadChild(TComponent* parent, const TDescriptionObject& object)
    {
        FCurrent = &object;
        const TClassInfo& info = FindClassFor(object);
        TComponent* child = info.Create(FRoot);
        FCreated.push_back(child);
        Begin(child);
        child->SetName(object.Name);
        TComponent* savedParent = FParent;
        FParent = parent;
        child->ReadState(*this);
        FParent = savedParent;
    }

    // Walks a dotted name one part at a time. For example, "Font.Size" takes Nested for Font, then
    // reads Size on the object that Nested returns. Defined properties are tried only on the
    // component itself, never on nested objects.
    void Apply(TComponent* instance, const TDescriptionProperty& property)
    {
        try {
            TPersistent* target = instance;
            std::string rest = property.Name;
            for (;;) {
                const std::size_t dot = rest.find('.');
                const std::string part = rest.substr(0, dot);
                const TClassInfo& info = ClassInfoOf(*target);
                const TPropertyInfo* p = info.FindProperty(part);
                if (dot == std::string::npos) {
                    if (p && p->Read) {
                        p->Read(*target, property.Value, *this);
                        return;
                    }
                    if (target == instance && ApplyDefined(instance, part, property.Value)) return;
                    throw EParserError(info.Name() + " has no property " + property.Name);
                }
                if (!p || !p->Nested) throw EParserError(info.Name() + " has no property " + property.Name);
                target = p->Nested(*target);
                rest = rest.substr(dot + 1);
            }
        } catch (const Exception& error) {
            throw EParserError(WithLine(property.Line, error.Message()));
        }
    }

    // Collects the definitions again on every call. The value must be binary, and its bytes reach
    // the entry's reader through a memory stream.
    bool ApplyDefined(TComponent* instance, const std::string& name, const TDescriptionValue& value)
    {
        TDefinedProperties defined;
        instance->DefineProperties(defined);
        const auto* entry = defined.Find(name);
        if (!entry) return false;
        if (value.Kind != TDescriptionValue::Binary) ClassInfoDetail::WrongKind(value, name, "binary data {..}");
        TMemoryStream stream(value.Bytes);
        entry->Read(stream);
        return true;
    }

    // Names are looked up from the root; the first one that is missing stops reading with its
    // line.
    void Resolve()
    {
        for (const auto& fixup : FReferences) {
            TComponent* component = FRoot->FindComponent(fixup.Name);
            if (!component) throw EParserError(WithLine(fixup.Line, "component " + fixup.Name + " not found"));
            fixup.Apply(component);
        }
        for (const auto& fixup : FEvents) {
            const std::any* handler = FRoot->FindMethod(fixup.Name);
            if (!handler) throw EParserError(WithLine(fixup.Line, "handler " + fixup.Name + " not found"));
            fixup.Apply(*handler);
        }
    }

    // Frees children newest first; the root is never freed, only taken out of its loading states.
    void Abandon()
    {
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) (*it)->Free();
        FRoot->SetComponentState(csLoading, false);
        FRoot->SetComponentState(csReading, false);
    }

    TComponent* FRoot;
    // Only a reference is held, so the caller's vector must outlive the reader; the temporary in
    // ReadComponentDescription does.
    const std::vector<const TClassInfo*>& FFieldClasses;
    const TDescriptionObject* FCurrent = nullptr;
    TComponent* FParent = nullptr;
    std::vector<TComponent*> FCreated;
    struct TLoaded {
        TComponent* Component;
        int Line;
    };
    std::vector<TLoaded> FLoaded;
    std::vector<Fixup<TComponent*>> FReferences;
    std::vector<Fixup<const std::any&>> FEvents;
};

void DescribeProperties(TPersistent& object, const std::string& prefix, std::vector<TDescriptionProperty>& out)
{
    for (const TPropertyInfo* p : ClassInfoOf(object).AllProperties()) {
        if (p->Nested) {
            if (p->NestedStored(object)) DescribeProperties(*p->Nested(object), prefix + p->Name + ".", out);
        } else if (p->Write) {
            if (auto value = p->Write(object)) out.push_back({prefix + p->Name, std::move(*value), 0});
        }
    }
}

// Defined properties that have data follow the ordinary ones, and children come last, each
// described recursively with the same root.
TDescriptionObject Describe(TComponent* component, TComponent* root)
{
    TDescriptionObject object;
    object.Name = component->Name();
    object.ClassName = ClassInfoOf(*component).Name();
    DescribeProperties(*component, "", object.Properties);
    TDefinedProperties defined;
    component->DefineProperties(defined);
    for (const auto& [name, entry] : defined.Entries()) {
        if (!entry.HasData) continue;
        TMemoryStream stream;
        entry.Write(stream);
        object.Properties.push_back({name, TDescriptionValue::MakeBinary(stream.Bytes()), 0});
    }
    component->GetChildren([&](TComponent* child) { object.Children.push_back(Describe(child, root)); }, root);
    return object;
}

}  // namespace

void ReadComponentDescription(TComponent* root, const TDescriptionObject& description,
                              const std::vector<const TClassInfo*>& fieldClasses)
{
    TDescriptionReader(root, fieldClasses).Read(description);
}

void ReadComponentDescription(TComponent* root, const std::string& text, const std::vector<const TClassInfo*>& fieldClasses)
{
    ReadComponentDescription(root, ParseDescription(text), fieldClasses);
}

TDescriptionObject DescribeComponent(TComponent* root)
{
    return Describe(root, root);
}

std::string WriteComponentDescription(TComponent* root)
{
    return FormatDescription(DescribeComponent(root));
}
