#pragma once

#include <RuvoDesignKit/Windows/KeyCode.hpp>

#include <Platform/Foundation/URL.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

/// A range of an editor's text in UTF-16 code units, the unit of the editor's positions.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// The length of `text` in UTF-16 code units.
[[nodiscard]] std::size_t utf16Length(std::string_view text);

/// The user's text of an editor string that ends in `suggestion`: the string without as many trailing characters
/// (grapheme clusters) as the suggestion has; empty when it has fewer.
[[nodiscard]] std::string textWithoutSuggestion(std::string_view whole, std::string_view suggestion);

/// The selection moved out of the suggestion at the end of a string of `wholeLength` units: back by its overlap
/// with the suggestion, keeping its length where it fits. None when it does not reach into the suggestion.
[[nodiscard]] std::optional<TextRange> selectionOutsideSuggestion(TextRange selected, std::size_t wholeLength,
                                                                  std::size_t suggestionLength);

/// The selection after the editor's contents were replaced by `totalLength` units: the remembered one when it still
/// fits, else the caret at the very end.
[[nodiscard]] TextRange selectionAfterRefresh(TextRange remembered, std::size_t totalLength);

/// What a paste does with the pasteboard's contents.
struct PasteDecision {
    enum class Kind {
        /// Hand the file URLs to the owner and insert nothing.
        files,
        /// Insert `text` as plain text over the selection.
        plainText,
        /// Nothing the editor reads: leave it to the toolkit's own paste.
        inherited,
    };
    Kind kind = Kind::inherited;
    std::vector<Platform::Foundation::URL> files;
    std::string text;
};

/// File URLs first (only those of the "file" scheme), then the plain string.
[[nodiscard]] PasteDecision pasteDecision(Platform::Pasteboard::Pasteboard& pasteboard);

/// The query input's Return rule: with Shift, Command, Control or Option held, or while not focused, the press is
/// ignored (the editor inserts a line); otherwise `submit` runs when `shouldHandleReturnKeyPress` answers true and
/// the press is handled either way.
[[nodiscard]] KeyPressResult handleReturnKeyPress(ModifierFlags modifiers, bool isFocused,
                                                  const std::function<bool()>& shouldHandleReturnKeyPress,
                                                  const std::function<void()>& submit);

} // namespace RuvoDesignKit
