// The administration wire records: their keys and nulls as written, enums as
// integers, and what reads back.
#include "backend/api/WireJson.h"
#include "backend/api/admin/AdminModels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Brasswick::Core::Halvix::Admin::Models;
namespace WireJson = Brasswick::Core::Halvix::Common::WireJson;

template <class T>
T Read(const std::string& text) {
    T record;
    auto read = WireJson::FromText(record, text);
    EXPECT_TRUE(read) << read.error;
    return record;
}

TEST(AdminModelsTest, RecordsWriteEveryKeyInOrderWithNullsAndEnumsAsIntegers) {
    CatalogItem item;
    item.ItemId = "dragon_pack";
    item.VirtualCurrencyPrices = std::map<std::string, uint32_t>{{"GE", 4000000000u}};
    item.RealCurrencyPrices = std::map<std::string, uint32_t>{{"RM", 199}};
    UpdateCatalogItemsRequest update;
    update.Catalog = std::vector<std::shared_ptr<CatalogItem>>{std::make_shared<CatalogItem>(item)};
    update.CatalogVersion = "main";

    CreatePlayerStatisticDefinitionRequest create;
    create.StatisticName = "score";
    create.AggregationMethod = StatisticAggregationMethod::Max;
    create.VersionChangeInterval = StatisticResetIntervalOption::Week;

    VirtualCurrencyData gems;
    gems.CurrencyCode = "GE";
    gems.InitialDeposit = 5;
    AddVirtualCurrencyTypesRequest currencies;
    currencies.VirtualCurrencies = std::vector<std::shared_ptr<VirtualCurrencyData>>{std::make_shared<VirtualCurrencyData>(gems)};

    struct Case {
        const char* what;
        std::string written;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"catalog update", WireJson::ToText(update),
         R"({"Catalog":[{"Bundle":null,"CanBecomeCharacter":false,"CatalogVersion":null,"Consumable":null,)"
         R"("Container":null,"CustomData":null,"Description":null,"DisplayName":null,"InitialLimitedEditionCount":0,)"
         R"("IsLimitedEdition":false,"IsStackable":false,"IsTradable":false,"ItemClass":null,"ItemId":"dragon_pack",)"
         R"("ItemImageUrl":null,"RealCurrencyPrices":{"RM":199},"Tags":null,"VirtualCurrencyPrices":{"GE":4000000000}}],)"
         R"("CatalogVersion":"main","SetAsDefaultCatalog":null})"},
        {"statistic definition", WireJson::ToText(create),
         R"({"AggregationMethod":2,"StatisticName":"score","VersionChangeInterval":3})"},
        {"currencies", WireJson::ToText(currencies),
         R"({"VirtualCurrencies":[{"CurrencyCode":"GE","DisplayName":null,"InitialDeposit":5,"RechargeMax":null,"RechargeRate":null}]})"},
        {"delete", WireJson::ToText(DeletePlayerRequest{}), R"({"PlayerId":null})"},
        {"multiple title data", WireJson::ToText(SetMultipleTitleDataRequest{}), R"({"Version":null,"Data":null})"},
        {"store update", WireJson::ToText(UpdateStoreItemsRequest{}),
         R"({"CatalogVersion":null,"MarketingData":null,"Store":null,"StoreId":null})"},
        {"revision", WireJson::ToText(GetCloudCodeRevisionRequest{}), R"({"Revision":null,"Version":null})"},
        {"blank", WireJson::ToText(GetCloudCodeVersionsRequest{}), "{}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

TEST(AdminModelsTest, ResultsReadTheirAnswersAndLeaveAbsentKeysAtTheirDefaults) {
    auto revision = Read<GetCloudCodeRevisionResult>(
        R"({"CreatedAt":"2026-01-02T03:04:05Z","Files":[{"FileContents":"handlers.x = 1;","Filename":"main.js"}],)"
        R"("IsPublished":true,"Revision":7,"Version":2})");
    EXPECT_EQ(revision.CreatedAt.ToUnixMs(), 1767323045000);
    ASSERT_TRUE(revision.Files && revision.Files->size() == 1);
    EXPECT_EQ((*revision.Files)[0]->Filename, "main.js");
    EXPECT_TRUE(revision.IsPublished);
    EXPECT_EQ(revision.Revision, 7);
    // What it writes reads back the same.
    auto again = Read<GetCloudCodeRevisionResult>(WireJson::ToText(revision));
    EXPECT_EQ(WireJson::ToText(again), WireJson::ToText(revision));

    // Keys that differ only in case still read.
    auto definitions = Read<GetPlayerStatisticDefinitionsResult>(
        R"({"statistics":[{"aggregationMethod":3,"CurrentVersion":4,"StatisticName":"fire","VersionChangeInterval":1}]})");
    ASSERT_TRUE(definitions.Statistics && definitions.Statistics->size() == 1);
    const auto& definition = *(*definitions.Statistics)[0];
    EXPECT_EQ(definition.AggregationMethod, StatisticAggregationMethod::Sum);
    EXPECT_EQ(definition.CurrentVersion, 4u);
    EXPECT_EQ(definition.VersionChangeInterval, StatisticResetIntervalOption::Hour);

    auto store = Read<GetStoreItemsResult>(R"({"StoreId":"main","Store":[{"ItemId":"a","DisplayPosition":2}]})");
    EXPECT_FALSE(store.Source) << "no key, no source";
    EXPECT_EQ(store.StoreId, "main");
    EXPECT_EQ((*store.Store)[0]->DisplayPosition, 2u);
    EXPECT_EQ(Read<GetStoreItemsResult>(R"({"Source":2})").Source, SourceType::GameClient);

    // An empty answer: every field at its default.
    auto empty = Read<GetCatalogItemsResult>("{}");
    EXPECT_FALSE(empty.Catalog);
    EXPECT_FALSE(empty.BackendError);
    auto versions = Read<GetCloudCodeVersionsResult>("{}");
    EXPECT_FALSE(versions.Versions);
    auto created = Read<CreatePlayerStatisticDefinitionResult>("{}");
    EXPECT_FALSE(created.Statistic);
    Read<BlankResult>("{}");
    auto currencies = Read<ListVirtualCurrencyTypesResult>(R"({"VirtualCurrencies":[{"CurrencyCode":"GE","RechargeRate":60}]})");
    EXPECT_EQ((*currencies.VirtualCurrencies)[0]->RechargeRate, 60);
    EXPECT_FALSE((*currencies.VirtualCurrencies)[0]->RechargeMax);
}

} // namespace
