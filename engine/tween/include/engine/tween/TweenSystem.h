#pragma once
#include <memory>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// Owns and advances every tween and sequence of an engine. Runs in FramePhase::Late with order 100,
// so tweens move after LateTick and before animation, timelines and the camera rig.
// Added by the tween module; reached through the Tweens facade and the handles.
class TweenSystem final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "tween";
    TweenSystem();
    ~TweenSystem() override;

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
