/*
 * Looks the class up once, in the current engine's bridge, and passes static reads and
 * constructions on to it. An unknown name throws in the constructor, so the other methods use
 * class_ without a null test.
 */
#include "engine/platform/JavaClass.h"

#include "engine/core/Engine.h"
#include "engine/platform/JavaBridge.h"
#include "platform/JavaInstance.h"

namespace engine {

JavaClass::JavaClass(std::string_view className) : class_(Engine::Current().System<JavaBridge>().Find(className)) {
    if (!class_) throw JavaException("no class " + std::string(className));
}

const std::string& JavaClass::Name() const { return class_->Name(); }

JavaValue JavaClass::GetStaticWith(std::string_view field, JavaKind kind) const {
    return class_->ReadStatic(field, kind);
}

JavaObject JavaClass::NewWith(std::vector<JavaValue> arguments) const {
    return JavaObject(class_->Construct(arguments));
}

} // namespace engine
