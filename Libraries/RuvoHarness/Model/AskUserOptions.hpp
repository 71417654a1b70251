#pragma once

#include <string>
#include <variant>
#include <vector>

namespace RuvoHarness {

/// How the user is to answer a question.
class AskUserOptions {
public:
    /// Pick one of the offered options; options compare in order.
    struct Choice {
        std::vector<std::string> options;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    /// Pick files of the given types; one file unless `allowsMultiple`.
    struct Files {
        std::vector<std::string> mimeTypes;
        bool allowsMultiple = false;
        friend bool operator==(const Files&, const Files&) = default;
    };
    /// Type free text.
    struct Text {
        friend bool operator==(const Text&, const Text&) = default;
    };
    /// Confirm or decline.
    struct Confirmation {
        friend bool operator==(const Confirmation&, const Confirmation&) = default;
    };

    enum class Case { choice, files, text, confirmation };

    [[nodiscard]] static AskUserOptions choice(std::vector<std::string> options) {
        return AskUserOptions(Choice{std::move(options)});
    }
    [[nodiscard]] static AskUserOptions files(std::vector<std::string> mimeTypes, bool allowsMultiple) {
        return AskUserOptions(Files{std::move(mimeTypes), allowsMultiple});
    }
    [[nodiscard]] static AskUserOptions text() { return AskUserOptions(Text{}); }
    [[nodiscard]] static AskUserOptions confirmation() { return AskUserOptions(Confirmation{}); }

    [[nodiscard]] Case kind() const { return static_cast<Case>(value_.index()); }
    [[nodiscard]] const Choice* ifChoice() const { return std::get_if<Choice>(&value_); }
    [[nodiscard]] const Files* ifFiles() const { return std::get_if<Files>(&value_); }

    friend bool operator==(const AskUserOptions&, const AskUserOptions&) = default;

private:
    explicit AskUserOptions(std::variant<Choice, Files, Text, Confirmation> value) : value_(std::move(value)) {}

    std::variant<Choice, Files, Text, Confirmation> value_;
};

} // namespace RuvoHarness
