/*
 * Checks which surfaces an input field is drawn with in each combination of enabled and error, for
 * both colour schemes, and then the placeholder colours and the validation defaults. The look
 * returns a treatment, a list of steps that may hold nested layers; the test filters it by step
 * type and recognises each layer by the colour of its first fill. The order of layers is therefore
 * not checked, only their presence, opacity and content.
 */
#include <RuvoDesignKit/Forms/InputFieldLook.hpp>
#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>

#include <RuvoUIExtensions/Effects/BlendMode.hpp>

#include <Platform/Views/EnvironmentValues.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace RuvoDesignKit {
namespace {

using Platform::Views::ColorScheme;

TEST(InputFieldLook, StatesPickBorderFillAndWell) {
    struct Case {
        bool enabled;
        bool error;
        double borderAlpha;
        bool disabledFill;
        std::optional<double> wellOpacity; // none: no well
    };
    // One look serves all eight combinations; scheme, enabled and error are passed with each call.
    const InputFieldLook look;
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        // An enabled field with an error still has its well layer, at opacity 0, while a disabled
        // field has none at all. The disabled fill appears only without an error. In the error
        // rows borderAlpha is not read, because the border then takes the error colour.
        for (const auto& c : {
                 Case{true, false, 0.1, false, 1.0},
                 Case{true, true, 0.1, false, 0.0},
                 Case{false, false, 0, true, std::nullopt},
                 Case{false, true, 0, false, std::nullopt},
             }) {
            const auto treatment = look.treatment(scheme, c.enabled, c.error);
            const auto strokes = treatment.all<SurfaceStroke>();
            ASSERT_EQ(strokes.size(), 1U);
            // std::get throws if the paint is anything but a plain colour, so a gradient border
            // would fail the test here.
            const auto& color = std::get<Platform::RichText::Color>(strokes[0].paint.source);
            // An error shows in its own colour, enabled or not; the tint goes where the well would be.
            const auto tints = std::ranges::count_if(treatment.all<SurfaceFill>(), [](const SurfaceFill& fill) {
                return std::get<Platform::RichText::Color>(fill.paint.source) == AppColor::validationError();
            });
            EXPECT_EQ(tints, c.error ? 1 : 0) << c.enabled << c.error;
            if (c.error) {
                EXPECT_EQ(color, AppColor::validationError());
                EXPECT_EQ(strokes[0].width, 1);
            } else {
                EXPECT_EQ(strokes[0].width, 0.5);
                EXPECT_EQ(color, Platform::RichText::Color::sRGB(0, 0, 0, c.borderAlpha)) << c.enabled << c.error;
            }

            const auto layers = treatment.all<SurfaceLayer>();
            int disabledFills = 0;
            // Starts empty so that a missing well can be told apart from a well with opacity 0.
            std::optional<double> well;
            for (const auto& layer : layers) {
                // Every layer has to begin with a fill, because its colour is what identifies the
                // layer below.
                const auto* fill = std::get_if<SurfaceFill>(&layer.steps.front().value);
                ASSERT_NE(fill, nullptr);
                const auto& paint = std::get<Platform::RichText::Color>(fill->paint.source);
                if (paint == AppColor::Button::disabled()) {
                    ++disabledFills;
                    EXPECT_EQ(layer.blend, RuvoUIExtensions::adaptiveBlendMode(scheme));
                } else if (paint == AppColor::Window::recessed()) {
                    well = layer.opacity;
                    // The layer's steps are wrapped in a treatment of their own so that only this
                    // layer's shadows are counted.
                    EXPECT_EQ(SurfaceTreatment{layer.steps}.all<SurfaceShadow>().size(), 2U);
                }
            }
            EXPECT_EQ(disabledFills, c.disabledFill ? 1 : 0) << c.enabled << c.error;
            EXPECT_EQ(well, c.wellOpacity) << c.enabled << c.error;
            ASSERT_EQ(treatment.all<SurfaceClip>().size(), 1U);
            EXPECT_EQ(treatment.all<SurfaceClip>()[0].shape.cornerRadius, 12);
        }
    }
}

TEST(InputFieldLook, PlaceholderColourAndValidationDefaults) {
    EXPECT_EQ(inputFieldPlaceholderColor(true), AppColor::Text::secondary());
    EXPECT_EQ(inputFieldPlaceholderColor(false), AppColor::Text::tertiary());
    // With the second argument true, the colour is secondary even though the first argument is
    // false, which alone gives tertiary.
    EXPECT_EQ(inputFieldPlaceholderColor(false, true), AppColor::Text::secondary());

    // A fresh environment has no message and shows no error; the presentation flag and the message
    // are separate keys, and both are set before the second check.
    Platform::Views::EnvironmentValues environment;
    EXPECT_EQ(validationError(environment), std::nullopt);
    EXPECT_FALSE(showsValidationError(environment));
    environment.set(ValidationErrorPresentationKey::key, true);
    environment.set(ValidationErrorKey::key, std::optional<std::string>("Required"));
    EXPECT_TRUE(showsValidationError(environment));
    EXPECT_EQ(validationError(environment), "Required");
}

} // namespace
} // namespace RuvoDesignKit
