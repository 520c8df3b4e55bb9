#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/platform/NativeClass.h"

namespace engine {

class Engine;

// The registry of the Java-style bridge: full Java class names mapped onto native classes
// (NativeClass), one registry per engine. JavaClass and JavaObject::New look classes up here.
//
// A new bridge offers the engine's own classes:
// - "com.tarn.engine.Player" (PlayerClassName) with the static Object field "currentActivity"
//   (CurrentActivityField): the host activity, one object of class "com.tarn.engine.Activity"
//   for the bridge's lifetime;
// - the program's plug-in classes (RegisterPluginClass), made for this bridge's engine.
// Register() adds a class or replaces the one of the same name (a test or a platform may
// substitute its own).
//
// The platform module makes the engine's bridge when it is assembled, so the plug-in classes are
// registered before that. Once per frame (end of frame) the bridge ticks its classes with the
// unscaled frame time.
class JavaBridge final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "platform";
    static constexpr std::string_view PlayerClassName = "com.tarn.engine.Player";
    static constexpr std::string_view CurrentActivityField = "currentActivity";
    static constexpr std::string_view ActivityClassName = "com.tarn.engine.Activity";

    // Makes one of the program's plug-in classes for an engine's bridge.
    using PluginClassFactory = std::function<std::shared_ptr<NativeClass>(Engine&)>;

    // Adds a class that every bridge made from now on registers when it is made (a game's Java
    // plug-ins, or their desktop stand-ins); a second factory for the same name replaces the
    // first. The list is process-wide and filled by explicit calls at start-up, as the component
    // registry is. The factory's class must carry the given name.
    static void RegisterPluginClass(std::string className, PluginClassFactory factory);

    explicit JavaBridge(Engine& engine);
    ~JavaBridge() override;

    void Register(std::shared_ptr<NativeClass> nativeClass);
    // The class registered under the name, or null.
    std::shared_ptr<NativeClass> Find(std::string_view className) const;
    // The class under the name when it is a T (a stand-in's own type), or null.
    template <class T> T* FindAs(std::string_view className) const { return dynamic_cast<T*>(Find(className).get()); }

    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::EndOfFrame; }
    void Run(FramePhase phase, float dt) override;
    void Shutdown() override;

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<NativeClass>, std::less<>> classes_;
};

} // namespace engine
