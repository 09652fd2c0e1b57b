#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The program's resources: named blocks of bytes built into it (cursor
// pictures, image strips, form descriptions), looked up by kind and name.

enum class TResourceType { Cursor, Bitmap, Description };

struct TResource {
    TResourceType Type;
    std::string_view Name;
    std::span<const std::uint8_t> Data;
};

// Adds `resources` to the table; an entry with the type and name of an
// earlier one replaces it. The table keeps its own copy of the names but
// only refers to the data, which must stay alive as long as the program
// looks resources up (built-in data is static).
void RegisterResources(std::span<const TResource> resources);

// The data of the resource of `type` called `name`, names compared without
// regard to ASCII case; nullopt when there is none.
std::optional<std::span<const std::uint8_t>> FindResource(TResourceType type, std::string_view name);
