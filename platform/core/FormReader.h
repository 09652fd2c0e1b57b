#pragma once

#include "platform/base/Component.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FormDescription.h"

#include <string>
#include <vector>

// Reads a description into `root`: the root's own properties, then every
// object in it, created with the root as owner, named, given the object that
// holds it as parent (controls), and its properties set in the order of the
// description while it is loading. References and events are bound by name
// once everything is read, then every component read gets Loaded, the root
// first. Classes are found among the registered ones and `fieldClasses`
// (the classes of the root's own fields).
//
// A description that cannot be read raises EParserError naming the line;
// every component made for it is destroyed again.
void ReadComponentDescription(TComponent* root, const std::string& text,
                              const std::vector<const TClassInfo*>& fieldClasses = {});
void ReadComponentDescription(TComponent* root, const TDescriptionObject& description,
                              const std::vector<const TClassInfo*>& fieldClasses = {});

// The description of `root` and what it writes as its children: properties
// that are stored and differ from their default, defined properties with
// data, and the children GetChildren gives, in that order.
TDescriptionObject DescribeComponent(TComponent* root);
std::string WriteComponentDescription(TComponent* root);
