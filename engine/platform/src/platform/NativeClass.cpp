/*
 * Describes a class in native code as lists of constructors, methods and static fields, each
 * backed by a callable. The Add methods fill the lists and refuse duplicates, so a lookup has at
 * most one match and the order of adding does not matter. Construct, Resolve and ReadStatic search
 * by name and exact kinds, and throw JavaException when nothing fits. Resolve only picks the
 * method; the object handle invokes it.
 */
#include "engine/platform/NativeClass.h"

#include <algorithm>

#include "platform/JavaInstance.h"

namespace engine {
namespace {

// Lets a failed lookup list what the caller passed, in the same form as a declared parameter list.
std::vector<JavaKind> KindsOf(std::span<const JavaValue> values) {
    std::vector<JavaKind> kinds;
    kinds.reserve(values.size());
    for (auto& v : values) kinds.push_back(v.Kind());
    return kinds;
}

// Count, order and kinds must all agree, with no conversion: an Int argument does not match a Long
// parameter. Null arguments match by the kind they carry.
bool Matches(const std::vector<JavaKind>& parameters, std::span<const JavaValue> arguments) {
    if (parameters.size() != arguments.size()) return false;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] != arguments[i].Kind()) return false;
    return true;
}

} // namespace

NativeClass::NativeClass(std::string name) : name_(std::move(name)) {}
NativeClass::~NativeClass() = default;

void NativeClass::AddConstructor(std::vector<JavaKind> parameters, Make make) {
    for (auto& c : constructors_)
        if (c.parameters == parameters)
            detail::BridgeProgrammerError("the constructor " + name_ + "(" + JavaParameterList(parameters) +
                                          ") is added twice; give each overload its own parameter kinds");
    constructors_.push_back({std::move(parameters), std::move(make)});
}

// The answer kind is not part of what tells overloads apart, as in Java, so two methods that
// differ only in it count as duplicates.
void NativeClass::AddMethod(std::string name, std::vector<JavaKind> parameters, JavaKind answer, Invoke invoke) {
    for (auto& m : methods_)
        if (m.name == name && m.parameters == parameters)
            detail::BridgeProgrammerError("the method " + name_ + "." + name + "(" + JavaParameterList(parameters) +
                                          ") is added twice; give each overload its own parameter kinds");
    methods_.push_back({std::move(name), std::move(parameters), answer, std::move(invoke)});
}

void NativeClass::AddStaticField(std::string name, JavaKind kind, Read read) {
    for (auto& f : fields_)
        if (f.name == name) detail::BridgeProgrammerError("the static field " + name_ + "." + name + " is added twice");
    fields_.push_back({std::move(name), kind, std::move(read)});
}

const NativeClass::Method& NativeClass::Resolve(std::string_view method, std::span<const JavaValue> arguments,
                                                JavaKind answer) const {
    for (auto& m : methods_) {
        if (m.name != method || !Matches(m.parameters, arguments)) continue;
        // Name and parameters pick out one method, so no later entry could fit and the search can
        // stop with a message that tells the real answer kind.
        if (m.answer != answer)
            throw JavaException("no method " + std::string(method) + "(" + JavaParameterList(KindsOf(arguments)) +
                                ") answering " + std::string(JavaKindName(answer)) + " on " + name_ + " (it answers " +
                                std::string(JavaKindName(m.answer)) + ")");
        return m;
    }
    throw JavaException("no method " + std::string(method) + "(" + JavaParameterList(KindsOf(arguments)) + ") on " +
                        name_);
}

// Failures inside the constructor come out as JavaException with the class and parameter list, so
// callers handle them like a missing constructor.
std::shared_ptr<detail::JavaInstance> NativeClass::Construct(std::span<const JavaValue> arguments) {
    for (auto& c : constructors_) {
        if (!Matches(c.parameters, arguments)) continue;
        std::unique_ptr<NativeObject> object;
        try {
            object = c.make(arguments);
        } catch (const std::exception& e) {
            throw JavaException("exception in " + name_ + "(" + JavaParameterList(c.parameters) + "): " + e.what());
        }
        // Every instance must have an object, because calls dereference it without a check.
        if (!object)
            throw JavaException("exception in " + name_ + "(" + JavaParameterList(c.parameters) +
                                "): the constructor made no object");
        // The instance shares ownership of its class, so the class outlives its objects. This
        // needs the class itself to be held by a shared_ptr. The live count rises only here, after
        // construction has succeeded.
        return std::make_shared<detail::JavaInstance>(shared_from_this(), std::move(object));
    }
    throw JavaException("no constructor " + name_ + "(" + JavaParameterList(KindsOf(arguments)) + ")");
}

// The reader runs at every read, so the field can follow changing state. What it throws passes
// through unchanged.
JavaValue NativeClass::ReadStatic(std::string_view field, JavaKind kind) const {
    for (auto& f : fields_) {
        if (f.name != field) continue;
        if (f.kind != kind)
            throw JavaException("no static field " + std::string(field) + " of type " +
                                std::string(JavaKindName(kind)) + " on " + name_ + " (it is " +
                                std::string(JavaKindName(f.kind)) + ")");
        return f.read();
    }
    throw JavaException("no static field " + std::string(field) + " on " + name_);
}

} // namespace engine
