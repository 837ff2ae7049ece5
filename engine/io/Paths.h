#pragma once
// Where the program keeps its files: the persistent data folder (saves, preferences, the log
// file) and the read-only designer data root. Both can be redirected: the app's --save-dir and
// every test point the persistent folder at a folder of their own.
#include <filesystem>

namespace Engine {

class Paths {
public:
    // $XDG_DATA_HOME/cindervale, else ~/.local/share/cindervale, unless set. Created on first
    // use after every change; a folder that cannot be created is logged and still answered.
    static std::filesystem::path PersistentDataPath();
    // An empty path goes back to the default. Relative paths are made absolute now, so later
    // changes of the working folder do not move the saves.
    static void SetPersistentDataPath(const std::filesystem::path& path);

    // "data" beside the executable when that folder exists, else ./data.
    static std::filesystem::path DataRoot();
    // An empty path goes back to the default.
    static void SetDataRoot(const std::filesystem::path& path);

    // The read-only folder of files shipped with the program (the packed archives live in
    // "Bundles/Android/" inside it): "Shipped" beside the executable, unless set.
    static std::filesystem::path ShippedFilesPath();
    // An empty path goes back to the default.
    static void SetShippedFilesPath(const std::filesystem::path& path);

    // The defaults, ignoring what was set.
    static std::filesystem::path DefaultPersistentDataPath();
    static std::filesystem::path DefaultDataRoot();
    static std::filesystem::path DefaultShippedFilesPath();
};

} // namespace Engine
