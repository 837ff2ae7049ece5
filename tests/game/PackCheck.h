#pragma once
// The pack check: a data folder as shipped (Archives/, Resources/, Localization/) read the way
// the game reads it, with every fault that would show only on some day of play named by its
// file and its id. The archives are packed by the pack tool's packer (its refusals are faults)
// and every asset of every packed archive is built by the game's archive loader. Then:
//  - every {"asset": ...} of an archive's data names a data asset of that archive or a resource;
//  - the databases of each content, read after the global one, name only records that exist and
//    hide none (the static-data validator);
//  - in each content archive every nest lists dragons of its own: each dragon has its record, is
//    a nest dragon and is listed by no other nest (the content database gives a dragon to the
//    first nest that lists it only); the nest's generator names the nest's dragons and the cards
//    of the nest and of its dragons; every nest dragon lives in a nest, has its card and its
//    character, and has a number no other dragon of the content has;
//  - the templates, scenes, sprites (in every image definition) and animation archives that
//    nests, dragons, chests, levels and the image records name exist, as do the plain sprite names
//    of the prefabs, skeletons, templates and scenes; with the art folder, the archives are baked
//    with it first (as the build packs them) and each of those sprites must have its art;
//  - every term the archives name has an English text;
//  - every day gate of the tuning opens within the days of each main content (its regular days
//    and then its end-game days in turn, counted as the game counts them).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace PackCheck {

struct Fault {
    // Relative to the data folder ("Archives/mg01_content/Attraction_mg01_generator05.json").
    std::string file;
    // The record, asset, term or tuning field at fault.
    std::string id;
    std::string problem;

    // "<file>: <id>: <problem>"
    std::string Text() const;
    bool operator==(const Fault&) const = default;
};

// Every fault of the data folder, ordered by file, then id, then problem; each reported once.
std::vector<Fault> Check(const std::filesystem::path& dataFolder,
                         const std::optional<std::filesystem::path>& artFolder = std::nullopt);

} // namespace PackCheck
