#pragma once

#include <Platform/Core/Error.hpp>

#include <string>
#include <utility>

namespace Platform::Concurrency {

/// A broken rule of the runtime: a continuation resumed twice or dropped unresumed, main-thread work called from
/// another thread. Signals a programming error; it is thrown rather than aborting so tests can see it.
class ConcurrencyMisuseError final : public Core::Error {
public:
    explicit ConcurrencyMisuseError(std::string what) : what_(std::move(what)) {}
    [[nodiscard]] std::string description() const override { return what_; }

private:
    std::string what_;
};

} // namespace Platform::Concurrency
