#pragma once
// The kernel's facade over the one shared pseudo-random generator
// (Engine::Random::Shared, the same algorithm as every seeded generator of
// the program). Every draw, here or elsewhere, advances the shared state, so
// the same seed followed by the same draws gives the same results.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class RandomService;

// An endless sequence of values drawn from a dictionary's values. Each
// enumeration copies the values (in the dictionary's order) when it starts
// and then yields the copied value at a fresh random index per step; an
// empty dictionary gives an empty sequence. The dictionary must outlive the
// sequence.
template <class Map>
class RandomValuesSequence {
public:
    using Value = typename Map::mapped_type;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        iterator() = default;
        const Value& operator*() const { return (*_values)[_index]; }
        const Value* operator->() const { return &(*_values)[_index]; }
        iterator& operator++();
        void operator++(int) { ++*this; }
        // Only the end compares equal to the end.
        bool operator==(const iterator& other) const { return _values == nullptr && other._values == nullptr; }

    private:
        friend class RandomValuesSequence;
        iterator(RandomService* random, std::shared_ptr<std::vector<Value>> values);

        RandomService* _random = nullptr;
        std::shared_ptr<std::vector<Value>> _values;
        size_t _index = 0;
    };

    RandomValuesSequence(RandomService& random, const Map& dictionary) : _random(&random), _dictionary(&dictionary) {}
    // Starts an enumeration: copies the values and draws the first index.
    iterator begin() const;
    iterator end() const { return iterator(); }

private:
    RandomService* _random;
    const Map* _dictionary;
};

class RandomService : public IInitializable {
public:
    // Seeds the shared generator from the low 32 bits of the current local
    // date-time's ticks (100 ns since 0001-01-01); Seed() is left unchanged.
    Engine::Task<void> Initialize() override;

    // The last value given to SetSeed; 0 until then.
    int32_t Seed() const { return _seed; }
    // Reseeds the shared generator.
    void SetSeed(int32_t seed);

    // In [0, 1], both ends included.
    float NormalizedRandom();
    // In [min, max); min when max <= min.
    int Range(int min, int max);
    // In [min, max], both ends included.
    float Range(float min, float max);
    // x, then y, then z.
    Engine::Vector3 Range(const Engine::Vector3& min, const Engine::Vector3& max);
    // Red, then green, then blue; alpha is always 1.
    Engine::Color Range(const Engine::Color& min, const Engine::Color& max);
    // Uniform over all rotations.
    Engine::Quaternion Rotation();

    // The element at Range(0, count); the default value, with no draw, for an empty list.
    template <class T>
    T RandomValue(const std::vector<T>& list) {
        if (list.empty())
            return T{};
        return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
    }

    // A key taken at Range(0, count) in the dictionary's order, with its value;
    // defaults, with no draw, for an empty dictionary.
    template <class Map>
        requires requires { typename Map::mapped_type; }
    std::pair<typename Map::key_type, typename Map::mapped_type> RandomValue(const Map& dictionary) {
        using Key = typename Map::key_type;
        if (dictionary.empty())
            return {Key{}, typename Map::mapped_type{}};
        std::vector<const Key*> keys;
        keys.reserve(dictionary.size());
        for (const auto& entry : dictionary)
            keys.push_back(&entry.first);
        const Key& key = *keys[static_cast<size_t>(Range(0, static_cast<int>(keys.size())))];
        return {key, dictionary.find(key)->second};
    }

    template <class Map>
    RandomValuesSequence<Map> RandomValues(const Map& dictionary) {
        return RandomValuesSequence<Map>(*this, dictionary);
    }

    // The low 32 bits of the ticks of a local date-time given as UTC milliseconds.
    static int32_t SeedFromLocalTicks(int64_t utcMilliseconds);

private:
    int32_t _seed = 0;
};
ENGINE_CLASS(RandomService, IInitializable);

template <class Map>
RandomValuesSequence<Map>::iterator::iterator(RandomService* random, std::shared_ptr<std::vector<Value>> values)
    : _random(random), _values(std::move(values)) {
    if (_values->empty()) {
        _values.reset();
        return;
    }
    ++*this;
}

template <class Map>
typename RandomValuesSequence<Map>::iterator& RandomValuesSequence<Map>::iterator::operator++() {
    _index = static_cast<size_t>(_random->Range(0, static_cast<int>(_values->size())));
    return *this;
}

template <class Map>
typename RandomValuesSequence<Map>::iterator RandomValuesSequence<Map>::begin() const {
    auto values = std::make_shared<std::vector<Value>>();
    values->reserve(_dictionary->size());
    for (const auto& entry : *_dictionary)
        values->push_back(entry.second);
    return iterator(_random, std::move(values));
}

} // namespace Brasswick::Core
