/*
 * Checks the path of a key press from raw code to handler. A raw code becomes a KeyCode, which may
 * have a control key; together with the typed characters it gives a KeyInput of kind character,
 * control or both, or none. The forms of keyDownHandler then decide from the event whether to call
 * their callback, and answer ignored when they don't. The handler tests therefore look at two
 * things: the returned result and what the callback recorded.
 */
#include <RuvoDesignKit/Windows/KeyCode.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

TEST(KeyCode, TakesTheVirtualKeyCodesAndTheirControlKeys) {
    // The letters, digits and punctuation run up from 0x00 in this order, skipping 0x0A, 0x24, 0x30 and 0x31.
    const std::vector<KeyCode> lowCases{
        KeyCode::a,     KeyCode::s,         KeyCode::d,     KeyCode::f,     KeyCode::h,     KeyCode::g,
        KeyCode::z,     KeyCode::x,         KeyCode::c,     KeyCode::v,     KeyCode::b,     KeyCode::q,
        KeyCode::w,     KeyCode::e,         KeyCode::r,     KeyCode::y,     KeyCode::t,     KeyCode::one,
        KeyCode::two,   KeyCode::three,     KeyCode::four,  KeyCode::six,   KeyCode::five,  KeyCode::equal,
        KeyCode::nine,  KeyCode::seven,     KeyCode::minus, KeyCode::eight, KeyCode::zero,  KeyCode::rightBracket,
        KeyCode::o,     KeyCode::u,         KeyCode::leftBracket,           KeyCode::i,     KeyCode::p,
        KeyCode::l,     KeyCode::j,         KeyCode::quote, KeyCode::k,     KeyCode::semicolon,
        KeyCode::backslash,                 KeyCode::comma, KeyCode::slash, KeyCode::n,     KeyCode::m,
        KeyCode::period, KeyCode::grave};
    // The count guards the walk below: a key dropped from the list would shift every later
    // expectation.
    ASSERT_EQ(lowCases.size(), 47U);
    std::uint16_t expected = 0;
    for (const auto code : lowCases) {
        // A loop and not a single test, because 0x30 and 0x31 are adjacent: after 0x2F the counter
        // has to move on to 0x32.
        while (expected == 0x0A || expected == 0x24 || expected == 0x30 || expected == 0x31) {
            ++expected;
        }
        EXPECT_EQ(rawValue(code), expected);
        EXPECT_EQ(keyCode(expected), code);
        // Keys that only type something have no control key.
        EXPECT_FALSE(controlKey(code)) << expected;
        ++expected;
    }
    // 47 keys and 4 skipped codes make 51, or 0x33, which is the code of deleteKey in the next
    // table.
    EXPECT_EQ(expected, 0x33);

    // Three of the codes skipped above, 36, 48 and 49, turn up here as return, tab and space. Both
    // delete keys map to the same control key, so a control key does not lead back to a single
    // code.
    const struct {
        KeyCode code;
        std::uint16_t raw;
        ControlKey control;
    } controlCases[] = {
        {KeyCode::returnKey, 36, ControlKey::returnKey},  {KeyCode::tab, 48, ControlKey::tab},
        {KeyCode::space, 49, ControlKey::space},          {KeyCode::deleteKey, 51, ControlKey::deleteKey},
        {KeyCode::escape, 53, ControlKey::escape},        {KeyCode::forwardDelete, 117, ControlKey::deleteKey},
        {KeyCode::leftArrow, 123, ControlKey::leftArrow}, {KeyCode::rightArrow, 124, ControlKey::rightArrow},
        {KeyCode::downArrow, 125, ControlKey::downArrow}, {KeyCode::upArrow, 126, ControlKey::upArrow},
        {KeyCode::home, 115, ControlKey::home},           {KeyCode::end, 119, ControlKey::end},
        {KeyCode::pageUp, 116, ControlKey::pageUp},       {KeyCode::pageDown, 121, ControlKey::pageDown},
    };
    for (const auto& entry : controlCases) {
        EXPECT_EQ(rawValue(entry.code), entry.raw);
        EXPECT_EQ(keyCode(entry.raw), entry.code);
        EXPECT_EQ(controlKey(entry.code), entry.control) << entry.raw;
    }

    std::size_t known = 0;
    // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (std::uint32_t raw = 0; raw <= 0xFFFF; ++raw) {
        known += keyCode(static_cast<std::uint16_t>(raw)).has_value() ? 1 : 0;
    }
    // The 47 keys of the first list and the 14 control keys, so no further raw code is accepted.
    EXPECT_EQ(known, 61U);
    // Codes in a gap or just past a known key: 0x0A is the skipped one, 0x34 follows deleteKey at
    // 0x33, 0x7A lies between pageDown and leftArrow, and 0x7F follows upArrow at 0x7E.
    for (const std::uint16_t raw : {0x0A, 0x34, 0x7A, 0x7F, 0x80, 0xFFFF}) {
        EXPECT_FALSE(keyCode(raw)) << raw;
    }
}

TEST(KeyCode, BuildsTheKeyInputFromWhatWasTyped) {
    using Kind = KeyInput::Kind;
    // The kind tells which fields count. In a plain character input the control field merely holds
    // returnKey as a filler, and in a control input the character is 0.
    EXPECT_EQ(keyInput(KeyCode::k, U"k"), (KeyInput{Kind::character, U'k', ControlKey::returnKey}));
    // Only the first typed character is used.
    EXPECT_EQ(keyInput(KeyCode::k, U"kx")->character, U'k');
    // A key without a control key needs a character; with none typed there is no input at all.
    EXPECT_FALSE(keyInput(KeyCode::k, U""));
    EXPECT_EQ(keyInput(KeyCode::upArrow, U""), (KeyInput{Kind::control, 0, ControlKey::upArrow}));
    // Return both types a character and is a control key, so handlers of either sort can react to
    // it.
    EXPECT_EQ(keyInput(KeyCode::returnKey, U"\r"), (KeyInput{Kind::characterAndControl, U'\r', ControlKey::returnKey}));
    EXPECT_EQ(keyInput(KeyCode::forwardDelete, U"")->control, ControlKey::deleteKey);
}

// Builds an event from a known key; a raw code outside KeyCode has to be written out by hand, as
// one case below does.
KeyDownEvent event(KeyCode code, const std::u32string& characters, ModifierFlags flags = {}) {
    return {rawValue(code), characters, flags};
}

TEST(KeyCode, ControlKeyFormsCallOnlyForTheirKeys) {
    // The callback appends through a reference, so the list has to outlive the handler.
    std::vector<ControlKey> seen;
    const auto handler = keyDownHandler({ControlKey::deleteKey, ControlKey::returnKey},
                                        std::function<KeyPressResult(ControlKey, ModifierFlags)>(
                                            [&](ControlKey key, ModifierFlags) {
                                                seen.push_back(key);
                                                return KeyPressResult::handled;
                                            }));
    const std::u32string none;
    EXPECT_EQ(handler(event(KeyCode::deleteKey, none)), KeyPressResult::handled);
    EXPECT_EQ(handler(event(KeyCode::forwardDelete, none)), KeyPressResult::handled);
    EXPECT_EQ(handler(event(KeyCode::returnKey, U"\r")), KeyPressResult::handled);
    EXPECT_EQ(handler(event(KeyCode::escape, none)), KeyPressResult::ignored);
    EXPECT_EQ(handler(event(KeyCode::a, U"a")), KeyPressResult::ignored);
    // An unknown raw code is answered with ignored and does not reach the callback.
    EXPECT_EQ(handler({0x7A, none, {}}), KeyPressResult::ignored);
    // Three entries for six events: forward delete arrives as deleteKey, and escape, the letter
    // and the unknown code never got through.
    EXPECT_EQ(seen, (std::vector{ControlKey::deleteKey, ControlKey::deleteKey, ControlKey::returnKey}));

    int any = 0;
    const auto everyKey = keyDownHandler([&](KeyCode, ModifierFlags) {
        // Counts calls rather than results, since the callback itself answers ignored and the
        // result could not tell the cases apart.
        ++any;
        return KeyPressResult::ignored;
    });
    (void)everyKey(event(KeyCode::k, none)); // a letter that typed nothing reaches no handler
    (void)everyKey(event(KeyCode::k, U"k"));
    (void)everyKey(event(KeyCode::escape, none));
    // The typed letter and escape count; escape needs no character because it has a control key.
    EXPECT_EQ(any, 2);
}

TEST(KeyCode, CharacterSetFormWeighsRequiredAndDisallowedFlags) {
    const CharacterSet lowercase = [](char32_t c) { return c >= U'a' && c <= U'z'; };
    const ModifierFlags command{ModifierFlags::command};
    const ModifierFlags shift{ModifierFlags::shift};
    std::u32string typed;
    // Command is required, and the next argument names the flags that are weighed. Command is in
    // both and still passes, so in effect shift is what is barred; caps lock is in neither and
    // makes no difference.
    const auto handler = keyDownHandler(lowercase, command, command | shift, [&](char32_t c) {
        typed += c;
        return KeyPressResult::handled;
    });
    // Each ignored row breaks one condition: shift held, command missing, an uppercase letter
    // outside the set, or no character typed.
    const struct {
        KeyDownEvent event;
        KeyPressResult result;
    } cases[] = {
        {event(KeyCode::k, U"k", command), KeyPressResult::handled},
        {event(KeyCode::k, U"k", command | shift), KeyPressResult::ignored},
        {event(KeyCode::k, U"k"), KeyPressResult::ignored},
        {event(KeyCode::k, U"K", command), KeyPressResult::ignored},
        {event(KeyCode::k, U"k", command | ModifierFlags{ModifierFlags::capsLock}), KeyPressResult::handled},
        {event(KeyCode::upArrow, U"", command), KeyPressResult::ignored},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(handler(entry.event), entry.result) << entry.event.modifierFlags.rawValue;
    }
    // Only the plain command row and the caps lock row reach the callback, one character each.
    EXPECT_EQ(typed, U"kk");

    // With both flag sets empty an event without modifiers passes, and return is matched by its
    // typed character although it is also a control key.
    const auto carriageReturn =
        keyDownHandler([](char32_t c) { return c == U'\r'; }, {}, {}, [](char32_t) { return KeyPressResult::handled; });
    EXPECT_EQ(carriageReturn(event(KeyCode::returnKey, U"\r")), KeyPressResult::handled);
}

} // namespace
} // namespace RuvoDesignKit
