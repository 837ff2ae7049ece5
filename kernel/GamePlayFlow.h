#pragma once
// The restart request of the start-up sequence: the message "RestartApp"
// carries one RestartInfo, and its handler restarts the game in place
// (logging in again when asked) or reboots it.
//   Messenger::AddListener<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage, handler);
//   Messenger::Broadcast<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage, {true, false});
#include <cstdint>
#include <string_view>

namespace Brasswick::Core {

class GamePlayFlow {
public:
    // Message names of the start-up sequence; the bus key is the member's name.
    enum class eMessageConstant : int32_t { RestartApp = 0 };

    static constexpr std::string_view RestartAppMessage = "RestartApp";

    struct RestartInfo {
        // Run the backend login again before the content is rebuilt.
        bool LoginToBackend = false;
        // Tear everything down and go back to the splash scene instead of an in-place restart.
        bool Reboot = false;

        friend bool operator==(const RestartInfo&, const RestartInfo&) = default;
    };
};

} // namespace Brasswick::Core
