/*
 * Checks that structs whose members are listed in a macro turn into JSON and back with exact
 * values, declared key order and errors that name the failing field. Two tables drive the read and
 * parse cases, and each row runs as a named test of its own. Reads start from a record filled
 * beforehand, which lets a kept value be told from a reset one. Later tests cover null or omitted
 * empties, access by field name, custom converters and float range checks. The converter
 * specialisation cannot live in the unnamed namespace, so that namespace is closed before it and
 * opened again after.
 */
#include "engine/io/JsonRecord.h"
#include "engine/core/MathJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Json = Engine::Json;

namespace {

enum class eKind { None = 0, Gem = 1, Coin = 2 };
// The underlying type sets the range that a read accepts: 200 fits uint8, while 300 is refused as
// out of range.
enum class eTier : uint8_t { Low = 1, High = 200 };

struct BaseSavedData {
    int32_t _version = 1;
    int64_t _lastModified = 0;
    ENGINE_JSON_BASE(BaseSavedData, _version, _lastModified)
};

struct PetData {
    std::string _id;
    int32_t _level = 0;
    ENGINE_JSON_BASE(PetData, _id, _level)
};

// Holds one field of each kind under test. The defaults "gold" and 1 are not zero values, so a
// field that was zeroed looks different from one left alone.
struct CurrencySavedData : BaseSavedData {
    std::string _id = "gold";
    double _amount = 0;
    uint64_t _cap = 0;
    float _scale = 1;
    bool _active = false;
    std::vector<std::string> _tags;
    eKind _kind{};
    eTier _tier = eTier::Low;
    std::optional<int32_t> _bonus;
    std::shared_ptr<PetData> _pet;
    std::vector<PetData> _pets;
    std::map<std::string, double> _rates;
    // The second argument names the base record, whose fields are written before the ones listed
    // here.
    ENGINE_JSON_FIELDS(CurrencySavedData, BaseSavedData, _id, _amount, _cap, _scale, _active, _tags, _kind, _tier,
                       _bonus, _pet, _pets, _rates)
};

// The order is part of the expectation: the two base keys, then the record's own. A field added to
// the record must be added here at the same place.
const std::vector<std::string> CurrencyKeys = {"_version", "_lastModified", "_id",   "_amount", "_cap",
                                               "_scale",   "_active",       "_tags", "_kind",   "_tier",
                                               "_bonus",   "_pet",          "_pets", "_rates"};

std::vector<std::string> Keys(const Json::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Compares the bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(JsonRecord, KeysComeInDeclaredOrderBaseFirst) {
    EXPECT_EQ(Keys(Json::ToJson(CurrencySavedData{})), CurrencyKeys);
    std::vector<std::string> names;
    for (const auto& field : Json::Fields<CurrencySavedData>()) names.emplace_back(field.name);
    EXPECT_EQ(names, CurrencyKeys);
}

TEST(JsonRecord, ExtremeValuesRoundTripExactly) {
    CurrencySavedData data;
    data._version = std::numeric_limits<int32_t>::min();
    data._lastModified = std::numeric_limits<int64_t>::min();
    data._cap = std::numeric_limits<uint64_t>::max();
    data._scale = 0.1f;
    data._active = true;
    // Covers an empty string, a quote that needs escaping, a multi-byte UTF-8 character and an
    // embedded zero byte, which needs the explicit length of 6 to survive construction.
    data._tags = {"", "a\"b", "\xe2\x9c\xa8", std::string("nul\0in", 6)};
    data._kind = eKind::Coin;
    data._tier = eTier::High;
    // A present zero must not be taken for an empty optional.
    data._bonus = 0;
    data._pet = std::make_shared<PetData>(PetData{"drake", 3});
    data._pets = {PetData{"a", 1}, PetData{"b", -2}};
    data._rates = {{"max", std::numeric_limits<double>::max()}, {"tiny", std::numeric_limits<double>::denorm_min()},
                   {"negZero", -0.0}, {"third", 1.0 / 3.0}, {"big", 1e308}};
    // 5e-324 is the smallest positive double. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold; the literal already rounds to 9007199254740992, and it is that value which must come
    // back.
    for (double amount : {0.1, -0.0, 1e308, 5e-324, 9007199254740993.0, 123456789.123456789}) {
        data._amount = amount;
        const std::string text = Json::ToText(data);
        // A new record for each amount, so a field that was not read cannot pass on a value from
        // the round before.
        CurrencySavedData back;
        ASSERT_TRUE(Json::FromText(back, text)) << text;
        EXPECT_TRUE(SameBits(back._amount, amount)) << text;
        // Writing the copy again also covers the fields not compared one by one, such as _bonus,
        // _kind and _tier.
        EXPECT_EQ(Json::ToText(back), text);
        EXPECT_EQ(back._lastModified, data._lastModified);
        EXPECT_EQ(back._cap, data._cap);
        EXPECT_EQ(back._scale, data._scale);
        EXPECT_EQ(back._tags, data._tags);
        // A missing key fails here as well: operator[] would insert +0.0, whose sign bit differs.
        EXPECT_TRUE(SameBits(back._rates["negZero"], -0.0));
        EXPECT_EQ(back._rates["tiny"], std::numeric_limits<double>::denorm_min());
        ASSERT_TRUE(back._pet);
        EXPECT_EQ(back._pet->_id, "drake");
        EXPECT_EQ(back._pets.at(1)._level, -2);
    }
}

struct ReadCase {
    const char* name;
    const char* text;
    const char* error; // empty: the read succeeds
    // May be empty, as in the failing rows; the test calls it only after a successful read.
    std::function<void(const CurrencySavedData&)> check;
};

// Starts from a record with every field set, so "kept" and "emptied" can be told apart.
CurrencySavedData Filled() {
    CurrencySavedData data;
    data._version = 7;
    data._lastModified = 42;
    data._id = "gem";
    data._amount = 2.5;
    data._tags = {"x"};
    data._kind = eKind::Gem;
    data._bonus = 3;
    data._pet = std::make_shared<PetData>();
    data._pets = {PetData{}};
    data._rates = {{"r", 1}};
    return data;
}

// GoogleTest finds this through the argument's namespace and uses it to print the parameter;
// otherwise it would show the struct as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class JsonReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadTest, GivesTheValueOrAClearError) {
    const ReadCase& c = GetParam();
    CurrencySavedData data = Filled();
    Json::JsonResult result = Json::FromText(data, c.text);
    // Tests the first character: an empty error text means that the read should succeed. Errors
    // are compared in full, so rewording a message means updating its rows.
    if (*c.error) {
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error);
    } else {
        // Stops here on a failed read, so the row's check does not run on a record that was not
        // properly filled.
        ASSERT_TRUE(result) << result.error;
        if (c.check) c.check(data);
    }
}

const ReadCase ReadCases[] = {
    {"MissingKeysKeepValues", R"({"_amount": 5})", "",
     [](const CurrencySavedData& d) {
         // "gem" comes from Filled, while a new record would hold "gold", so this shows that the
         // read leaves untouched fields alone instead of starting from defaults.
         EXPECT_EQ(d._id, "gem");
         EXPECT_EQ(d._version, 7);
         EXPECT_EQ(d._amount, 5);
     }},
    {"UnknownKeysIgnored", R"({"_zzz": [1, {"a": null}], "_Amount": 9, "_amount": 1})", "",
     [](const CurrencySavedData& d) { EXPECT_EQ(d._amount, 1); }},
    {"NullKeepsValueFields", R"({"_id": null, "_amount": null, "_version": null, "_kind": null, "_active": null})", "",
     [](const CurrencySavedData& d) {
         // For plain values null acts like a missing key: the values set by Filled stay.
         EXPECT_EQ(d._id, "gem");
         EXPECT_EQ(d._amount, 2.5);
         EXPECT_EQ(d._version, 7);
         EXPECT_EQ(d._kind, eKind::Gem);
     }},
    {"NullEmptiesOptionalsPointersAndLists", R"({"_bonus": null, "_pet": null, "_tags": null, "_pets": null, "_rates": null})",
     "",
     [](const CurrencySavedData& d) {
         // Optionals, pointers and containers have an empty state of their own, so null sets them
         // to it; a missing key would have kept them.
         EXPECT_FALSE(d._bonus);
         EXPECT_FALSE(d._pet);
         EXPECT_TRUE(d._tags.empty());
         EXPECT_TRUE(d._pets.empty());
         EXPECT_TRUE(d._rates.empty());
     }},
    {"NullListElementIsADefaultElement", R"({"_pets": [null, {"_id": "b"}]})", "",
     [](const CurrencySavedData& d) {
         // The null still takes up its slot, so the list has two elements and "b" stays at index
         // 1.
         ASSERT_EQ(d._pets.size(), 2u);
         EXPECT_EQ(d._pets[0]._id, "");
         EXPECT_EQ(d._pets[1]._id, "b");
     }},
    {"Int64Max", R"({"_lastModified": 9223372036854775807})", "",
     [](const CurrencySavedData& d) { EXPECT_EQ(d._lastModified, std::numeric_limits<int64_t>::max()); }},
    {"Int64Min", R"({"_lastModified": -9223372036854775808})", "",
     [](const CurrencySavedData& d) { EXPECT_EQ(d._lastModified, std::numeric_limits<int64_t>::min()); }},
    {"Uint64Max", R"({"_cap": 18446744073709551615})", "",
     [](const CurrencySavedData& d) { EXPECT_EQ(d._cap, std::numeric_limits<uint64_t>::max()); }},
    {"HugeDouble", R"({"_amount": 1e308})", "", [](const CurrencySavedData& d) { EXPECT_EQ(d._amount, 1e308); }},
    {"NegativeZero", R"({"_amount": -0.0})", "", [](const CurrencySavedData& d) { EXPECT_TRUE(SameBits(d._amount, -0.0)); }},
    {"IntegerIntoDouble", R"({"_amount": 9007199254740992})", "",
     [](const CurrencySavedData& d) { EXPECT_EQ(d._amount, 9007199254740992.0); }},
    {"WholeFloatIntoInt", R"({"_version": 5.0, "_cap": 1e19})", "",
     [](const CurrencySavedData& d) {
         // 5.0 has no fraction and is accepted as an integer, while 1.5 is refused further down.
         // 1e19 lies above the int64 maximum but within uint64, so the range check has to use the
         // target's own type.
         EXPECT_EQ(d._version, 5);
         EXPECT_EQ(d._cap, 10000000000000000000u);
     }},
    {"EnumsAreIntegers", R"({"_kind": 2, "_tier": 200})", "",
     [](const CurrencySavedData& d) {
         EXPECT_EQ(d._kind, eKind::Coin);
         EXPECT_EQ(d._tier, eTier::High);
     }},
    {"Int64Overflow", R"({"_lastModified": 9223372036854775808})",
     "field '_lastModified': number 9223372036854775808 is out of range for int64", nullptr},
    // Below int64 the text arrives as the float -2^63: refused, not read as the minimum.
    {"Int64Underflow", R"({"_lastModified": -9223372036854775809})",
     "field '_lastModified': number -9.223372036854776e+18 is out of range for int64", nullptr},
    {"Int32Overflow", R"({"_version": 2147483648})", "field '_version': number 2147483648 is out of range for int32", nullptr},
    {"HugeDoubleIntoInt", R"({"_lastModified": 1e308})", "field '_lastModified': number 1e+308 is out of range for int64",
     nullptr},
    {"BeyondUint64", R"({"_cap": 18446744073709551616})",
     "field '_cap': number 1.8446744073709552e+19 is out of range for uint64", nullptr},
    {"NegativeIntoUnsigned", R"({"_cap": -1})", "field '_cap': number -1 is out of range for uint64", nullptr},
    {"HugeDoubleIntoFloat", R"({"_scale": 1e308})", "field '_scale': number 1e+308 is out of range for float", nullptr},
    {"FractionIntoInt", R"({"_version": 1.5})", "field '_version': expected integer, got number 1.5", nullptr},
    {"EnumOutOfRange", R"({"_tier": 300})", "field '_tier': number 300 is out of range for uint8", nullptr},
    {"StringIntoDouble", R"({"_amount": "12"})", "field '_amount': expected number, got string", nullptr},
    {"StringIntoEnum", R"({"_kind": "Gem"})", "field '_kind': expected integer, got string", nullptr},
    {"NumberIntoBool", R"({"_active": 1})", "field '_active': expected boolean, got number", nullptr},
    {"StringIntoList", R"({"_tags": "x"})", "field '_tags': expected array, got string", nullptr},
    {"BadListElement", R"({"_tags": ["a", 3]})", "field '_tags[1]': expected string, got number", nullptr},
    {"BadNestedInList", R"({"_pets": [{"_id": "a"}, {"_level": "x"}]})",
     "field '_pets[1]._level': expected integer, got string", nullptr},
    {"BadPointee", R"({"_pet": {"_id": 7}})", "field '_pet._id': expected string, got number", nullptr},
    {"ArrayIntoRecord", R"({"_pet": [1]})", "field '_pet': expected object, got array", nullptr},
    {"BadMapValue", R"({"_rates": {"r": true}})", "field '_rates.r': expected number, got boolean", nullptr},
    {"BadOptional", R"({"_bonus": {}})", "field '_bonus': expected integer, got object", nullptr},
    {"RootNotAnObject", "[1, 2]", "expected object, got array", nullptr},
    {"RootNull", "null", "expected object, got null", nullptr},
};

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(Inputs, JsonReadTest, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Truncation errors carry the parser's position; only the prefix is ours.
TEST(JsonRecord, TruncatedTextNamesThePosition) {
    CurrencySavedData data;
    // The text is 28 characters long, so the parser meets its end at column 29.
    auto result = Json::FromText(data, R"({"_amount": 1, "_tags": ["a")");
    // rfind with start 0 can only match at the very beginning, which makes this a prefix test.
    EXPECT_EQ(result.error.rfind("malformed JSON: parse error at line 1, column 29", 0), 0u) << result.error;
}

struct ParseCase {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    int maxDepth;
    const char* error; // a part of the error; empty: parses
};

class JsonParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JsonParseTest, RejectsOversizedDeepAndMalformedText) {
    const ParseCase& c = GetParam();
    Json::ParseResult result = Json::ParseLimited(c.text, c.maxBytes, c.maxDepth);
    if (*c.error) {
        EXPECT_FALSE(result);
        // Looks for a part of the message only, since the rest can be the parser's own wording.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // A failed parse hands back null and no partly built value.
        EXPECT_TRUE(result.value.is_null());
    } else {
        EXPECT_TRUE(result) << result.error;
    }
}

// Depth counts the brackets: Nested(3) gives [[[]]]. With a limit of 64, Nested(64) parses and
// Nested(65) does not.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Same idea with objects, around an innermost 1: a depth of 2 gives {"a":{"a":1}}.
std::string DeepObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// The size limit of 1 << 20 bytes is far above the longest text here, about 30000 bytes, so the
// deep rows are decided by depth alone. Both limits are inclusive: 7 bytes pass a limit of 7 and
// fail one of 6. A bare scalar counts as depth 0.
const ParseCase ParseCases[] = {
    {"Deep10000", Nested(10000), 1 << 20, 64, "deeper than the limit of 64 levels"},
    {"DeepObjects", DeepObjects(5000), 1 << 20, 64, "deeper than the limit"},
    {"AtTheDepthLimit", Nested(64), 1 << 20, 64, ""},
    {"OneOverTheDepthLimit", Nested(65), 1 << 20, 64, "deeper"},
    {"ScalarAtDepthZero", "12", 100, 0, ""},
    {"Deep10000WithinALargeLimit", Nested(10000), 1 << 20, 10000, ""},
    {"OverTheSizeLimit", "[1,2,3]", 6, 64, "7 bytes is over the limit of 6 bytes"},
    {"AtTheSizeLimit", "[1,2,3]", 7, 64, ""},
    {"Empty", "", 100, 64, "malformed JSON"},
    {"Truncated", R"({"a": [1, 2)", 100, 64, "unexpected end of input"},
    {"MissingColon", R"({"a" 1})", 100, 64, "malformed JSON"},
    {"TrailingGarbage", "{} x", 100, 64, "malformed JSON"},
    {"NotUtf8", "[\"\xff\"]", 100, 64, "malformed JSON"},
    {"NumberOverflow", "[1e400]", 100, 64, "number overflow"},
    {"Comments", "[1] // no", 100, 64, "malformed JSON"},
};

INSTANTIATE_TEST_SUITE_P(Texts, JsonParseTest, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WireRecord {
    std::optional<std::string> _ticket;
    std::shared_ptr<PetData> _pet;
    // Makes the record movable but not copyable, so the JSON functions have to cope with a type
    // they cannot copy.
    std::unique_ptr<PetData> _owned;
    ENGINE_JSON_BASE(WireRecord, _ticket, _pet, _owned)
};

struct CompactRecord {
    std::optional<int32_t> _bonus;
    WireRecord _wire;
    std::vector<std::optional<int32_t>> _slots = {std::nullopt, 1};
    // Sets what this record does with empty fields when the call gives no options. WireRecord sets
    // nothing and so writes null.
    ENGINE_JSON_EMPTY_FIELDS(Json::EmptyFields::Omit)
    ENGINE_JSON_BASE(CompactRecord, _bonus, _wire, _slots)
};

TEST(JsonRecord, EmptyFieldsAreNullOrOmittedByRecordAndByCall) {
    EXPECT_EQ(Json::ToText(WireRecord{}), R"({"_ticket":null,"_pet":null,"_owned":null})");
    // Options given in a call override the choice of each record, nested ones included: omit
    // empties WireRecord down to {}, and nulls brings back the _bonus that CompactRecord would
    // leave out.
    const Json::WriteOptions omit{Json::EmptyFields::Omit};
    const Json::WriteOptions nulls{Json::EmptyFields::WriteNull};
    EXPECT_EQ(Json::ToText(WireRecord{}, omit), "{}");
    // Each record keeps its own choice; list elements are never dropped.
    EXPECT_EQ(Json::ToText(CompactRecord{}), R"({"_wire":{"_ticket":null,"_pet":null,"_owned":null},"_slots":[null,1]})");
    EXPECT_EQ(Json::ToText(CompactRecord{}, nulls),
              R"({"_bonus":null,"_wire":{"_ticket":null,"_pet":null,"_owned":null},"_slots":[null,1]})");
    // The nested record stays as {} although its own fields are all dropped: a record is not an
    // empty field.
    EXPECT_EQ(Json::ToText(CompactRecord{}, omit), R"({"_wire":{},"_slots":[null,1]})");

    WireRecord wire;
    ASSERT_TRUE(Json::FromText(wire, R"({"_ticket": "t", "_owned": {"_id": "o"}})"));
    EXPECT_EQ(wire._ticket, "t");
    // Reading an object into a null pointer creates the pointee.
    ASSERT_TRUE(wire._owned);
    EXPECT_EQ(wire._owned->_id, "o");
}

TEST(JsonRecord, FieldsGiveKeyedAccessThroughTheSameDeclaration) {
    CurrencySavedData data;
    const auto* amount = Json::FindField<CurrencySavedData>("_amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->set(data, Json::Value(12.5)));
    EXPECT_EQ(data._amount, 12.5);
    EXPECT_EQ(amount->get(data), Json::Value(12.5));
    // The error carries the same field path as a read of a whole record, so callers can report
    // both alike.
    Json::JsonResult bad = amount->set(data, Json::Value("x"));
    EXPECT_EQ(bad.error, "field '_amount': expected number, got string");
    const auto* pets = Json::FindField<CurrencySavedData>("_pets");
    EXPECT_EQ(pets->set(data, Json::Value::parse(R"([{"_id": 1}])")).error, "field '_pets[0]._id': expected string, got number");
    // Names match exactly, leading underscore included.
    EXPECT_EQ(Json::FindField<CurrencySavedData>("amount"), nullptr);

    std::vector<std::string> strings;
    Json::ForEachField(data, [&](std::string_view name, auto& member) {
        // The lambda is compiled once for each field type, so the assignment has to be discarded
        // at compile time for the others; a double would not accept "seen". _id is the only plain
        // string field, hence the single name below.
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::string>) {
            member = "seen";
            strings.emplace_back(name);
        }
    });
    EXPECT_EQ(strings, std::vector<std::string>{"_id"});
    EXPECT_EQ(data._id, "seen");
}

// A local type, separate from the Engine::Color used further down. It declares no fields to the
// JSON macros; its text form comes from the serializer specialisation below.
struct Color {
    uint8_t r = 0, g = 0, b = 0;
};

struct Tinted {
    Color _tint;
    Json::Value _extra;
    ENGINE_JSON_BASE(Tinted, _tint, _extra)
};

} // namespace

// A custom field kind: colours as "#RRGGBB".
template <>
struct nlohmann::adl_serializer<Color> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const Color& c) {
        // Room for '#', six hex digits and the terminator. Each channel is a uint8_t and needs two
        // digits at most: 255, 16, 1 gives #FF1001.
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
        j = text;
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, Color& c) {
        // %x writes to an unsigned int, so the channels are read into wider variables and narrowed
        // afterwards; two hex digits cannot exceed 255.
        unsigned r, g, b;
        // Throws by itself when the value is not a string; that is where the "type must be string"
        // error comes from.
        const auto text = j.template get<std::string>();
        // The length is checked as well because %2x is content with a single digit: "#FF101" would
        // convert to three numbers, yet it has only 6 characters and is refused.
        if (text.size() != 7 || std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3)
            throw std::invalid_argument("expected a colour like #RRGGBB, got " + text);
        c = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    }
};

namespace {

TEST(JsonRecord, CustomKindsAndRawJsonFields) {
    Tinted tinted{{255, 16, 1}, Json::Value::parse(R"({"z": 1, "a": [true]})")};
    // The raw field keeps its own key order, z before a, and is not sorted.
    EXPECT_EQ(Json::ToText(tinted), R"({"_tint":"#FF1001","_extra":{"z":1,"a":[true]}})");
    Tinted back;
    ASSERT_TRUE(Json::FromText(back, Json::ToText(tinted)));
    EXPECT_EQ(back._tint.g, 16);
    EXPECT_EQ(back._extra, tinted._extra);
    // The text thrown by the converter ends up behind the field name, so a custom type gets the
    // same form of error as a built-in one.
    EXPECT_EQ(Json::FromText(back, R"({"_tint": "red"})").error, "field '_tint': expected a colour like #RRGGBB, got red");
    EXPECT_EQ(Json::FromText(back, R"({"_tint": 5})").error,
              "field '_tint': type must be string, but is number");
}

TEST(JsonRecord, NlohmannConvertsRecordsAndTheThrowingVariantThrows) {
    Json::Value j = PetData{"drake", 2};
    EXPECT_EQ(Json::Dump(j), R"({"_id":"drake","_level":2})");
    EXPECT_EQ(j.get<PetData>()._level, 2);
    nlohmann::json unordered = nlohmann::json::parse(R"({"_level": 4, "_id": "x"})");
    PetData pet;
    // The source here is the library's default JSON type, not Json::Value, so FromJson has to
    // accept both.
    EXPECT_TRUE(Json::FromJson(pet, unordered));
    EXPECT_EQ(pet._level, 4);
    // get returns the record itself and leaves no room for a result object, so a bad field has to
    // surface as an exception.
    EXPECT_THROW(Json::Value::parse(R"({"_level": "x"})").get<PetData>(), Json::JsonError);
    EXPECT_THROW(Json::FromJsonOrThrow(pet, Json::Value::parse("[]")), Json::JsonError);
}

struct ShapeData {
    Engine::Vector2 _at;
    Engine::Color _tint;
    ENGINE_JSON_BASE(ShapeData, _at, _tint)
};

// Math values read their numbers as floats: past the float range they would load as infinity.
TEST(JsonRecord, MathValuesPastTheFloatRangeAreRefusedNamingTheField) {
    // The largest float is about 3.403e38. 1e39, -1e300 and 5e38 are all valid doubles, so the
    // parser lets them through and the check has to happen when they are narrowed.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"_at": [1e39, 0]})", "field '_at': expected [x, y], got a number past the float range"},
        {R"({"_at": [0, -1e300]})", "field '_at': expected [x, y], got a number past the float range"},
        {R"({"_tint": [1, 0, 5e38]})", "field '_tint': expected [r, g, b, a], got a number past the float range"},
    };
    for (const auto& c : cases) {
        ShapeData shape;
        const Json::JsonResult result = Json::FromText(shape, c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
    ShapeData shape;
    ASSERT_TRUE(Json::FromText(shape, R"({"_at": [3.4e38, -3.4e38]})"));
    // 3.4e38 is just inside the range. It is compared with the float literal because the stored
    // value was rounded to float and differs from the double 3.4e38.
    EXPECT_EQ(shape._at.x, 3.4e38f);
}

} // namespace
