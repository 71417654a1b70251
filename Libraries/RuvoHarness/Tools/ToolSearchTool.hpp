#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Foundation {
class Decoder;
class Encoder;
} // namespace Platform::Foundation

namespace RuvoHarness {

/// Loads deferred tools for the model: "select:<name>,…" names them, any other query searches the catalogue by
/// keywords. Every name in an answer becomes callable from the next request on.
class ToolSearchTool final : public BaseTool {
public:
    static constexpr std::int64_t defaultToolSearchLimit = 5;

    /// The answer: {"result": summary, "tools": names}; both keys are required when read back.
    struct SearchResult {
        std::string result;
        std::vector<std::string> tools;

        /// "No tools were found for the request." or "Found <n> tools.".
        explicit SearchResult(std::vector<std::string> tools);
        SearchResult(std::string result, std::vector<std::string> tools)
            : result(std::move(result)), tools(std::move(tools)) {}

        void encode(Platform::Foundation::Encoder& encoder) const;
        [[nodiscard]] static SearchResult decode(const Platform::Foundation::Decoder& decoder);

        friend bool operator==(const SearchResult&, const SearchResult&) = default;
    };

    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return true; }

    /// The query's terms: split at commas, Unicode space separators and tabs (not at line breaks), empty pieces
    /// dropped, case kept.
    [[nodiscard]] static std::vector<std::string> terms(std::string_view text);
};

} // namespace RuvoHarness
