#pragma once
// Fonts by asset name ("Fonts/DejaVuSans"): which TrueType file a name stands
// for. A name is looked for as "<name>.ttf" in the data folder's Resources, or
// as a file registered for it; the default, DejaVu Sans, also comes from the
// system's DejaVu folder. An empty name means the default. A name that finds
// no file logs one error naming it and answers the default's file, so text
// always has something to draw with. Answers are cached per name; renderers
// open each file once per size. Main thread only.
#include <string>
#include <string_view>

namespace Engine {

struct FontFile {
    // The name asked for, or the default's name when it fell back.
    std::string name;
    // The TrueType file; empty only when not even the default exists.
    std::string path;
    // The bold face beside it when there is one ("DejaVuSans-Bold.ttf"), else empty.
    std::string boldPath;
    bool fellBack = false;
};

class FontRegistry {
public:
    static constexpr std::string_view DefaultName = "Fonts/DejaVuSans";
    static constexpr std::string_view SystemDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The file behind `name` (the default when empty, unknown or missing).
    static const FontFile& Resolve(std::string_view name);
    static bool Exists(std::string_view name);
    // Makes `name` stand for `file` (a path on disk). False, logged, when the file is not there.
    static bool Register(std::string_view name, const std::string& file);
    // Forgets registrations and cached answers (for tests and data reloads).
    static void Clear();
};

} // namespace Engine
