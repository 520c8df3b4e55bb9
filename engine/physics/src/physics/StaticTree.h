#pragma once
// The broadphase's tree of resting proxies, built anew so that sweeps, ray tests and pair searches
// visit a number of nodes logarithmic in its leaves whatever the layout of the scene.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstddef>

namespace engine::physics_detail {

// Rebuilds `tree` top-down from its leaves. The leaves stay the same nodes (the broadphase's
// proxies point at them) and the inner nodes are reused. Each inner node splits its leaves at the
// median of their centres along the longest axis of those centres; a leaf at least half as long
// as all the node's leaves together along that axis (a floor under a whole course) is a child of
// the node by itself. (Bullet's own top-down build splits where the counts balance best, on any
// axis: on a long narrow lane about half its splits run along the lane and leave nodes that span
// the whole course, so a query visits a number of nodes that grows with the course's length.)
void RebuildStaticTree(btDbvt& tree);

// How many nodes of `tree` a box query from lo to hi tests (for tests and benchmarks).
size_t StaticTreeNodesVisited(const btDbvt& tree, const btVector3& lo, const btVector3& hi);

} // namespace engine::physics_detail
