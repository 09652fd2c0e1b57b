#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ListItems.h"
#include "platform/core/FormDescription.h"

#include <optional>

#include <string>
#include <vector>

// Describes the published properties of the control layer's classes and
// registers them for form descriptions. Runs once; later calls do nothing.
void RegisterControlClasses();
// The tree and list views, with their nodes, items and columns.
void RegisterListClasses();
// A list view's items as the collection property "Items" holds them: read
// (replacing the items there are) and written (nothing for no items).
void ReadListItems(TListItems& items, const TDescriptionValue& value);
std::optional<TDescriptionValue> ListItemsValue(TListItems& items);

// The value names of TAlignment and TAlign, for descriptions of controls
// built on this layer.
const std::vector<std::string>& AlignmentNames();
const std::vector<std::string>& AlignNames();

// The names of the cursor ids, for descriptions: "crHandPoint" and so on.
std::string CursorToString(TCursor cursor);
TCursor StringToCursor(const std::string& name);
