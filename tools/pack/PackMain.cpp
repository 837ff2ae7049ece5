// cindervale_pack: packs the archive sources into a folder of archives with their manifest.
//
//     cindervale_pack <source folder> <output folder>
//     cindervale_pack --list <packed folder>
#include "engine/assets/ArchivePacker.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--list") {
        std::string error;
        auto listing = Engine::ArchivePacker::List(argv[2], &error);
        if (!listing) {
            std::cerr << "cindervale_pack: " << error << "\n";
            return 1;
        }
        std::cout << *listing;
        return 0;
    }
    if (argc != 3 || std::string(argv[1]).rfind("--", 0) == 0) {
        std::cerr << "usage: cindervale_pack <source folder> <output folder>\n"
                     "       cindervale_pack --list <packed folder>\n";
        return 2;
    }
    std::string error;
    auto manifest = Engine::ArchivePacker::Pack(argv[1], argv[2], &error);
    if (!manifest) {
        std::cerr << "cindervale_pack: " << error << "\n";
        return 1;
    }
    std::cout << "packed " << manifest->Entries().size() << " archives into " << argv[2] << "\n";
    return 0;
}
