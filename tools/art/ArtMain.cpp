// cindervale_art: the archive sources with their atlases' pixels baked from the vector art.
//
//     cindervale_art <archives folder> <art folder> <output folder>
//
// The output folder is what the pack tool packs (see engine/assets/AtlasBaker.h).
#include "engine/assets/AtlasBaker.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]).rfind("--", 0) == 0) {
        std::cerr << "usage: cindervale_art <archives folder> <art folder> <output folder>\n";
        return 2;
    }
    std::string error;
    auto report = Engine::AtlasBaker::Bake(argv[1], argv[2], argv[3], &error);
    if (!report) {
        std::cerr << "cindervale_art: " << error << "\n";
        return 1;
    }
    std::cout << "baked " << report->baked.size() << " atlases into " << argv[3] << "\n";
    if (!report->withoutArt.empty())
        std::cout << report->withoutArt.size() << " atlas sheets still without art draw their sprites as placeholders\n";
    return 0;
}
