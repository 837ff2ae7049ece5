#pragma once
// The application as game code sees it: quitting, opening a web address, the system clipboard,
// the device's name and id, the build's version, the safe area and the screen density.
//
// What depends on the platform follows the runtime's platform: with an SdlPlatform the clipboard
// is SDL's, addresses are handed to the desktop's opener and the density is the display's. With
// a HeadlessPlatform, or no platform at all, nothing leaves the process: the clipboard lives in
// memory and opened addresses are only recorded (HeadlessPlatform::OpenedUrls).
//
// Main thread, like the runtime.
#include "engine/core/Math.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Application {
public:
    // Longest address OpenUrl accepts.
    static constexpr std::size_t MaxUrlLength = 8192;

    // Asks the frame loop to stop after the current frame (quit reaches every component).
    static void Quit();
    // The code the process ends with when the frame loop stops (Runtime::SetExitCode): a game
    // that cannot start sets a non-zero one, also while a dialog waits for the player.
    static void SetExitCode(int code);

    // Opens an "https" address in the system browser. Anything else (another scheme, no host,
    // white space or control characters, a leading '-') is refused with an error log, and so is
    // an address the opener could not be started for. Answers whether it was handed on.
    static bool OpenUrl(std::string_view url);
    // Whether OpenUrl would accept the address; `why` gets the reason when not.
    static bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

    // The system clipboard's text ("" when empty or unreadable). Text must be UTF-8; other text
    // is refused with an error log and the clipboard keeps what it had.
    static std::string ClipboardText();
    static void SetClipboardText(std::string_view text);

    // The device's network name (its hostname), "unknown" when the system gives none.
    static std::string DeviceName();
    // An id for this installation: a random GUID made on first use and kept in the persistent
    // data folder (see DeviceIdentity), so it stays the same from one run to the next.
    static std::string DeviceUniqueIdentifier();

    // The build's version, "major.minor.patch".
    static std::string Version();
    // The platform folder name of the asset archives and of their catalogue entries; this
    // build plays the archives made for the mobile platform.
    static std::string PlatformSuffix();

    // The part of the screen not covered by notches or system bars, in screen pixels; on the
    // desktop and headless it is the whole window (a HeadlessPlatform can be told otherwise).
    static Rect SafeArea();
    // Dots per inch of the display the window is on; HeadlessPlatform's DPI headless (96 unless
    // set) and 96 when the display does not say. UI code scales pixel thresholds by it.
    static float ScreenDpi();
};

// The id file of one data folder: "<folder>/device_id", one GUID. Reading an instance for a
// folder that has none makes the id and writes it; a file that does not hold a GUID is moved
// aside (UnreadableData) and replaced by a new id.
class DeviceIdentity {
public:
    static constexpr const char* FileName = "device_id";

    explicit DeviceIdentity(std::filesystem::path folder);
    const std::string& Id() const { return _id; }
    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::string _id;
};

} // namespace Engine
