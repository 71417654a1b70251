#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>
#include <RuvoHarness/Tools/WebSearchProvider.hpp>

#include <exception>
#include <memory>
#include <optional>

namespace RuvoHarness {

/// Searches the web through a provider and lists the results as numbered text, recording each listed address in
/// the session's tool memory. Provider failures become outcomes telling the model whether to retry.
class WebSearchTool final : public BaseTool {
public:
    /// Throws `std::invalid_argument` for a null provider.
    explicit WebSearchTool(std::shared_ptr<const WebSearchProvider> provider);

    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Throws `ToolArgumentError` for a missing or non-string `query`, and `CancellationError` when the call was
    /// cancelled.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return true; }

    /// The outcome for a provider failure that is not a cancellation.
    [[nodiscard]] static ToolOutcome failureOutcome(const std::exception_ptr& error);
    /// ", resets in about 2 minutes" for 120 s; empty for none or a non-positive number.
    [[nodiscard]] static std::string resetHint(std::optional<std::int64_t> retryAfter);

private:
    std::shared_ptr<const WebSearchProvider> provider_;
};

} // namespace RuvoHarness
