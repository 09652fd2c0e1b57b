/*
 * Components form an ownership tree: an owner keeps its children in a list, finds them by
 * case-insensitive name, and binds each name to a field of the owner that receives the child or
 * null. Each insertion or removal is announced to every sibling and then to the owner. On
 * destruction, free-notification listeners are told first, then children are freed last first,
 * then the component leaves its owner. A component whose own code is running, as counted by
 * TDispatchGuard, is only marked and gets deleted when that count returns to zero.
 */
#include "platform/base/Component.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

bool Contains(const std::vector<TComponent*>& list, const TComponent* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

void Erase(std::vector<TComponent*>& list, const TComponent* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// A letter or underscore, then letters, digits or underscores: "_a1" passes, "1a" and "" fail.
bool IsValidIdent(const std::string& name)
{
    if (name.empty()) return false;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [&](char c) { return letter(c) || std::isdigit(static_cast<unsigned char>(c)); });
}

TComponent::TComponent(TComponent* owner)
{
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // The fields belong to a derived part that is gone already.
    FFields.clear();
    // Listeners hear first, then the children go, and only last does this component leave its
    // owner, whose other components are told while it still belongs there.
    Destroying();
    NotifyDestruction();
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::NotifyDestruction()
{
    // Everyone who asked to hear of this component's end is told, and this
    // component stops listening to those it asked about.
    const std::vector<TComponent*> listeners = FFreeNotifies;
    FFreeNotifies.clear();
    for (TComponent* listener : listeners) {
        Erase(listener->FFreeNotifies, this);
        listener->Notification(this, opRemove);
    }
}

// Does the destructor's steps that involve others but keeps the children and the object; a later
// destructor finds no listeners and no owner, so those steps do not run twice.
void TComponent::LeaveOwnerEarly()
{
    Destroying();
    NotifyDestruction();
    if (FOwner) FOwner->RemoveComponent(this);
}

int TComponent::ComponentIndex() const
{
    if (!FOwner) return -1;
    const auto& list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Case-insensitive, first match wins; an empty name matches nothing, so unnamed children never
// clash.
TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (strcasecmp(c->FName.c_str(), name.c_str()) == 0) return c;
    return nullptr;
}

void TComponent::ValidateRename(const std::string& newName) const
{
    if (!newName.empty() && !IsValidIdent(newName))
        throw Exception("'" + newName + "' is not a valid component name");
    if (FOwner && !newName.empty()) {
        const TComponent* other = FOwner->FindComponent(newName);
        if (other && other != this) throw Exception("A component named " + newName + " already exists");
    }
}

void TComponent::SetName(const std::string& value)
{
    if (FName == value) return;
    ValidateRename(value);
    // A field that cannot hold this component refuses it before anything
    // changes.
    if (const auto* field = OwnerField(value)) (*field)(this);
    // Only a real rename clears the old name's field; a change of letter case alone keeps the
    // binding. Button1 renamed to Ok leaves Button1's field null and Ok's, set above, holding
    // this.
    if (strcasecmp(FName.c_str(), value.c_str()) != 0) SetReference(false);
    FName = value;
}

const std::function<void(TComponent*)>* TComponent::OwnerField(const std::string& name) const
{
    // The binding lives in the owner's FFields under the child's name; no owner or an empty name
    // means no field.
    if (!FOwner || name.empty()) return nullptr;
    const auto field = FOwner->FFields.find(name);
    return field == FOwner->FFields.end() ? nullptr : &field->second;
}

void TComponent::SetReference(bool enable)
{
    if (const auto* field = OwnerField(FName)) (*field)(enable ? this : nullptr);
}

bool TComponent::TNameLess::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::vector<std::string> TComponent::FieldNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, bind] : FFields) names.push_back(name);
    return names;
}

void TComponent::SetComponentState(TComponentStateFlag flag, bool on)
{
    if (on)
        FComponentState.Include(flag);
    else
        FComponentState.Exclude(flag);
}

void TComponent::SetDesigning(bool value, bool setChildren)
{
    SetComponentState(csDesigning, value);
    if (setChildren)
        for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

void TComponent::Insert(TComponent* component)
{
    FComponents.push_back(component);
    component->FOwner = this;
    // Insert and Remove only change the list, owner and field; InsertComponent and RemoveComponent
    // do the notifying.
    component->SetReference(true);
}

void TComponent::Remove(TComponent* component)
{
    component->SetReference(false);
    component->FOwner = nullptr;
    Erase(FComponents, component);
    // Lets NotifyOwnerComponents notice that the list shrank while it was telling.
    ++FRemovals;
}

void TComponent::NotifyOwnerComponents(TComponent* component, TOperation operation)
{
    // A listener may free other components while being told; walk a
    // snapshot and skip those that have left meanwhile. Only a removal can
    // take one away, so the search for it waits for one: without, telling
    // every component is linear in their number, not quadratic.
    const std::vector<TComponent*> snapshot = FComponents;
    const std::uint64_t removals = FRemovals;
    for (TComponent* c : snapshot) {
        // With A, B and C and no removal, each is told without a search; once A's handler frees B,
        // FRemovals has moved, B is found missing and skipped.
        if (c == component || (FRemovals != removals && !Contains(FComponents, c))) continue;
        c->Notification(component, operation);
    }
    Notification(component, operation);
}

void TComponent::InsertComponent(TComponent* component)
{
    component->ValidateRename(component->FName);
    // Moving from another owner first removes it there, with that owner's components told.
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    Insert(component);
    NotifyOwnerComponents(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // A component owned elsewhere or by nobody is left as it is.
    if (component->FOwner != this) return;
    // Everyone is told while the component still belongs to this owner.
    NotifyOwnerComponents(component, opRemove);
    Remove(component);
}

void TComponent::DestroyComponents()
{
    // Taken from the back, so children go in reverse order of insertion.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        Remove(last);
        if (last->FRunningCode > 0) {
            // Its own code is still on the stack (a handler freed the
            // owner): it goes when that code returns.
            last->Destroying();
            last->FFreePending = true;
        } else {
            last->DeleteOnce();
        }
    }
}

void TComponent::DeleteOnce()
{
    // A second call, such as Free while the destructor runs, returns at once instead of deleting
    // twice.
    if (FDeleting) return;
    FDeleting = true;
    FFreePending = false;
    delete this;
}

void TComponent::Destroying()
{
    // The flag check stops at a branch already marked, so repeated calls do not walk it again.
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this) return;
    // The link goes both ways without duplicates, so whichever of the two ends first tells the
    // other and is dropped from its list.
    if (!Contains(FFreeNotifies, component)) FFreeNotifies.push_back(component);
    if (!Contains(component->FFreeNotifies, this)) component->FFreeNotifies.push_back(this);
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component) return;
    Erase(FFreeNotifies, component);
    Erase(component->FFreeNotifies, this);
}

void TComponent::Free()
{
    if (FDeleting) return;
    // While code of this component runs, it is only marked; TDispatchGuard deletes it when the
    // count reaches zero.
    if (FRunningCode > 0) {
        Destroying();
        FFreePending = true;
        return;
    }
    DeleteOnce();
}

void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Only direct children, and only when asked with itself as root.
    if (root != this) return;
    for (TComponent* c : FComponents) proc(c);
}

void TComponent::Loaded()
{
    FComponentState.Exclude(csLoading);
}

void TComponent::ReadState(TReader& reader)
{
    reader.ReadData(this);
}

void TComponent::DeclareMethod(const std::string& name, std::any handler)
{
    FMethods[name] = std::move(handler);
}

const std::any* TComponent::FindMethod(const std::string& name) const
{
    // Linear and case-insensitive, unlike DeclareMethod's exact key: declaring "OnClick" and
    // "onclick" keeps both, and whichever comes first in iteration is returned.
    for (const auto& [key, value] : FMethods)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return &value;
    return nullptr;
}

void TComponent::SetEventName(const std::string& property, const std::string& handler)
{
    // An empty handler removes the entry, so EventName then returns null rather than an empty
    // string.
    if (handler.empty())
        FEventNames.erase(property);
    else
        FEventNames[property] = handler;
}

const std::string* TComponent::EventName(const std::string& property) const
{
    const auto it = FEventNames.find(property);
    return it == FEventNames.end() ? nullptr : &it->second;
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // A removal drops any free-notification link in both directions, so neither side keeps a
    // pointer to the component going away.
    if (operation == opRemove && component) RemoveFreeNotification(component);
}

TDispatchGuard::TDispatchGuard(TComponent* component) : FComponent(component)
{
    if (FComponent) ++FComponent->FRunningCode;
}

TDispatchGuard::~TDispatchGuard()
{
    // Only the outermost guard, bringing the count to zero, carries out a deferred Free; nested
    // guards just decrement.
    if (FComponent && --FComponent->FRunningCode == 0 && FComponent->FFreePending) FComponent->DeleteOnce();
}
