#pragma once

#include <functional>
#include <string>

// The root of every class that takes part in events, assignment and (from the
// core layer on) ownership and streaming.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class's own name, such as "TBitmap"; used in messages and streaming.
    std::string ClassName() const;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// An object whose contents can be copied from another one with Assign.
class TPersistent : public TObject {
public:
    // Copies the contents of `source`. A pair of classes that does not know
    // how raises Exception "Cannot assign a TX to a TY".
    virtual void Assign(const TPersistent* source);

protected:
    // Asks the source to copy itself into `dest` when dest does not know the
    // source's class; the last resort raises the assignment error.
    virtual void AssignTo(TPersistent* dest) const;
};
