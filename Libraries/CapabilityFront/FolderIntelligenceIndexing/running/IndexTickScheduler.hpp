#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexTickScheduling.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <memory>
#include <mutex>
#include <optional>

namespace CapabilityFront {

/// A repeating timer on a thread of its own: ticks at once when started, then every `interval` seconds, sleeping
/// on the given clock with a leeway of a tenth of the interval, at most 60 s. Ticks never overlap; the handler is
/// called outside the lock, so it may call `onTick`, `start` or `stop`.
class IndexTickScheduler final : public IndexTickScheduling {
public:
    /// Throws `std::invalid_argument` for an interval that is not finite, not positive, or too long to count in
    /// nanoseconds.
    explicit IndexTickScheduler(double interval, std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~IndexTickScheduler() override;
    IndexTickScheduler(const IndexTickScheduler&) = delete;
    IndexTickScheduler& operator=(const IndexTickScheduler&) = delete;

    [[nodiscard]] double interval() const { return interval_; }
    /// min(interval / 10, 60) s in whole milliseconds.
    [[nodiscard]] Platform::Concurrency::Duration leeway() const { return leeway_; }

    void onTick(Handler handler) override;
    void start() override;
    void stop() override;

private:
    struct Shared {
        std::mutex lock;
        Handler handler;                                        // guarded by lock
        std::optional<Platform::Concurrency::Task<void>> timer; // guarded by lock
        /// Held while a handler runs, so that the ticks of a replaced timer never overlap the new one's.
        std::mutex firing;
    };

    double interval_;
    Platform::Concurrency::Duration period_;
    Platform::Concurrency::Duration leeway_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::shared_ptr<Shared> shared_;
};

} // namespace CapabilityFront
