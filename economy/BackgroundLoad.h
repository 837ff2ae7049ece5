#pragma once
// Entity loads that services start from an event handler and do not await.
// The economy's records create their entities at once, so such a load has
// normally finished when it returns; its failure is then reported through
// the framework log (a load still running reports through the task itself).
#include <exception>

#include "engine/core/Task.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

template <class T>
void ReportIfFailed(const Engine::Task<T>& task) {
    if (!task.IsFaulted() || task.IsCanceled())
        return;
    try {
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& failure) {
        TicworkLog::LogException(failure);
    } catch (...) {
        TicworkLog::LogError("An entity load failed with an exception that is not a std::exception.");
    }
}

} // namespace Ticwork
