/*
 * Checks the texts, the resource folder and the images of the component library. Much of this
 * rests on state shared by the whole process: the locale variables, the files in the library's
 * folder, the single bundle lookup and constant texts that keep their first reading. Two helpers
 * change the first two for the length of a scope and undo it on leaving. A constant's language
 * depends on who reads it first, so a test that wants a certain first reading must not be preceded
 * by another read of the same constant.
 */
#include <RuvoComponents/Strings/RuvoComponentsAsset.hpp>
#include <RuvoComponents/Strings/RuvoComponentsResources.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace RuvoComponents;
namespace Strings = RuvoComponentsStrings;
using Platform::Foundation::Bundle;
using Platform::Foundation::Locale;

// Holds a few keys only; "chat.options-card.choose" is not among them.
const Bundle& scratchBundle() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const Bundle bundle(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "ScratchBundle");
    return bundle;
}

/// The user's language as the locale variables say; LC_ALL and LC_MESSAGES are cleared so that LANG decides.
class Language {
public:
    explicit Language(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* old = std::getenv(name)) {
                // Copies the value before the variable is removed, because the pointer from getenv
                // need not survive that.
                saved_.emplace_back(name, old);
            }
            ::unsetenv(name);
        }
        set(lang);
    }
    // Variables that were not set before stay unset; the others get their old values back.
    ~Language() {
        ::unsetenv("LANG");
        for (const auto& [name, value] : saved_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Static, so a test can switch language again while the object in scope still restores the
    // original values.
    static void set(const char* lang) { ::setenv("LANG", lang, 1); }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

/// A table of a made-up language in the library's bundle for the length of one test.
class ScratchLanguageTable {
public:
    // Writes into the library's real folder, so the name must be one that has no table there: an
    // existing file would be overwritten and later deleted. The temporary stream closes at the end
    // of its statement, so the file is complete when the constructor returns.
    ScratchLanguageTable(const std::string& language, const std::string& json)
        : path_(RuvoComponentsResources::bundle().resourcePath() / "Localizable" / (language + ".json")) {
        std::ofstream(path_) << json;
    }
    ~ScratchLanguageTable() { std::filesystem::remove(path_); }

private:
    std::filesystem::path path_;
};

// Not a string, but its description() lets it stand in for a text argument.
struct FolderSize {
    std::string description() const { return "3.4 GB"; }
};

TEST(ComponentStrings, EnglishTextsFormatTheirArgumentsInOrder) {
    Language english("en_US.UTF-8");
    EXPECT_EQ(Strings::Chat::CleanupConfirmationCard::cleaned("1.2 GB"), "Cleaned up 1.2 GB");
    EXPECT_EQ(Strings::Chat::CleanupConfirmationCard::title("4 GB"), "Clean up 4 GB");
    EXPECT_EQ(Strings::Chat::MacCard::used("10 GB", "500 GB"), "10 GB of 500 GB used");
    EXPECT_EQ(Strings::Chat::OptionsCard::buttonAccessibility("Remove", "Old downloads"), "Remove Old downloads");
    EXPECT_EQ(Strings::Chat::ToolCallProgress::Header::performedActions(3), "Actions performed: 3");
    EXPECT_EQ(Strings::Chat::ToolCallProgress::Header::Outcome::failed(-2), "-2 failed");
    EXPECT_EQ(Strings::Chat::OptionsCard::upTo("%s"), "up to %s") << "an argument is never read as a format";
    EXPECT_EQ(Strings::Chat::MacCard::Home::share("%1$s", "%%"), "%1$s, %% of your home folder");
    // A text argument that is no text shows by its description.
    EXPECT_EQ(Strings::Chat::MacCard::free(FolderSize{}), "3.4 GB free");
    // Counts are written as plain digits, without a thousands separator.
    EXPECT_EQ(Strings::Chat::MacCard::Home::files(1250), "1250 files");
    // The trailing underscore is needed because `continue` is a C++ keyword.
    EXPECT_EQ(Strings::Chat::OptionsCard::continue_(), "Continue");
    EXPECT_EQ(Strings::RefreshTipsButton::tooltip(), "Show other tips");
}

// A count takes an integer and nothing else; a text argument takes texts, described values and numbers.
using PerformedActions = decltype(&Strings::Chat::ToolCallProgress::Header::performedActions);
using Failed = decltype(&Strings::Chat::ToolCallProgress::Header::Outcome::failed);
using UpTo = decltype(&Strings::Chat::OptionsCard::upTo);
// These checks fail at compile time, so a text passed where a count belongs never reaches the
// formatter.
static_assert(std::is_invocable_v<PerformedActions, std::int64_t>);
static_assert(!std::is_invocable_v<PerformedActions, std::string_view>);
static_assert(!std::is_invocable_v<PerformedActions, const char*>);
static_assert(!std::is_invocable_v<Failed, std::string>);
static_assert(std::is_invocable_v<UpTo, std::string_view>);
static_assert(std::is_invocable_v<UpTo, FolderSize>);
static_assert(std::is_invocable_v<UpTo, double>);
// Returning a reference to one lasting string is what lets a later test compare addresses.
static_assert(std::is_same_v<decltype(Strings::Chat::OptionsCard::cleanUp()), const std::string&>);

TEST(ComponentStrings, AKeyMissingFromTheTableReadsAsTheKeyAndConstantsPassThroughTheFormatter) {
    const Locale english("en_US.UTF-8");
    using RuvoDesignKit::detail::localizedText;
    EXPECT_EQ(localizedText("chat.options-card.choose", std::nullopt, scratchBundle(), english),
              "chat.options-card.choose");
    EXPECT_EQ(localizedText("chat.options-card.clean-up", std::nullopt, scratchBundle(), english), "Clean Up");
    EXPECT_EQ(localizedText("chat.memory-saved", std::nullopt, scratchBundle(), english), "Saved 100%");
    const std::vector<RuvoDesignKit::detail::FormatArgument> sizes = {std::string_view("1 GB"),
                                                                      std::string_view("8 GB")};
    // The arguments go in as 1 GB and 8 GB, yet the text shows the second one first: the table's
    // placeholders pick arguments by position.
    EXPECT_EQ(localizedText("chat.mac-card.used", sizes, scratchBundle(), Locale("C")), "8 GB in all, 1 GB used");
}

TEST(ComponentStrings, AConstantKeepsItsFirstTextAcrossALanguageChangeWhileAFormatLeafFollows) {
    // Declared before `language`, so it is destroyed after it: the locale is restored first and
    // the file removed second. The table leaves out the mac-card text on purpose of the fallback
    // check below.
    ScratchLanguageTable table("zz", R"({"chat.options-card.clean-up": "Aufraeumen",
                                        "chat.options-card.up-to": "bis zu %1$s",
                                        "chat.memory-saved": "Gemerkt: 100%%"})");
    Language language("en_US.UTF-8");
    // This first reading fixes the constant as English for the rest of the process.
    const std::string& first = Strings::Chat::OptionsCard::cleanUp();
    EXPECT_EQ(first, "Clean Up");
    EXPECT_EQ(Strings::Chat::OptionsCard::upTo("5 GB"), "up to 5 GB");

    Language::set("zz_ZZ.UTF-8");
    EXPECT_EQ(&Strings::Chat::OptionsCard::cleanUp(), &first);
    EXPECT_EQ(Strings::Chat::OptionsCard::cleanUp(), "Clean Up");
    // A text with arguments is looked up again on each call, so it follows the new language.
    EXPECT_EQ(Strings::Chat::OptionsCard::upTo("5 GB"), "bis zu 5 GB");
    // First read under the new language, and "%%" shows one percent sign.
    EXPECT_EQ(Strings::Chat::memorySaved(), "Gemerkt: 100%");
    // The language's table lacks it: English.
    EXPECT_EQ(Strings::Chat::MacCard::used("1 GB", "2 GB"), "1 GB of 2 GB used");

    Language::set("en_US.UTF-8");
    // First read while the made-up language was active, so it keeps that text even now that
    // English is back.
    EXPECT_EQ(Strings::Chat::memorySaved(), "Gemerkt: 100%");
    EXPECT_EQ(Strings::Chat::OptionsCard::upTo("5 GB"), "up to 5 GB");
}

TEST(ComponentResources, EightFirstReadsShareOneLookupOfTheFolderBesideTheLibrary) {
    constexpr int threads = 8;
    // Holds the threads until all eight have arrived, so that their calls to bundle() overlap as
    // far as possible.
    std::latch start(threads);
    std::vector<const Bundle*> seen(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes only its own element and the vector never grows, so no lock is
            // needed; the joins below make the results visible.
            seen[static_cast<std::size_t>(i)] = &RuvoComponentsResources::bundle();
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // The count covers the whole process, so it is 1 even if an earlier test made the lookup.
    EXPECT_EQ(detail::bundleLookupCount(), 1U);
    for (const auto* bundle : seen) {
        EXPECT_EQ(bundle, seen[0]);
    }
    EXPECT_EQ(&RuvoComponentsResources::bundle(), seen[0]);

    Dl_info info{};
    // Finds the file of the loaded library that contains this function, which gives the expected
    // folder without relying on the code under test.
    ASSERT_NE(::dladdr(reinterpret_cast<const void*>(&RuvoComponentsResources::bundle), &info), 0);
    // Resolves symbolic links, so that the name and the parent folder are those of the real file.
    const auto library = std::filesystem::canonical(info.dli_fname);
    EXPECT_EQ(library.filename(), "libRuvoComponents.so");
    EXPECT_EQ(seen[0]->resourcePath(), library.parent_path() / "RuvoComponents.resources");
    EXPECT_NE(seen[0]->resourcePath(), Bundle::main().resourcePath());
    EXPECT_NE(seen[0]->resourcePath(), RuvoDesignKit::RuvoDesignKitResources::bundle().resourcePath());
    EXPECT_TRUE(seen[0]->path("Localizable/en", "json"));
}

TEST(ComponentImages, EachImageLoadsFromTheLibraryBundleAndTheDeclarativeFormsNameIt) {
    const auto images = RuvoComponentsResources::bundle().resourcePath() / "Images";
    for (const auto& entry : RuvoComponentsAsset::imageEntries()) {
        const auto file = entry.image->image();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << entry.accessor;
        // Ties the file name to the asset name, for example "KindLargeStore" to
        // "KindLargeStore.svg".
        EXPECT_EQ(file, images / (std::string(entry.image->name()) + ".svg"));
    }
    using RuvoDesignKit::DeclarativeImage;
    // A pointer to the accessor function, not a bundle: declarative images are compared by which
    // accessor they name.
    const auto bundle = &RuvoComponentsResources::bundle;
    EXPECT_EQ(RuvoComponentsAsset::kindLargeStore.declarativeImage(),
              (DeclarativeImage{"KindLargeStore", {}, false, bundle}));
    EXPECT_EQ(RuvoDesignKit::image(RuvoComponentsAsset::ruvoAppIcon, "Ruvo"),
              (DeclarativeImage{"RuvoAppIcon", "Ruvo", false, bundle}));
    // A decorative image has an empty label and a true third field, while the labelled form above
    // carries its text and false.
    EXPECT_EQ(RuvoDesignKit::decorativeImage(RuvoComponentsAsset::kindWarmRegular),
              (DeclarativeImage{"KindWarmRegular", {}, true, bundle}));
}

} // namespace
