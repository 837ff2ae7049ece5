/*
 * Measures the process's resident memory from /proc and gives back memory it can do without.
 * ReleaseStartUpMemory reads the size, walks the loaded objects with ReleaseObject, trims the heap
 * and reads the size again, so the two numbers bracket the whole release. On other systems the
 * same functions return zeros.
 */
#include "engine/platform/StartUpMemory.h"

#if defined(__linux__)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Engine {

#if defined(__linux__)
namespace {

// The number of a field of /proc/self/status ("VmRSS:   1234 kB" gives 1234); -1 when absent.
long long StatusField(const char* name) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    const std::size_t length = std::strlen(name);
    char line[256];
    long long value = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The colon makes the whole field name match, not just the start of a longer one.
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            value = std::strtoll(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Text relocations are patched into private copies of code pages. Dropping those would bring back
// the unpatched bytes from the file, so such an object must be skipped. Either the DT_TEXTREL
// entry or the flag marks one.
bool HasTextRelocations(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info.dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC) continue;
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + header.p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL) return true;
            if (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0) return true;
        }
    }
    return false;
}

// dl_iterate_phdr calls this for each object and stops at a nonzero result, so skipped objects
// return 0 too. data points to the running byte total.
int ReleaseObject(dl_phdr_info* info, std::size_t, void* data) {
    // The kernel's own object (the vDSO) is not a file's pages.
    if (info->dlpi_name != nullptr && std::strncmp(info->dlpi_name, "linux-vdso", 10) == 0) return 0;
    if (HasTextRelocations(*info)) return 0;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto& released = *static_cast<std::size_t*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0) continue;
        // Whole pages inside the segment only: a page it shares with a writable one stays.
        const std::uintptr_t begin = (info->dlpi_addr + header.p_vaddr + page - 1) & ~(page - 1);
        // The start rounds up and the end down: with 4096-byte pages, 0x1100 to 0x4f00 becomes
        // 0x2000 to 0x4000, two pages. A segment inside one page ends up with end <= begin.
        const std::uintptr_t end = (info->dlpi_addr + header.p_vaddr + header.p_memsz) & ~(page - 1);
        if (end <= begin) continue;
        if (::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0) released += end - begin;
    }
    return 0;
}

std::size_t StatusBytes(const char* name) {
    const long long kib = StatusField(name);
    // The field counts in units of 1024 bytes: 1234 becomes 1263616.
    return kib < 0 ? 0 : static_cast<std::size_t>(kib) * 1024;
}

} // namespace

std::size_t ResidentBytes() { return StatusBytes("VmRSS"); }
std::size_t PeakResidentBytes() { return StatusBytes("VmHWM"); }

ReleasedStartUpMemory ReleaseStartUpMemory() {
    ReleasedStartUpMemory result;
    result.residentBefore = ResidentBytes();
    // A missing field gives -1 and counts as not traced.
    if (StatusField("TracerPid") <= 0) dl_iterate_phdr(ReleaseObject, &result.mappedBytes);
    ::malloc_trim(0);
    result.residentAfter = ResidentBytes();
    return result;
}

#else

std::size_t ResidentBytes() { return 0; }
std::size_t PeakResidentBytes() { return 0; }
ReleasedStartUpMemory ReleaseStartUpMemory() { return {}; }

#endif

} // namespace Engine
