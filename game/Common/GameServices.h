#pragma once
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

// The game's class-wide state, kept per engine rather than in process globals: the registered
// SceneSingleton instances, the static events of the game flow, the player's statistics, the
// analytics events manager. A new engine (a test, a restart of the program) starts with none of it.
// The game's own module adds them when the engine is assembled (GameModule.h).
class GameServices final : public engine::EngineSystem {
public:
    static constexpr std::string_view OwningModule = "game";

    bool RunsIn(engine::FramePhase) const override { return false; }
    void Run(engine::FramePhase, float) override {}

    // The slot of a SceneSingleton type.
    engine::Ref<engine::Component>& SingletonSlot(std::type_index type) { return singletons_[type]; }

    // A piece of class-wide state of type T, default-made on first use.
    template <class T> T& Get() {
        auto& slot = state_[typeid(T)];
        if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> singletons_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> state_;
};
