#pragma once

#include <string>

// Every control of the pack publishes a Version property of this type; it is
// empty and never written to form descriptions.
using TZvVersion = std::string;
