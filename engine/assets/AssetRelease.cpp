/*
 * Posts one sweep of the asset caches to the end of the frame and returns at once with an
 * operation that the posted callback fills in later.
 */
#include "engine/assets/AssetRelease.h"

#include "engine/animation/SkeletonData.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MainThread.h"
#include "engine/core/Template.h"

namespace Engine {

std::shared_ptr<const AssetReleaseOperation> ReleaseUnusedAssets() {
    auto operation = std::make_shared<AssetReleaseOperation>();
    MainThread::PostEndOfFrame([operation] {
        std::size_t total = 0;
        for (;;) {
            // Holders before what they hold.
            const std::size_t sweep = Template::ReleaseUnused() + DataAsset::ReleaseUnused() +
                                      SkeletonData::ReleaseUnused() + AudioClip::ReleaseUnused() +
                                      Resources::ReleaseUnused();
            if (sweep == 0) break;
            total += sweep;
        }
        // The count is stored before the done flag; the captured pointer keeps the operation alive
        // even if the caller drops its handle.
        operation->_released = total;
        operation->_done = true;
    });
    return operation;
}

} // namespace Engine
