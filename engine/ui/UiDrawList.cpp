/*
 * Flattens the canvas hierarchies into one back-to-front list of graphics. Active canvases that
 * start a batch are sorted first, then each batch is walked depth first, parents before children.
 * The walk carries the canvas group effect and mask clip down by value, so what one branch changes
 * does not reach its siblings. A nested canvas that overrides sorting is left out of the
 * surrounding walk and collected as its own batch.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/ComponentQuery.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

#include <algorithm>

namespace Engine {

namespace {

struct BatchKey {
    int mode = 0;
    int layer = 0;
    int order = 0;
    std::vector<int> path;
    Canvas* canvas = nullptr;
};

// Sibling indices from the root down, behind a slot for the scene. The third child of the second
// root object gives {0, 1, 2}.
std::vector<int> HierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (; t != nullptr; t = t->parent()) path.push_back(t->GetSiblingIndex());
    path.push_back(0); // the scene, filled in by the caller
    std::reverse(path.begin(), path.end());
    return path;
}

CanvasGroup::Effect Down(const Transform* t, CanvasGroup::Effect effect) {
    ForEachComponent<CanvasGroup>(*t->gameObject(), [&](const CanvasGroup* g) {
        // A group that ignores its parents discards everything inherited before Apply runs for
        // this object.
        if (g->isActiveAndEnabled() && g->ignoreParentGroups()) effect = CanvasGroup::Effect{};
    });
    CanvasGroup::Apply(t, effect);
    return effect;
}

struct Collector {
    std::vector<UiDrawItem>& out;
    Canvas* batch;
    std::vector<UiClipNode>* clipNodes;

    void Visit(const Transform* t, CanvasGroup::Effect effect, bool clipped, Rect clip, int clipNode, bool isBatchRoot) {
        const GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        // The batch root is exempt from this test, as it may override sorting itself and would
        // otherwise end its own walk.
        if (!isBatchRoot) {
            // The object's first canvas decides, as GetComponent would find it.
            const Canvas* first = nullptr;
            ForEachComponent<Canvas>(*go, [&](const Canvas* c) {
                if (first == nullptr) first = c;
            });
            if (first != nullptr && first->isActiveAndEnabled() && first->overrideSorting())
                return; // drawn in its own batch
        }
        effect = Down(t, effect);
        const bool hidden = Mask::HidesOwnGraphic(t);
        ForEachComponent<Graphic>(*go, [&](Graphic* g) {
            if (g->isActiveAndEnabled())
                out.push_back(UiDrawItem{g, batch, effect.alpha, effect.blocksRaycasts, !hidden, clipped, clip, clipNode});
        });
        // The clip is taken after the object's own graphics are listed, so a mask cuts its
        // descendants but not itself.
        if (Rect own; Mask::ClipRectOf(t, own)) {
            if (clipped)
                Mask::Intersect(clip, own, clip);
            else
                clip = own;
            clipped = true;
            if (clipNodes != nullptr) {
                // The first mask becomes node 0 with parent -1, and a mask inside it node 1 with
                // parent 0. Indices count from the start of the shared list, so they stay valid
                // when further batches append.
                clipNodes->push_back(UiClipNode{t, clipNode});
                clipNode = static_cast<int>(clipNodes->size()) - 1;
            }
        }
        for (int i = 0, n = t->childCount(); i < n; ++i) Visit(t->GetChild(i), effect, clipped, clip, clipNode, false);
    }
};

} // namespace

std::vector<Canvas*> UiDrawList::SortedBatches() {
    std::vector<BatchKey> keys;
    for (Canvas* c : Canvas::ActiveCanvases()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!c->isRootCanvas() && !c->overrideSorting()) continue;
        BatchKey key;
        // Canvases outside screen space sort first, which puts them behind the screen space ones.
        key.mode = c->rootCanvas()->isScreenSpace() ? 1 : 0;
        key.layer = c->sortingLayerValue();
        key.order = c->sortingOrder();
        key.path = HierarchyPath(c->transform());
        key.path.front() = c->gameObject()->scene().handle();
        key.canvas = c;
        keys.push_back(std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const BatchKey& a, const BatchKey& b) {
        if (a.mode != b.mode) return a.mode < b.mode;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Paths compare element by element and a prefix sorts first, so on a tie a canvas comes
        // before one nested in it.
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back(k.canvas);
    return out;
}

void UiDrawList::Collect(std::vector<UiDrawItem>& out, std::vector<UiClipNode>* clipNodes) {
    out.clear();
    if (clipNodes != nullptr) clipNodes->clear();
    for (Canvas* batch : SortedBatches()) CollectBatch(batch, out, clipNodes);
}

void UiDrawList::CollectBatch(Canvas* batch, std::vector<UiDrawItem>& out, std::vector<UiClipNode>* clipNodes) {
    const Transform* root = batch->transform();
    // Groups above a nested batch root still apply, but the walk starts unclipped, so masks above
    // it do not.
    const CanvasGroup::Effect above = CanvasGroup::Resolve(root->parent());
    Collector{out, batch, clipNodes}.Visit(root, above, false, Rect{}, -1, true);
}

} // namespace Engine
