#pragma once

#include "platform/controls/Control.h"

#include <string>
#include <vector>

// Describes the published properties of the control layer's classes and
// registers them for form descriptions. Runs once; later calls do nothing.
void RegisterControlClasses();
// The tree and list views, with their nodes, items and columns.
void RegisterListClasses();

// The value names of TAlignment, for descriptions of controls built on
// this layer.
const std::vector<std::string>& AlignmentNames();

// The names of the cursor ids, for descriptions: "crHandPoint" and so on.
std::string CursorToString(TCursor cursor);
TCursor StringToCursor(const std::string& name);
