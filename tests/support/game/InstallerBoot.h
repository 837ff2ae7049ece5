#pragma once
// A test fixture that boots the game's installer by hand: an "Installer" object with the boot
// scene's settings, of the installer class the test names (a subclass of MainGameInstaller that
// puts something of its own in), which starts in its first frame. The fixture holds what such a
// boot needs for the test's length: the stepped runtime, the repository's data, a log recorder
// and a headless platform; the test's SetUp makes the boot files and sets the platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/BootTestSupport.h"
#include "kernel/KernelServicesTestSupport.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

namespace TestSupport {

template <class Param>
class InstallerBootTest : public ::testing::TestWithParam<Param> {
protected:
    template <class Installer>
    static Installer* StartInstaller() {
        const std::string scene = ReadText(SourceDir() / "data/Resources/Scenes/Boot.json");
        auto parsed = Engine::Json::ParseLimited(scene);
        EXPECT_TRUE(parsed);
        auto settings = std::make_shared<Brasswick::Core::MainGameInstaller::Settings>();
        auto read = Engine::Json::FromJson(*settings, parsed.value["objects"][0]["components"][0]["fields"]["_settings"]);
        EXPECT_TRUE(read) << read.error;
        auto* installer = Engine::GameObject::Create("Installer")->AddComponent<Installer>();
        installer->_settings = settings;
        return installer;
    }

    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    KernelServicesTest::LogRecorder log;
    std::shared_ptr<Engine::HeadlessPlatform> _platform = std::make_shared<Engine::HeadlessPlatform>();
    std::unique_ptr<KernelServicesTest::BootFiles> _files;
};

} // namespace TestSupport
