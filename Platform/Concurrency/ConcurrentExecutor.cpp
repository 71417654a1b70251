/*
 * Maps each quality of service to one process-wide pool, held in a function-local static so that
 * only the qualities asked for start threads.
 */
#include <Platform/Concurrency/ConcurrentExecutor.hpp>

#include <algorithm>
#include <thread>

namespace Platform::Concurrency {

ConcurrentExecutor& ConcurrentExecutor::shared(QualityOfService quality) {
    // The count may be reported as 0 when unknown, so 0 or 1 gives 2 threads and 8 gives 8.
    auto threads = std::max(2u, std::thread::hardware_concurrency());
    switch (quality) {
    case QualityOfService::background: {
        static ConcurrentExecutor pool("background", threads, QualityOfService::background);
        return pool;
    }
    case QualityOfService::utility: {
        static ConcurrentExecutor pool("utility", threads, QualityOfService::utility);
        return pool;
    }
    case QualityOfService::userInitiated: {
        static ConcurrentExecutor pool("user-initiated", threads, QualityOfService::userInitiated);
        return pool;
    }
    case QualityOfService::userInteractive: {
        static ConcurrentExecutor pool("user-interactive", threads, QualityOfService::userInteractive);
        return pool;
    }
    // Both leave the switch and share the "standard" pool, so the default argument adds no extra
    // pool.
    case QualityOfService::standard:
    case QualityOfService::unspecified:
        break;
    }
    static ConcurrentExecutor pool("standard", threads, QualityOfService::standard);
    return pool;
}

} // namespace Platform::Concurrency
