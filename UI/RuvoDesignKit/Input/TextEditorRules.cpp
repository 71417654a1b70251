/*
 * Decides, apart from any widget, how an editor's text, selection, paste and Return key behave.
 * Lengths and ranges are counted in UTF-16 units, but the suggestion is cut off by grapheme
 * clusters, so the two counts must not be mixed. The functions keep no state between calls.
 */
#include <RuvoDesignKit/Input/TextEditorRules.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Pasteboard/Pasteboard.hpp>

#include <algorithm>

namespace RuvoDesignKit {

std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (const char32_t scalar : Platform::Foundation::Unicode::scalars(text)) {
        length += scalar > 0xFFFF ? 2 : 1;
    }
    return length;
}

std::string textWithoutSuggestion(std::string_view whole, std::string_view suggestion) {
    const std::size_t dropped = Platform::Foundation::Unicode::graphemeCount(suggestion);
    const std::size_t total = Platform::Foundation::Unicode::graphemeCount(whole);
    if (total <= dropped) {
        return {};
    }
    return std::string(Platform::Foundation::Unicode::graphemePrefix(whole, total - dropped));
}

std::optional<TextRange> selectionOutsideSuggestion(TextRange selected, std::size_t wholeLength,
                                                    std::size_t suggestionLength) {
    const std::size_t textLength = wholeLength >= suggestionLength ? wholeLength - suggestionLength : 0;
    const std::size_t end = selected.location + selected.length;
    if (end <= textLength) {
        return std::nullopt;
    }
    // With 10 units of which 4 are the suggestion, a selection {5, 3} ends at 8, overlaps by 2 and
    // becomes {3, 3}. The new location never exceeds textLength, so the subtraction below cannot
    // wrap; a selection longer than the text becomes the whole text.
    const std::size_t overlap = end - textLength;
    const std::size_t location = selected.location > overlap ? selected.location - overlap : 0;
    return TextRange{location, std::min(textLength - location, selected.length)};
}

TextRange selectionAfterRefresh(TextRange remembered, std::size_t totalLength) {
    // A range that ends exactly at the new end still fits.
    if (totalLength < remembered.location + remembered.length) {
        return {totalLength, 0};
    }
    return remembered;
}

PasteDecision pasteDecision(Platform::Pasteboard::Pasteboard& pasteboard) {
    if (auto files = pasteboard.fileURLs(); !files.empty()) {
        return {PasteDecision::Kind::files, std::move(files), {}};
    }
    if (auto text = pasteboard.string()) {
        return {PasteDecision::Kind::plainText, {}, std::move(*text)};
    }
    return {};
}

KeyPressResult handleReturnKeyPress(ModifierFlags modifiers, bool isFocused,
                                    const std::function<bool()>& shouldHandleReturnKeyPress,
                                    const std::function<void()>& submit) {
    constexpr std::uint32_t lineBreakModifiers =
        ModifierFlags::shift | ModifierFlags::command | ModifierFlags::control | ModifierFlags::option;
    if ((modifiers.rawValue & lineBreakModifiers) != 0 || !isFocused) {
        return KeyPressResult::ignored;
    }
    // Either callback may be empty, and then nothing is submitted. The question is asked before
    // submit is checked, so it runs even when there is nothing to call.
    if (shouldHandleReturnKeyPress && shouldHandleReturnKeyPress() && submit) {
        submit();
    }
    return KeyPressResult::handled;
}

} // namespace RuvoDesignKit
