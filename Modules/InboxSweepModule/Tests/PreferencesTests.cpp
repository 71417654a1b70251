/*
 * Tests the stored preferences of the email cleanup and the helper that runs a body under an
 * overridden locale. The preference tests start with the keys, then write and read through
 * EmailCleanupPreferences over a store in memory, and last over a JSON file that is closed and
 * opened again. ScratchFolder gives the file test a place on disk that disappears afterwards. The
 * locale test stands apart and checks only how often the body runs and what comes back from it.
 */
#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferenceKeys.hpp>
#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferences.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Foundation/Locale.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/JSONFilePreferenceStorage.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using Platform::Foundation::Locale;
using Platform::Preferences::InMemoryPreferenceStorage;
using Platform::Preferences::JSONFilePreferenceStorage;

/// A folder of its own under the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "inbox-sweep-preferences-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, so it needs a writable
        // string, and the real path is known only after the call. That is why path_ is set below
        // it. On failure the constructor throws, the destructor does not run, and there is no
        // folder to remove.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor: an exception leaving it would end the program.
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(EmailCleanupPreferences, KeysKeepTheirStorageNamesAndDefaults) {
    // The names are what values are stored under. Renaming one would make an existing value
    // unreachable, and the preference would fall back to its default.
    EXPECT_EQ(EmailCleanupPreferenceKeys::onboardingSeen().name, "EmailCleanup.onboardingSeen");
    EXPECT_EQ(EmailCleanupPreferenceKeys::badgeFirstSeen().name, "EmailCleanup.badgeFirstSeen");
    EXPECT_EQ(EmailCleanupPreferenceKeys::activeAccountEmail().name, "EmailCleanup.activeAccountEmail");
    EXPECT_EQ(EmailCleanupPreferenceKeys::notifyMeResolved().name, "EmailCleanup.notifyMeResolved");
    EXPECT_EQ(EmailCleanupPreferenceKeys::badgeFirstSeen().defaultValue, std::nullopt);
    // Compares addresses, not contents: the accessor must hand out the same object at each call.
    EXPECT_EQ(&EmailCleanupPreferenceKeys::activeAccountEmail(), &EmailCleanupPreferenceKeys::activeAccountEmail())
        << "each key is made once";
    for (const auto destination : {EmailCleanupPreferenceKeys::onboardingSeen().destination,
                                   EmailCleanupPreferenceKeys::notifyMeResolved().destination,
                                   EmailCleanupPreferenceKeys::activeAccountEmail().destination,
                                   EmailCleanupPreferenceKeys::badgeFirstSeen().destination}) {
        EXPECT_EQ(destination, Platform::Preferences::PreferenceDestination::Shared);
    }
}

TEST(EmailCleanupPreferences, FreshStoreReadsTheDefaultsAndEachWriteIsReadBack) {
    auto storage = std::make_shared<InMemoryPreferenceStorage>();
    EmailCleanupPreferences preferences(storage);
    EXPECT_FALSE(preferences.onboardingSeen());
    EXPECT_EQ(preferences.activeAccountEmail(), std::nullopt);
    EXPECT_FALSE(preferences.notifyMeResolved());

    preferences.setOnboardingSeen(true);
    preferences.setActiveAccountEmail("a@x.org");
    preferences.setNotifyMeResolved(true);
    EXPECT_TRUE(preferences.onboardingSeen());
    EXPECT_EQ(preferences.activeAccountEmail(), "a@x.org");
    EXPECT_TRUE(preferences.notifyMeResolved());
    // Writing the other three preferences must not create an entry for this one.
    EXPECT_FALSE(storage->storedValue("EmailCleanup.badgeFirstSeen").has_value());

    // Nothing is cached: a second object over the same store sees the writes, and the first sees the second's.
    EmailCleanupPreferences other(storage);
    EXPECT_EQ(other.activeAccountEmail(), "a@x.org");
    // Setting no value removes the entry from the store, as the check on storedValue shows, so an
    // absent account and a never-chosen one look alike.
    other.setActiveAccountEmail(std::nullopt);
    other.setOnboardingSeen(false);
    EXPECT_EQ(preferences.activeAccountEmail(), std::nullopt);
    EXPECT_FALSE(storage->storedValue("EmailCleanup.activeAccountEmail").has_value());
    EXPECT_FALSE(preferences.onboardingSeen());
    // The second object changed two other preferences, and this one keeps its value.
    EXPECT_TRUE(preferences.notifyMeResolved());
}

TEST(EmailCleanupPreferences, ValuesSurviveReopeningTheJSONFile) {
    // Declared first and so destroyed last, after the storages that use the file in it.
    const ScratchFolder folder;
    const auto file = folder.path() / "preferences.json";
    {
        // The block ends the first storage before the file is opened again, so the values read
        // below can come only from disk.
        EmailCleanupPreferences preferences(std::make_shared<JSONFilePreferenceStorage>(file));
        preferences.setOnboardingSeen(true);
        preferences.setActiveAccountEmail("b@x.org");
    }
    EmailCleanupPreferences reopened(std::make_shared<JSONFilePreferenceStorage>(file));
    EXPECT_TRUE(reopened.onboardingSeen());
    EXPECT_EQ(reopened.activeAccountEmail(), "b@x.org");
    // Never written before the file was reopened, so the default is read.
    EXPECT_FALSE(reopened.notifyMeResolved());
}

TEST(ModuleStringsLocaleOverride, RunsTheBodyOnceAndAnswersItsValueForAnyLocale) {
    // The override is supplied as a function that answers a locale, here one that differs from
    // each name tried below.
    InboxSweepModuleStrings::setOverriddenLocaleStrorage([] { return std::optional<Locale>(Locale("de_DE")); });
    for (const char* name : {"en_US.UTF-8", "uk_UA", "C"}) {
        SCOPED_TRACE(name);
        // Counts afresh for each name, so a body run twice or not at all shows up under the name
        // given by the trace.
        int runs = 0;
        const auto text = InboxSweepModuleStrings::withOverriddenLocale(Locale(name), [&] {
            ++runs;
            return std::vector<std::string>{"kept", name};
        });
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(text, (std::vector<std::string>{"kept", name}));
    }
    int value = 1;
    // The explicit int& return type is needed: without it the lambda would return a copy of the
    // int, which cannot bind to same.
    int& same = InboxSweepModuleStrings::withOverriddenLocale(Locale("en"), [&]() -> int& { return value; });
    EXPECT_EQ(&same, &value) << "a reference comes back as the same reference";
}

} // namespace
