#pragma once
// Closing several files, areas or data sets, each of which must be closed even when another
// fails: every step is run, and the first failure is kept to be thrown, or told, once the last
// step has run. The later ones are most often that failure again (a full drive refuses every
// write after the first); the caller that can tell them apart says so.

#include <exception>
#include <utility>

namespace xbase {

class FirstFailure {
public:
    // Runs the step; what it throws is kept when nothing failed before.
    template <class Step>
    void run(Step&& step) noexcept
    {
        try {
            std::forward<Step>(step)();
        } catch (...) {
            keep(std::current_exception());
        }
    }
    // A failure met elsewhere, kept when nothing failed before.
    void keep(std::exception_ptr failure) noexcept
    {
        if (!first_) first_ = std::move(failure);
    }

    explicit operator bool() const noexcept { return bool(first_); }
    // The first failure; null when every step went well.
    const std::exception_ptr& first() const noexcept { return first_; }
    // Throws the first failure, if there was one.
    void rethrow() const
    {
        if (first_) std::rethrow_exception(first_);
    }

private:
    std::exception_ptr first_;
};

} // namespace xbase
