#pragma once

#include "platform/core/ClassInfo.h"

// Describes the Version property every control of the pack publishes: read
// from form descriptions but never written.
template <typename C>
TClassBuilder<C>& WithVersion(TClassBuilder<C>& builder)
{
    return builder.String("Version", &C::Version, &C::SetVersion, std::nullopt, [](C&) { return false; });
}
