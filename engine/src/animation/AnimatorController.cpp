/*
 * Checks layer data for mistakes and turns state hashes and default names into state indices.
 * Validate only reports to its context and leaves the layers as they are. The two lookups read the
 * same layers, return -1 where no state fits, and do not need Validate to have run.
 */
#include "engine/animation/AnimatorController.h"

#include <set>

#include "engine/animation/Animator.h"
#include "engine/io/ValidationContext.h"

namespace engine {

void AnimatorController::Validate(ValidationContext& context) {
    for (size_t l = 0; l < layers.size(); ++l) {
        const auto& layer = layers[l];
        const std::string where = "layers/" + std::to_string(l);
        if (layer.states.empty()) context.Warning(where + "/states", "layer '" + layer.name + "' has no states");
        std::set<std::string> names;
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const auto& st = layer.states[s];
            if (st.name.empty()) context.Error(where + "/states/" + std::to_string(s) + "/name", "must not be empty");
            else if (!names.insert(st.name).second)
                context.Error(where + "/states/" + std::to_string(s) + "/name",
                              "state '" + st.name + "' is named twice in layer '" + layer.name + "'");
            if (st.clip.Name().empty())
                context.Warning(where + "/states/" + std::to_string(s) + "/clip",
                                "state '" + st.name + "' has no clip and shows the rest pose");
        }
        // An empty default name is accepted because DefaultState then falls back to state 0.
        // Unnamed states were not put in names, so they cannot match here.
        if (!layer.defaultState.empty() && !names.count(layer.defaultState))
            context.Error(where + "/defaultState", "no state named '" + layer.defaultState + "' in layer '" +
                                                       layer.name + "'");
        if (layer.weight < 0 || layer.weight > 1) context.Error(where + "/weight", "must lie in 0..1");
    }
}

// Accepts the hash of the bare name or of "layer.state": state "Run" in layer "Base" answers to
// "Run" and "Base.Run". The first match wins, and names are hashed again on each call.
int AnimatorController::FindState(int layer, int32_t hash) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& l = layers[static_cast<size_t>(layer)];
    for (size_t i = 0; i < l.states.size(); ++i) {
        if (Animator::StringToHash(l.states[i].name) == hash ||
            Animator::StringToHash(l.name + "." + l.states[i].name) == hash)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 only for a layer out of range or without states; an unmatched default name yields state
// 0.
int AnimatorController::DefaultState(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& l = layers[static_cast<size_t>(layer)];
    if (l.states.empty()) return -1;
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == l.defaultState) return static_cast<int>(i);
    return 0;
}

} // namespace engine
