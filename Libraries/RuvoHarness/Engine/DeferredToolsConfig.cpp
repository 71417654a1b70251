/*
 * Decides when tools are deferred and which ones stay callable regardless, and reads, writes and
 * hashes those settings. A mode is an optional threshold whose absence means force; a pin is
 * either an exact name or a pattern. Settings come from a mode word or from a decoder, and pinning
 * then derives an extended copy without touching the original. The union case names and container
 * keys written by the encoders must stay the same as those the decoders ask for.
 */
#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Foundation/UnionCoding.hpp>

#include <fnmatch.h>

namespace RuvoHarness {

namespace Foundation = Platform::Foundation;

void DeferredToolsConfig::Mode::encode(Foundation::Encoder& encoder) const {
    if (threshold_) {
        Foundation::encodeUnionCase(encoder, "auto").encode("threshold", *threshold_);
    } else {
        (void)Foundation::encodeUnionCase(encoder, "force");
    }
}

DeferredToolsConfig::Mode DeferredToolsConfig::Mode::decode(const Foundation::Decoder& decoder) {
    // The index follows the order of this list, so swapping the names would swap the modes.
    const auto unionCase = Foundation::decodeUnionCase(decoder, {"auto", "force"}, "Mode");
    if (unionCase.index == 0) {
        return automatic(unionCase.payload.decode<std::int64_t>("threshold"));
    }
    return force();
}

const std::string& DeferredToolsConfig::PinnedTool::text() const {
    // Both branches return a reference into the stored variant, so it lasts no longer than the pin
    // itself.
    return std::visit(
        [](const auto& entry) -> const std::string& {
            if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Tool>) {
                return entry.name;
            } else {
                return entry.pattern;
            }
        },
        value_);
}

bool DeferredToolsConfig::PinnedTool::pins(const std::string& toolName) const {
    if (const auto* tool = std::get_if<Tool>(&value_)) {
        return tool->name == toolName;
    }
    // Zero means a match; a failure inside fnmatch is non-zero too and so pins nothing. "Web*"
    // pins "WebFetch" and "WebSearch", while "Web" pins neither, as the pattern must cover the
    // whole name.
    return fnmatch(std::get<Match>(value_).pattern.c_str(), toolName.c_str(), 0) == 0;
}

void DeferredToolsConfig::PinnedTool::encode(Foundation::Encoder& encoder) const {
    Foundation::encodeUnionCase(encoder, isMatch() ? "match" : "tool", text());
}

DeferredToolsConfig::PinnedTool DeferredToolsConfig::PinnedTool::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, {"tool", "match"}, "PinnedTool");
    auto text = unionCase.value<std::string>();
    // Index 0 is "tool", the first name in the list above.
    return unionCase.index == 0 ? tool(std::move(text)) : match(std::move(text));
}

const std::vector<DeferredToolsConfig::PinnedTool>& DeferredToolsConfig::defaultPinnedTools() {
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid.
    static const std::vector<PinnedTool> pins = [] {
        std::vector<PinnedTool> result;
        for (const char* name : {"Agent", "AskUser", "Bash", "Edit", "Glob", "Grep", "Read", "Skill", "ToolSearch",
                                 "WebFetch", "WebSearch", "Write"}) {
            result.push_back(PinnedTool::tool(name));
        }
        return result;
    }();
    return pins;
}

std::optional<DeferredToolsConfig> DeferredToolsConfig::resolve(const std::optional<std::string>& mode,
                                                                std::optional<std::int64_t> threshold) {
    if (!mode) {
        return std::nullopt;
    }
    const std::string word = Foundation::Unicode::lowercased(*mode);
    if (word == "force") {
        return DeferredToolsConfig(Mode::force(), defaultPinnedTools(), defaultCatalogDescriptionLimit);
    }
    if (word == "auto") {
        // A given threshold is taken as it is, even 0, with which a single tool is enough to
        // defer. The force branch ignores it.
        return DeferredToolsConfig(Mode::automatic(threshold.value_or(defaultAutoThreshold)), defaultPinnedTools(),
                                   defaultCatalogDescriptionLimit);
    }
    return std::nullopt;
}

bool DeferredToolsConfig::isPinned(const std::string& toolName) const {
    for (const auto& pin : pinnedTools_) {
        if (pin.pins(toolName)) {
            return true;
        }
    }
    return false;
}

DeferredToolsConfig DeferredToolsConfig::pinning(const std::vector<std::shared_ptr<const BaseTool>>& tools) const {
    DeferredToolsConfig result = *this;
    for (const auto& tool : tools) {
        const std::string name = tool->name();
        // Asks the growing copy, not this object, so two tools of the same name add one pin and a
        // pattern that already covers a name adds none.
        if (!result.isPinned(name)) {
            result.pinnedTools_.push_back(PinnedTool::tool(name));
        }
    }
    return result;
}

bool DeferredToolsConfig::shouldDefer(std::int64_t toolCount) const {
    // The threshold is absent only for force, which the left side has already answered, so the
    // dereference always finds a value. At a threshold of 64, 64 tools are not deferred and 65
    // are.
    return mode_.isForce() || toolCount > *mode_.threshold();
}

void DeferredToolsConfig::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("mode", mode_);
    container.encode("pinnedTools", pinnedTools_);
    container.encode("catalogDescriptionLimit", catalogDescriptionLimit_);
}

DeferredToolsConfig DeferredToolsConfig::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto mode = container.decode<Mode>("mode");
    auto pinnedTools = container.decode<std::vector<PinnedTool>>("pinnedTools");
    return DeferredToolsConfig(std::move(mode), std::move(pinnedTools),
                               container.decode<std::int64_t>("catalogDescriptionLimit"));
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::DeferredToolsConfig::Mode>::operator()(
    const RuvoHarness::DeferredToolsConfig::Mode& mode) const noexcept {
    return Platform::Foundation::hashValues(mode.threshold());
}

std::size_t std::hash<RuvoHarness::DeferredToolsConfig::PinnedTool>::operator()(
    const RuvoHarness::DeferredToolsConfig::PinnedTool& pin) const noexcept {
    // The flag goes in because a name and a pattern with the same text are unequal pins.
    return Platform::Foundation::hashValues(pin.isMatch(), pin.text());
}

std::size_t
std::hash<RuvoHarness::DeferredToolsConfig>::operator()(const RuvoHarness::DeferredToolsConfig& config) const noexcept {
    // The order of the pins matters to equality, so the same pins in another order make a
    // different configuration.
    return Platform::Foundation::hashValues(config.mode(), config.pinnedTools(), config.catalogDescriptionLimit());
}
