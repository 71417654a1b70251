#pragma once

#include <Platform/Tracing/SpanProcessor.hpp>

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace Platform::Tracing {

/// Keeps the data of every span that ends, in the order they end; the test double for code that records spans.
class InMemorySpanProcessor final : public SpanProcessor {
public:
    [[nodiscard]] bool isStartRequired() const override { return false; }
    [[nodiscard]] bool isEndRequired() const override { return true; }
    void onStart(const SpanData&) override {}
    void onEnd(const SpanData& span) override {
        std::lock_guard lock(mutex_);
        ended_.push_back(span);
    }
    void shutdown() override {}
    void forceFlush() override {}

    [[nodiscard]] std::vector<SpanData> ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    /// The last ended span of that name.
    [[nodiscard]] std::optional<SpanData> ended(std::string_view name) const {
        std::lock_guard lock(mutex_);
        for (auto span = ended_.rbegin(); span != ended_.rend(); ++span) {
            if (span->name == name) {
                return *span;
            }
        }
        return std::nullopt;
    }

private:
    mutable std::mutex mutex_;
    std::vector<SpanData> ended_; // guarded by mutex_
};

} // namespace Platform::Tracing
