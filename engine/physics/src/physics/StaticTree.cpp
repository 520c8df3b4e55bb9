/*
 * Rebuilds a Bullet bounds tree in place and counts the nodes a box query visits. The old tree is
 * first walked to gather its leaves and inner nodes, and only then does the recursive build
 * overwrite their links. No node is made or freed: a binary tree of n leaves has n - 1 inner
 * nodes, so those gathered are just enough.
 */
#include "physics/StaticTree.h"

#include <algorithm>
#include <vector>

namespace engine::physics_detail {
namespace {

struct Builder {
    std::vector<btDbvtNode*> leaves;
    std::vector<btDbvtNode*> inner; // free inner nodes, taken as the new tree needs them
    size_t nextInner = 0;

    // Builds the subtree over leaves [begin, end), which must not be empty, and returns its root.
    // It reorders the leaves within that range only.
    btDbvtNode* Build(size_t begin, size_t end, btDbvtNode* parent) {
        if (end - begin == 1) {
            leaves[begin]->parent = parent;
            return leaves[begin];
        }
        // Two boxes are grown: that of the leaf centres, which picks the split axis, and that of
        // the full bounds, against which a long leaf is judged.
        btVector3 lo = leaves[begin]->volume.Center(), hi = lo;
        btVector3 spanLo = leaves[begin]->volume.Mins(), spanHi = leaves[begin]->volume.Maxs();
        for (size_t i = begin + 1; i < end; ++i) {
            const btDbvtVolume& v = leaves[i]->volume;
            lo.setMin(v.Center());
            hi.setMax(v.Center());
            spanLo.setMin(v.Mins());
            spanHi.setMax(v.Maxs());
        }
        const int axis = (hi - lo).maxAxis();
        size_t mid = begin + (end - begin) / 2;
        if (end - begin > 2) {
            // A leaf as long as half the node stays out of the split: whichever half took it would
            // span the node.
            size_t longest = begin;
            float longestLength = -1;
            for (size_t i = begin; i < end; ++i) {
                const float length = leaves[i]->volume.Lengths()[axis];
                if (length > longestLength) {
                    longestLength = length;
                    longest = i;
                }
            }
            // Where the leaves together span 100 along the axis, a leaf of 50 or more becomes a
            // child by itself, while with a longest leaf of 49 the range is halved.
            if (2 * longestLength >= spanHi[axis] - spanLo[axis]) {
                std::swap(leaves[begin], leaves[longest]);
                mid = begin + 1;
            } else {
                // Only the halves matter, not the order within them, so a partition about the
                // median is enough and costs less than a full sort.
                std::nth_element(leaves.begin() + static_cast<std::ptrdiff_t>(begin),
                                 leaves.begin() + static_cast<std::ptrdiff_t>(mid),
                                 leaves.begin() + static_cast<std::ptrdiff_t>(end),
                                 [axis](const btDbvtNode* a, const btDbvtNode* b) {
                                     return a->volume.Center()[axis] < b->volume.Center()[axis];
                                 });
            }
        }
        // Taken before the children are built, so a parent gets a lower address than the nodes
        // below it.
        btDbvtNode* node = inner[nextInner++];
        node->parent = parent;
        node->childs[0] = Build(begin, mid, node);
        node->childs[1] = Build(mid, end, node);
        // The bounds come from the children, so both must be finished first.
        Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
        return node;
    }
};

} // namespace

void RebuildStaticTree(btDbvt& tree) {
    if (!tree.m_root) return;
    Builder b;
    b.leaves.reserve(static_cast<size_t>(tree.m_leaves));
    b.inner.reserve(static_cast<size_t>(tree.m_leaves));
    std::vector<btDbvtNode*> stack{tree.m_root};
    while (!stack.empty()) {
        btDbvtNode* n = stack.back();
        stack.pop_back();
        if (n->isleaf()) {
            b.leaves.push_back(n);
        } else {
            b.inner.push_back(n);
            stack.push_back(n->childs[1]);
            stack.push_back(n->childs[0]);
        }
    }
    // Taken by address in the order the build visits them (depth first), so that the nodes of a
    // subtree lie close together in memory and a query's walk down stays in fewer cache lines.
    std::sort(b.inner.begin(), b.inner.end());
    tree.m_root = b.Build(0, b.leaves.size(), nullptr);
}

size_t StaticTreeNodesVisited(const btDbvt& tree, const btVector3& lo, const btVector3& hi) {
    if (!tree.m_root) return 0;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    size_t visited = 0;
    std::vector<const btDbvtNode*> stack{tree.m_root};
    while (!stack.empty()) {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        // Counted before the bounds test, so nodes that turn out to miss the box count as well.
        ++visited;
        if (!Intersect(n->volume, box) || n->isleaf()) continue;
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
    }
    return visited;
}

} // namespace engine::physics_detail
