// The dirty-data file (user data changed while offline, kept for the next upload): merged
// entry by entry into the cache, unreadable entries skipped. What merged must write out as a
// file that merges whole into a fresh cache and writes out the same again, since a value lost
// there is player progress lost. The text also goes through the file path, where a file that
// does not merge whole is moved aside.
#include "backend/UserDataCache.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

using Brasswick::Core::Halvix::UserDataCache;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    static const FuzzSupport::TempFolder folder("dirty");
    const auto text = FuzzSupport::Text(data, size);

    UserDataCache cache(nullptr);
    (void)cache.MergeDirtyText(text, true);
    const std::string written = cache.SerializeDirty();
    UserDataCache fresh(nullptr);
    const auto merge = fresh.MergeDirtyText(written, true);
    if (!merge.Complete())
        FuzzSupport::Fail("a written dirty-data file does not merge whole: " +
                          (merge.problem.empty() ? merge.skipped.front() : merge.problem));
    if (fresh.SerializeDirty() != written) FuzzSupport::Fail("dirty data changed on a second round");

    const auto file = folder.path() / "Save_User_Data_Dirty.json";
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(size));
    UserDataCache fromFile(nullptr);
    fromFile.TakeDirtyFile(file, true);
    folder.Clear();
    return 0;
}
