#pragma once
// Releasing loaded assets nobody holds any more. The engine's caches (parsed resource files,
// templates, data assets, skeletons, audio clips) keep what was loaded until told otherwise; a
// release drops every cached entry that only its cache still references, so an unloaded level's
// assets go while the objects alive keep theirs. Freeing one entry may leave another without
// holders (a template's prototype holding a data asset), so the caches are swept until a sweep
// frees nothing.
//
// The release runs in the end-of-frame phase, after every update of the frame has let go of
// what it no longer needs; callers poll `isDone()` once per frame:
//
//     auto release = Engine::ReleaseUnusedAssets();
//     while (!release->isDone()) co_await Engine::EndOfFrame();
#include <cstddef>
#include <memory>

namespace Engine {

class AssetReleaseOperation {
public:
    bool isDone() const { return _done; }
    // How many cached entries the release dropped (0 until done).
    std::size_t released() const { return _released; }

private:
    friend std::shared_ptr<const AssetReleaseOperation> ReleaseUnusedAssets();
    bool _done = false;
    std::size_t _released = 0;
};

std::shared_ptr<const AssetReleaseOperation> ReleaseUnusedAssets();

} // namespace Engine
