#pragma once
// A content that is only its id: no data, no stages, no collectors; every
// operation does nothing. For tests of code that asks the framework which
// content the player is in. Derive to add a saved record or more interfaces.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/IContent.h"

namespace Ticwork {

class IdOnlyContent : public IContent {
public:
    explicit IdOnlyContent(std::string id) : _id(std::move(id)) {}

    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    std::shared_ptr<IContentData> contentData() const override { return nullptr; }
    std::shared_ptr<IContentSavedData> contentSavedData() const override { return nullptr; }
    std::shared_ptr<IStage> currentStage() const override { return nullptr; }
    const std::vector<std::shared_ptr<ICollectorEntity>>& collectorEntities() const override { return _collectors; }
    std::string nextStageId() const override { return {}; }
    std::string currentStageId() const override { return {}; }
    int32_t currentStageIndex() const override { return -1; }
    void Initialize() override {}
    void BeginStage(std::shared_ptr<IStage>) override {}
    void EndStage() override {}
    void BeginAscension() override {}
    void EndAscension(double) override {}
    void AdvanceStage() override {}
    void Ascend() override {}

private:
    std::string _id;
    std::vector<std::shared_ptr<ICollectorEntity>> _collectors;
};
ENGINE_CLASS(IdOnlyContent, IContent);

} // namespace Ticwork
