#pragma once

#include <Platform/Cleaning/CleanTaskInfoType.hpp>

#include <string>

namespace Platform::Cleaning::Testing {

/// A task info with a fixed identifier and title.
class FixedCleanTaskInfo final : public CleanTaskInfoType {
public:
    FixedCleanTaskInfo(std::string identifier, std::string title)
        : identifier_(std::move(identifier)), title_(std::move(title)) {}
    [[nodiscard]] std::string taskIdentifier() const override { return identifier_; }
    [[nodiscard]] std::string title() const override { return title_; }

private:
    std::string identifier_;
    std::string title_;
};

} // namespace Platform::Cleaning::Testing
