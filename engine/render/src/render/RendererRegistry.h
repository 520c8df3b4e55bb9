#pragma once
// The Renderer system's lists of enabled renderers.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/BaseRenderer.h"

namespace engine {

// Every enabled renderer, in the order a frame collects their draws, and per kind of work
// (RendererWork) the ones that do it, in that same order. Kept by the renderers' Enabled() and
// Disabled(): a frame walks only the renderers of the work it does, never the scene.
//
// The order of the whole list is what it always was: a renderer joins at the end and one that
// leaves is replaced by the last. Draw order, material numbering and the particle systems' random
// draws follow it, so pictures stay the same from one version to the next.
class RendererRegistry {
public:
    struct Member {
        size_t slot; // position in All()
        Ref<BaseRenderer> renderer;
    };

    void Add(BaseRenderer& renderer);
    void Remove(const BaseRenderer& renderer);
    // Drops renderers destroyed since (their Disabled() comes only with the deferred destroy).
    void DropDestroyed();

    const std::vector<Ref<BaseRenderer>>& All() const { return all_; }
    // The members doing work (one RendererWork bit), in All()'s order.
    const std::vector<Member>& Doing(RendererWork work);
    size_t Count() const { return all_.size(); }
    size_t CountDoing(RendererWork work) const { return ListOf(work).members.size(); }

private:
    struct WorkList {
        std::vector<Member> members;
        bool sorted = true;
    };
    static constexpr RendererWork kLists[] = {kSimulates, kPrepares};
    WorkList& ListOf(RendererWork work) { return work == kSimulates ? simulated_ : prepared_; }
    const WorkList& ListOf(RendererWork work) const { return work == kSimulates ? simulated_ : prepared_; }
    void RemoveAt(size_t slot);

    std::vector<Ref<BaseRenderer>> all_;
    std::vector<uint8_t> work_;                  // each member's RendererWork bits, by slot
    std::unordered_map<uint64_t, size_t> slots_; // renderer id -> slot
    WorkList simulated_, prepared_;
};

} // namespace engine
