#pragma once
// Long work told step by step to whoever shows it (a page printed, a row of a workbook
// written): the step about to be done from 1 and the steps in all. Returning false stops the
// work, which then leaves nothing of what it was writing.

#include <functional>

namespace kit {

using StepProgress = std::function<bool(int done, int total)>;

} // namespace kit
