#pragma once
// Weighted random picks. An element's chance is its weight over the total
// weight: with weights [3, 1] the first is picked three times in four. The
// draw r runs from 1 to the total, and the pick is the first element whose
// running total of weights reaches r, so an element of weight 0 is never
// picked while any other has weight. Null elements are skipped, weights
// below 0 count as 0, and the total is summed in 64 bits. When every weight
// is 0 the first element is picked; an empty collection picks none.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IRandomWeighted {
public:
    virtual ~IRandomWeighted() = default;
    virtual int32_t randomWeight() const = 0;
};
ENGINE_INTERFACE(IRandomWeighted);

class IRandomWeightedExtensions {
public:
    // The pick of a generator seeded with `randomSeed`.
    template <class T>
        requires std::is_base_of_v<IRandomWeighted, T>
    static std::shared_ptr<T> GetRandomWeightedElement(const std::vector<std::shared_ptr<T>>& collection,
                                                       int32_t randomSeed) {
        const int64_t total = TotalWeight(collection);
        if (total <= 0)
            return FirstElement(collection);
        Engine::Random random(randomSeed);
        return GetWeightedElementForDraw(collection, DrawWeight(total, random));
    }

    // The pick with a fresh seed: the first Next() of a clock-seeded generator.
    template <class T>
        requires std::is_base_of_v<IRandomWeighted, T>
    static std::shared_ptr<T> GetRandomWeightedElement(const std::vector<std::shared_ptr<T>>& collection) {
        Engine::Random fresh;
        return GetRandomWeightedElement(collection, fresh.Next());
    }

    // The first element whose running total of weights reaches `draw`; none
    // for a draw outside 1 to the total.
    template <class T>
        requires std::is_base_of_v<IRandomWeighted, T>
    static std::shared_ptr<T> GetWeightedElementForDraw(const std::vector<std::shared_ptr<T>>& collection,
                                                        int64_t draw) {
        if (draw < 1)
            return nullptr;
        int64_t running = 0;
        for (const std::shared_ptr<T>& element : collection) {
            if (!element)
                continue;
            running += WeightOf(*element);
            if (running >= draw)
                return element;
        }
        return nullptr;
    }

    // The sum of the weights that count (null elements and negative weights add nothing).
    template <class T>
        requires std::is_base_of_v<IRandomWeighted, T>
    static int64_t TotalWeight(const std::vector<std::shared_ptr<T>>& collection) {
        int64_t total = 0;
        for (const std::shared_ptr<T>& element : collection)
            if (element)
                total += WeightOf(*element);
        return total;
    }

    // A draw from 1 to `total` inclusive (total >= 1): Next(1, total + 1) while
    // that fits the generator's 32-bit range, a scaled NextDouble() beyond it.
    static int64_t DrawWeight(int64_t total, Engine::Random& random) {
        if (total < std::numeric_limits<int32_t>::max())
            return random.Next(1, static_cast<int32_t>(total + 1));
        const double scaled = random.NextDouble() * static_cast<double>(total);
        const int64_t offset = std::min<int64_t>(static_cast<int64_t>(scaled), total - 1);
        return 1 + offset;
    }

    static int64_t WeightOf(const IRandomWeighted& element) { return std::max<int32_t>(0, element.randomWeight()); }

private:
    template <class T>
    static std::shared_ptr<T> FirstElement(const std::vector<std::shared_ptr<T>>& collection) {
        for (const std::shared_ptr<T>& element : collection)
            if (element)
                return element;
        return nullptr;
    }
};

} // namespace Ticwork
