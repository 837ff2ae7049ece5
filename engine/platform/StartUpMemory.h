#pragma once
// Giving back what only the start-up needed. A game's start runs every object's static
// initialisers and registrations, parses its data and builds its views: it touches most of the
// code and read-only data of its libraries once, and the kernel keeps those pages mapped into
// the process for good. Called once the game is playable, ReleaseStartUpMemory drops the
// process's mappings of the pages of code and read-only data of every loaded object (they come
// back from the file, page by page, when code runs them again) and hands the allocator's free
// memory back to the system.
//
// Only pages that were never written are dropped: the segments the loader maps without write
// access, of objects that carry no text relocations. Data, relocated tables (RELRO) and the heap
// in use are untouched. Under a debugger nothing is dropped, since its breakpoints live in the
// code pages. Elsewhere than Linux it does nothing.
#include <cstddef>

namespace Engine {

struct ReleasedStartUpMemory {
    // Bytes of code and read-only data whose mappings were dropped (resident or not).
    std::size_t mappedBytes = 0;
    // Resident memory of the process before and after, in bytes (0 when unknown).
    std::size_t residentBefore = 0;
    std::size_t residentAfter = 0;
};

ReleasedStartUpMemory ReleaseStartUpMemory();

// The process's resident set (VmRSS) and its peak so far (VmHWM) in bytes, 0 when the system
// does not say.
std::size_t ResidentBytes();
std::size_t PeakResidentBytes();

} // namespace Engine
