/*
 * Turns a ranked Markdown table into an ordered list of layers and reports the includes that reach
 * upward in it. ReadTable keeps the layers in row order, and every later comparison is between
 * indices into that vector, so a greater index means a higher layer. Check finds the index of a
 * source and of its headers by path prefix. CheckTests instead starts from the layer that a test
 * folder tests, then scans the includes in the same way. Both return their findings as lines of
 * text, empty when there is nothing to report.
 */
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace LayerCheck {

namespace {

std::string Trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    // A blank text must return here, because substr throws when its start is npos.
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    // Blanks after the closing bar read as one more, empty cell: "| 1 | base | " gives "1", "base"
    // and "", and the last is dropped.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// Every .h and .cpp under `folder`, sorted.
std::vector<fs::path> SourcesUnder(const fs::path& folder) {
    std::vector<fs::path> sources;
    std::error_code ec;
    // A folder that does not exist gives an empty list; the error_code overload keeps the question
    // from throwing.
    if (!fs::is_directory(folder, ec)) return sources;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& file = it->path();
        if (it->is_regular_file() && (file.extension() == ".h" || file.extension() == ".cpp")) sources.push_back(file);
    }
    // Directory iteration has no specified order, so sorting makes the reports repeatable.
    std::sort(sources.begin(), sources.end());
    return sources;
}

// Calls `visit(line number, header)` for each quoted include of `file`.
template <typename Visit>
void ForEachInclude(const fs::path& file, Visit&& visit) {
    // Only blanks may stand before the '#', so an include behind "//" does not match, and neither
    // does one in angle brackets. The group captures the path without its quotes.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, include)) visit(number, match[1].str());
    }
}

// The top folders the layers name: an include of any of them is the product's own.
std::set<std::string> TopFolders(const std::vector<Layer>& layers) {
    // "ui/core/" and "ui/hud/" both shorten to "ui"; the set keeps one of them, so Check walks
    // that folder once.
    std::set<std::string> tops;
    for (const Layer& layer : layers)
        for (const std::string& prefix : layer.folders) tops.insert(prefix.substr(0, prefix.find('/')));
    return tops;
}

std::optional<size_t> LayerNamed(const std::vector<Layer>& layers, const std::string& name) {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return i;
    return std::nullopt;
}

} // namespace

// `error` may be null, and it is written only when the result is empty.
std::vector<Layer> ReadTable(const fs::path& page, std::string* error) {
    std::ifstream in(page);
    if (!in) {
        if (error) *error = "cannot read " + page.string();
        return {};
    }
    std::vector<Layer> layers;
    bool inSection = false;
    std::string line;
    const std::regex folder("`([^`]+)`");
    while (std::getline(in, line)) {
        // The space after "##" is part of the match, so a "### " subheading neither opens nor ends
        // the section.
        if (line.rfind("## ", 0) == 0) {
            if (inSection) break;
            inSection = Trim(line.substr(3)) == "Layers";
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        // Rows start with their rank; the header and the rule do not.
        if (cells.size() < 3 || cells[0].empty() || !std::isdigit(static_cast<unsigned char>(cells[0][0]))) continue;
        // The rank only marks the line as a data row. The order of the layers comes from the order
        // of the rows, so moving a row changes what counts as higher.
        Layer layer{cells[1], {}};
        // One cell can name several folders: "`app/`, `ui/core/Composition.`" yields two prefixes.
        // The iterator points into cells[2], which must stay unchanged during the loop.
        for (std::sregex_iterator it(cells[2].begin(), cells[2].end(), folder), end; it != end; ++it)
            layer.folders.push_back((*it)[1]);
        layers.push_back(std::move(layer));
    }
    if (layers.empty() && error) *error = "no table of layers under \"## Layers\" in " + page.string();
    return layers;
}

std::optional<size_t> LayerOf(const std::vector<Layer>& layers, const std::string& path) {
    std::optional<size_t> found;
    size_t longest = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        for (const std::string& prefix : layers[i].folders) {
            // For "ui/core/Composition.h" the prefix "ui/core/" matches with 8 characters and
            // "ui/core/Composition." with 20, so the second decides, whatever the order of the
            // rows. With equal prefixes the earlier layer keeps the path, since the comparison is
            // strict.
            if (prefix.size() > longest && path.compare(0, prefix.size(), prefix) == 0) {
                found = i;
                longest = prefix.size();
            }
        }
    }
    return found;
}

std::vector<std::string> Check(const fs::path& root, const std::vector<Layer>& layers) {
    const std::set<std::string> tops = TopFolders(layers);
    std::vector<fs::path> sources;
    // Whole top folders are walked, not just the listed prefixes; otherwise a source such as
    // ui/other/Stray.h, which no prefix covers, would never be seen.
    for (const std::string& top : tops) {
        std::vector<fs::path> found = SourcesUnder(root / top);
        sources.insert(sources.end(), found.begin(), found.end());
    }
    std::sort(sources.begin(), sources.end());
    std::vector<std::string> faults;
    for (const fs::path& file : sources) {
        // The generic form has forward slashes on every platform, as the prefixes in the table do.
        const std::string relative = fs::relative(file, root).generic_string();
        const std::optional<size_t> own = LayerOf(layers, relative);
        if (!own) {
            faults.push_back(relative + ": belongs to no layer of the table");
            continue;
        }
        ForEachInclude(file, [&](int number, const std::string& header) {
            if (!tops.count(header.substr(0, header.find('/')))) return;
            // Includes within the same layer or of a lower one pass. A header that fits no prefix
            // has no index to compare, so it gives no line here.
            const std::optional<size_t> theirs = LayerOf(layers, header);
            if (theirs && *theirs > *own)
                faults.push_back(relative + ":" + std::to_string(number) + ": includes \"" + header + "\" of layer " +
                                 layers[*theirs].name + " above its own layer " + layers[*own].name);
        });
    }
    return faults;
}

std::optional<size_t> TestedLayer(const std::vector<Layer>& layers, const std::string& folder) {
    // Without this, layers.size() - 1 below would wrap around for an empty table.
    if (layers.empty()) return std::nullopt;
    if (folder == "engine" || folder == "layers") return 0;
    if (folder == "app") return layers.size() - 1;
    // "support/" is 8 characters long, so "support/kernel" looks up the layer named "kernel".
    if (folder.rfind("support/", 0) == 0) return LayerNamed(layers, folder.substr(8));
    // The test runs the other way from LayerOf: here the prefix must begin with the folder. Going
    // up from index 0 finds the lowest layer first, and the added '/' keeps "ui" from matching
    // "uikit/".
    for (size_t i = 0; i < layers.size(); ++i)
        for (const std::string& prefix : layers[i].folders)
            if (prefix.rfind(folder + "/", 0) == 0) return i;
    return std::nullopt;
}

std::vector<std::string> CheckTests(const fs::path& root, const std::vector<Layer>& layers) {
    const std::set<std::string> tops = TopFolders(layers);
    // "tests/support/kernel/X.h" is tested by "support/kernel"; "tests/ui/X.h" by "ui".
    auto folderOf = [](const std::string& underTests) {
        // A file directly in tests/ or in tests/support/ has no folder to judge it by and gives an
        // empty string.
        const size_t first = underTests.find('/');
        if (first == std::string::npos) return std::string();
        if (underTests.compare(0, first, "support") != 0) return underTests.substr(0, first);
        const size_t second = underTests.find('/', first + 1);
        return second == std::string::npos ? std::string() : underTests.substr(0, second);
    };
    std::vector<std::string> faults;
    for (const fs::path& file : SourcesUnder(root / "tests")) {
        const std::string relative = fs::relative(file, root).generic_string();
        // Drops the 6 characters of "tests/", as the header path below does.
        const std::string folder = folderOf(relative.substr(6));
        // The fuzz targets link the engine or the whole game by their own list; a fixture is data.
        if (folder.empty() || folder == "fuzz" || relative.find("/fixture/") != std::string::npos) continue;
        const std::optional<size_t> own = TestedLayer(layers, folder);
        if (!own) {
            faults.push_back(relative + ": tests/" + folder + " tests no layer of the table");
            continue;
        }
        ForEachInclude(file, [&](int number, const std::string& header) {
            // Stays empty for a header that is neither a test's nor the product's, which is then
            // ignored. `whose` is set in the same branches, so the message has its wording
            // whenever a layer was found.
            std::optional<size_t> theirs;
            std::string whose;
            if (header.rfind("tests/", 0) == 0) {
                const std::string other = folderOf(header.substr(6));
                theirs = TestedLayer(layers, other);
                whose = "of tests/" + other + " (layer ";
            } else if (tops.count(header.substr(0, header.find('/')))) {
                theirs = LayerOf(layers, header);
                whose = "(layer ";
            }
            if (theirs && *theirs > *own)
                faults.push_back(relative + ":" + std::to_string(number) + ": includes \"" + header + "\" " + whose +
                                 layers[*theirs].name + "), above " + layers[*own].name + " that tests/" + folder +
                                 " tests");
        });
    }
    return faults;
}

} // namespace LayerCheck
