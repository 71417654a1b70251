#pragma once

#include <Platform/Foundation/FieldTable.hpp>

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

    template <std::same_as<SkillBlock> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    std::string name_;
    std::string description_;
    std::string content_;
    std::optional<std::string> path_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("name", &SkillBlock::name_), field("description", &SkillBlock::description_),
            field("content", &SkillBlock::content_), field("path", &SkillBlock::path_).omittedWhenAbsent());
    }();
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::SkillBlock> : Platform::Foundation::FieldTableHash<RuvoHarness::SkillBlock> {};
