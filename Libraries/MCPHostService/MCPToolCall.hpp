#pragma once

#include <MCPHostService/MCPJSONValue.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace MCPHostService {

/// One call handed to a tool handler: its arguments and where its progress goes. No equality, as it holds a
/// function.
class MCPToolCall {
public:
    /// Reports the fraction done and an optional message to whoever made the call. Blocks until the report is
    /// passed on, never throws, and may be called from any thread.
    using ReportProgress = std::function<void(double fraction, const std::optional<std::string>& message)>;

    /// `reportProgress` must not be empty; every copy of the call shares it.
    MCPToolCall(MCPJSONObject arguments, ReportProgress reportProgress)
        : arguments_(std::move(arguments)),
          reportProgress_(std::make_shared<const ReportProgress>(std::move(reportProgress))) {}

    /// The call's arguments; empty when the caller sent none.
    [[nodiscard]] const MCPJSONObject& arguments() const noexcept { return arguments_; }
    [[nodiscard]] const ReportProgress& reportProgress() const noexcept { return *reportProgress_; }

private:
    MCPJSONObject arguments_;
    std::shared_ptr<const ReportProgress> reportProgress_;
};

} // namespace MCPHostService
