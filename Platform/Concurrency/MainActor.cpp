#include <Platform/Concurrency/MainActor.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace Platform::Concurrency {

namespace {
struct Installed {
    std::mutex mutex;
    std::shared_ptr<MainExecutor> executor;              // guarded by mutex; none means the main run loop
    std::vector<std::shared_ptr<MainExecutor>> replaced; // guarded by mutex; kept so references stay valid
};
Installed& installed() {
    // Never destroyed: threads still running while the process exits reach the main actor after static
    // destruction has begun, and the executors it hands out must outlive them.
    static Installed* const value = new Installed;
    return *value;
}
} // namespace

MainExecutor& MainActor::executor() {
    auto& slot = installed();
    std::lock_guard lock(slot.mutex);
    // Installed executors are never destroyed (see `replaced`), so handing out a reference is safe.
    return slot.executor ? *slot.executor : MainRunLoop::main();
}

void MainActor::setExecutor(std::shared_ptr<MainExecutor> executor) {
    auto& slot = installed();
    std::lock_guard lock(slot.mutex);
    if (slot.executor) {
        slot.replaced.push_back(std::move(slot.executor));
    }
    slot.executor = std::move(executor);
}

void MainActor::assertIsolated(std::string_view operation) {
    if (!isCurrent()) {
        throw ConcurrencyMisuseError(std::string(operation) + " must be called on the main thread");
    }
}

} // namespace Platform::Concurrency
