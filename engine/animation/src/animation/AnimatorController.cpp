/*
 * Checks a controller's parameters, layers, states and transitions, and turns names or hashes into
 * list indices. Validate reports findings to the context under paths such as
 * "layers/0/states/2/clip" and carries on, so one pass can gather several. The lookups scan their
 * lists in order and return the first match, so an earlier entry wins over a later duplicate.
 * Nothing is cached, so a returned index holds only while the list keeps its order.
 */
#include "engine/animation/AnimatorController.h"

#include <set>

#include "engine/animation/Animator.h"
#include "engine/io/ValidationContext.h"

namespace engine {

namespace {
bool IsParameterType(const std::string& t) { return t == "Float" || t == "Int" || t == "Bool" || t == "Trigger"; }
bool IsConditionMode(const std::string& m) {
    return m == "If" || m == "IfNot" || m == "Greater" || m == "Less" || m == "Equals" || m == "NotEqual";
}
} // namespace

void AnimatorController::Validate(ValidationContext& context) {
    std::set<std::string> params;
    for (size_t p = 0; p < parameters.size(); ++p) {
        const std::string where = "parameters/" + std::to_string(p);
        if (!IsParameterType(parameters[p].type))
            context.Error(where + "/type", "'" + parameters[p].type + "' is not Float, Int, Bool or Trigger");
        // insert().second is false when the name is already in the set, so the error lands on the
        // later of two equal names. The set must be full before the layers are checked, because
        // conditions look their parameter up in it.
        if (!params.insert(parameters[p].name).second)
            context.Error(where + "/name", "parameter '" + parameters[p].name + "' is declared twice");
    }
    for (size_t l = 0; l < layers.size(); ++l) {
        const auto& layer = layers[l];
        const std::string where = "layers/" + std::to_string(l);
        if (layer.states.empty()) context.Warning(where + "/states", "layer '" + layer.name + "' has no states");
        std::set<std::string> names, destinations;
        // Filled ahead of the state loop so that a transition may lead to a state further down the
        // list, or back to its own. The names set instead grows during the loop, which is what
        // exposes repeats.
        for (const auto& st : layer.states) destinations.insert(st.name);
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const auto& st = layer.states[s];
            if (st.name.empty()) context.Error(where + "/states/" + std::to_string(s) + "/name", "must not be empty");
            else if (!names.insert(st.name).second)
                context.Error(where + "/states/" + std::to_string(s) + "/name",
                              "state '" + st.name + "' is named twice in layer '" + layer.name + "'");
            for (size_t t = 0; t < st.transitions.size(); ++t) {
                const auto& tr = st.transitions[t];
                const std::string tw = where + "/states/" + std::to_string(s) + "/transitions/" + std::to_string(t);
                if (!destinations.count(tr.destination))
                    context.Error(tw + "/destination",
                                  "no state named '" + tr.destination + "' in layer '" + layer.name + "'");
                if (!tr.hasExitTime && tr.conditions.empty())
                    context.Error(tw, "a transition needs an exit time or a condition");
                if (tr.duration < 0) context.Error(tw + "/duration", "must be >= 0");
                for (size_t c = 0; c < tr.conditions.size(); ++c) {
                    const auto& cond = tr.conditions[c];
                    const std::string cw = tw + "/conditions/" + std::to_string(c);
                    if (!params.count(cond.parameter))
                        context.Error(cw + "/parameter", "no parameter named '" + cond.parameter + "'");
                    if (!IsConditionMode(cond.mode))
                        context.Error(cw + "/mode",
                                      "'" + cond.mode + "' is not If, IfNot, Greater, Less, Equals or NotEqual");
                }
            }
            if (st.clip.Name().empty())
                context.Warning(where + "/states/" + std::to_string(s) + "/clip",
                                "state '" + st.name + "' has no clip and shows the rest pose");
        }
        // The state loop has ended, so names now holds every non-empty state name of this layer.
        // An empty defaultState passes, as DefaultState can fall back to index 0.
        if (!layer.defaultState.empty() && !names.count(layer.defaultState))
            context.Error(where + "/defaultState",
                          "no state named '" + layer.defaultState + "' in layer '" + layer.name + "'");
        if (layer.weight < 0 || layer.weight > 1) context.Error(where + "/weight", "must lie in 0..1");
    }
}

int AnimatorController::FindState(int layer, int32_t hash) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& l = layers[static_cast<size_t>(layer)];
    for (size_t i = 0; i < l.states.size(); ++i) {
        // Accepts the hash of the bare name or of the layer-qualified one: state "Run" in layer
        // "Base" matches "Run" and "Base.Run". Both are hashed anew for each state visited.
        if (Animator::StringToHash(l.states[i].name) == hash ||
            Animator::StringToHash(l.name + "." + l.states[i].name) == hash)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 only for a bad layer index or a layer without states. With states "Idle" and "Run", a
// defaultState of "Run" yields 1 and an unknown "Jump" yields 0.
int AnimatorController::DefaultState(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& l = layers[static_cast<size_t>(layer)];
    if (l.states.empty()) return -1;
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == l.defaultState) return static_cast<int>(i);
    return 0;
}

} // namespace engine

namespace engine {

// Compares the text itself, so unlike FindState it does not accept a name with the layer put in
// front.
int AnimatorController::FindStateByName(int layer, const std::string& name) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parameters belong to the whole controller, hence no layer argument.
int AnimatorController::FindParameter(int32_t hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (Animator::StringToHash(parameters[i].name) == hash) return static_cast<int>(i);
    return -1;
}

} // namespace engine
