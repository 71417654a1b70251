/*
 * Holds one input's text, text position and caret, and tells a hook about each real change. The
 * bindings are thin: their setters call setText and setTextPosition, so a write from the field and
 * a write from code take the same path. Each setter stores the new value before it calls its hook,
 * so a hook that reads the state sees the new value.
 */
#include <RuvoModule/Input/QueryInputState.hpp>

namespace RuvoModule {

// Counts lead bytes only, as each character has exactly one. The 7 bytes of "aé😀" give 1 + 1 + 2 =
// 4 units.
std::int64_t utf16Length(std::string_view text) {
    std::int64_t units = 0;
    for (const char byte : text) {
        // Where char is signed, a lead byte such as 0xF0 would be negative and fail the comparison
        // with 0xF0 below.
        const auto value = static_cast<unsigned char>(byte);
        if ((value & 0xC0) == 0x80) {
            continue; // a continuation byte
        }
        // A four-byte sequence lies outside the basic plane: a surrogate pair.
        units += value >= 0xF0 ? 2 : 1;
    }
    return units;
}

void QueryInputState::setText(std::string text) {
    if (text == text_) {
        return;
    }
    // The old text is kept by value, since the hook receives both texts after text_ has been
    // replaced.
    std::string old = std::exchange(text_, std::move(text));
    selectionLocation_ = utf16Length(text_);
    if (onTextChange) {
        onTextChange(text_, old);
    }
}

void QueryInputState::setTextPosition(Platform::Views::Size size) {
    // The size is stored before the hook runs, so a hook that writes the same size back ends here
    // instead of looping.
    if (size.width == textPosition_.width && size.height == textPosition_.height) {
        return;
    }
    textPosition_ = size;
    if (onTextPositionChange) {
        onTextPositionChange(size);
    }
}

void QueryInputState::setSelectionLocation(std::int64_t location) {
    if (location == selectionLocation_) {
        return;
    }
    selectionLocation_ = location;
    if (onSelectionChange) {
        onSelectionChange(location);
    }
}

const Platform::Views::Binding<std::string>& QueryInputState::textBinding() {
    if (!textBinding_) {
        // The binding is stored in this object, so a strong pointer in its closures would form a
        // cycle and keep the state alive for good.
        std::weak_ptr<QueryInputState> weak = weak_from_this();
        textBinding_.emplace(
            [weak] {
                const auto state = weak.lock();
                return state ? state->text_ : std::string();
            },
            [weak](std::string text) {
                if (const auto state = weak.lock()) {
                    state->setText(std::move(text));
                }
            });
    }
    // The reference points into this object and lives no longer than it does.
    return *textBinding_;
}

const Platform::Views::Binding<Platform::Views::Size>& QueryInputState::textPositionBinding() {
    if (!textPositionBinding_) {
        std::weak_ptr<QueryInputState> weak = weak_from_this();
        textPositionBinding_.emplace(
            [weak] {
                const auto state = weak.lock();
                return state ? state->textPosition_ : Platform::Views::Size{};
            },
            [weak](Platform::Views::Size size) {
                if (const auto state = weak.lock()) {
                    state->setTextPosition(size);
                }
            });
    }
    return *textPositionBinding_;
}

} // namespace RuvoModule
