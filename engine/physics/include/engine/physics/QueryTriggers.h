#pragma once

namespace engine {

// Whether a query hits trigger colliders: as Physics::QueriesHitTriggers() says, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

} // namespace engine
