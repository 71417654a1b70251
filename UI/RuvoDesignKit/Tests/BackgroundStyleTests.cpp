#include <RuvoDesignKit/Cards/CardContentStyle.hpp>
#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Materials/ViewHelpers.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::Color;
using Platform::Views::ColorScheme;
using RuvoUIExtensions::BlendMode;

/// Every step of a treatment, nested layers and material rings included, in drawing order.
std::vector<SurfaceStep> flattened(const std::vector<SurfaceStep>& steps) {
    std::vector<SurfaceStep> all;
    for (const auto& step : steps) {
        all.push_back(step);
        if (const auto* layer = std::get_if<SurfaceLayer>(&step.value)) {
            auto inner = flattened(layer->steps);
            all.insert(all.end(), inner.begin(), inner.end());
        } else if (const auto* ring = std::get_if<SurfaceMaterialStroke>(&step.value)) {
            auto inner = flattened(ring->treatment);
            all.insert(all.end(), inner.begin(), inner.end());
        }
    }
    return all;
}

template <typename Step> std::vector<Step> every(const SurfaceTreatment& treatment) {
    return SurfaceTreatment{flattened(treatment.steps)}.all<Step>();
}

SurfacePaint paintOf(SurfaceMaterial material, std::optional<ColorScheme> scheme = {}) {
    return {material, scheme};
}
SurfacePaint paintOf(const Color& color) {
    return {color, {}};
}

const std::optional<BlendMode> none;

struct Look {
    BackgroundMaterialType material;
    bool isClassic;
    ColorScheme scheme;
    /// The first fill, its opacity, and the radius of its shape.
    SurfacePaint firstFill;
    double firstOpacity;
    /// Drop shadows and inner shadows, over every layer.
    std::size_t drops;
    std::size_t inners;
    /// The last clip of the outermost steps; none when nothing clips the content.
    std::optional<SurfaceShape> clip;
    std::optional<BlendMode> blend;
    std::optional<ColorScheme> contentScheme;
};

TEST(BackgroundStyle, GivesEveryMaterialItsLooksInBothSchemes) {
    using enum BackgroundMaterialType;
    const auto light = ColorScheme::light;
    const auto dark = ColorScheme::dark;
    const SurfaceShape r17{17};
    const auto userDark = RuvoDesignKitAsset::Colors::Window::userMessageDarkMode.declarativeColor();
    const Look looks[] = {
        {input, false, light, paintOf(SurfaceMaterial::ultraThin), 1, 0, 0, r17, none, {}},
        {input, true, dark, paintOf(SurfaceMaterial::ultraThin), 1, 0, 0, r17, none, {}},
        {thin, false, dark, paintOf(SurfaceMaterial::thick), 1, 0, 0, r17, none, {}},
        {window, false, light, paintOf(SurfaceMaterial::thick), 1, 2, 0, r17, none, {}},
        {window, true, dark, paintOf(SurfaceMaterial::thick), 1, 2, 0, r17, none, {}},
        {card, false, light, paintOf(SurfaceMaterial::thick), 1, 0, 1, r17, none, {}},
        {recessed, false, dark, paintOf(AppColor::Window::recessed()), 1, 0, 2, r17, none, {}},
        {attachment, false, light, paintOf(AppColor::Window::attachment()), 1, 1, 0, SurfaceShape{12}, none, {}},
        {dynamicInputAndCard, true, light, paintOf(AppColor::Fills::white()), 0.6, 0, 0, std::nullopt, none, {}},
        {dynamicInputAndCard,
         true,
         dark,
         paintOf(AppColor::Fills::charcoalBackground()),
         1,
         0,
         0,
         std::nullopt,
         none,
         {}},
        {dynamicInputAndCard, false, dark, paintOf(SurfaceMaterial::thick), 1, 1, 0, r17, none, {}},
        {tips, true, light, paintOf(AppColor::Fills::black5()), 1, 2, 0, r17, none, {}},
        {tips, true, dark, paintOf(AppColor::Fills::white7()), 1, 2, 0, r17, none, {}},
        {tips, false, light, paintOf(SurfaceMaterial::thick, dark), 1, 2, 1, r17, BlendMode::plusDarker, dark},
        {tips, false, dark, paintOf(SurfaceMaterial::thin, dark), 1, 1, 1, r17, BlendMode::plusLighter, dark},
        {userMessage, true, light, paintOf(AppColor::Fills::black5()), 1, 0, 0, r17, none, {}},
        {userMessage, true, dark, paintOf(AppColor::Fills::white7()), 1, 0, 0, r17, none, {}},
        {userMessage, false, light, paintOf(SurfaceMaterial::thick, dark), 1, 2, 0, r17, BlendMode::plusLighter, {}},
        {userMessage, false, dark, paintOf(SurfaceMaterial::thin, dark), 1, 2, 0, r17, BlendMode::plusLighter, {}},
        {ruvoMessage, true, light, paintOf(AppColor::Fills::white()), 1, 0, 0, r17, none, {}},
        {ruvoMessage, true, dark, paintOf(AppColor::Fills::charcoalBackground()), 1, 0, 0, r17, none, {}},
        {ruvoMessage, false, light, paintOf(SurfaceMaterial::thick), 1, 2, 0, r17, none, {}},
    };
    for (const auto& look : looks) {
        const auto treatment = backgroundStyle(look.material, 17, std::nullopt, look.isClassic, false, look.scheme);
        const std::string label = std::string(rawValue(look.material)) + (look.isClassic ? " classic " : " ") +
                                  (look.scheme == dark ? "dark" : "light");
        const auto fills = every<SurfaceFill>(treatment);
        ASSERT_FALSE(fills.empty()) << label;
        EXPECT_EQ(fills.front().paint, look.firstFill) << label;
        EXPECT_EQ(fills.front().opacity, look.firstOpacity) << label;
        std::size_t drops = 0;
        std::size_t inners = 0;
        for (const auto& shadow : every<SurfaceShadow>(treatment)) {
            ++(shadow.inner ? inners : drops);
        }
        EXPECT_EQ(drops, look.drops) << label;
        EXPECT_EQ(inners, look.inners) << label;
        const auto clips = treatment.all<SurfaceClip>();
        if (look.clip) {
            ASSERT_FALSE(clips.empty()) << label;
            EXPECT_EQ(clips.back().shape, *look.clip) << label;
        } else {
            EXPECT_TRUE(clips.empty()) << label;
        }
        std::optional<BlendMode> blend;
        for (const auto& layer : every<SurfaceLayer>(treatment)) {
            blend = blend ? blend : layer.blend;
        }
        EXPECT_EQ(blend, look.blend) << label;
        const auto schemes = treatment.all<SurfaceContentScheme>();
        EXPECT_EQ(schemes.empty() ? std::nullopt : std::optional(schemes.front().scheme), look.contentScheme) << label;
        if (look.material == dynamicInputAndCard) {
            EXPECT_EQ(treatment.all<SurfacePadding>().front().amount, 5) << label;
        }
        if (look.material == userMessage && !look.isClassic) {
            const bool tinted = std::ranges::any_of(fills, [&](const auto& f) { return f.paint == paintOf(userDark); });
            EXPECT_EQ(tinted, look.scheme == dark) << label;
        }
    }
}

TEST(BackgroundStyle, LooksWithoutAClassicFormOrASchemeOfTheirOwnIgnoreBoth) {
    using enum BackgroundMaterialType;
    for (const auto material : allBackgroundMaterialTypes()) {
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            const auto translucent = backgroundStyle(material, 14, 0.5, false, false, scheme);
            const auto classic = backgroundStyle(material, 14, 0.5, true, false, scheme);
            const bool hasClassicLook = material == dynamicInputAndCard || material == tips ||
                                        material == userMessage || material == ruvoMessage;
            EXPECT_EQ(translucent == classic, !hasClassicLook) << rawValue(material);
            // Only the private looks read the scheme; the toolkit's own cases differ only through token colours.
            const bool readsScheme = hasClassicLook || material == glass;
            if (!readsScheme) {
                EXPECT_EQ(translucent, backgroundStyle(material, 14, 0.5, false, false, ColorScheme::light))
                    << rawValue(material);
            }
            // Only tips reads the press (in the dark scheme a press of an unhovered tip looks as at rest).
            EXPECT_EQ(translucent == backgroundStyle(material, 14, 0.5, false, true, scheme),
                      material != tips || scheme == ColorScheme::dark)
                << rawValue(material);
        }
    }
    const auto glassLight = backgroundStyle(glass, 10, std::nullopt, false, false, ColorScheme::light);
    const auto glassDark = backgroundStyle(glass, 10, std::nullopt, false, false, ColorScheme::dark);
    EXPECT_EQ(glassLight.all<SurfaceVisualEffect>(), (std::vector{SurfaceVisualEffect{SurfaceMaterial::menu, 1, 1}}));
    EXPECT_EQ(glassDark.all<SurfaceVisualEffect>(),
              (std::vector{SurfaceVisualEffect{SurfaceMaterial::windowBackground, 1, 1}}));
    EXPECT_EQ(glassDark.all<SurfaceClip>().back().shape, SurfaceShape{10});
}

TEST(BackgroundStyle, TipsTintFollowsHoverAndPressAndTheClassicLookIgnoresPress) {
    struct Case {
        ColorScheme scheme;
        bool isHovering;
        bool isPressed;
        double opacity;
    };
    const Case cases[] = {
        {ColorScheme::light, false, false, 0.15}, {ColorScheme::light, true, false, 0.6},
        {ColorScheme::light, false, true, 0.25},  {ColorScheme::light, true, true, 0.25},
        {ColorScheme::dark, false, false, 0.4},   {ColorScheme::dark, true, false, 0.8},
        {ColorScheme::dark, false, true, 0.4},    {ColorScheme::dark, true, true, 0.4},
    };
    for (const auto& c : cases) {
        const auto treatment =
            backgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, false, c.isPressed, c.scheme, c.isHovering);
        const auto fills = every<SurfaceFill>(treatment);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[1].opacity, c.opacity) << c.isHovering << c.isPressed;
        EXPECT_EQ(fills[1].paint.source.index(), 0u);
        EXPECT_EQ(treatment.all<SurfaceHover>().size(), 1u);
        for (const bool hovering : {false, true}) {
            EXPECT_EQ(backgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, true, true, c.scheme, hovering),
                      backgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, true, false, c.scheme, hovering));
        }
    }
    EXPECT_FALSE((TipsMaterialBackground{ColorScheme::light, 12, false, false}.isHovering));
    EXPECT_NE(backgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, true, false, ColorScheme::light, true),
              backgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, true, false, ColorScheme::light, false));
}

TEST(BackgroundStyle, FollowsTheEdgeCasesOfItsCases) {
    // No material: the corner clip alone.
    EXPECT_EQ(backgroundStyle(std::nullopt, 9, std::nullopt, false, false, ColorScheme::light).steps,
              std::vector<SurfaceStep>{SurfaceStep{SurfaceClip{{9}}}});

    // The inner panel of the input-and-card look: radius 12, inset 5.
    for (const bool classic : {false, true}) {
        const auto treatment = DynamicInputAndCardBackground{ColorScheme::dark, 17, 5, classic}.treatment();
        const auto layers = every<SurfaceLayer>(treatment);
        const auto panel = std::ranges::find_if(layers, [](const auto& layer) { return layer.inset == 5; });
        ASSERT_NE(panel, layers.end());
        EXPECT_EQ(SurfaceTreatment{panel->steps}.all<SurfaceClip>().back().shape, SurfaceShape{12});
    }

    // Attachment: always radius 12, its shadow after the border's clip.
    const auto attachment =
        backgroundStyle(BackgroundMaterialType::attachment, 8, std::nullopt, false, false, ColorScheme::light);
    ASSERT_EQ(attachment.steps.size(), 4u);
    EXPECT_EQ(std::get<SurfaceStroke>(attachment.steps[1].value).shape, (SurfaceShape{12, 0.5}));
    EXPECT_EQ(std::get<SurfaceClip>(attachment.steps[2].value).shape, SurfaceShape{12});
    EXPECT_FALSE(std::get<SurfaceShadow>(attachment.steps[3].value).inner);

    // The adaptive clip: a circle strictly above 500, applied to the window backdrop last, over its shadows.
    for (const auto& [radius, circle] : {std::pair{500.0, false}, {500.5, true}, {600.0, true}}) {
        const auto window =
            backgroundStyle(BackgroundMaterialType::window, radius, std::nullopt, false, false, ColorScheme::dark);
        const auto& backdrop = std::get<SurfaceLayer>(window.steps.front().value).steps;
        EXPECT_EQ(std::get<SurfaceClip>(backdrop.back().value).shape, (SurfaceShape{radius, 0, circle}));
        EXPECT_EQ(window.all<SurfaceClip>().back().shape.circle, circle);
        EXPECT_EQ(strokeBorder(Color::sRGB(1, 0, 0), radius, 1).treatment().all<SurfaceClip>().back().shape.circle,
                  circle);
        EXPECT_EQ(adaptiveCornerRadius(radius).shape.circle, circle);
        EXPECT_FALSE(cornerRadius(radius).shape.circle);
    }

    // Window tint: the simulant colour at 0 without an opacity; card at 1 without one.
    const auto tint = [](const SurfaceTreatment& treatment) {
        for (const auto& fill : every<SurfaceFill>(treatment)) {
            if (fill.paint == paintOf(AppColor::Window::simulant())) {
                return fill.opacity;
            }
        }
        return -1.0;
    };
    EXPECT_EQ(tint(backgroundStyle(BackgroundMaterialType::window, 20, std::nullopt, false, false, ColorScheme::light)),
              0);
    EXPECT_EQ(tint(backgroundStyle(BackgroundMaterialType::window, 20, 0.7, false, false, ColorScheme::light)), 0.7);
    EXPECT_EQ(tint(strokeBorder(BackgroundMaterialType::window, 20, 2, 0.3).treatment()), 0.3);
}

TEST(BackgroundStyle, CardIsTheCardContentStyleAtOpacityOne) {
    const auto card = backgroundStyle(BackgroundMaterialType::card, 29, std::nullopt, false, false, ColorScheme::light);
    EXPECT_EQ(card, applyCardContentStyle(29, 1).treatment());
    const auto style = applyCardContentStyle(29, 1);
    EXPECT_EQ(style.x, 0);
    EXPECT_EQ(style.y, 0);
    EXPECT_EQ(style.radius, 0.5);
    const auto steps = style.treatment().steps;
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(std::get<SurfaceFill>(steps[0].value), (SurfaceFill{paintOf(SurfaceMaterial::thick), 1, {29}}));
    EXPECT_EQ(std::get<SurfaceShadow>(steps[1].value), (SurfaceShadow{AppColor::Shadow::card(), 1, 0.5, 0, 0, true}));
    EXPECT_EQ(std::get<SurfaceFill>(steps[2].value), (SurfaceFill{paintOf(AppColor::Window::card()), 1, {29}}));
    EXPECT_EQ(std::get<SurfaceStroke>(steps[3].value).paint, paintOf(AppColor::Stroke::window()));
    EXPECT_EQ(std::get<SurfaceStroke>(steps[3].value).width, 0.5);
    EXPECT_EQ(std::get<SurfaceClip>(steps[5].value).shape, SurfaceShape{29});
    EXPECT_EQ(backgroundStyle(BackgroundMaterialType::card, 29, 0.4, false, false, ColorScheme::dark),
              applyCardContentStyle(29, 0.4).treatment());
}

TEST(StrokeBorder, BuildsExactlyOneOfColourAndMaterialAndInsetsByTheWidth) {
    const auto red = Color::sRGB(1, 0, 0);
    const SurfaceShape capsule{100, 0, true};
    const StrokeBorderViewModifier modifiers[] = {strokeBorder(red, 4, 0.5), strokeBorder(red, 4, capsule, 0.5),
                                                  strokeBorder(BackgroundMaterialType::thin, 4, 0.5, 0.3),
                                                  strokeBorder(BackgroundMaterialType::thin, 4, capsule, 2)};
    for (const auto& modifier : modifiers) {
        EXPECT_NE(modifier.color.has_value(), modifier.material.has_value());
    }
    EXPECT_FALSE(modifiers[0].shape || modifiers[0].opacity);
    EXPECT_TRUE(modifiers[1].shape && !modifiers[1].opacity);
    EXPECT_EQ(modifiers[2].opacity, 0.3);
    EXPECT_TRUE(modifiers[3].shape && !modifiers[3].opacity);

    // Widths 0.5 and 2: centred at 0.5 (the band 0.25 to 0.75) and at 1 (the band 0 to 2).
    for (const auto& [width, inset] : {std::pair{0.5, 0.5}, {2.0, 1.0}, {1.0, 0.5}}) {
        const auto stroke = strokeBorder(red, 4, width).treatment().all<SurfaceStroke>().front();
        EXPECT_EQ(stroke.shape.inset, inset) << width;
        EXPECT_EQ(stroke.opacity, 1);
    }
    // A given shape: inset as well, the corner radius unused and nothing clipped.
    const auto shaped = strokeBorder(red, 4, capsule, 0.5).treatment();
    EXPECT_TRUE(shaped.all<SurfaceClip>().empty());
    EXPECT_EQ(shaped.all<SurfaceStroke>().front().shape, (SurfaceShape{100, 0.5, true}));

    // The material ring: its mask inset by exactly half the width, flush with the edge; no pointer events.
    const auto ring = strokeBorder(BackgroundMaterialType::thin, 4, 0.5, std::nullopt).treatment();
    ASSERT_EQ(ring.steps.size(), 1u);
    const auto& material = std::get<SurfaceMaterialStroke>(ring.steps.front().value);
    EXPECT_EQ(material.shape, (SurfaceShape{4, 0.25}));
    EXPECT_EQ(material.width, 0.5);
    EXPECT_FALSE(material.takesPointerEvents);
    EXPECT_TRUE(ring.all<SurfaceClip>().empty());
}

TEST(ConditionalInputBackground, AddsNothingWhenDisabledAndHidesTheWellOnAnError) {
    EXPECT_TRUE(conditionalInputBackground(false, false).steps.empty());
    EXPECT_TRUE(conditionalInputBackground(false, true).steps.empty());
    EXPECT_EQ(conditionalInputBackground(true, false).all<SurfaceLayer>().front().opacity, 1);
    EXPECT_EQ(conditionalInputBackground(true, true).all<SurfaceLayer>().front().opacity, 0);
    EXPECT_EQ(every<SurfaceShadow>(conditionalInputBackground(true, false)).size(), 2u);
}

TEST(BackgroundMaterialType, ListsItsCasesAndReadsOnlyExactRawValues) {
    const auto cases = allBackgroundMaterialTypes();
    ASSERT_EQ(cases.size(), 11u);
    EXPECT_EQ(cases.front(), BackgroundMaterialType::input);
    EXPECT_EQ(cases[7], BackgroundMaterialType::dynamicInputAndCard);
    EXPECT_EQ(cases.back(), BackgroundMaterialType::ruvoMessage);
    for (const auto material : cases) {
        EXPECT_EQ(backgroundMaterialType(rawValue(material)), material);
    }
    EXPECT_EQ(rawValue(BackgroundMaterialType::ruvoMessage), "ruvoMessage");
    for (const char* text : {"RuvoMessage", "", "glass "}) {
        EXPECT_EQ(backgroundMaterialType(text), std::nullopt) << text;
    }
    EXPECT_EQ(std::hash<BackgroundMaterialType>()(BackgroundMaterialType::tips), std::hash<std::string_view>()("tips"));
}

TEST(ViewHelpers, BlendEveryColourButQuaternaryAndSpaceLines) {
    EXPECT_FALSE(ForegroundBlendStyleModifier{AppColor::Text::quaternary()}.blendsAdaptively());
    EXPECT_TRUE(ForegroundBlendStyleModifier{AppColor::Text::secondary()}.blendsAdaptively());
    EXPECT_EQ(lineHeight(6).lineSpacing, 6);
    EXPECT_EQ(lineHeight(6).verticalPadding, 3);
    EXPECT_EQ(conditionalScaleEffect(true, 0.95, false, 1.0), 0.95);
    EXPECT_EQ(conditionalScaleEffect(false, 0.95, true, 1.1), 1.1);
    EXPECT_EQ(conditionalScaleEffect(false, 0.95, false, 1.1), 1.0);
}

TEST(LoadingGradient, SweepsOnTheClockAndGoesAbsentWhenIdle) {
    using Platform::Concurrency::Duration;
    Platform::Concurrency::ManualClock clock;
    LoadingGradientModifier modifier(clock, true);
    EXPECT_EQ(modifier.environmentPhase(), std::nullopt);
    modifier.appear();
    EXPECT_EQ(modifier.state(), LoadingGradientModifier::State::loading);
    EXPECT_DOUBLE_EQ(*modifier.environmentPhase(), 0);
    clock.advance(Duration::seconds(1.2));
    EXPECT_NEAR(*modifier.environmentPhase(), 0.5, 1e-9);
    clock.advance(Duration::seconds(0.6));
    EXPECT_GT(*modifier.environmentPhase(), 0.75);
    clock.advance(Duration::seconds(0.6));
    EXPECT_NEAR(*modifier.environmentPhase(), 1, 1e-9);
    clock.advance(Duration::seconds(2.4));
    EXPECT_NEAR(*modifier.environmentPhase(), 0, 1e-9);

    clock.advance(Duration::seconds(1.0));
    modifier.setLoading(false);
    EXPECT_EQ(modifier.environmentPhase(), std::nullopt);
    Platform::Views::EnvironmentValues content;
    modifier.provide(content);
    EXPECT_EQ(loadingGradientPhase(content), std::nullopt);
    modifier.setLoading(true);
    EXPECT_DOUBLE_EQ(*modifier.environmentPhase(), 0);
    modifier.provide(content);
    EXPECT_EQ(loadingGradientPhase(content), 0);

    EXPECT_EQ(loadingGradientPhase(Platform::Views::EnvironmentValues()), std::nullopt);
    LoadingGradientModifier idle(clock, false);
    idle.appear();
    EXPECT_EQ(idle.state(), LoadingGradientModifier::State::idle);
}

} // namespace
} // namespace RuvoDesignKit
