/*
 * Keeps one process-wide table that maps a resource kind and upper-cased name to its registered
 * bytes, so that registration and lookup fold case the same way.
 */
#include "platform/base/Resources.h"

#include <map>
#include <string>
#include <utility>

namespace {

using TResourceKey = std::pair<TResourceType, std::string>;

// Names are stored upper-cased so that a plain map lookup ignores case.
TResourceKey KeyOf(TResourceType type, std::string_view name)
{
    std::string upper(name);
    // Only ASCII letters fold, so "arrow" and "ARROW" share a key.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return {type, std::move(upper)};
}

std::map<TResourceKey, std::span<const std::uint8_t>>& Table()
{
    // The table is a function-local static built on first use, so registering from another static
    // initialiser does not depend on initialisation order.
    static std::map<TResourceKey, std::span<const std::uint8_t>> table;
    return table;
}

}  // namespace

void RegisterResources(std::span<const TResource> resources)
{
    for (const TResource& resource : resources) Table()[KeyOf(resource.Type, resource.Name)] = resource.Data;
}

std::optional<std::span<const std::uint8_t>> FindResource(TResourceType type, std::string_view name)
{
    const auto it = Table().find(KeyOf(type, name));
    if (it == Table().end()) return std::nullopt;
    return it->second;
}
