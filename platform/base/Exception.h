#pragma once

#include <exception>
#include <string>

// The one error type of the control layer and everything built on it. The
// application's default handling shows Message() to the user and goes on.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}

    const std::string& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A value could not be converted (a colour name that is not one, a number
// that does not parse).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A picture file or stream is not a picture this layer can read.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Input or output on a file or stream failed.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A size or count is beyond what the layer allows.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A form description or other text could not be read.
class EParserError : public Exception {
public:
    using Exception::Exception;
};

// An object is not of the class an operation needs.
class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception("Invalid class typecast") {}
};

// An index outside a list.
class EListError : public Exception {
public:
    explicit EListError(int index) : Exception("List index out of bounds (" + std::to_string(index) + ")") {}
};
