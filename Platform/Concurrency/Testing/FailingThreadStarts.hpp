#pragma once

#include <Platform/Concurrency/SpareThreads.hpp>

namespace Platform::Concurrency::Testing {

/// While one lives, every task started from the thread that made it fails to start as where the system has no
/// thread to give (a process limit reached): its making throws `std::system_error` (EAGAIN). Tasks started from
/// other threads, and those already running, are not touched.
class FailingThreadStarts {
public:
    FailingThreadStarts() noexcept { detail::setThreadStartsFail(true); }
    ~FailingThreadStarts() { detail::setThreadStartsFail(false); }
    FailingThreadStarts(const FailingThreadStarts&) = delete;
    FailingThreadStarts& operator=(const FailingThreadStarts&) = delete;
};

} // namespace Platform::Concurrency::Testing
