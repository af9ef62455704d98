// Visit of a 10,000-node tree (transforms and the matrix stack; plain nodes draw nothing).
#include <benchmark/benchmark.h>

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/nodes/KTNode.h"

using namespace kite;

namespace {

// 10 layers of 10 groups of 100 leaves: 10,000 leaves plus the inner nodes.
KTNode* buildTree(int leaves) {
    // The root comes from new rather than create, so it stays out of the autorelease pool and is
    // the caller's to release; releasing it frees the whole tree.
    KTNode* root = new KTNode();
    int made = 0;
    // Groups are made until the leaf count is reached, each holding up to 100 leaves, so 10,000
    // leaves give 100 groups.
    for (int i = 0; made < leaves; ++i) {
        KTNode* group = KTNode::create();
        group->setPosition(static_cast<float>(i), 1);
        // Z orders cycle through -1, 0 and 1 for groups and -2 to 2 for leaves, so z order differs
        // from insertion order.
        root->addChild(group, i % 3 - 1);
        for (int j = 0; j < 100 && made < leaves; ++j, ++made) {
            KTNode* leaf = KTNode::create();
            leaf->setPosition(static_cast<float>(j), static_cast<float>(i));
            leaf->setRotation(static_cast<float>(j));
            leaf->setAnchorPoint(KTPoint(0.5f, 0.5f));
            leaf->setContentSize(KTSize(10, 10));
            group->addChild(leaf, j % 5 - 2);
        }
    }
    // Popping the pool drops the autorelease references, leaving the nodes held only by their
    // parents.
    KTPoolManager::sharedPoolManager()->pop();
    return root;
}

void BM_VisitTree(benchmark::State& state) {
    KTNode* root = buildTree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        root->visit();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    root->release();
}
BENCHMARK(BM_VisitTree)->Arg(10000);

// The same tree with every transform dirty each frame (moving nodes).
void BM_VisitTreeMoving(benchmark::State& state) {
    KTNode* root = buildTree(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        // A new x each iteration dirties every leaf's transform, while the groups stay clean.
        x += 1;
        KTObject* group = nullptr;
        KTARRAY_FOREACH(root->getChildren(), group) {
            KTObject* leaf = nullptr;
            KTARRAY_FOREACH(static_cast<KTNode*>(group)->getChildren(), leaf) {
                static_cast<KTNode*>(leaf)->setPositionX(x);
            }
        }
        root->visit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    root->release();
}
BENCHMARK(BM_VisitTreeMoving)->Arg(10000);

} // namespace
