/*
 * Serves each request by looking at the runtime's current platform: an SdlPlatform leads to SDL or
 * the desktop, anything else to a HeadlessPlatform object that keeps its state in memory.
 * Addresses and clipboard text are checked before that choice, so both routes refuse the same
 * input. The device id takes a path of its own: it is read from a file in the persistent data
 * folder, or made there, and then cached for the run.
 */
#include "engine/platform/Application.h"

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/core/Runtime.h"
#include "engine/core/Version.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/UnreadableData.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/Utf8.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view HttpsPrefix = "https://";
constexpr std::size_t MaxIdFileBytes = 1024;

// With no platform (or one of tests' own) the application keeps its headless state here.
HeadlessPlatform& FallbackHeadless() {
    static HeadlessPlatform platform;
    return platform;
}

// Null without a platform as well as with one of another type, since dynamic_cast of a null
// pointer gives null. The platform is looked up at each call, so a change of platform takes effect
// at once.
SdlPlatform* Window() { return dynamic_cast<SdlPlatform*>(Runtime::Instance().Platform()); }

HeadlessPlatform& Headless() {
    auto* headless = dynamic_cast<HeadlessPlatform*>(Runtime::Instance().Platform());
    return headless ? *headless : FallbackHeadless();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Hands the address to the desktop's opener as its one argument, without a shell; the child is
// reaped on a thread of its own so no zombie is left behind.
bool SpawnOpener(const std::string& url) {
    char program[] = "xdg-open";
    // argv wants writable char pointers, hence the local copies of the program name and the
    // address.
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself rather than setting errno. Success means only
    // that the opener was started; its exit status is not looked at.
    const int result = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log::Error("Application.OpenUrl: could not start xdg-open: " + std::string(std::strerror(result)));
        return false;
    }
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait with EINTR; without the retry the child would stay
        // unreaped.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string TrimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

bool ClipboardTextAllowed(std::string_view text) {
    if (!Utf8::IsValid(text)) {
        Log::Error("Application.SetClipboardText: the text is not UTF-8; the clipboard keeps what it had");
        return false;
    }
    // SDL takes the text as a C string, which would end at the first NUL. The check also runs
    // headless, so both routes accept the same text.
    if (text.find('\0') != std::string_view::npos) {
        Log::Error("Application.SetClipboardText: the text holds a NUL character; the clipboard keeps what it had");
        return false;
    }
    return true;
}

} // namespace

void Application::Quit() { Runtime::Instance().RequestQuit(); }

void Application::SetExitCode(int code) { Runtime::Instance().SetExitCode(code); }

// Runs the checks in order and stops at the first that fails, so `why` gets one reason; it is left
// untouched when the address passes.
bool Application::IsOpenableUrl(std::string_view url, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return refuse("the address is empty");
    if (url.size() > MaxUrlLength) return refuse("the address is too long");
    if (url.front() == '-') return refuse("the address starts with '-'");
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would count as <= 0x20,
        // refusing every non-ASCII address; the cast prevents that.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return refuse("the address holds white space or a control character");
    }
    if (!Utf8::IsValid(url)) return refuse("the address is not UTF-8");
    if (!StartsWithNoCase(url, HttpsPrefix)) return refuse("only https addresses are opened");
    const std::string_view rest = url.substr(HttpsPrefix.size());
    // The host ends at the first '/', '?' or '#'. A rest of "/a" gives hostEnd 0 and so an empty
    // host, which is refused; with none of the three, hostEnd is npos and substr takes the whole
    // rest.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return refuse("the address names no host");
    return true;
}

bool Application::OpenUrl(std::string_view url) {
    std::string why;
    if (!IsOpenableUrl(url, &why)) {
        // The address itself may be anything: log it bounded and quoted.
        Log::Error("Application.OpenUrl refused " + QuotedText(url) + ": " + why);
        return false;
    }
    const std::string address(url);
    if (Window()) {
        if (!SpawnOpener(address)) return false;
        Log::Info("Application.OpenUrl: opening " + address);
        return true;
    }
    Headless().RecordOpenedUrl(address);
    Log::Info("Application.OpenUrl: headless, recorded " + address);
    return true;
}

std::string Application::ClipboardText() {
    if (Window()) {
        char* text = nullptr;
        {
            SdlAllocationScope scope;
            text = SDL_GetClipboardText();
        }
        // Copied before SDL_free, because the buffer belongs to the caller and must go back to
        // SDL's own allocator.
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }
    return Headless().ClipboardText();
}

void Application::SetClipboardText(std::string_view text) {
    if (!ClipboardTextAllowed(text)) return;
    if (Window()) {
        // A string_view need not end in a NUL, which SDL_SetClipboardText relies on, so an owned
        // copy is passed.
        const std::string copy(text);
        int result = 0;
        {
            SdlAllocationScope scope;
            result = SDL_SetClipboardText(copy.c_str());
        }
        if (result != 0) Log::Error(std::string("Application.SetClipboardText: ") + SDL_GetError());
        return;
    }
    Headless().SetClipboardText(std::string(text));
}

std::string Application::DeviceName() {
    // The array starts zeroed and gethostname gets one byte less than its size, so even a name cut
    // short stays terminated.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
    return name;
}

std::string Application::DeviceUniqueIdentifier() {
    // One file read per data folder: the folder moves only for tests and --save-dir.
    static fs::path cachedFolder;
    static std::string cachedId;
    const fs::path folder = Paths::PersistentDataPath();
    if (cachedId.empty() || folder != cachedFolder) {
        // Constructing a DeviceIdentity may write or move files, so it is done once per folder.
        // The cache also keeps the id steady during the run when it could not be saved.
        cachedId = DeviceIdentity(folder).Id();
        cachedFolder = folder;
    }
    return cachedId;
}

std::string Application::Version() { return Engine::Version(); }

std::string Application::PlatformSuffix() { return "Android"; }

Rect Application::SafeArea() {
    if (!Window()) {
        // An override counts only without a window; otherwise the area starts at (0, 0) and spans
        // the render device's output size.
        if (const auto& area = Headless().SafeAreaOverride()) return *area;
    }
    const ScreenPoint size = RenderDevice::Current().OutputSize();
    return Rect(0, 0, size.x, size.y);
}

float Application::ScreenDpi() {
    if (SdlPlatform* window = Window()) {
        // Without a native window, or when SDL reports an error as a negative index, display 0 is
        // asked.
        int display = window->NativeWindow() ? SDL_GetWindowDisplayIndex(window->NativeWindow()) : 0;
        if (display < 0) display = 0;
        float diagonal = 0, horizontal = 0, vertical = 0;
        // A failed query or a density outside 0 to 10000 (both ends excluded) falls through to the
        // default, so callers that scale by the result never get zero.
        if (SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0 && diagonal > 0 && diagonal < 10000)
            return diagonal;
        return HeadlessPlatform::DefaultDpi;
    }
    return Headless().Dpi();
}

// Ends with an id in every case: the one in the file, a new one that is saved, or a new one for
// this run only.
DeviceIdentity::DeviceIdentity(fs::path folder) : _folder(std::move(folder)) {
    const fs::path file = _folder / FileName;
    if (Files::Exists(file)) {
        std::string error;
        const std::optional<std::string> text = Files::ReadAllText(file, &error, MaxIdFileBytes);
        if (text) {
            // The file is written with a line end after the id, which has to go before the GUID
            // check.
            std::string id = TrimmedLine(*text);
            if (Guid::IsValidText(id)) {
                _id = std::move(id);
                return;
            }
        }
        // `text` is empty when the read failed, and then the read error is the reason given;
        // otherwise the content was read but is no GUID.
        const UnreadableData::Outcome moved =
            UnreadableData::MoveAside(file, "device id", text ? "not a GUID" : error, text.value_or(""));
        Log::Error(moved.message);
        if (!moved) {
            // The old file stays where it is; this run still gets an id, which is not kept.
            _id = Guid::NewText();
            return;
        }
    }
    _id = Guid::NewText();
    std::string error;
    // A failed write is only logged; `_id` is already set and stays in use.
    if (!Files::WriteAllTextAtomic(file, _id + "\n", &error))
        Log::Error("DeviceIdentity: the device id could not be kept in " + file.string() + ": " + error +
                   "; it changes at the next start");
}

} // namespace Engine
