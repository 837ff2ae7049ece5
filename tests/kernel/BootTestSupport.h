#pragma once
// What a boot of the game needs in a test, for as long as the object lives: a fresh save folder,
// the app's packed archives (or an empty folder in their place), the JSON scenes and the shipped
// term files. Everything it sets is put back afterwards. Without an app in the build there are
// no packed archives: check Available() and skip.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/text/Localization.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/TestPaths.h"

namespace KernelServicesTest {

class BootFiles {
public:
    static bool Available() { return !TestSupport::AppPath().empty(); }

    // `tag` names the save folder; `withArchives` false puts an empty folder where they would be.
    explicit BootFiles(const std::string& tag, bool withArchives = true) {
        _save = std::filesystem::temp_directory_path() / ("cindervale-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_save);
        std::filesystem::create_directories(_save / "no-archives");
        Engine::Paths::SetPersistentDataPath(_save);
        Engine::Paths::SetShippedFilesPath(withArchives ? TestSupport::AppPath().parent_path() / "Shipped"
                                                        : _save / "no-archives");
        Engine::Preferences::Default().DeleteAll();
        Engine::SceneLoader::RegisterAll();
        Engine::LocalizationManager::Instance().LoadFromFolder(TestSupport::SourceDir() / "data" / "Localization");
    }
    ~BootFiles() {
        Engine::Template::ClearCache();
        Brasswick::Core::Messenger::Cleanup();
        Engine::LocalizationManager::Instance().Clear();
        Engine::Paths::SetShippedFilesPath({});
        Engine::Paths::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_save, ec);
    }
    BootFiles(const BootFiles&) = delete;
    BootFiles& operator=(const BootFiles&) = delete;

    const std::filesystem::path& SaveDir() const { return _save; }

private:
    std::filesystem::path _save;
};

} // namespace KernelServicesTest
