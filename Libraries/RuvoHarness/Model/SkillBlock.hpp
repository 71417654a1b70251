#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// A skill the user invoked, with its instructions.
class SkillBlock {
public:
    static constexpr std::string_view rawKind = "skill";

    SkillBlock(std::string name, std::string description, std::string content, std::optional<std::string> path)
        : name_(std::move(name)), description_(std::move(description)), content_(std::move(content)),
          path_(std::move(path)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& description() const { return description_; }
    /// The skill's instructions (the body of its file).
    [[nodiscard]] const std::string& content() const { return content_; }
    /// The skill's base directory; absent for skills without one.
    [[nodiscard]] const std::optional<std::string>& path() const { return path_; }

    /// The instructions as the model reads them: led by "Base directory for <name> skill: <path>" and a blank line
    /// when the path is present and not empty, otherwise the content alone.
    [[nodiscard]] std::string text() const;
    /// A sentence naming the skill (unescaped), a blank line and `text()` escaped inside `<agent-note kind="skill">`.
    [[nodiscard]] std::string wireText() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static SkillBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const SkillBlock&, const SkillBlock&) = default;

private:
    std::string name_;
    std::string description_;
    std::string content_;
    std::optional<std::string> path_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::SkillBlock> {
    std::size_t operator()(const RuvoHarness::SkillBlock& block) const noexcept;
};
