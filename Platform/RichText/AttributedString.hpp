#pragma once

#include <Platform/RichText/Attributes.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::RichText {

/// UTF-8 text with runs of attributes. Offsets and lengths are bytes into the text; ranges handed in must lie on
/// character boundaries. Adjacent runs never have equal attributes: every change joins them.
class AttributedString {
public:
    struct Range {
        std::size_t location = 0;
        std::size_t length = 0;

        [[nodiscard]] std::size_t end() const noexcept { return location + length; }
        friend bool operator==(const Range&, const Range&) = default;
    };

    struct Run {
        Range range;
        std::string_view text;
        const Attributes& attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, Attributes attributes = {});

    [[nodiscard]] const std::string& string() const noexcept { return text_; }
    /// Bytes.
    [[nodiscard]] std::size_t length() const noexcept { return text_.size(); }
    [[nodiscard]] bool empty() const noexcept { return text_.empty(); }

    /// The runs in text order; views into this string, valid until it changes.
    [[nodiscard]] std::vector<Run> runs() const;
    [[nodiscard]] std::size_t runCount() const noexcept { return runs_.size(); }

    /// The attributes of the character at `offset` (below `length()`), and the range of its run when asked.
    [[nodiscard]] const Attributes& attributes(std::size_t offset, Range* effectiveRange = nullptr) const;

    void append(std::string_view text, const Attributes& attributes);
    /// Makes room for this many bytes and runs, so that building a long text appends without moving its runs.
    void reserve(std::size_t bytes, std::size_t runs);
    /// Gives back the room appending left unused: for a text kept once it is built.
    void shrinkToFit();
    void append(const AttributedString& other);

    /// Replaces the attributes over `range`.
    void setAttributes(Range range, const Attributes& attributes);
    /// Edits the attributes of every run piece within `range`, such as setting one field over a paragraph.
    void updateAttributes(Range range, const std::function<void(Attributes&)>& edit);

    /// Removes the custom attribute `key` over `range`, leaving every other attribute.
    void removeAttribute(std::string_view key, Range range);

    void deleteCharacters(Range range);
    /// Removes the last user-perceived character (a whole grapheme cluster); nothing when empty.
    void removeLastCharacter();

    [[nodiscard]] AttributedString substring(Range range) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    struct StoredRun {
        std::size_t end = 0;
        Attributes attributes;

        friend bool operator==(const StoredRun&, const StoredRun&) = default;
    };

    void checkRange(Range range) const;
    /// Cuts the run holding `offset` so that a run boundary falls there; returns the index of the run from it on.
    std::size_t split(std::size_t offset);
    /// Joins runs with equal attributes around [first, last].
    void join(std::size_t first, std::size_t last);
    [[nodiscard]] std::size_t runIndex(std::size_t offset) const;

    std::string text_;
    std::vector<StoredRun> runs_;
};

} // namespace Platform::RichText
