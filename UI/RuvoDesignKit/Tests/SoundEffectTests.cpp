/*
 * Checks the closed list of sound cues against a hand-typed table, including the separate order in
 * which some are preloaded, and then the environment value through which views play them. That
 * value defaults to a function that does nothing, so a cue is heard once a player has been
 * installed.
 */
#include <RuvoDesignKit/Tokens/PlaySound.hpp>
#include <RuvoDesignKit/Tokens/SoundEffect.hpp>

#include <Platform/Views/EnvironmentValues.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace RuvoDesignKit {
namespace {

TEST(SoundEffect, EachCueHasItsRawValueNameShortHintAndPlaceAmongThePreloaded) {
    struct Case {
        SoundEffect effect;
        std::string_view rawValue;
        std::string_view name;
        bool isShort;
        // Index within `preloaded()`, or none for a cue that is not in that list.
        std::optional<std::size_t> preloadedAt;
    };
    // Rows follow the declaration order, which the preload order does not: `confirmation` is
    // declared before `success` but is preloaded after it, at 6 against 5.
    const Case cases[] = {
        {SoundEffect::messageSent, "messageSent", "MessageSent", false, 0},
        {SoundEffect::voiceInputStart, "voiceInputStart", "VoiceInputStart", false, 1},
        {SoundEffect::voiceInputEnd, "voiceInputEnd", "VoiceInputEnd", false, 2},
        {SoundEffect::reloadTips, "reloadTips", "ReloadTips", false, std::nullopt},
        {SoundEffect::like, "like", "Like", false, std::nullopt},
        {SoundEffect::dislike, "dislike", "Dislike", false, std::nullopt},
        {SoundEffect::pushNotification, "pushNotification", "PushNotification", false, std::nullopt},
        {SoundEffect::error, "error", "Error", false, std::nullopt},
        {SoundEffect::confirmation, "confirmation", "Confirmation", false, 6},
        {SoundEffect::success, "success", "Success", false, 5},
        {SoundEffect::compactFormShow, "compactFormShow", "CompactFormShow", false, 3},
        {SoundEffect::compactFormHide, "compactFormHide", "CompactFormHide", false, 4},
        {SoundEffect::close, "close", "Close", false, 7},
        {SoundEffect::open, "open", "Open", true, std::nullopt},
    };
    const auto all = SoundEffect::allCases();
    const auto preloaded = SoundEffect::preloaded();
    ASSERT_EQ(all.size(), std::size(cases));
    // Eight rows give a place, and the places are 0 to 7 without a repeat, so together with this
    // size they fix the whole preload list.
    ASSERT_EQ(preloaded.size(), 8U);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& expected = cases[index];
        const auto effect = expected.effect;
        EXPECT_EQ(all[index], effect) << "declaration order at " << index;
        EXPECT_EQ(effect.rawValue(), expected.rawValue);
        EXPECT_EQ(effect.name(), expected.name);
        EXPECT_EQ(effect.isShort(), expected.isShort) << expected.rawValue;
        EXPECT_EQ(SoundEffect::fromRawValue(expected.rawValue), effect);
        const auto found = std::ranges::find(preloaded, effect);
        // Turns the iterator into an index: `success` is found five steps from the beginning and
        // gives 5, while `like` reaches the end and gives none.
        const auto place =
            found == preloaded.end() ? std::nullopt : std::optional<std::size_t>(found - preloaded.begin());
        EXPECT_EQ(place, expected.preloadedAt) << expected.rawValue;
    }
}

TEST(SoundEffect, TheRawValueMatchIsExactAndCaseSensitive) {
    // "Open" is the `name()` of a cue whose raw value is "open", so names are not accepted in
    // place of raw values.
    for (std::string_view text : {"Open", "PushNotification", "OPEN", "open ", "", "voiceinputstart"}) {
        EXPECT_EQ(SoundEffect::fromRawValue(text), std::nullopt) << text;
    }
}

TEST(SoundEffect, CuesHashAsDistinctValues) {
    // The two iterators come from separate calls, so `allCases()` has to refer to the same storage
    // each time.
    std::unordered_set<SoundEffect> seen(SoundEffect::allCases().begin(), SoundEffect::allCases().end());
    // The set drops equal elements, so an unchanged size means that no two cues compare equal.
    EXPECT_EQ(seen.size(), SoundEffect::allCases().size());
}

TEST(PlaySound, TheDefaultPlayerPlaysNothingAndAnInstalledOneGetsTheCue) {
    Platform::Views::EnvironmentValues values;
    const auto player = values.get(playSound);
    // `target` gives a non-null pointer just when the stored callable has exactly this type. A
    // lambda as the default would fail here, even one that does nothing.
    ASSERT_NE(player.target<void (*)(SoundEffect)>(), nullptr);
    EXPECT_EQ(*player.target<void (*)(SoundEffect)>(), &playNoSound);
    player(SoundEffect::confirmation);

    std::vector<SoundEffect> played;
    values.set(playSound, PlaySoundAction([&](SoundEffect effect) { played.push_back(effect); }));
    // Fetched again from the environment, because `player` above is still the default one.
    values.get(playSound)(SoundEffect::confirmation);
    EXPECT_THAT(played, ::testing::ElementsAre(SoundEffect::confirmation));
}

} // namespace
} // namespace RuvoDesignKit
