#pragma once

#include <functional>

namespace Platform::Concurrency::detail {

/// Starts `job` at once on a thread of its own. A thread whose job has ended waits a while for the next one
/// before it exits, so short tasks started one after another do not pay for a new thread each. Every job gets a
/// thread to itself, so jobs that wait on one another never starve. The job's captures are destroyed on its
/// thread before that thread takes another job.
void runOnSpareThread(std::move_only_function<void()> job);

/// For tests: from a call with `failing` until the call without it that matches it, every job started from the
/// calling thread gets no thread, as where the system has none to give: `runOnSpareThread` throws the
/// `std::system_error` of a thread that cannot be made.
void setThreadStartsFail(bool failing) noexcept;

} // namespace Platform::Concurrency::detail
