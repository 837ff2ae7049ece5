// gzip streams from outside (compressed server answers, compressed user data): inflated with an
// output cap. What inflates must survive a compress/inflate round, and so must the raw bytes.
#include "engine/io/Gzip.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace {

constexpr size_t kMaxOutput = 1u << 20;

void CheckRoundTrip(const std::string& bytes) {
    const std::string packed = Engine::Gzip::Compress(bytes, 1);
    if (!Engine::Gzip::LooksGzipped(packed)) FuzzSupport::Fail("compressed bytes do not look gzipped");
    auto back = Engine::Gzip::Decompress(packed, bytes.size() + 1);
    if (!back || back.data != bytes) FuzzSupport::Fail("compress then inflate changed the bytes: " + back.error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    const auto text = FuzzSupport::Text(data, size);
    auto inflated = Engine::Gzip::Decompress(text, kMaxOutput);
    if (inflated) {
        if (inflated.data.size() > kMaxOutput) FuzzSupport::Fail("inflated past the cap");
        CheckRoundTrip(inflated.data);
    } else if (!inflated.data.empty()) {
        FuzzSupport::Fail("a failed inflate kept partial output");
    }
    if (size <= 4096) CheckRoundTrip(std::string(text));
    return 0;
}
