/*
 * Puts unreadable stored text aside under a new name and words the one log line about it.
 * MoveAside and WriteAside run the same steps: FreeAsideName picks the name, the file is moved or
 * the text written, Describe starts the message and Finish adds what became of the text. No state
 * is kept between calls; the caller learns the result from Outcome::kept.
 */
#include "engine/io/UnreadableData.h"

#include "engine/io/Files.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

bool Occupied(const fs::path& path) {
    // ec only stops the call from throwing. A failed query gives the type none, which is not
    // not_found, so the name counts as taken.
    std::error_code ec;
    // A dangling link or a folder holds the name as much as a file does; so does one we cannot see.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string Describe(std::string_view what, std::string_view problem, std::string_view text) {
    std::string message = std::string(what) + " is unreadable (" + std::string(problem) + ")";
    if (!text.empty()) message += "; it begins: " + UnreadableData::Excerpt(text);
    return message;
}

UnreadableData::Outcome Finish(UnreadableData::Outcome outcome, std::string message) {
    if (outcome.kept)
        message += "; kept as '" + outcome.aside.string() + "'";
    else
        message += "; it could not be kept aside (" + outcome.error + ") and will not be written over";
    outcome.message = std::move(message);
    return outcome;
}

} // namespace

std::optional<fs::path> UnreadableData::FreeAsideName(const fs::path& path) {
    for (int copy = 1; copy <= MaxCopies; ++copy) {
        fs::path aside = path;
        // += lengthens the file name itself, where /= would add a folder level: save.json gives
        // save.json.corrupt, then save.json.corrupt.2.
        aside += copy == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(copy);
        if (!Occupied(aside)) return aside;
    }
    return std::nullopt;
}

UnreadableData::Outcome UnreadableData::MoveAside(const fs::path& path, std::string_view what, std::string_view problem,
                                                  std::string_view text) {
    Outcome outcome;
    if (auto aside = FreeAsideName(path)) {
        outcome.kept = Files::Move(path, *aside, &outcome.error);
        if (outcome.kept) outcome.aside = *aside;
    } else {
        outcome.error = "no free name beside it";
    }
    return Finish(std::move(outcome), Describe(std::string(what) + " '" + path.string() + "'", problem, text));
}

UnreadableData::Outcome UnreadableData::WriteAside(const fs::path& path, std::string_view what, std::string_view problem,
                                                   std::string_view text) {
    Outcome outcome;
    if (auto aside = FreeAsideName(path)) {
        // Writes the whole text; only the log line is shortened.
        outcome.kept = Files::WriteAllTextAtomic(*aside, text, &outcome.error);
        if (outcome.kept) outcome.aside = *aside;
    } else {
        outcome.error = "no free name beside it";
    }
    return Finish(std::move(outcome), Describe(what, problem, text));
}

std::string UnreadableData::Excerpt(std::string_view text, std::size_t maxBytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t used = 0;
    for (; used < text.size(); ++used) {
        const auto c = static_cast<unsigned char>(text[used]);
        std::string piece;
        if (c == '\n') piece = "\\n";
        else if (c < 0x20 || c >= 0x7F) piece = std::string("\\x") + hex[c >> 4] + hex[c & 0xF];
        else piece = std::string(1, static_cast<char>(c));
        // An escape goes in whole or not at all: with maxBytes 5, "ab" and two line breaks give
        // ab\n (4 bytes), as the second \n would make 6. The closing note with the full size comes
        // on top of the limit.
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
    }
    if (used < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace Engine
