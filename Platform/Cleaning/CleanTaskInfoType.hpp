#pragma once

#include <string>

namespace Platform::Cleaning {

/// What the clean queue shows of one task. Asked each time it is shown, so it may follow the node's choices.
class CleanTaskInfoType {
public:
    virtual ~CleanTaskInfoType() = default;
    /// The text of the task identifier.
    [[nodiscard]] virtual std::string taskIdentifier() const = 0;
    [[nodiscard]] virtual std::string title() const = 0;
};

} // namespace Platform::Cleaning
