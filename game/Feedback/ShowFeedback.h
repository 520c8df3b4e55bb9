#pragma once
#include <cmath>
#include <string>

#include "Tarn/WindowsManager/WindowBase.h"
#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Feedback {

// Subscribes a component's handler to the onShow of the window found among its parents; without
// one, logs one error naming the component's type and object.
template <class T> void FollowParentWindow(T& component, void (T::*handler)(bool)) {
    if (auto* window = component.template GetComponentInParent<Tarn::WindowsManager::WindowBase>())
        window->onShow.Add(&component, handler);
    else engine::ContentError(component, "no window among its parents");
}

// The scale of a popping label `time` seconds in: from `from` to full size over `growTime`, with a
// small overshoot past full size on the way that makes it land.
inline float PopScale(float time, float growTime, float from, float overshoot) {
    const float t = growTime > 0 ? engine::Clamp01(time / growTime) : 1.0f;
    return from + (1.0f - from) * t + overshoot * std::sin(t * 3.14159265f);
}

} // namespace Feedback
