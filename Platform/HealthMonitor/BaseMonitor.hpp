#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/HealthMonitor/MonitorExecutor.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::HealthMonitor {

/// The base of a health monitor that the host starts, stops and asks for its report. The hooks, the report and
/// every block handed to `performSync` or `performAsyncUpdate` run one at a time on the monitor's own serial
/// executor, so state touched only there needs no lock of its own.
template <typename Report> class BaseMonitor {
public:
    using DateProvider = std::function<Foundation::Date()>;

    virtual ~BaseMonitor() = default;
    BaseMonitor(const BaseMonitor&) = delete;
    BaseMonitor& operator=(const BaseMonitor&) = delete;

    /// Calls `onStartMonitoring()` unless already monitoring; returns once it has run.
    void startMonitoring() {
        executor_.runSync([this] {
            if (!monitoring_) {
                onStartMonitoring();
                monitoring_ = true;
            }
        });
    }
    /// Calls `onStopMonitoring()` when monitoring; returns once it has run.
    void stopMonitoring() {
        executor_.runSync([this] {
            if (monitoring_) {
                onStopMonitoring();
                monitoring_ = false;
            }
        });
    }
    [[nodiscard]] bool isMonitoring() const { return monitoring_; }
    /// What `buildReport()` gives now.
    [[nodiscard]] std::optional<Report> report() {
        return performSync([this] { return buildReport(); });
    }
    /// Sends the number of changes so far after each update block that answered true, on the monitor's executor;
    /// ask `report()` for the report.
    [[nodiscard]] Publishers::AnyPublisher<std::uint64_t, Publishers::Never> reportDidChange() const {
        return changes_->subject.eraseToAnyPublisher();
    }

protected:
    /// Dates come from the system clock.
    BaseMonitor() : BaseMonitor([] { return Foundation::Date::now(); }) {}
    explicit BaseMonitor(DateProvider now) : dateProvider(std::move(now)) {}

    virtual void onStartMonitoring() {}
    virtual void onStopMonitoring() {}
    /// None while there is nothing to report.
    [[nodiscard]] virtual std::optional<Report> buildReport() { return std::nullopt; }

    /// Runs `block` on the monitor's executor and answers its result; from the executor itself (a hook, another
    /// block) it runs at once.
    template <typename Block> auto performSync(Block&& block) -> std::decay_t<std::invoke_result_t<Block&>> {
        using Result = std::decay_t<std::invoke_result_t<Block&>>;
        if constexpr (std::is_void_v<Result>) {
            executor_.runSync([&block] { block(); });
        } else {
            std::optional<Result> result;
            executor_.runSync([&block, &result] { result.emplace(block()); });
            return std::move(*result);
        }
    }
    /// Queues `block` on the monitor's executor; its answer says whether the report changed. The block may outlive
    /// the monitor's callers, so it holds the monitor weakly and answers false once the monitor is gone.
    void performAsyncUpdate(std::move_only_function<bool()> block) {
        executor_.enqueue([block = std::move(block), changes = changes_]() mutable {
            if (block()) {
                changes->subject.send(++changes->count);
            }
        });
    }

    /// The current time, for reports and the times they carry.
    const DateProvider dateProvider;

private:
    /// Shared with the queued update jobs, which may run after the monitor is gone.
    struct Changes {
        Publishers::PassthroughSubject<std::uint64_t> subject;
        /// Touched only on the executor.
        std::uint64_t count = 0;
    };

    std::atomic<bool> monitoring_ = false;
    const std::shared_ptr<Changes> changes_ = std::make_shared<Changes>();
    // Declared last, so destroyed first: it runs what is still queued, jobs that hold only their own captures.
    detail::MonitorExecutor executor_;
};

} // namespace Platform::HealthMonitor
