#include <RuvoDesignKit/Windows/KeyCode.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace RuvoDesignKit {

namespace {

constexpr std::array<std::pair<KeyCode, ControlKey>, 14> controlKeys{{
    {KeyCode::returnKey, ControlKey::returnKey},
    {KeyCode::tab, ControlKey::tab},
    {KeyCode::space, ControlKey::space},
    {KeyCode::deleteKey, ControlKey::deleteKey},
    {KeyCode::escape, ControlKey::escape},
    {KeyCode::forwardDelete, ControlKey::deleteKey},
    {KeyCode::leftArrow, ControlKey::leftArrow},
    {KeyCode::rightArrow, ControlKey::rightArrow},
    {KeyCode::downArrow, ControlKey::downArrow},
    {KeyCode::upArrow, ControlKey::upArrow},
    {KeyCode::home, ControlKey::home},
    {KeyCode::end, ControlKey::end},
    {KeyCode::pageUp, ControlKey::pageUp},
    {KeyCode::pageDown, ControlKey::pageDown},
}};

/// The core every form goes through: a key with a case that types or has a control meaning reaches `handler`.
KeyDownHandler keyDownCore(std::function<KeyPressResult(const KeyInput&, KeyCode, ModifierFlags)> handler) {
    return [handler = std::move(handler)](const KeyDownEvent& event) {
        const auto code = keyCode(event.keyCode);
        if (!code) {
            return KeyPressResult::ignored;
        }
        const auto input = keyInput(*code, event.characters);
        if (!input) {
            return KeyPressResult::ignored;
        }
        return handler(*input, *code, event.modifierFlags);
    };
}

} // namespace

std::optional<KeyCode> keyCode(std::uint16_t raw) {
    // Every code up to 0x32 but 0x0A has a case; 0x24, 0x30 and 0x31 are the return, tab and space keys.
    if (raw <= 0x32 && raw != 0x0A) {
        return static_cast<KeyCode>(raw);
    }
    const auto found = std::ranges::find(controlKeys, raw, [](const auto& entry) { return rawValue(entry.first); });
    if (found == controlKeys.end()) {
        return std::nullopt;
    }
    return found->first;
}

std::optional<ControlKey> controlKey(KeyCode code) {
    const auto found = std::ranges::find(controlKeys, code, &std::pair<KeyCode, ControlKey>::first);
    if (found == controlKeys.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<KeyInput> keyInput(KeyCode code, std::u32string_view characters) {
    const auto control = controlKey(code);
    if (!control) {
        if (characters.empty()) {
            return std::nullopt;
        }
        return KeyInput{KeyInput::Kind::character, characters.front(), ControlKey::returnKey};
    }
    if (characters.empty()) {
        return KeyInput{KeyInput::Kind::control, 0, *control};
    }
    return KeyInput{KeyInput::Kind::characterAndControl, characters.front(), *control};
}

KeyDownHandler keyDownHandler(std::function<KeyPressResult(KeyCode, ModifierFlags)> handler) {
    return keyDownCore([handler = std::move(handler)](const KeyInput&, KeyCode code, ModifierFlags flags) {
        return handler(code, flags);
    });
}

KeyDownHandler keyDownHandler(std::vector<ControlKey> keys,
                              std::function<KeyPressResult(ControlKey, ModifierFlags)> handler) {
    return keyDownCore([keys = std::move(keys), handler = std::move(handler)](const KeyInput&, KeyCode code,
                                                                              ModifierFlags flags) {
        const auto control = controlKey(code);
        if (!control || std::ranges::find(keys, *control) == keys.end()) {
            return KeyPressResult::ignored;
        }
        return handler(*control, flags);
    });
}

KeyDownHandler keyDownHandler(std::vector<ControlKey> keys, std::function<KeyPressResult(ModifierFlags)> handler) {
    return keyDownHandler(std::move(keys), std::function<KeyPressResult(ControlKey, ModifierFlags)>(
                                               [handler = std::move(handler)](ControlKey, ModifierFlags flags) {
                                                   return handler(flags);
                                               }));
}

KeyDownHandler keyDownHandler(CharacterSet set, ModifierFlags required, ModifierFlags disallowed,
                              std::function<KeyPressResult(char32_t)> handler) {
    return keyDownCore([set = std::move(set), required, disallowed, handler = std::move(handler)](
                           const KeyInput& input, KeyCode, ModifierFlags flags) {
        if (input.kind == KeyInput::Kind::control || !set(input.character)) {
            return KeyPressResult::ignored;
        }
        if (!flags.contains(required) || (flags.rawValue & disallowed.rawValue & ~required.rawValue) != 0) {
            return KeyPressResult::ignored;
        }
        return handler(input.character);
    });
}

} // namespace RuvoDesignKit
