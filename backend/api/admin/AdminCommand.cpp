/*
 * Turns the words of an admin command line into one backend operation. Start checks the command
 * and its arguments, reads a file if one is needed, and hands back the service's task; bad input
 * gives no task and a message in error instead. The outcome of the operation itself comes later,
 * as the task's bool.
 */
#include "backend/api/admin/AdminCommand.h"

#include "backend/api/admin/BackendAdminService.h"
#include "engine/io/Files.h"

#include <filesystem>
#include <map>

namespace Brasswick::Core::Backend {

namespace {

// Reduces the service's pointer result to the bool the other commands give. The strings are taken
// by value because a coroutine can outlive the caller's words, and references would then dangle.
Engine::Task<bool> SetTitleData(std::string key, std::string value) {
    auto result = co_await BackendAdminService::SetTitleData(std::move(key), std::move(value));
    co_return result != nullptr;
}

} // namespace

std::string AdminCommand::Usage() {
    return "usage: cindervale-admin [--data-dir DIR] COMMAND ARGUMENTS\n"
           "  delete-player PLAYER_ID\n"
           "  set-title-data KEY VALUE\n"
           "  set-multiple-title-data VERSION KEY=VALUE...\n"
           "  create-content-version VERSION\n"
           "  upload-content-file VERSION FOLDER PATH [FILE_NAME]   (FILE_NAME: the file's own name)\n"
           "The backend is the one the data folder's HalvixEnv names. The secret key is read from\n"
           "HALVIX_ADMIN_SECRET_KEY, or from the first line of the file HALVIX_ADMIN_SECRET_KEY_FILE names.\n";
}

std::optional<Engine::Task<bool>> AdminCommand::Start(const std::vector<std::string>& words, std::string& error) {
    if (words.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    const std::string& command = words[0];
    // Leaves out the command word itself; the empty check above keeps this subtraction from
    // wrapping around.
    const std::size_t count = words.size() - 1;
    auto wrongCount = [&error, &command] {
        error = "wrong number of arguments for " + command;
        return std::nullopt;
    };
    if (command == "delete-player") {
        if (count != 1) return wrongCount();
        return BackendAdminService::DeletePlayer(words[1]);
    }
    if (command == "set-title-data") {
        if (count != 2) return wrongCount();
        return SetTitleData(words[1], words[2]);
    }
    if (command == "set-multiple-title-data") {
        // The version and at least one pair are required, so the pairs start at words[2].
        if (count < 2) return wrongCount();
        std::map<std::string, std::string> data;
        for (std::size_t i = 2; i < words.size(); ++i) {
            // Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c", "a=" gives
            // an empty value, and "=x" is refused for its empty key.
            const std::size_t equals = words[i].find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "\"" + words[i] + "\" is no KEY=VALUE pair";
                return std::nullopt;
            }
            // A key given twice keeps the last value.
            data[words[i].substr(0, equals)] = words[i].substr(equals + 1);
        }
        return BackendAdminService::SetMultipleTitleData(words[1], std::move(data));
    }
    if (command == "create-content-version") {
        if (count != 1) return wrongCount();
        return BackendAdminService::UploadContentManagementFile(words[1]);
    }
    if (command == "upload-content-file") {
        if (count != 3 && count != 4) return wrongCount();
        const std::filesystem::path path = words[3];
        std::string readError;
        // Read before any task is made, so an unreadable file is reported without calling the
        // service.
        std::optional<std::string> bytes = Engine::Files::ReadAllText(path, &readError);
        if (!bytes) {
            error = "cannot read " + path.string() + ": " + readError;
            return std::nullopt;
        }
        // Without a fourth argument "out/data.bin" is uploaded as "data.bin".
        std::string fileName = count == 4 ? words[4] : path.filename().string();
        return BackendAdminService::UploadContentManagementFile(words[1], words[2], std::move(*bytes),
                                                                std::move(fileName));
    }
    error = "unknown command " + command;
    return std::nullopt;
}

} // namespace Brasswick::Core::Backend
