/*
 * Holds the error line shared by the header's single-resource load templates.
 */
#include "kernel/ResourceService.h"

namespace Brasswick::Core {

void ResourceService::ReportMissing(const std::string& path, const std::string& name) {
    Engine::Log::Error("Unable to load resource " + path + name);
}

} // namespace Brasswick::Core
