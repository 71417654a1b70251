#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::Foundation {
class Decoder;
class Encoder;
} // namespace Platform::Foundation

namespace RuvoHarness {

class BaseTool;

/// When the tool catalogue is deferred behind the tool search, which tools always stay callable, and how much of
/// each description the catalogue shows.
class DeferredToolsConfig {
public:
    /// `auto(threshold)` defers above the threshold; `force` always defers.
    class Mode {
    public:
        [[nodiscard]] static Mode automatic(std::int64_t threshold) { return Mode(threshold); }
        [[nodiscard]] static Mode force() { return Mode(std::nullopt); }

        [[nodiscard]] bool isForce() const { return !threshold_; }
        /// The threshold of `auto`; absent for `force`.
        [[nodiscard]] std::optional<std::int64_t> threshold() const { return threshold_; }

        /// {"auto": {"threshold": n}} or {"force": {}}.
        void encode(Platform::Foundation::Encoder& encoder) const;
        [[nodiscard]] static Mode decode(const Platform::Foundation::Decoder& decoder);

        friend bool operator==(const Mode&, const Mode&) = default;

    private:
        explicit Mode(std::optional<std::int64_t> threshold) : threshold_(threshold) {}

        std::optional<std::int64_t> threshold_;
    };

    /// `tool(name)`, an exact name, or `match(pattern)`, an `fnmatch` pattern without flags.
    class PinnedTool {
    public:
        [[nodiscard]] static PinnedTool tool(std::string name) { return PinnedTool(Tool{std::move(name)}); }
        [[nodiscard]] static PinnedTool match(std::string pattern) { return PinnedTool(Match{std::move(pattern)}); }

        [[nodiscard]] bool isMatch() const { return value_.index() == 1; }
        /// The name of `tool` or the pattern of `match`.
        [[nodiscard]] const std::string& text() const;
        /// Whether the entry pins `toolName`: exact, case-sensitive equality or a whole-name `fnmatch`.
        [[nodiscard]] bool pins(const std::string& toolName) const;

        /// {"tool": {"_0": name}} or {"match": {"_0": pattern}}.
        void encode(Platform::Foundation::Encoder& encoder) const;
        [[nodiscard]] static PinnedTool decode(const Platform::Foundation::Decoder& decoder);

        friend bool operator==(const PinnedTool&, const PinnedTool&) = default;

    private:
        struct Tool {
            std::string name;
            friend bool operator==(const Tool&, const Tool&) = default;
        };
        struct Match {
            std::string pattern;
            friend bool operator==(const Match&, const Match&) = default;
        };
        explicit PinnedTool(std::variant<Tool, Match> value) : value_(std::move(value)) {}

        std::variant<Tool, Match> value_;
    };

    static constexpr std::int64_t defaultAutoThreshold = 64;
    static constexpr std::int64_t defaultCatalogDescriptionLimit = 1000;
    /// The twelve built-in names, "Agent" to "Write" ("ViewImage" is not among them).
    [[nodiscard]] static const std::vector<PinnedTool>& defaultPinnedTools();

    DeferredToolsConfig(Mode mode, std::vector<PinnedTool> pinnedTools, std::int64_t catalogDescriptionLimit)
        : mode_(std::move(mode)), pinnedTools_(std::move(pinnedTools)),
          catalogDescriptionLimit_(catalogDescriptionLimit) {}

    /// The configuration a mode word asks for, with the default pins and limit: "force", or "auto" with `threshold`
    /// (64 when absent), in any case; nothing for another word or none.
    [[nodiscard]] static std::optional<DeferredToolsConfig> resolve(const std::optional<std::string>& mode,
                                                                    std::optional<std::int64_t> threshold);

    [[nodiscard]] const Mode& mode() const { return mode_; }
    [[nodiscard]] const std::vector<PinnedTool>& pinnedTools() const { return pinnedTools_; }
    /// The most characters of a description the catalogue shows.
    [[nodiscard]] std::int64_t catalogDescriptionLimit() const { return catalogDescriptionLimit_; }

    /// True at the first pinned entry that pins `toolName`.
    [[nodiscard]] bool isPinned(const std::string& toolName) const;
    /// True for `force`, or for `auto` when `toolCount` is above the threshold.
    [[nodiscard]] bool shouldDefer(std::int64_t toolCount) const;

    /// The same configuration with a `tool` pin appended for each of `tools`, in order, whose name the pins built
    /// so far do not already pin.
    [[nodiscard]] DeferredToolsConfig pinning(const std::vector<std::shared_ptr<const BaseTool>>& tools) const;

    /// {"mode", "pinnedTools", "catalogDescriptionLimit"}, every key required when reading.
    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static DeferredToolsConfig decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const DeferredToolsConfig&, const DeferredToolsConfig&) = default;

private:
    Mode mode_;
    std::vector<PinnedTool> pinnedTools_;
    std::int64_t catalogDescriptionLimit_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::DeferredToolsConfig::Mode> {
    std::size_t operator()(const RuvoHarness::DeferredToolsConfig::Mode& mode) const noexcept;
};

template <> struct std::hash<RuvoHarness::DeferredToolsConfig::PinnedTool> {
    std::size_t operator()(const RuvoHarness::DeferredToolsConfig::PinnedTool& pin) const noexcept;
};

template <> struct std::hash<RuvoHarness::DeferredToolsConfig> {
    std::size_t operator()(const RuvoHarness::DeferredToolsConfig& config) const noexcept;
};
