#pragma once
#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// Owns and advances every tween and sequence of an engine. Runs in FramePhase::Late with order 100,
// so tweens move after LateTick and before animation, timelines and the camera rig.
// Reached through the Tweens facade and the handles; the facade adds it to the current engine.
class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The engine's tween system, added when missing.
    static TweenSystem& Of(Engine& engine);
    // The current engine's tween system; null without an engine.
    static TweenSystem* Current();

    int Order() const override { return 100; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Late; }
    void Run(FramePhase phase, float dt) override;
    void Shutdown() override;

    void SetDefaults(bool recycleAllByDefault, bool useSafeMode);
    bool SafeMode() const;
    bool RecycleByDefault() const;

    struct Impl;
    Impl& Internals() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
