#include <RuvoLoggingCore/Logger.hpp>

#include <RuvoLoggingCore/LogContext.hpp>
#include <RuvoLoggingCore/NeverDestroyed.hpp>

#include <Platform/Core/Error.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <utility>

namespace RuvoLoggingCore {

namespace {

/// Above every level: what no destination takes.
constexpr int noLevel = INT_MAX;

int lowestLevelOf(const LoggerDestinations& destinations) {
    int lowest = noLevel;
    for (const auto& destination : destinations) {
        lowest = std::min(lowest, rawValue(destination->minimumLogLevel()));
    }
    return lowest;
}

class GlobalDestinations {
public:
    /// The lowest level any process-wide destination takes. A line below it is dropped on this one load: no lock,
    /// no shared counter, so filtered calls from many threads at once do not contend.
    [[nodiscard]] int lowestLevel() const noexcept { return lowest_.load(std::memory_order_acquire); }

    std::shared_ptr<const LoggerDestinations> snapshot() {
        std::lock_guard guard(lock_);
        return list_;
    }

    void replace(LoggerDestinations destinations) {
        const int lowest = lowestLevelOf(destinations);
        auto list = std::make_shared<const LoggerDestinations>(std::move(destinations));
        {
            std::lock_guard guard(lock_);
            list_.swap(list);
            lowest_.store(lowest, std::memory_order_release);
        }
        // The replaced list is released outside the lock: its destinations may log as they go.
    }

private:
    std::mutex lock_;
    /// Guarded by `lock_`. Replaced whole, never changed in place, so a copied pointer is a stable snapshot.
    std::shared_ptr<const LoggerDestinations> list_;
    /// Written under `lock_` together with `list_`.
    std::atomic<int> lowest_{noLevel};
};

GlobalDestinations& globalDestinations() {
    static NeverDestroyed<GlobalDestinations> destinations;
    return destinations.value;
}

/// Builds the line on the first destination that takes it, so a line every destination filters out costs nothing.
class Line {
public:
    explicit Line(std::string_view message) : message_(message) {}

    std::string_view text() {
        if (!built_) {
            built_ = true;
            if (const auto turn = LogContext::turnLocal().shared()) {
                prefixed_.reserve(8 + turn->size() + message_.size());
                prefixed_.append("[turn ").append(*turn).append("] ").append(message_);
                message_ = prefixed_;
            }
        }
        return message_;
    }

private:
    std::string_view message_;
    std::string prefixed_;
    bool built_ = false;
};

void deliver(const LoggerDestinations& destinations, std::string_view system, LogLevel level, Line& line) {
    for (const auto& destination : destinations) {
        if (level >= destination->minimumLogLevel()) {
            destination->log(system, level, line.text());
        }
    }
}

std::string errorText(const std::string& description, std::optional<std::string_view> message) {
    if (!message) {
        return description;
    }
    std::string text;
    text.reserve(message->size() + 2 + description.size());
    text.append(*message).append(": ").append(description);
    return text;
}

} // namespace

Logger::Logger(std::string system, LoggerDestinations destinations)
    : Logger(std::move(system), std::move(destinations), true) {}

Logger::Logger(std::string system, LoggerDestinations destinations, bool inheritsGlobalDestinations)
    : system_(std::move(system)), ownDestinations_(std::move(destinations)),
      ownLowestLevel_(lowestLevelOf(ownDestinations_)), inheritsGlobalDestinations_(inheritsGlobalDestinations) {}

const Logger& Logger::root() {
    static const NeverDestroyed<Logger> logger(program_invocation_short_name, LoggerDestinations{});
    return logger.value;
}

void Logger::bootstrap(LoggerDestinations destinations) {
    globalDestinations().replace(std::move(destinations));
}

Logger Logger::subLogger(std::string_view name, LoggerDestinations destinations, bool inheritDestinations) const {
    std::string system;
    system.reserve(system_.size() + 1 + name.size());
    system.append(system_).append(".").append(name);
    if (!inheritDestinations) {
        return Logger(std::move(system), std::move(destinations), false);
    }
    LoggerDestinations combined = ownDestinations_;
    combined.insert(combined.end(), std::make_move_iterator(destinations.begin()),
                    std::make_move_iterator(destinations.end()));
    return Logger(std::move(system), std::move(combined), inheritsGlobalDestinations_);
}

void Logger::log(LogLevel level, std::string_view message) const {
    const int raw = rawValue(level);
    if (raw < ownLowestLevel_ && (!inheritsGlobalDestinations_ || raw < globalDestinations().lowestLevel())) {
        return;
    }
    const auto global = inheritsGlobalDestinations_ ? globalDestinations().snapshot() : nullptr;
    Line line(message);
    deliver(ownDestinations_, system_, level, line);
    if (global) {
        deliver(*global, system_, level, line);
    }
}

void Logger::log(const std::exception_ptr& error, std::optional<std::string_view> message) const {
    log(LogLevel::error, errorText(Platform::Core::describe(error), message));
}

void Logger::log(const std::exception& error, std::optional<std::string_view> message) const {
    const auto* ours = dynamic_cast<const Platform::Core::Error*>(&error);
    log(LogLevel::error, errorText(ours != nullptr ? ours->description() : std::string(error.what()), message));
}

} // namespace RuvoLoggingCore
