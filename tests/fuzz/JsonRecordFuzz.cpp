// JSON text as outside input reaches the size- and depth-limited parser first, then the field
// lists of records: the plain reading of JsonRecord and the strict reading of component field
// lists (unknown keys refused). Whatever a record reads must write out again and read back
// into the very same text.
#include "engine/core/ComponentRegistry.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Colour : uint8_t { Red, Green };

struct Leaf {
    std::string _id;
    int8_t _small = 0;
    uint16_t _port = 0;
    ENGINE_JSON_BASE(Leaf, _id, _small, _port)
};

struct Branch {
    int _version = 1;
    ENGINE_JSON_BASE(Branch, _version)
};

struct Tree : Branch {
    bool _flag = false;
    int32_t _count = 0;
    int64_t _big = 0;
    uint64_t _huge = 0;
    float _ratio = 0;
    double _amount = 0;
    Colour _colour = Colour::Red;
    std::string _name;
    std::vector<int> _lanes;
    std::vector<Leaf> _leaves;
    std::map<std::string, double> _totals;
    std::optional<Leaf> _spare;
    std::shared_ptr<Leaf> _shared;
    std::unique_ptr<Tree> _child;
    Engine::Json::Value _raw;
    ENGINE_JSON_FIELDS(Tree, Branch, _flag, _count, _big, _huge, _ratio, _amount, _colour, _name, _lanes,
                       _leaves, _totals, _spare, _shared, _child, _raw)
};

// Written text of what was read must read back and write out unchanged.
void CheckRoundTrip(const Tree& tree) {
    const std::string written = Engine::Json::Dump(Engine::Json::ToJson(tree));
    auto reparsed = Engine::Json::ParseLimited(written, written.size() + 1, 100000);
    if (!reparsed) FuzzSupport::Fail("written record does not parse: " + reparsed.error);
    Tree again;
    if (auto read = Engine::Json::FromJson(again, reparsed.value); !read)
        FuzzSupport::Fail("written record does not read back: " + read.error);
    if (Engine::Json::Dump(Engine::Json::ToJson(again)) != written) FuzzSupport::Fail("record changed on a second round");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    const auto text = FuzzSupport::Text(data, size);
    auto parsed = Engine::Json::ParseLimited(text, Engine::Json::Limits{1u << 20, 64});
    if (!parsed) return 0;
    (void)Engine::Json::Dump(parsed.value, 1);

    Tree tree;
    if (Engine::Json::FromJson(tree, parsed.value)) CheckRoundTrip(tree);

    Tree strict;
    Engine::Serialized::FieldError error;
    // {"fields": {...}} as in a template's component entry, or the bare object.
    const Engine::Json::Value& fields =
        parsed.value.is_object() && parsed.value.contains("fields") ? parsed.value["fields"] : parsed.value;
    if (Engine::Serialized::ReadFields(strict, fields, "Tree", error)) CheckRoundTrip(strict);
    return 0;
}
