#pragma once
// How the backend folds a newly sent statistic value into the stored one.
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core::Halvix::Admin::Models {

enum class StatisticAggregationMethod { Last = 0, Min = 1, Max = 2, Sum = 3 };

} // namespace Brasswick::Core::Halvix::Admin::Models
