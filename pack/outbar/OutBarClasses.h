#pragma once

#include <string>
#include <vector>

// Describes the published properties of the group bar and its groups for
// form descriptions, and registers the classes that form reading finds by
// name even where a form declares no field of them. Runs once; later calls
// do nothing.
void RegisterOutBarClasses();

// The names an icon list's ViewStyle is written with, in ordinal order.
const std::vector<std::string>& ViewStyleNames();
