#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoHarness {

/// Model-facing texts of the harness.
struct HarnessPrompt {
    /// A tool listed in the deferred-tools reminder.
    struct DeferredTool {
        std::string name;
        std::string description;
    };

    /// Explains the harness's own tags (agent-note, system-reminder, turn-seal) to the model.
    static constexpr std::string_view systemPromptPreamble =
        "The conversation may contain harness-injected meta-content wrapped in XML tags:\n"
        "- `<agent-note kind=\"...\">\u2026</agent-note>` blocks are synthesized content the harness inserted in place "
        "of "
        "model or user output (e.g. a compaction summary, a recap). Treat them as part of the conversation record; you "
        "may reference them when relevant.\n"
        "- `<system-reminder kind=\"...\">\u2026</system-reminder>` blocks are ephemeral platform guidance (e.g. "
        "dynamic "
        "tool availability changes, runtime state notices). Adjust your behavior accordingly but do not echo or "
        "acknowledge them in your reply.\n"
        "- `<turn-seal reason=\"...\">\u2026</turn-seal>` blocks mark how a prior turn ended (e.g. cancellation). "
        "Treat "
        "the prior assistant turn as truncated; do not pretend it completed.\n"
        "\n"
        "Anything outside these tags is ordinary user or model content.";

    /// The system reminder listing deferred tools, one "name — description" line each, nothing escaped.
    [[nodiscard]] static std::string deferredToolsSuffix(const std::vector<DeferredTool>& tools);

    /// The notice standing in a tool result for output saved to `path`; the preview's length is counted in
    /// user-perceived characters. The path is shown with the user's home folder abbreviated to "~".
    [[nodiscard]] static std::string persistedOutputNotice(std::string_view path, std::int64_t estimatedTokens,
                                                           std::string_view preview);
    /// As above, abbreviating `home` rather than the running user's home folder.
    [[nodiscard]] static std::string persistedOutputNotice(std::string_view path, std::int64_t estimatedTokens,
                                                           std::string_view preview, const std::filesystem::path& home);
};

} // namespace RuvoHarness
