#pragma once
// Bakes the pixels of atlas sheets from vector art, before the archives are packed.
//
// The archive sources are copied to the output folder (which is replaced). Every atlas sheet of
// the copy ("*.json" with a "sprites" list) that names no texture yet and whose atlas has an art
// folder, "<art root>/<atlas name>/" (the atlas name: the sheet's "name", else its file name), gets
// one SVG per sprite, "<sprite>.svg", rasterised at the sprite's region size into a PNG of the
// sheet's "size" beside it ("<sheet>.png"); the copied sheet then names that PNG as its texture.
// The same art serves every image definition: "hd/" and "ld/" sheets ask their own sizes.
//
// Refused, with the sheet and sprite named: an art folder missing a sprite's SVG, an SVG the
// rasteriser cannot read, a sprite whose art draws nothing, and art with pure cyan or pure magenta
// (the colours a missing sprite is drawn in). Sheets whose atlas has no art folder are copied as
// they are (their sprites draw as placeholders) and listed in the report.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct AtlasBakeReport {
    // Sheet paths under the output folder ("hd/bundled_atlases/Icons.json"), sorted.
    std::vector<std::string> baked;
    std::vector<std::string> withoutArt;
};

class AtlasBaker {
public:
    // The report, or none with the reason (the output folder may then be incomplete).
    static std::optional<AtlasBakeReport> Bake(const std::filesystem::path& archivesRoot,
                                               const std::filesystem::path& artRoot,
                                               const std::filesystem::path& outputRoot, std::string* error = nullptr);
};

} // namespace Engine
