#pragma once
// Random (version 4) GUIDs as text: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx",
// lower case. Drawn from a process-wide 256-bit generator seeded from the
// operating system, not from Engine::Random: ids must differ between devices.
#include <string>
#include <string_view>

namespace Engine {

class Guid {
public:
    // Thread-safe.
    static std::string NewText();
    // 36 characters, hyphens at 8, 13, 18 and 23, hex digits (either case)
    // elsewhere; any version.
    static bool IsValidText(std::string_view text);
    static const std::string& EmptyText();
};

} // namespace Engine
