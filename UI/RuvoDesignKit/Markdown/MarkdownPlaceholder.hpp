#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace RuvoDesignKit {

/// A placeholder token standing in the markdown text for what the markdown parser does not understand: footnote
/// references and definitions. A token is U+E000, a kind letter ("r" or "d"), the decimal number and U+E001; the
/// private-use characters pass through the parser as ordinary text.
class MarkdownPlaceholder {
public:
    enum class Kind { footnoteReference, footnoteDefinition };

    /// A piece of a run's text: plain text or a placeholder.
    class Piece;
    /// A placeholder found at the start of a text, and the text after its token.
    struct Leading;

    [[nodiscard]] static MarkdownPlaceholder footnoteReference(std::int64_t number) {
        return {Kind::footnoteReference, number};
    }
    [[nodiscard]] static MarkdownPlaceholder footnoteDefinition(std::int64_t number) {
        return {Kind::footnoteDefinition, number};
    }
    /// The placeholder written by the characters between U+E000 and U+E001: a kind letter and a decimal number that
    /// is not negative.
    [[nodiscard]] static std::optional<MarkdownPlaceholder> fromTokenBody(std::string_view body);

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] std::int64_t number() const { return number_; }
    /// The token that stands for this placeholder in text.
    [[nodiscard]] std::string token() const;

    /// `text` with footnote references replaced by reference tokens and footnote definitions moved to the end as
    /// paragraphs that begin with a definition token, numbered and sorted. Code is left untouched. Never fails.
    [[nodiscard]] static std::string rewritingFootnotes(std::string_view text);
    /// The pieces of a run's text, in order; a text without tokens is one text piece (an empty text too).
    [[nodiscard]] static std::vector<Piece> pieces(std::string_view text);
    /// The placeholder at the start of `text` after leading white space, with the text after its token.
    [[nodiscard]] static std::optional<Leading> leadingPlaceholder(std::string_view text);

    friend bool operator==(const MarkdownPlaceholder&, const MarkdownPlaceholder&) = default;

private:
    MarkdownPlaceholder(Kind kind, std::int64_t number) : kind_(kind), number_(number) {}

    Kind kind_;
    std::int64_t number_;
};

class MarkdownPlaceholder::Piece {
public:
    [[nodiscard]] static Piece text(std::string text) { return Piece(std::move(text)); }
    [[nodiscard]] static Piece placeholder(MarkdownPlaceholder placeholder) { return Piece(placeholder); }

    [[nodiscard]] const std::variant<std::string, MarkdownPlaceholder>& value() const { return value_; }
    friend bool operator==(const Piece&, const Piece&) = default;

private:
    explicit Piece(std::variant<std::string, MarkdownPlaceholder> value) : value_(std::move(value)) {}
    std::variant<std::string, MarkdownPlaceholder> value_;
};

struct MarkdownPlaceholder::Leading {
    MarkdownPlaceholder placeholder;
    std::string rest;
    friend bool operator==(const Leading&, const Leading&) = default;
};

} // namespace RuvoDesignKit
