#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

/// Shows the model an image file: a downscaled PNG copy in the session's attachment cache, referenced as an image
/// with its size. A file already in that cache is referenced as it is.
class ViewImageTool final : public BaseTool {
public:
    /// The longest side of a cached copy.
    static constexpr std::int64_t maxPixelSize = 1568;

    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Throws `ToolArgumentError` for a missing or non-string `path`.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    /// It writes only its own cache.
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return true; }
};

} // namespace RuvoHarness
