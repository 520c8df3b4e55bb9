#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::detail {

// The engine's lists of live components: every live component, and one list per tick holding the
// components whose type overrides that tick (decided from the type when it is added). The frame
// runs a tick over its list.
enum class LiveList : uint8_t { All = 0, PhysicsTick = 1, Tick = 2, LateTick = 3 };
inline constexpr size_t kLiveListCount = 4;
inline constexpr LiveList kLiveLists[kLiveListCount] = {LiveList::All, LiveList::PhysicsTick, LiveList::Tick,
                                                        LiveList::LateTick};

constexpr size_t IndexOf(LiveList list) { return static_cast<size_t>(list); }
// A component's tick lists as bits: bit IndexOf(list) for each tick list it joins.
constexpr uint8_t TickBit(LiveList list) { return static_cast<uint8_t>(1u << IndexOf(list)); }

} // namespace engine::detail
