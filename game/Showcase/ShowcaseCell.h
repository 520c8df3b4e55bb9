#pragma once
#include <string_view>

#include "Game/IPoolable.h"
#include "engine/core/Component.h"

namespace Showcase {

// A unit of the showcase's object pool: shown while handed out, switched off while pooled.
class ShowcaseCell final : public engine::Component, public IPoolable {
public:
    static constexpr std::string_view RegisteredName = "ShowcaseCell";
    UnitType Type() const override { return UnitType::Cell; }
    engine::SceneObject* Transform() const override { return &Owner(); }
    void Off() override { Owner().SetActive(false); }
    void Reset() override { Owner().SetActive(true); }
};

} // namespace Showcase
