#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The failure of a call through the Java-style bridge, as the device's bridge raises it: an
// unknown class, field, constructor or method (no overload for the argument kinds), a call on a
// null object, or an exception thrown inside the native object. what() is one line that names
// the class, the member and the argument kinds, e.g.
// "no method Add(long[]) on com.example.Counter".
//
// This is the one place where the engine's API throws: callers of a bridge expect its failures to
// surface as exceptions, as they do on the device.
class JavaException : public std::runtime_error {
public:
    explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine
