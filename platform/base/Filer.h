#pragma once

#include "platform/base/Stream.h"

#include <functional>
#include <string>

class TComponent;

// What a component sees of the reading of its description.
class TReader {
public:
    virtual ~TReader() = default;
    // The component that owns everything being read (the form).
    virtual TComponent* Root() const = 0;
    // The component whose description object holds the one being read, or
    // null for the root.
    virtual TComponent* Parent() const = 0;
    // Applies the current object's properties to `instance` and reads its
    // children.
    virtual void ReadData(TComponent* instance) = 0;
};

// Lets a component read and write properties of its own making
// (DefineProperties): the data is raw bytes.
class TFiler {
public:
    using TStreamProc = std::function<void(TStream& stream)>;
    virtual ~TFiler() = default;
    // `hasData` false: nothing is written for the property.
    virtual void DefineBinaryProperty(const std::string& name, TStreamProc readData, TStreamProc writeData,
                                      bool hasData) = 0;
};
