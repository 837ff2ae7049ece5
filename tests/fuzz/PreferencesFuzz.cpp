// The preferences file: loaded by the store at construction (a file of the wrong form is moved
// aside and the store starts empty). Whatever loads must save and load again to the same
// values.
#include "engine/io/Preferences.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    static const FuzzSupport::TempFolder folder("preferences");
    const auto file = folder.path() / "preferences.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        Engine::Preferences store(file);
        const std::string name = store.GetString("playerName", "none");
        const int32_t level = store.GetInt("level", -1);
        const float volume = store.GetFloat("musicVolume", -1.0f);
        // A change forces a write of everything that loaded; a second store reads it back.
        store.SetInt("fuzzWritten", 1);
        if (!store.Save()) FuzzSupport::Fail("a loaded store could not be saved");
        Engine::Preferences again(file);
        if (again.GetString("playerName", "none") != name || again.GetInt("level", -1) != level ||
            again.GetFloat("musicVolume", -1.0f) != volume || again.GetInt("fuzzWritten") != 1)
            FuzzSupport::Fail("preferences changed on a save and load");
    }
    folder.Clear();
    return 0;
}
