#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace Platform::Cleaning {

/// A node was not cleaned because its task was cancelled.
class ControllableCancelledError final : public Core::Error {
public:
    [[nodiscard]] std::string description() const override { return "The cleaning was cancelled."; }
};

} // namespace Platform::Cleaning
