#include <RuvoUIExtensions/Effects/AdaptiveBlend.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::BuiltInEnvironment;
using Platform::Views::ColorScheme;
using Platform::Views::EnvironmentValues;

EnvironmentValues scheme(ColorScheme colorScheme) {
    EnvironmentValues values;
    values.set(BuiltInEnvironment::colorScheme, colorScheme);
    return values;
}

/// The environment a descendant of a provider sees: the provider's own scheme decides, then the descendant's
/// scheme is set.
EnvironmentValues belowProvider(ColorScheme providerScheme, ColorScheme descendantScheme) {
    EnvironmentValues values = scheme(providerScheme);
    AdaptiveBlendModeProvider::reading(values).provide(values);
    values.set(BuiltInEnvironment::colorScheme, descendantScheme);
    return values;
}

TEST(AdaptiveBlend, TheModeFollowsTheProviderAboveElseTheViewsOwnScheme) {
    struct Case {
        std::string name;
        bool enabled;
        EnvironmentValues environment;
        std::optional<BlendMode> mode;
    };
    const Case cases[] = {
        {"dark without provider", true, scheme(ColorScheme::dark), BlendMode::plusLighter},
        {"light without provider", true, scheme(ColorScheme::light), BlendMode::plusDarker},
        {"a light descendant of a dark provider", true, belowProvider(ColorScheme::dark, ColorScheme::light),
         BlendMode::plusLighter},
        {"a dark descendant of a light provider", true, belowProvider(ColorScheme::light, ColorScheme::dark),
         BlendMode::plusDarker},
        {"disabled ignores a provider", false, belowProvider(ColorScheme::dark, ColorScheme::dark), std::nullopt},
        {"disabled without provider", false, scheme(ColorScheme::dark), std::nullopt},
        {"nothing set reads the light scheme", true, EnvironmentValues(), BlendMode::plusDarker},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(adaptiveBlendMode(c.enabled, c.environment), c.mode) << c.name;
    }
}

TEST(AdaptiveBlend, AnExplicitSchemeAloneDecides) {
    EXPECT_EQ(adaptiveBlendMode(ColorScheme::light), BlendMode::plusDarker);
    EXPECT_EQ(adaptiveBlendMode(ColorScheme::dark), BlendMode::plusLighter);
    static_assert(adaptiveBlendMode(ColorScheme::light) == BlendMode::plusDarker, "inside a dark one too");
}

TEST(AdaptiveBlend, TheValueReadsNoneWhereNoProviderIsAbove) {
    EXPECT_EQ(adaptiveBlendMode(scheme(ColorScheme::dark)), std::nullopt);
    EXPECT_EQ(adaptiveBlendMode(belowProvider(ColorScheme::dark, ColorScheme::light)), BlendMode::plusLighter);
    EnvironmentValues values;
    setAdaptiveBlendMode(values, BlendMode::plusDarker);
    EXPECT_EQ(adaptiveBlendMode(values), BlendMode::plusDarker);
    setAdaptiveBlendMode(values, std::nullopt);
    EXPECT_EQ(adaptiveBlendMode(values), std::nullopt);
}

} // namespace
} // namespace RuvoUIExtensions
