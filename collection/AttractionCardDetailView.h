#pragma once
// The nest card details dialog ("OverlayAttractionCardDetails"): one nest
// card, upgraded through the store service. While an upgrade waits (the
// missing-resources dialog may be open over it) the card's preview camera is
// off. The opener sets the card's list object, then calls InitializeTicwork.
#include <memory>

#include "collection/AttractionListViewItemUI.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"

namespace Brasswick::Services {
class CindervaleStoreService;
}
namespace Ticwork {
class IUpgradeableCurrency;
}

namespace Cindervale {

class AttractionCardDetailView : public Engine::ComponentImpl<AttractionCardDetailView, Brasswick::UI::OverlayBase> {
public:
    Engine::Ref<AttractionListViewItemUI> AttractionItem;

    ENGINE_JSON_FIELDS(AttractionCardDetailView, Brasswick::UI::OverlayBase, AttractionItem)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AttractionCardDetailView>& fields);

    virtual void InitializeTicwork();
    void OnUpgradeSelected(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& upgradeableCurrency);
    void UpdateView() override;
    void DismissSelected() override;

protected:
    std::shared_ptr<Brasswick::Services::CindervaleStoreService> _storeService;
};
ENGINE_CLASS(AttractionCardDetailView, Brasswick::UI::OverlayBase);

} // namespace Cindervale
