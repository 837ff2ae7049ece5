#pragma once
// The command line of the administration tool: one of the facade's five
// operations with its arguments, run as a task that answers whether the
// backend took it. The settings and the key are the facade's (the key only
// from the administrator's environment).
//
//     delete-player PLAYER_ID
//     set-title-data KEY VALUE
//     set-multiple-title-data VERSION KEY=VALUE...
//     create-content-version VERSION
//     upload-content-file VERSION FOLDER PATH [FILE_NAME]
#include "engine/core/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace Brasswick::Core::Backend {

class AdminCommand {
public:
    // The operation the words name, started; none with the reason in `error`
    // for words that name none (or a file that cannot be read).
    static std::optional<Engine::Task<bool>> Start(const std::vector<std::string>& words, std::string& error);
    static std::string Usage();
};

} // namespace Brasswick::Core::Backend
