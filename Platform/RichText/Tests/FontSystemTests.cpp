#include <Platform/RichText/FontconfigFontSystem.hpp>
#include <Platform/RichText/Testing/FakeFontSystem.hpp>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Platform::RichText::FontconfigFontSystem;
using Platform::RichText::FontWeight;

struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

/// The file of an installed face (scripts/packages.txt installs them all), as the system's fontconfig lists it. The
/// tests build their font systems over such files, so the machine's own choice of faces for the generic families
/// never decides an answer.
std::filesystem::path installedFace(const char* family, const char* style) {
    const std::unique_ptr<FcPattern, FcPatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* faces = FcFontList(nullptr, pattern.get(), objects);
    FcObjectSetDestroy(objects);
    std::filesystem::path file;
    if (faces != nullptr) {
        FcChar8* value = nullptr;
        if (faces->nfont > 0 && FcPatternGetString(faces->fonts[0], FC_FILE, 0, &value) == FcResultMatch) {
            file = reinterpret_cast<const char*>(value);
        }
        FcFontSetDestroy(faces);
    }
    if (file.empty()) {
        throw std::runtime_error(std::string("not installed: ") + family + " " + style + " (scripts/packages.txt)");
    }
    return file;
}

const std::filesystem::path& dejaVuSans() {
    static const auto file = installedFace("DejaVu Sans", "Book");
    return file;
}

const std::filesystem::path& dejaVuSansMono() {
    static const auto file = installedFace("DejaVu Sans Mono", "Book");
    return file;
}

const std::filesystem::path& notoSansMono() {
    static const auto file = installedFace("Noto Sans Mono", "Regular");
    return file;
}

TEST(FontconfigFontSystem, TheMonospacedDesignIsDejaVuSansMonoWithTheMonospaceTrait) {
    const FontconfigFontSystem fonts({dejaVuSans(), dejaVuSansMono(), installedFace("DejaVu Sans Mono", "Bold")});
    const auto font = fonts.monospacedSystemFont(13, FontWeight::regular);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->familyName(), "DejaVu Sans Mono");
    EXPECT_EQ(font->postScriptName(), "DejaVuSansMono");
    EXPECT_EQ(font->pointSize(), 13);
    EXPECT_EQ(font->weight(), FontWeight::regular);
    EXPECT_TRUE(font->traits().monospace);
    EXPECT_FALSE(font->traits().bold);

    const auto semibold = fonts.monospacedSystemFont(13, FontWeight::semibold);
    ASSERT_NE(semibold, nullptr);
    EXPECT_TRUE(semibold->traits().bold);
    EXPECT_TRUE(semibold->traits().monospace);
}

TEST(FontconfigFontSystem, SystemFontsAreTheSansSerifMatchWithTheirSizeAndTheBoldTraitByWeight) {
    const FontconfigFontSystem fonts({dejaVuSansMono(), dejaVuSans(), installedFace("DejaVu Sans", "Bold")},
                                     {.sansSerif = "DejaVu Sans", .monospace = {}});
    const auto regular = fonts.systemFont(15, FontWeight::regular);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->familyName(), "DejaVu Sans");
    EXPECT_EQ(regular->pointSize(), 15);
    EXPECT_FALSE(regular->traits().bold);
    EXPECT_FALSE(regular->traits().monospace);

    const auto bold = fonts.boldSystemFont(22);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->familyName(), "DejaVu Sans");
    EXPECT_EQ(bold->postScriptName(), "DejaVuSans-Bold");
    EXPECT_EQ(bold->pointSize(), 22);
    EXPECT_TRUE(bold->traits().bold);
}

TEST(FontconfigFontSystem, ADescriptorNamesTheSameFaceAtAnotherSizeAndAMissingFamilyNone) {
    const FontconfigFontSystem fonts({dejaVuSansMono(), installedFace("DejaVu Sans Mono", "Oblique")});
    const auto code = fonts.monospacedSystemFont(13, FontWeight::regular);
    ASSERT_NE(code, nullptr);
    const auto larger = fonts.font(code->descriptor().withSize(17.5));
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->postScriptName(), code->postScriptName());
    EXPECT_EQ(larger->pointSize(), 17.5);

    const auto italic = fonts.font(code->descriptor().withItalic(true));
    ASSERT_NE(italic, nullptr);
    EXPECT_TRUE(italic->traits().italic);
    EXPECT_TRUE(italic->traits().monospace);

    EXPECT_EQ(fonts.font({"No Such Family Anywhere", 13, FontWeight::regular, false}), nullptr);
}

TEST(FontconfigFontSystem, TheUserFixedPitchFontIsTheMonospaceMatchWhenItsAdvancesAgree) {
    const struct Case {
        const char* monospace;
        /// The fixed-pitch font's family, or none.
        const char* fixedPitch;
    } cases[] = {
        // fontconfig declares mono spacing for it.
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        // fontconfig declares no spacing for it: some of its glyphs are marks of no width.
        {"Noto Sans Mono", "Noto Sans Mono"},
        {"DejaVu Sans", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monospace);
        const FontconfigFontSystem fonts({dejaVuSans(), dejaVuSansMono(), notoSansMono()},
                                         {.sansSerif = {}, .monospace = c.monospace});
        const auto font = fonts.userFixedPitchFont(12);
        if (c.fixedPitch == nullptr) {
            EXPECT_EQ(font, nullptr);
        } else {
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->familyName(), c.fixedPitch);
            EXPECT_TRUE(font->traits().monospace);
            EXPECT_EQ(font->pointSize(), 12);
        }
        // A face made by name carries the same trait.
        const auto named = fonts.font({c.monospace, 12, FontWeight::regular, false});
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->traits().monospace, c.fixedPitch != nullptr);
    }
}

TEST(FontconfigFontSystem, FontsWithoutAMonospacedFaceGiveNoMonospacedDesignNorFixedPitchFont) {
    const FontconfigFontSystem fonts({dejaVuSans()});
    EXPECT_EQ(fonts.monospacedSystemFont(13, FontWeight::regular), nullptr);
    EXPECT_EQ(fonts.userFixedPitchFont(13), nullptr);
    const auto system = fonts.systemFont(13, FontWeight::regular);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->familyName(), "DejaVu Sans");
}

} // namespace

namespace {

using Platform::RichText::Testing::FakeFontSystem;

TEST(FakeFontSystem, AnswersByItsOptionsAndCountsTheFontsItMakes) {
    const FakeFontSystem fonts;
    const auto code = fonts.monospacedSystemFont(13, FontWeight::regular);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->postScriptName(), "FakeMono-400");
    EXPECT_TRUE(code->traits().monospace);
    EXPECT_TRUE(fonts.boldSystemFont(15)->traits().bold);
    EXPECT_EQ(fonts.font(code->descriptor().withSize(9))->pointSize(), 9);
    EXPECT_EQ(fonts.fontsMade(), 3U);

    const FakeFontSystem plain(
        {.hasMonospacedDesign = false, .hasFixedPitchFont = false, .boldFontHasBoldTrait = false});
    EXPECT_EQ(plain.monospacedSystemFont(13, FontWeight::regular), nullptr);
    EXPECT_EQ(plain.userFixedPitchFont(13), nullptr);
    EXPECT_EQ(plain.font({"Fake Mono", 13, FontWeight::regular, false}), nullptr);
    EXPECT_FALSE(plain.boldSystemFont(15)->traits().bold);
}

} // namespace

namespace {

using Platform::RichText::FontTraitMask;

TEST(FontSystemConversions, TraitsAndSizesConvertWithinTheFamily) {
    const FontconfigFontSystem fonts({dejaVuSans(), installedFace("DejaVu Sans", "Bold"),
                                      installedFace("DejaVu Sans", "Oblique"),
                                      installedFace("DejaVu Sans", "Bold Oblique")},
                                     {.sansSerif = "DejaVu Sans", .monospace = {}});
    const auto regular = fonts.systemFont(13, FontWeight::regular);
    const auto boldItalic = fonts.fontWithTraits(*regular, true, true);
    ASSERT_NE(boldItalic, nullptr);
    EXPECT_EQ(boldItalic->familyName(), regular->familyName());
    EXPECT_TRUE(boldItalic->traits().bold && boldItalic->traits().italic);
    // Exactly the traits asked for: the descriptor's own are replaced.
    const auto italicOnly = fonts.fontWithTraits(*boldItalic, false, true);
    ASSERT_NE(italicOnly, nullptr);
    EXPECT_FALSE(italicOnly->traits().bold);

    const auto bold = fonts.convert(italicOnly, FontTraitMask::bold, true);
    EXPECT_TRUE(bold->traits().bold && bold->traits().italic);
    const auto upright = fonts.convert(bold, FontTraitMask::italic, false);
    EXPECT_TRUE(upright->traits().bold);
    EXPECT_FALSE(upright->traits().italic);
    EXPECT_EQ(fonts.convert(regular, FontTraitMask::bold, false), regular);

    const auto large = fonts.convert(upright, 18.0);
    EXPECT_EQ(large->pointSize(), 18);
    EXPECT_EQ(large->familyName(), regular->familyName());
    EXPECT_TRUE(large->traits().bold);
}

TEST(FontSystemConversions, AFaceTheFamilyLacksIsNoneOrTheFontItself) {
    // A configuration of only the regular face: no bold, no italic.
    const FontconfigFontSystem fonts({dejaVuSans()});
    const auto regular = fonts.systemFont(13, FontWeight::regular);
    EXPECT_EQ(fonts.fontWithTraits(*regular, false, true), nullptr);
    EXPECT_EQ(fonts.convert(regular, FontTraitMask::italic, true), regular);
    EXPECT_EQ(fonts.convert(std::shared_ptr<const Platform::RichText::Font>(), 18.0), nullptr);
}

} // namespace
