# Compile options shared by every target of the project's own code.
add_library(cindervale_options INTERFACE)
target_compile_options(cindervale_options INTERFACE
  -Wall -Wextra -Wpedantic
  -Wno-missing-field-initializers
  # Economy numbers must come out the same on every build: no fused multiply-add.
  -ffp-contract=off
  # Debug information is compressed: a sanitized debug build directory is otherwise several
  # gigabytes, most of it DWARF.
  $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
target_link_options(cindervale_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
# LLVM's linker where the compiler can use it: the sanitized game library's link takes about
# 10 GiB with the default linker and about 4 GiB with lld, and a fraction of the time.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" CINDERVALE_HAVE_LLD)
if(CINDERVALE_HAVE_LLD)
  target_link_options(cindervale_options INTERFACE -fuse-ld=lld)
  # The static initialisers of every object run at each start: kept together in one output
  # section (as the GNU linker's script does) instead of beside each object's code, they touch
  # fewer pages of the libraries (0.8 MiB less resident in the headless game).
  target_link_options(cindervale_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wl,-z,keep-text-section-prefix>)
endif()
# Warnings fail the build only where asked (the dev preset and CI): another compiler's new
# warnings must not stop a user's build.
if(CINDERVALE_WARNINGS_AS_ERRORS)
  target_compile_options(cindervale_options INTERFACE
    -Werror
    # GCC 12's optimiser reports false positives inside libstdc++'s string code at -O2/-O3;
    # they stay warnings there instead of failing the optimised build.
    $<$<NOT:$<CONFIG:Debug>>:-Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=restrict -Wno-error=array-bounds -Wno-error=maybe-uninitialized>)
endif()
if(CINDERVALE_SANITIZE)
  target_compile_options(cindervale_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    # Not the null, alignment and pointer-overflow checks: GCC records every check site as a
    # static record and AddressSanitizer pads each into an instrumented global, so these three
    # (nine in ten sites: every member access) made the sanitized game library 1.8 GB of data
    # relocated at each process start. AddressSanitizer still stops at a null dereference,
    # misalignment is no fault on x86-64, and stray pointer arithmetic is caught where the
    # pointer is used. docs/build.md has the figures.
    -fno-sanitize=null,alignment,pointer-overflow
    # clang 14's function-type check cannot compile some coroutines ("Cannot represent a
    # difference across sections"); the other checks stay.
    $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
  target_link_options(cindervale_options INTERFACE -fsanitize=address,undefined)
endif()

# The environment every test runs in. GCC 12's sanitizer runtime sometimes misreads a dynamic
# TLS block in its __tls_get_addr interceptor, and the leak checker's tracer then crashes at exit
# ("Tracer caught signal 11") after a test passed; not intercepting it avoids that.
set(CINDERVALE_TEST_ENVIRONMENT)
if(CINDERVALE_SANITIZE)
  list(APPEND CINDERVALE_TEST_ENVIRONMENT "ASAN_OPTIONS=intercept_tls_get_addr=0"
    # SDL's per-thread error text, which only SDL_Quit frees (tests/support/lsan.supp).
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
endif()

# The list of heavy headers precompiled once per target.
set(CINDERVALE_PCH_HEADERS
  <algorithm> <coroutine> <cstdint> <functional> <map> <memory> <optional>
  <string> <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp>)

# Adds one library per set of source folders; sources are found by glob so
# new files need no edit here.
function(cindervale_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
