#pragma once

#include <optional>
#include <utility>

namespace Platform::Publishers {

/// How a subscription ended: finished normally, or failed with an error of `Failure`.
template <typename Failure> class Completion {
public:
    [[nodiscard]] static Completion finished() { return Completion(); }
    [[nodiscard]] static Completion failure(Failure error) { return Completion(std::move(error)); }

    [[nodiscard]] bool isFinished() const { return !error_.has_value(); }
    [[nodiscard]] bool isFailure() const { return error_.has_value(); }
    /// The error of a failure; only valid when `isFailure()`.
    [[nodiscard]] const Failure& error() const { return *error_; }

    friend bool operator==(const Completion&, const Completion&) = default;

private:
    Completion() = default;
    explicit Completion(Failure error) : error_(std::move(error)) {}

    std::optional<Failure> error_;
};

} // namespace Platform::Publishers
