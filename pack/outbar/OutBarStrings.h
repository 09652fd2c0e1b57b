#pragma once

// The messages of the group bar, the list views and the cursors they load.
inline constexpr const char* SNewGroup = "New Group";
inline constexpr const char* SErrorLoadingCursor = "Error loading cursor";
inline constexpr const char* SInvalidActiveGroupIndex = "Invalid ActiveGroupIndex value. Value must be between %d and %d";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SInvalidViewStyle = "Invalid view style";
