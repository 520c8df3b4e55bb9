/*
 * Holds the native classes that answer to Java class names. Factories are collected in a
 * process-wide map; building a bridge registers the two host classes, then runs the factories for
 * its engine and files their results in classes_. Later lookups go through Find, which gives null
 * for an unknown name, and Run ticks what is filed there. A factory registered after a bridge is
 * built does not reach that bridge.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/core/Engine.h"
#include "platform/JavaInstance.h"

namespace engine {
namespace {

// Built on first use, so a registration made during static initialisation finds a live map
// whatever order the source files start in.
std::map<std::string, JavaBridge::PluginClassFactory, std::less<>>& PluginClassFactories() {
    static std::map<std::string, JavaBridge::PluginClassFactory, std::less<>> factories;
    return factories;
}

} // namespace

void JavaBridge::RegisterPluginClass(std::string className, PluginClassFactory factory) {
    if (!factory) detail::BridgeProgrammerError("the plug-in class " + className + " is registered without a factory");
    // A second registration under the same name replaces the first.
    PluginClassFactories()[std::move(className)] = std::move(factory);
}

JavaBridge::JavaBridge(Engine& engine) : engine_(engine) {
    // The host activity: one object for the bridge's lifetime, handed out by the player class.
    auto activityClass = std::make_shared<NativeClass>(std::string(ActivityClassName));
    activityClass->AddConstructor({}, [](std::span<const JavaValue>) { return std::make_unique<NativeObject>(); });
    auto activity = std::make_shared<JavaObject>(JavaObject(activityClass->Construct({})));
    Register(activityClass);

    auto player = std::make_shared<NativeClass>(std::string(PlayerClassName));
    // The getter shares ownership of the one activity handle, so repeated reads refer to the same
    // object.
    player->AddStaticField(std::string(CurrentActivityField), JavaKind::Object,
                           [activity] { return JavaValue(*activity); });
    Register(player);

    for (auto& [name, factory] : PluginClassFactories()) {
        std::shared_ptr<NativeClass> plugin = factory(engine);
        if (!plugin || plugin->Name() != name)
            detail::BridgeProgrammerError("the factory of the plug-in class " + name + " made " +
                                          (plugin ? "the class " + plugin->Name() : std::string("no class")) +
                                          "; make it return the class of the name it is registered under");
        Register(std::move(plugin));
    }
}

JavaBridge::~JavaBridge() = default;

void JavaBridge::Register(std::shared_ptr<NativeClass> nativeClass) {
    // The name is copied before the pointer is moved into the map. A class already filed under it
    // is replaced, host classes included, since plug-ins are registered after them.
    std::string name = nativeClass->Name();
    classes_[std::move(name)] = std::move(nativeClass);
}

std::shared_ptr<NativeClass> JavaBridge::Find(std::string_view className) const {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second;
}

void JavaBridge::Shutdown() {
    for (auto& [name, nativeClass] : classes_) nativeClass->Shutdown();
}

void JavaBridge::Run(FramePhase, float) {
    // The step passed in is ignored: classes tick on unscaled time, so slowing the game clock does
    // not slow them.
    const float unscaled = engine_.TimeData().unscaledDeltaTime;
    for (auto& [name, nativeClass] : classes_) nativeClass->Tick(unscaled);
}

} // namespace engine
