#pragma once
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class PlayableDirector;

// Advances and evaluates every playing director once per frame (FramePhase::Late, order 300): after
// the animators, before the camera rig.
class TimelineSystem final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "timeline";
    int Order() const override { return 300; }
    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Late; }
    void Run(FramePhase phase, float dt) override;

    void Add(PlayableDirector& director);
    void Remove(PlayableDirector& director);

private:
    std::vector<Ref<PlayableDirector>> directors_;
};

} // namespace engine
