#pragma once

#include "platform/base/Resources.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Registers a resource whose bytes the test builds at run time; the table
// only refers to resource data, so the bytes are kept for the whole run.
inline void RegisterTestResource(TResourceType type, std::string_view name, std::vector<std::uint8_t> data)
{
    static std::deque<std::vector<std::uint8_t>> kept;
    const std::vector<std::uint8_t>& bytes = kept.emplace_back(std::move(data));
    const TResource resource{type, name, bytes};
    RegisterResources({&resource, 1});
}

inline void RegisterTestResource(TResourceType type, std::string_view name, std::string_view text)
{
    RegisterTestResource(type, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}
