/*
 * Gives every object a readable class name for messages, and lets Assign fall back to asking the
 * source to copy itself, with the base AssignTo raising the assignment error.
 */
#include "platform/base/Object.h"

#include "platform/base/Exception.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

std::string TObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    // When demangling fails (nonzero status or a null result), the raw typeid name is returned
    // instead.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void TPersistent::Assign(const TPersistent* source)
{
    if (source) {
        source->AssignTo(this);
        return;
    }
    throw Exception("Cannot assign nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    throw Exception("Cannot assign a " + ClassName() + " to a " + dest->ClassName());
}
