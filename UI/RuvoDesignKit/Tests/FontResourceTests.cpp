/*
 * Exercises a font token against a fake registrar that records each registration instead of
 * touching the system's fonts. The fake's options state which file yields which face, which faces
 * are already installed, and whether registering fails. By pairing these options with the kit's
 * real bundle or with one that lacks the file, the tests separate lazy registration, fallback to
 * an installed face, ignored errors and a missing face. The last test goes through the
 * process-wide registrar and must clear it again.
 */
#include "FakeFontRegistrar.hpp"

#include <RuvoDesignKit/Tokens/RuvoDesignKitFontFamily.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::Bundle;
using Testing::FakeFontRegistrar;

const auto& mono = RuvoDesignKitFontFamily::SFMono::regular;

// A bundle of the kit's resources without the font file.
const Bundle& bundleWithoutFont() {
    // Built on the first call and kept for the rest of the process, so the returned reference
    // stays valid.
    static const Bundle bundle(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "IncompleteBundle");
    return bundle;
}

// Only the file supplies the face here and nothing is installed, so a font can be obtained only
// after registration.
FakeFontRegistrar::Options facesOfTheFile() {
    return {{{"DejaVuSansMono.ttf", "DejaVuSansMono"}}, {}, false};
}

TEST(FontResource, TheStandInFaceUnderTheKitsNames) {
    EXPECT_EQ(mono.name, "DejaVuSansMono");
    EXPECT_EQ(mono.family, "DejaVu Sans Mono");
    EXPECT_EQ(mono.path, "DejaVuSansMono.ttf");
    ASSERT_EQ(RuvoDesignKitFontFamily::SFMono::all().size(), 1U);
    EXPECT_EQ(RuvoDesignKitFontFamily::SFMono::all()[0], mono);
    const auto all = RuvoDesignKitFontFamily::allCustomFonts();
    ASSERT_EQ(all.size(), 1U);
    EXPECT_EQ(all[0], mono);
    // Equal data pointers across two calls show that the result is a view of lasting storage, not
    // a fresh container per call.
    EXPECT_EQ(RuvoDesignKitFontFamily::allCustomFonts().data(), all.data());
    // The build copied the file into the kit's bundle.
    EXPECT_TRUE(RuvoDesignKitResources::bundle().path(mono.path));
}

TEST(FontResource, RegistrationIsLazyAndOnce) {
    FakeFontRegistrar registrar(facesOfTheFile());
    const auto& bundle = RuvoDesignKitResources::bundle();
    const auto first = mono.font(13, bundle, registrar);
    const auto second = mono.font(13, bundle, registrar);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->postScriptName(), "DejaVuSansMono");
    EXPECT_EQ(second->pointSize(), 13);
    // Two requests but one entry: the second request finds the file registered and does not
    // register it again.
    ASSERT_EQ(registrar.registrations().size(), 1U);
    EXPECT_EQ(registrar.registrations()[0], *bundle.path("DejaVuSansMono.ttf"));
}

TEST(FontResource, WithoutTheFileTheInstalledFaceServes) {
    // The face is installed but the bundle has no file, so there is nothing to register and the
    // record must stay empty.
    FakeFontRegistrar registrar({{}, {"DejaVuSansMono"}, false});
    const auto font = mono.font(12, bundleWithoutFont(), registrar);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->postScriptName(), "DejaVuSansMono");
    EXPECT_EQ(font->pointSize(), 12);
    EXPECT_TRUE(registrar.registrations().empty());
}

TEST(FontResource, ARegistrationErrorIsIgnored) {
    FakeFontRegistrar registrar({{}, {"DejaVuSansMono"}, true});
    EXPECT_NE(mono.font(13, RuvoDesignKitResources::bundle(), registrar), nullptr);
    mono.registerFont(RuvoDesignKitResources::bundle(), registrar);
    // One attempt comes from font() and one from registerFont(). Failed attempts are recorded too,
    // and a failure does not count as registered, so the second call tries again.
    EXPECT_EQ(registrar.registrations().size(), 2U);
}

TEST(FontResource, NoFaceStopsTheProcessAndTheOptionalFormAnswersNone) {
    FakeFontRegistrar registrar({{}, {}, false});
    EXPECT_EQ(mono.optionalFont(13, RuvoDesignKitResources::bundle(), registrar), nullptr);
    EXPECT_EQ(mono.optionalFont(13, bundleWithoutFont(), registrar), nullptr);
    // The statement runs in a child process, so this test survives the abort. The pattern is
    // matched against the child's error output, which is why the parentheses are escaped.
    EXPECT_DEATH((void)mono.font(13, bundleWithoutFont(), registrar),
                 "^Unable to initialize font 'DejaVuSansMono' \\(DejaVu Sans Mono\\)\n");
}

TEST(FontResource, RegisteringEveryFontWithoutTheFileDoesNothing) {
    FakeFontRegistrar registrar(facesOfTheFile());
    RuvoDesignKitFontFamily::registerAllCustomFonts(bundleWithoutFont(), registrar);
    EXPECT_TRUE(registrar.registrations().empty());

    // The same registrar is used again, so the single entry can only come from this second call.
    RuvoDesignKitFontFamily::registerAllCustomFonts(RuvoDesignKitResources::bundle(), registrar);
    EXPECT_EQ(registrar.registrations().size(), 1U);
}

TEST(FontResource, TheInstalledRegistrarServesTheKitsBundle) {
    auto registrar = std::make_shared<FakeFontRegistrar>(facesOfTheFile());
    FontRegistrar::install(registrar);
    // Without arguments the token uses the kit's bundle and the installed registrar. The result is
    // dereferenced below without a null check because font() stops the process rather than return
    // null.
    const auto font = mono.font(13);
    const auto declarative = mono.declarativeFont(13);
    ASSERT_NE(declarative, nullptr);
    EXPECT_EQ(declarative->postScriptName(), font->postScriptName());
    EXPECT_EQ(declarative->pointSize(), 13);
    EXPECT_EQ(registrar->registrations().size(), 1U);
    // The registrar is shared by the whole process. Leaving the fake installed would carry its
    // state into later tests; with none installed the optional form yields null.
    FontRegistrar::install(nullptr);
    EXPECT_EQ(mono.optionalFont(13), nullptr);
}

} // namespace
} // namespace RuvoDesignKit
