/*
 * Checks the path from a generated constant or string accessor to the resource behind it: colours
 * per scheme, image files, design tokens, localized texts and the bundle they come from. Calls
 * without a bundle argument read the shipped resources, while the fixture bundle is passed in to
 * reach the fallbacks for absent or malformed entries. Some state is shared by the whole process,
 * namely the logger destinations, LC_ALL, the texts already read and the bundle lookup count.
 * Tests that change the logger or the environment therefore put them back before they end.
 */
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/ColorCatalog.hpp>
#include <RuvoDesignKit/Tokens/LocalizedText.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace RuvoDesignKit;
using Platform::Foundation::Bundle;
using Platform::Foundation::Locale;
using Platform::RichText::Color;
using Platform::RichText::SystemColor;
using Platform::Views::ColorScheme;

// Lacks "Colors/Text/Primary" and "Icons/search"; "Colors/Text/Tertiary" has a malformed value.
const Bundle& incompleteBundle() {
    // Built on the first call and kept until the process exits, so the returned reference stays
    // valid for each test that uses it.
    static const Bundle bundle(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "IncompleteBundle");
    return bundle;
}

std::vector<std::string> names(const std::vector<Color>& colors) {
    std::vector<std::string> result;
    for (const auto& color : colors) {
        result.push_back(color.assetName());
    }
    return result;
}

TEST(AssetColors, ConstantsAreSharedInstancesWithTheirCatalogueNames) {
    const auto& first = RuvoDesignKitAsset::Colors::Text::primary;
    const auto& second = RuvoDesignKitAsset::Colors::Text::primary;
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.name(), "Colors/Text/Primary");
    // The generated table, compiled elsewhere, points at the same object.
    bool listed = false;
    for (const auto& entry : RuvoDesignKitAsset::colorEntries()) {
        // Compares addresses, not names: a second object with the same name in the table's
        // translation unit would leave listed false.
        listed = listed || entry.color == &first;
    }
    EXPECT_TRUE(listed);

    EXPECT_EQ(RuvoDesignKitAsset::Colors::Button::Cta::gradient1.name(), "Colors/Button/CTA/gradient1");
    EXPECT_EQ(RuvoDesignKitAsset::Colors::Button::Cta::Primary::default_.name(), "Colors/Button/CTA/Primary/Default");
    EXPECT_EQ(RuvoDesignKitAsset::testBackground.name(), "TestBackground");
    EXPECT_EQ(RuvoDesignKitAsset::fullDiskAccessDisk.name(), "fullDiskAccessDisk");
    // The declarative form refers to the asset by name and holds no resolved components, so no
    // scheme is needed here.
    EXPECT_EQ(RuvoDesignKitAsset::Colors::Text::primary.declarativeColor(), Color::asset("Colors/Text/Primary"));
}

TEST(AssetColors, EveryShippedColourAndImageLoadsFromTheModuleBundle) {
    for (const auto& entry : RuvoDesignKitAsset::colorEntries()) {
        for (auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            // A missing asset would end the process inside this call, as the death test below
            // shows. The kind check then confirms that the catalogue name was turned into concrete
            // components.
            const auto color = entry.color->color(scheme);
            EXPECT_EQ(color.kind(), Color::Kind::sRGB) << entry.accessor;
        }
    }
    EXPECT_EQ(RuvoDesignKitAsset::Colors::Text::primary.color(ColorScheme::light),
              Color::sRGB(0x1C / 255.0, 0x1E / 255.0, 0x24 / 255.0, 1));
    // Guards against a lookup that ignores the scheme, which the kind check above would not
    // notice.
    EXPECT_NE(RuvoDesignKitAsset::Colors::Text::primary.color(ColorScheme::light),
              RuvoDesignKitAsset::Colors::Text::primary.color(ColorScheme::dark));
    for (const auto& entry : RuvoDesignKitAsset::imageEntries()) {
        // The image accessor answers with a file path, so the test inspects the file system and
        // the extension instead of decoding a picture.
        const auto file = entry.image->image();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << entry.accessor;
        EXPECT_EQ(file.extension(), ".svg");
    }
}

TEST(AssetColors, IncompleteBundleAnswersPresentColoursAndNoneForTheRest) {
    const auto secondary =
        colorIfPresent(RuvoDesignKitAsset::Colors::Text::secondary, ColorScheme::dark, incompleteBundle());
    // Stops the test here on an empty result, because the next line dereferences it. The expected
    // alpha 0x80 / 255.0 is about 0.502, which shows that the entry's alpha is read along with its
    // three components.
    ASSERT_TRUE(secondary);
    EXPECT_EQ(*secondary, Color::sRGB(0xCC / 255.0, 0xDD / 255.0, 0xEE / 255.0, 0x80 / 255.0));
    EXPECT_FALSE(colorIfPresent(RuvoDesignKitAsset::Colors::Text::primary, ColorScheme::light, incompleteBundle()));
    // A malformed value gives the same empty answer as an absent one; the caller can't tell the
    // two apart.
    EXPECT_FALSE(colorIfPresent(RuvoDesignKitAsset::Colors::Text::tertiary, ColorScheme::light, incompleteBundle()));
    EXPECT_TRUE(std::filesystem::is_regular_file(RuvoDesignKitAsset::Icons::copy.image(incompleteBundle())));
}

TEST(AssetColorsDeathTest, MissingColourOrImageStopsTheProcessWithItsMessage) {
    // In this style the child process starts the test program afresh and runs just this test,
    // instead of continuing from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against what the child writes to stderr. The caret pins the message
    // to the start, the escaped dot matches a literal full stop, and the newline requires a
    // finished line.
    EXPECT_DEATH((void)RuvoDesignKitAsset::Colors::Text::primary.color(ColorScheme::light, incompleteBundle()),
                 "^Unable to load color asset named Colors/Text/Primary\\.\n");
    EXPECT_DEATH((void)RuvoDesignKitAsset::Icons::search.image(incompleteBundle()),
                 "^Unable to load image asset named Icons/search\\.\n");
}

TEST(AssetImages, DeclarativeFormsCarryLabelOrDecorationAndReportNothing) {
    // The extra parentheses keep the preprocessor from splitting the braced initializer at its
    // commas. The fields read as name, label and decorative flag: a plain image has neither label
    // nor flag, a labelled one has the text, a decorative one has the flag.
    EXPECT_EQ(RuvoDesignKitAsset::Icons::search.declarativeImage(), (DeclarativeImage{"Icons/search", {}, false}));
    EXPECT_EQ(image(RuvoDesignKitAsset::Icons::copy, "Copy"), (DeclarativeImage{"Icons/copy", "Copy", false}));
    EXPECT_EQ(decorativeImage(RuvoDesignKitAsset::testBackground), (DeclarativeImage{"TestBackground", {}, true}));
}

TEST(AppColorTokens, TokensNameTheirCatalogueEntries) {
    // Accessors return a reference to one lasting object, which is what lets the table below store
    // plain pointers. Two tokens may name the same entry, as the attachment and card shadows do.
    EXPECT_EQ(&AppColor::Text::primary(), &AppColor::Text::primary());
    const std::vector<std::pair<const Color*, std::string>> cases = {
        {&AppColor::Text::primary(), "Colors/Text/Primary"},
        {&AppColor::Shadow::attachment(), "Colors/Shadow/Card"},
        {&AppColor::Shadow::card(), "Colors/Shadow/Card"},
        {&AppColor::Indicator::unread(), "Colors/Indicators/Unread"},
        {&AppColor::Button::Primary::default_(), "Colors/Button/CTA/Primary/Default"},
        {&AppColor::Button::CTA::gradient3(), "Colors/Button/CTA/gradient3"},
        {&AppColor::Control::defaultColor(), "Colors/Control/Default"},
        {&AppColor::DynamicInput::gradient5(), "Colors/DynamicInput/gradient5"},
        {&AppColor::Fills::black5(), "Colors/Fills/Black5"},
        {&AppColor::validationError(), "Colors/ValidationError"},
    };
    for (const auto& [token, name] : cases) {
        EXPECT_EQ(*token, Color::asset(name));
    }
}

TEST(AppColorTokens, AllColorItemsListsEighteenTokensInOrder) {
    const std::vector<std::string> expected = {
        "Colors/Window/Recessed",  "Colors/Window/Thin",     "Colors/Control/Default", "Colors/Control/Selected",
        "Colors/Control/Disabled", "Colors/Control/Hovered", "Colors/Stroke/Regular",  "Colors/Stroke/Card",
        "Colors/Stroke/Window",    "Colors/Text/Primary",    "Colors/Text/Secondary",  "Colors/Text/Tertiary",
        "Colors/Text/Link",        "Colors/Text/Quaternary", "Colors/Button/Default",  "Colors/Button/Hover",
        "Colors/Button/Disabled",  "Colors/Button/Pressed",
    };
    EXPECT_EQ(names(AppColor::allColorItems()), expected);
    // The second call must give the same eighteen names; a list that grew with each call would
    // fail here.
    EXPECT_EQ(names(AppColor::allColorItems()), expected);
}

// Logger destination that keeps each message in memory so a test can count and read them. The
// mutex guards lines_ because messages may come from a thread other than the reading one.
class LineRecorder final : public RuvoLoggingCore::LoggerDestination {
public:
    std::string identifier() const override { return "recorder"; }
    // The lowest threshold is asked for so that a line is not lost on account of its level.
    RuvoLoggingCore::LogLevel minimumLogLevel() const override { return RuvoLoggingCore::LogLevel::verbose; }
    void log(std::string_view, RuvoLoggingCore::LogLevel, std::string_view message) override {
        std::lock_guard lock(mutex_);
        // The view is copied into an owned string, since its characters need not outlive the call.
        lines_.emplace_back(message);
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, so the caller can walk it while logging goes on.
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The order matters: first the names that resolve, with no line logged, then the unknown ones.
// Three rounds of two unknown names make six failed lookups but just two warnings, one for each
// name.
TEST(ColorCatalogResolution, ResolvesEachKindAndWarnsOncePerUnknownName) {
    auto recorder = std::make_shared<LineRecorder>();
    RuvoLoggingCore::Logger::bootstrap({recorder});

    EXPECT_EQ(ColorCatalog::resolve(Color::asset("Colors/Text/Secondary"), ColorScheme::light, incompleteBundle()),
              Color::sRGB(0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1));
    EXPECT_EQ(ColorCatalog::resolve(Color::system(SystemColor::labelColor), ColorScheme::dark, incompleteBundle()),
              Color::sRGB(1, 1, 1, 1));
    // A literal colour needs no lookup and comes back unchanged, whatever the scheme or bundle.
    const auto literal = Color::sRGB(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(ColorCatalog::resolve(literal, ColorScheme::dark, incompleteBundle()), literal);
    // The shipped tables hold every system colour the kit draws with.
    for (auto system :
         {SystemColor::labelColor, SystemColor::secondaryLabelColor, SystemColor::linkColor, SystemColor::systemBlue,
          SystemColor::systemGreen, SystemColor::systemPurple, SystemColor::systemOrange, SystemColor::systemRed}) {
        EXPECT_GT(ColorCatalog::resolve(Color::system(system), ColorScheme::light).alpha(), 0.5);
    }
    // The separator is faint by nature.
    EXPECT_GT(ColorCatalog::resolve(Color::system(SystemColor::separatorColor), ColorScheme::light).alpha(), 0);
    EXPECT_TRUE(recorder->lines().empty());

    // An unknown name yields full transparency here, unlike the asset accessors, which end the
    // process.
    const auto transparent = Color::sRGB(0, 0, 0, 0);
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(ColorCatalog::resolve(Color::asset("Colors/Nowhere"), ColorScheme::light, incompleteBundle()),
                  transparent);
        EXPECT_EQ(ColorCatalog::resolve(Color::system(SystemColor::systemTeal), ColorScheme::dark, incompleteBundle()),
                  transparent);
    }
    const auto lines = recorder->lines();
    // Must stop the test on a wrong count, because the next lines index the first two entries.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_NE(lines[0].find("Colors/Nowhere"), std::string::npos);
    EXPECT_NE(lines[1].find("systemTeal"), std::string::npos);
    // Destinations belong to the whole process, so the recorder is taken out again for the tests
    // that follow.
    RuvoLoggingCore::Logger::bootstrap({});
}

// Sets a variable for one scope and restores it on exit. Instances may nest, as the inner one is
// destroyed first and puts back the outer value. The name is kept as a pointer, so it must outlive
// the object; a string literal does.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before the call to setenv, which may invalidate the pointer that getenv
            // returned.
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~EnvironmentVariable() {
        // An empty optional means the variable did not exist, which is different from existing
        // with an empty value; in that case it is removed.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocalizedStrings, ShippedEnglishTexts) {
    EnvironmentVariable all("LC_ALL", "en_US.UTF-8");
    // The locale above has to be set before this read, since the text is kept from then on: under
    // the German setting below, both the address and the wording stay the same.
    const std::string& today = RuvoDesignKitStrings::Date::today();
    EXPECT_EQ(today, "Today");
    {
        EnvironmentVariable german("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(&RuvoDesignKitStrings::Date::today(), &today);
        EXPECT_EQ(RuvoDesignKitStrings::Date::today(), "Today");
    }
    EXPECT_EQ(RuvoDesignKitStrings::AdvancedList::Action::openIn("Files"), "Open in Files");
    EXPECT_EQ(RuvoDesignKitStrings::AdvancedList::Action::archive("Mail"), "Archive Mail");
    // An argument is never read as a format.
    EXPECT_EQ(RuvoDesignKitStrings::AdvancedList::Action::summarize("%s %d %%"), "Summarize %s %d %%");
    EXPECT_EQ(RuvoDesignKitStrings::Attachment::fileDeleted(), "File deleted");
    EXPECT_EQ(RuvoDesignKitStrings::MeetingLinkProvider::zoom(), "Zoom");
    EXPECT_EQ(RuvoDesignKitStrings::Feedback::CloseButton::tooltip(), "Close");
    EXPECT_EQ(RuvoDesignKitStrings::AdvancedList::Action::delete_(), "Delete");
    // An unknown key is shown as itself, so a missing text stays visible and traceable.
    EXPECT_EQ(detail::localizedText("no.such.key"), "no.such.key");
}

TEST(LocalizedStrings, LanguageTableThenEnglishThenTheKey) {
    // The locale is passed to each call, so these cases don't depend on LC_ALL. German has its own
    // text for date.today, borrows English for generic.button.done, and ends with the bare key for
    // date.never. French shows English for openIn.
    const Locale german("de_DE.UTF-8");
    EXPECT_EQ(detail::localizedText("date.today", std::nullopt, incompleteBundle(), german), "Heute");
    EXPECT_EQ(detail::localizedText("generic.button.done", std::nullopt, incompleteBundle(), german), "Done");
    EXPECT_EQ(detail::localizedText("advanced-list.action.openIn", "Files", incompleteBundle(), german),
              "In Files öffnen");
    EXPECT_EQ(detail::localizedText("advanced-list.action.openIn", "Files", incompleteBundle(), Locale("fr_FR")),
              "Open in Files (100%)");
    EXPECT_EQ(detail::localizedText("sale.banner", std::nullopt, incompleteBundle(), Locale("C")), "50% off");
    EXPECT_EQ(detail::localizedText("date.never", std::nullopt, incompleteBundle(), german), "date.never");
}

// The format is read once from left to right and inserted text is not scanned again. In "%%s" the
// first two characters become a percent sign and the s stays literal, giving "%s". An argument
// "%s%%" comes out untouched, and a second "%s" stays as written because the one argument is used
// up.
TEST(LocalizedStrings, FormatKnowsOnlyPercentAndOneString) {
    struct Case {
        std::string format;
        std::optional<std::string> argument;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"100%%", std::nullopt, "100%"},
        {"%%s", "x", "%s"},
        {"a %s b", "x", "a x b"},
        {"%s and %s", "x", "x and %s"},
        {"no argument %s", std::nullopt, "no argument %s"},
        {"stray %d and %", "x", "stray %d and %"},
        {"%s", "%s%%", "%s%%"},
    };
    for (const auto& c : cases) {
        // The view points into the case's own string, which lives until the loop has finished with
        // it.
        const auto argument = c.argument ? std::optional<std::string_view>(*c.argument) : std::nullopt;
        EXPECT_EQ(detail::formatText(c.format, argument), c.expected) << c.format;
    }
}

// Plain placeholders take arguments in order, numbered ones count from 1 and may repeat or swap
// them. "%2$s then %1$s" with a and b gives "b then a". A string placeholder accepts an integer,
// but "%lld" refuses a string. Index 0, an index past the list and a number of twenty nines, too
// large for 64 bits, leave the placeholder as it was.
TEST(LocalizedStrings, NumberedAndIntegerPlaceholdersTakeTheirArgumentOrStayAsWritten) {
    using detail::FormatArgument;
    struct Case {
        std::string format;
        std::vector<FormatArgument> arguments;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"%2$s then %1$s", {std::string_view("a"), std::string_view("b")}, "b then a"},
        {"%1$s and %1$s", {std::string_view("a")}, "a and a"},
        {"%lld of %s", {std::int64_t{-42}, std::string_view("x")}, "-42 of x"},
        {"%1$lld%%", {std::int64_t{9'223'372'036'854'775'807}}, "9223372036854775807%"},
        {"%s items", {std::int64_t{3}}, "3 items"},
        // Missing or mismatched arguments and malformed numbers are kept as written.
        {"%2$s", {std::string_view("a")}, "%2$s"},
        {"%lld", {std::string_view("text")}, "%lld"},
        {"%0$s %1$x %99999999999999999999$s", {std::string_view("a")}, "%0$s %1$x %99999999999999999999$s"},
        {"%1$", {std::string_view("a")}, "%1$"},
        {"ends in %", {}, "ends in %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::formatText(c.format, c.arguments), c.expected) << c.format;
    }
}

TEST(ResourceBundle, EightFirstReadsShareOneLookupBesideTheLibrary) {
    constexpr int threads = 8;
    std::latch start(threads);
    // Sized in advance so that each thread writes its own element without a lock or a
    // reallocation; the elements are read after the joins.
    std::vector<const Bundle*> seen(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            // Holds each thread until all eight have arrived, so their calls overlap as closely as
            // possible.
            start.arrive_and_wait();
            seen[static_cast<std::size_t>(i)] = &RuvoDesignKitResources::bundle();
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // The count covers the whole process, so it must be 1 even if an earlier test already used the
    // bundle.
    EXPECT_EQ(detail::bundleLookupCount(), 1U);
    for (const auto* bundle : seen) {
        EXPECT_EQ(bundle, seen[0]);
    }
    EXPECT_EQ(&RuvoDesignKitResources::bundle(), seen[0]);

    Dl_info info{};
    // Finds the library that holds the accessor's code. Zero means failure, and then dli_fname
    // below could not be used.
    ASSERT_NE(::dladdr(reinterpret_cast<const void*>(&RuvoDesignKitResources::bundle), &info), 0);
    // Resolves links and relative parts so that the directory can be compared with the bundle's
    // path.
    const auto library = std::filesystem::canonical(info.dli_fname);
    EXPECT_EQ(library.filename(), "libRuvoDesignKit.so");
    EXPECT_EQ(seen[0]->resourcePath(), library.parent_path() / "RuvoDesignKit.resources");
    EXPECT_NE(seen[0]->resourcePath(), Bundle::main().resourcePath());
    EXPECT_TRUE(seen[0]->path("Colors", "json"));
}

} // namespace
