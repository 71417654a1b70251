/*
 * Holds one of four kinds of answer in a variant. The static factories make an answer from its
 * parts; a reader then asks kind() or tries the "if" accessors, which give a pointer for the
 * matching kind and null for the other three.
 */
#pragma once

#include <RuvoHarness/Model/FileAttachment.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace RuvoHarness {

/// The user's answer to a question.
class UserAnswer {
public:
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    /// The chosen option: its position in the offered list, counted as the asking tool and the delegate agree,
    /// and its text.
    struct Choice {
        std::int64_t index = 0;
        std::string value;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    struct Confirmed {
        bool confirmed = false;
        friend bool operator==(const Confirmed&, const Confirmed&) = default;
    };
    struct Files {
        std::vector<FileAttachment> files;
        friend bool operator==(const Files&, const Files&) = default;
    };

    // The order must match the variant's alternatives, since kind() casts the variant's index
    // straight to this type: a Files answer has index 3, which is Case::files.
    enum class Case { text, choice, confirmed, files };

    [[nodiscard]] static UserAnswer text(std::string text) { return UserAnswer(Text{std::move(text)}); }
    [[nodiscard]] static UserAnswer choice(std::int64_t index, std::string value) {
        return UserAnswer(Choice{index, std::move(value)});
    }
    [[nodiscard]] static UserAnswer confirmed(bool confirmed) { return UserAnswer(Confirmed{confirmed}); }
    [[nodiscard]] static UserAnswer files(std::vector<FileAttachment> files) {
        return UserAnswer(Files{std::move(files)});
    }

    [[nodiscard]] Case kind() const { return static_cast<Case>(answer_.index()); }
    // The pointer leads into this answer, so it must not be used after the answer is destroyed or
    // assigned a different kind.
    [[nodiscard]] const Text* ifText() const { return std::get_if<Text>(&answer_); }
    [[nodiscard]] const Choice* ifChoice() const { return std::get_if<Choice>(&answer_); }
    [[nodiscard]] const Confirmed* ifConfirmed() const { return std::get_if<Confirmed>(&answer_); }
    [[nodiscard]] const Files* ifFiles() const { return std::get_if<Files>(&answer_); }

    friend bool operator==(const UserAnswer&, const UserAnswer&) = default;

private:
    // Private, so code outside the class goes through the factories.
    explicit UserAnswer(std::variant<Text, Choice, Confirmed, Files> answer) : answer_(std::move(answer)) {}

    std::variant<Text, Choice, Confirmed, Files> answer_;
};

} // namespace RuvoHarness
