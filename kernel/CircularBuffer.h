#pragma once
// A fixed-capacity ring: once full, each Add overwrites the oldest item.
#include <cstddef>
#include <string>
#include <vector>

#include "kernel/Exceptions.h"

namespace Brasswick::Core {

template <class T>
class CircularBuffer {
public:
    // A capacity below 1 throws ArgumentOutOfRangeException.
    explicit CircularBuffer(int capacity) {
        if (capacity < 1)
            throw ArgumentOutOfRangeException("CircularBuffer capacity must be at least 1, got " +
                                              std::to_string(capacity));
        buffer.resize(static_cast<size_t>(capacity));
    }

    // The capacity, not the number of items stored.
    int Length() const { return static_cast<int>(buffer.size()); }

    void Add(const T& value) {
        buffer[nextFree] = value;
        if (nextFree + 1 == buffer.size())
            isFull = true;
        nextFree = (nextFree + 1) % buffer.size();
    }

    // Looks only at slots that have been written.
    bool Contains(const T& value) const {
        const size_t end = isFull ? buffer.size() : nextFree;
        for (size_t i = 0; i < end; ++i)
            if (buffer[i] == value)
                return true;
        return false;
    }

    // The item in a slot (0 .. Length() - 1), written or not.
    const T& operator[](int slot) const { return buffer.at(static_cast<size_t>(slot)); }

private:
    std::vector<T> buffer;
    size_t nextFree = 0;
    bool isFull = false;
};

} // namespace Brasswick::Core
