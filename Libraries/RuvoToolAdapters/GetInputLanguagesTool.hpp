#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoToolAdapters {

/// Tells the model which languages the user can type in: the keyboard layouts' languages and the preferred ones.
class GetInputLanguagesTool final : public RuvoHarness::BaseTool {
public:
    static constexpr std::string_view toolName = "GetInputLanguages";

    /// The user's input languages as language codes or tags.
    struct Languages {
        /// The language of the current keyboard layout.
        std::optional<std::string> current;
        /// One language per enabled layout that has one, without repeats, in the system's order.
        std::vector<std::string> layouts;
        /// The user's preferred languages, in the system's order.
        std::vector<std::string> preferred;

        /// Reads the languages now (`InputLanguageSources::system()`). Needs no hop to the main thread.
        [[nodiscard]] static Languages readCurrent();

        /// "Keyboard layouts: ..." (the current language first, and " (current: X)" whenever it is known) and
        /// "Preferred languages: ..."; an empty list reads "none reported".
        [[nodiscard]] std::vector<std::string> lines() const;

        friend bool operator==(const Languages&, const Languages&) = default;
    };

    using Read = std::function<Languages()>;

    /// Reads with `Languages::readCurrent` at every call.
    GetInputLanguagesTool();
    explicit GetInputLanguagesTool(Read read) : read_(std::move(read)) {}

    [[nodiscard]] std::string name() const override { return std::string(toolName); }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RuvoHarness::JSONValue inputSchema() const override;
    /// The two lines and the reply hint, one per line; reads neither argument.
    [[nodiscard]] RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object& arguments,
                                                   const RuvoHarness::ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const RuvoHarness::JSONValue::Object&) const override { return true; }

private:
    Read read_;
};

} // namespace RuvoToolAdapters
