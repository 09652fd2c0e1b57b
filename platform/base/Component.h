#pragma once

#include "platform/base/Exception.h"
#include "platform/base/Filer.h"
#include "platform/base/Object.h"
#include "platform/base/Set.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TComponent;

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csFreeNotification, csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateFlag>;

using TGetChildProc = std::function<void(TComponent* child)>;

// A component belongs to an owner that destroys it, has a name unique among
// its owner's components, and is told when other components it may refer
// to are inserted or removed.
//
// Destroy components with Free(). A component whose own code is running
// (it is dispatching a message or firing an event, see TDispatchGuard) is
// then taken out of use at once and deleted when that code has returned,
// so a handler may free the component that called it.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
    int ComponentIndex() const;
    TComponent* FindComponent(const std::string& name) const;

    const std::string& Name() const { return FName; }
    // Raises Exception for a name that is not an identifier or that another
    // component of the same owner already has.
    virtual void SetName(const std::string& value);

    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    TComponentState ComponentState() const { return FComponentState; }
    // True once the component is being destroyed, also while its deletion
    // waits for its own code to return: code that ran a handler checks it
    // before it goes on.
    bool IsBeingDestroyed() const { return FComponentState.Contains(csDestroying); }
    // Sets or clears the designing state of this component and everything it owns.
    void SetDesigning(bool value, bool setChildren = true);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    // Marks this component and everything it owns as being destroyed.
    void Destroying();

    // Asks to be told (through Notification with opRemove) when `component`
    // is destroyed, also when it has another owner. There is one link per
    // pair, however often it is asked for: a component that keeps another
    // in two fields removes the link only once neither field holds it.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Destroys the component now, or as soon as its own running code has
    // returned (see the class comment).
    void Free();

    // Writes the children a form description holds for this component, in
    // order; the default writes the components owned by `root` when this is
    // the root.
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);

    // Called once after the whole description this component was read from
    // has been read.
    virtual void Loaded();
    // Whether the component is written inside another one (its parent)
    // rather than at its owner's level.
    virtual bool HasParent() const { return false; }

    // Reads this component's properties and children from the reader's
    // current description object.
    virtual void ReadState(TReader& reader);
    // Adds properties that the component stores in its own way.
    virtual void DefineProperties(TFiler& filer) { (void)filer; }

    // Event handlers a root component (a form) offers to its description,
    // by name; each is an std::function of the event's type.
    void DeclareMethod(const std::string& name, std::any handler);
    const std::any* FindMethod(const std::string& name) const;
    // Fields a root component (a form) keeps for the components it owns, by
    // name: a component that joins this owner under the name, or takes the
    // name, is stored in its field; one that leaves or is renamed leaves it
    // null. A component of a class the field cannot hold raises Exception.
    template <typename T>
    void DeclareField(const std::string& name, T*& field)
    {
        FFields[name] = [&field, name](TComponent* component) {
            if (!component) {
                field = nullptr;
                return;
            }
            auto* typed = dynamic_cast<T*>(component);
            if (!typed) throw Exception("The component " + name + " is not of the class its field holds");
            field = typed;
        };
    }
    // The names of the declared fields.
    std::vector<std::string> FieldNames() const;
    // The handler name an event property of this component was bound to.
    void SetEventName(const std::string& property, const std::string& handler);
    const std::string* EventName(const std::string& property) const;

    // Tells the component that `component` is being inserted or removed
    // from its owner, or is being destroyed. Pointer comparison only: a
    // removed component may be in the middle of its destruction.
    virtual void Notification(TComponent* component, TOperation operation);

    void SetComponentState(TComponentStateFlag flag, bool on);

protected:
    void ValidateRename(const std::string& newName) const;
    // Tells the listeners and the owner's components that this component
    // is going, while the derived destructor still runs: a class whose
    // listeners call back into it when told (to unregister, say) calls
    // this first in its destructor.
    void LeaveOwnerEarly();

private:
    friend class TDispatchGuard;
    // Deletes the component once; later requests find it gone already.
    void DeleteOnce();
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void NotifyOwnerComponents(TComponent* component, TOperation operation);
    void NotifyDestruction();
    // Stores this component in its owner's field of its name, or clears it.
    void SetReference(bool enable);
    // The owner's field for `name`, or null.
    const std::function<void(TComponent*)>* OwnerField(const std::string& name) const;

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::string FName;
    int FTag = 0;
    TComponentState FComponentState;
    std::map<std::string, std::any> FMethods;
    std::map<std::string, std::string> FEventNames;
    // Names compare as component names do, ignoring case.
    struct TNameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, std::function<void(TComponent*)>, TNameLess> FFields;
    int FRunningCode = 0;       // nesting of the component's own code on the stack
    std::uint64_t FRemovals = 0;  // components that have left this owner, ever
    bool FFreePending = false;  // Free was asked while FRunningCode > 0
    bool FDeleting = false;     // the destructor has been called
};

// Marks a component's own code as running for the guard's lifetime; when the
// outermost guard ends and Free was asked for meanwhile, the component is
// deleted then. A null component is allowed and guards nothing.
// Points a field of `holder` at `value` and keeps the free notification
// between them in step: the old component's link goes unless `sharedWith`
// (another field of the holder) still holds it. Returns the old component.
template <typename T>
T* ReplaceReference(TComponent& holder, T*& field, T* value, const TComponent* sharedWith = nullptr)
{
    T* old = field;
    field = value;
    if (old && old != value && old != sharedWith) old->RemoveFreeNotification(&holder);
    if (value) value->FreeNotification(&holder);
    return old;
}

class TDispatchGuard {
public:
    explicit TDispatchGuard(TComponent* component);
    ~TDispatchGuard();
    TDispatchGuard(const TDispatchGuard&) = delete;
    TDispatchGuard& operator=(const TDispatchGuard&) = delete;

private:
    TComponent* FComponent;
};

// True when `name` is a valid identifier: a letter or underscore, then
// letters, digits or underscores.
bool IsValidIdent(const std::string& name);
