/*
 * Implements the handle through which callers create an object behind the bridge, call it and let
 * it go. Handles share a JavaInstance, and the last owner to drop it frees the object. A handle
 * without an instance is in one of two states: null, where a call throws JavaException as Java
 * would, or released, where a call is a programming error. CallWith checks for released first,
 * then null, then resolves the method and invokes it.
 */
#include "engine/platform/JavaObject.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/platform/JavaBridge.h"
#include "platform/JavaInstance.h"

namespace engine {

namespace detail {

void BridgeProgrammerError(std::string_view message) {
    const std::string text = "java bridge: " + std::string(message);
    BW_ASSERT(false, text);
    // Keeps the [[noreturn]] promise if the assertion comes back.
    throw ProgrammerError(text);
}

void ThrowNullValue(JavaKind kind) {
    throw JavaException("java.lang.NullPointerException: a null " + std::string(JavaKindName(kind)) +
                        " where a value is needed");
}

} // namespace detail

// A null instance makes a null handle, not a released one. The class name is kept apart from the
// instance so that errors can still name the class once the instance is gone.
JavaObject::JavaObject(std::shared_ptr<detail::JavaInstance> instance)
    : instance_(std::move(instance)), className_(instance_ ? instance_->nativeClass->Name() : std::string()) {}

JavaObject::~JavaObject() { Release(); }

// The name is copied rather than moved, so using the emptied handle afterwards still reports which
// class it was of.
JavaObject::JavaObject(JavaObject&& other) noexcept
    : instance_(std::move(other.instance_)), className_(other.className_), released_(other.released_) {
    other.instance_.reset();
    other.released_ = true;
}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    if (this != &other) {
        instance_ = std::move(other.instance_);
        className_ = other.className_;
        released_ = other.released_;
        other.instance_.reset();
        other.released_ = true;
    }
    return *this;
}

JavaObject JavaObject::NewWith(std::string_view className, std::vector<JavaValue> arguments) {
    auto nativeClass = Engine::Current().System<JavaBridge>().Find(className);
    if (!nativeClass) throw JavaException("no class " + std::string(className));
    return JavaObject(nativeClass->Construct(arguments));
}

void JavaObject::ExpectUsable(std::string_view what) const {
    if (released_)
        detail::BridgeProgrammerError("a released JavaObject handle" +
                                      (className_.empty() ? std::string() : " of " + className_) + " was " +
                                      std::string(what) +
                                      "; the handle was released (Release(), its destructor or a move), so keep "
                                      "the handle alive for as long as it is used");
}

JavaValue JavaObject::CallWith(std::string_view method, JavaKind answer, std::vector<JavaValue> arguments) {
    ExpectUsable("called (" + std::string(method) + ")");
    if (!instance_) {
        std::vector<JavaKind> kinds;
        // With no object there is no class to resolve against, so the message describes the
        // parameters by the kinds of the arguments given.
        for (auto& a : arguments) kinds.push_back(a.Kind());
        throw JavaException("java.lang.NullPointerException: call of " + std::string(method) + "(" +
                            JavaParameterList(kinds) + ") on a null object");
    }
    // Keeps the object alive through the call, even when the method releases the last handle.
    auto instance = instance_;
    // Resolved outside the try block: a failure to find the method reaches the caller as it is,
    // not worded as an exception from inside the method.
    const NativeClass::Method& m = instance->nativeClass->Resolve(method, arguments, answer);
    try {
        return m.invoke(*instance->object, arguments);
    } catch (const std::exception& e) {
        throw JavaException("exception in " + instance->nativeClass->Name() + "." + m.name + "(" +
                            JavaParameterList(m.parameters) + "): " + e.what());
    }
}

// Safe to repeat: the destructor calls it again after an explicit release, and released_ makes
// that second call do nothing.
void JavaObject::Release() {
    if (released_) return;
    instance_.reset();
    released_ = true;
}

JavaObject JavaObject::NewReference() const {
    ExpectUsable("copied (NewReference)");
    return JavaObject(instance_);
}

// Compares identity, not contents. Neither handle is checked for use, and two handles without an
// instance, null or released, count as the same.
bool JavaObject::IsSameObject(const JavaObject& other) const { return instance_ == other.instance_; }

NativeObject* JavaObject::NativePointer() const { return instance_ ? instance_->object.get() : nullptr; }

} // namespace engine
