#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaObject.h"

namespace engine {

class NativeClass;

// A handle on a class behind the Java-style bridge, found by its full name on the current
// engine's JavaBridge. An unknown name raises JavaException("no class NAME").
class JavaClass {
public:
    explicit JavaClass(std::string_view className);

    const std::string& Name() const;

    // Reads a static field; T is the field's type as in JavaObject::Call (JavaObject for an
    // object field). A field that does not exist with that kind raises JavaException.
    template <class T> T GetStatic(std::string_view field) const {
        return detail::JavaType<T>::From(GetStaticWith(field, detail::JavaType<T>::kind));
    }
    JavaValue GetStaticWith(std::string_view field, JavaKind kind) const;

    // Constructs an object of this class, choosing the constructor by the argument kinds.
    template <class... A> JavaObject New(const A&... args) const { return NewWith({JavaValue(args)...}); }
    JavaObject NewWith(std::vector<JavaValue> arguments) const;

private:
    std::shared_ptr<NativeClass> class_;
};

} // namespace engine
