#pragma once

#include <Platform/Localization/SystemEnvironmentType.hpp>

#include <atomic>

namespace Platform::Localization::Testing {

/// Answers a set version and counts the reads.
class FakeSystemEnvironment final : public SystemEnvironmentType {
public:
    explicit FakeSystemEnvironment(std::string version = "12") : version_(std::move(version)) {}

    [[nodiscard]] std::string osVersion() const override {
        ++reads_;
        return version_;
    }
    [[nodiscard]] int reads() const { return reads_; }

private:
    std::string version_;
    mutable std::atomic<int> reads_{0};
};

} // namespace Platform::Localization::Testing
