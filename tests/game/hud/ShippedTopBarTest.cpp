// The shipped game's top bar on the first day: each currency's counter shows that currency's
// icon from the image service, not the bare square its template starts with.
#include <gtest/gtest.h>

#include "assets/CindervaleImageService.h"
#include "economy/ICurrency.h"
#include "kernel/DiContainer.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/NavigationBars.h"

namespace {

class ShippedTopBar : public TestSupport::ShippedDay {
protected:
    ShippedTopBar() : ShippedDay("top-bar") {}
};

TEST_F(ShippedTopBar, EachCurrencyCounterShowsItsCurrencysIcon) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr) << "the first day is played";
    auto images = Brasswick::Core::DiContainer::Resolve<::Cindervale::CindervaleImageService>(false);
    ASSERT_NE(images, nullptr);
    auto* bar = ui->GetOverlay<Brasswick::UI::CindervaleFreemiumBar>();
    ASSERT_TRUE(bar != nullptr && bar->CurrencyListView.Get() != nullptr);
    const auto& items = bar->CurrencyListView->ListItems;
    ASSERT_FALSE(items.empty()) << "the bar counts the day's currencies";
    for (const auto& item : items) {
        ASSERT_TRUE(item);
        const auto currency = item->Currency();
        ASSERT_NE(currency, nullptr);
        SCOPED_TRACE(currency->staticDataId());
        const auto sprite = images->GetCurrencyImage(currency->staticDataId());
        ASSERT_TRUE(sprite.has_value()) << "the shipped images have the currency's icon";
        ASSERT_NE(item->CurrencyImage.Get(), nullptr);
        EXPECT_EQ(item->CurrencyImage->sprite(), sprite->qualifiedName());
    }
}

} // namespace
