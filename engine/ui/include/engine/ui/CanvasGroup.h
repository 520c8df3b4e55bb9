#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

// Fades and gates a whole subtree of user-interface elements: the alphas of nested groups
// multiply; a group with blocksRaycasts off lets pointer events pass through its subtree, and with
// interactable off its buttons, toggles and fields take no input.
class CanvasGroup final : public Component {
public:
    static constexpr std::string_view RegisteredName = "CanvasGroup";
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of the enabled groups on this object and above it.
    static float AlphaOf(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);
    static bool Interactable(const SceneObject& object);

    void Fields(FieldVisitor& f) override;
};

} // namespace engine
