#pragma once
// The collection screens' layout pass: every section's refresher runs (each waits
// its frames), then the scrolling content is laid out horizontally and vertically.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/widgets/LayoutTools.h"

namespace Cindervale::CollectionLayout {

inline Engine::Task<void> RefreshSectionsThenContent(std::vector<Engine::Ref<Brasswick::UI::LayoutGroupRefresher>> sections,
                                                     Engine::Ref<Engine::LayoutGroup> content) {
    std::vector<Engine::Task<void>> refreshes;
    for (const auto& section : sections)
        if (Brasswick::UI::LayoutGroupRefresher* refresher = section.Get()) refreshes.push_back(refresher->ForceRefresh());
    for (auto& refresh : refreshes) co_await refresh;
    Engine::LayoutGroup* group = content.Get();
    if (group == nullptr) co_return;
    group->CalculateLayoutInputHorizontal();
    group->CalculateLayoutInputVertical();
    group->SetLayoutHorizontal();
    group->SetLayoutVertical();
}

} // namespace Cindervale::CollectionLayout
