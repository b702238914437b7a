// Whether some work stays within a memory budget: it runs in a child process whose address
// space may grow by at most the budget, so work that would take gigabytes fails fast there
// instead of taking the machine's memory.
#pragma once

#include <cstddef>
#include <functional>

namespace falbrix::testing {

// Sanitizer builds reserve far more address space than they use: no budget holds there.
bool memoryBudgetsHold();

// Runs work in a child process under the budget; true when it returned normally.
bool finishesWithin(size_t budgetBytes, const std::function<void()>& work);

} // namespace falbrix::testing
