/*
 * Exercises preference stores through typed properties. A typed suite runs one contract against
 * the in-memory, file and recording stores: round trips, defaults, and the order in which
 * subscribers hear of changes. Separate tests cover what only the file store does (restart,
 * malformed file, failed write), the recorder's logs, and the process-wide provider with the
 * common keys. File tests work in a folder named after the process and the test, which a global
 * environment removes at the end.
 */
#include <Platform/Preferences/CommonSettingsKeys.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/JSONFilePreferenceStorage.hpp>
#include <Platform/Preferences/PreferencesError.hpp>
#include <Platform/Preferences/Testing/RecordingPreferenceStorage.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <span>
#include <thread>
#include <unistd.h>

using namespace Platform::Preferences;
using Platform::Foundation::Date;
using Platform::Foundation::JSONValue;

namespace {

// Must be called from a running test, as the name comes from the current test. A second call in
// the same test gives the same path and wipes what the first one left.
std::filesystem::path freshFolder() {
    auto folder =
        std::filesystem::temp_directory_path() / ("ruvo-preferences-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Removes the test's folders when the binary ends.
struct TemporaryFolders : ::testing::Environment {
    void TearDown() override {
        // With an error code, a temporary directory that cannot be opened makes the loop empty
        // instead of throwing.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
            // The trailing "-" matters: without it, process 12 would also remove the folders of
            // process 123.
            if (entry.path().filename().string().starts_with("ruvo-preferences-" + std::to_string(::getpid()) + "-")) {
                std::filesystem::remove_all(entry.path(), error);
            }
        }
    }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] auto* const temporaryFolders = ::testing::AddGlobalTestEnvironment(new TemporaryFolders);

std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// Binds a key straight to the given store, without the process-wide provider. When no default is
// passed, an unwritten key reads as an empty `T`, such as 0 or false.
template <typename T>
PreferenceProperty<T> property(std::shared_ptr<PreferenceStorageType> storage, std::string name, T defaultValue = {}) {
    return PreferenceProperty<T>(std::move(storage), PreferenceKey<T>{std::move(name), std::move(defaultValue)});
}

} // namespace

// The same contract for every store.
template <typename Storage> class PreferenceStorageContract : public ::testing::Test {
protected:
    std::shared_ptr<PreferenceStorageType> make() {
        if constexpr (std::is_same_v<Storage, JSONFilePreferenceStorage>) {
            // `freshFolder` does not create "app", so the store has to create its own parent
            // folder.
            return std::make_shared<JSONFilePreferenceStorage>(freshFolder() / "app" / "preferences.json");
        } else {
            return std::make_shared<Storage>();
        }
    }
};
using Storages =
    ::testing::Types<InMemoryPreferenceStorage, JSONFilePreferenceStorage, Testing::RecordingPreferenceStorage>;
TYPED_TEST_SUITE(PreferenceStorageContract, Storages);

TYPED_TEST(PreferenceStorageContract, EveryValueTypeReadsBackWhatWasWritten) {
    auto storage = this->make();
    auto flag = property<bool>(storage, "flag", true);
    auto count = property<std::int64_t>(storage, "count", 7);
    auto big = property<std::uint64_t>(storage, "big");
    auto ratio = property<double>(storage, "ratio");
    auto text = property<std::string>(storage, "text", "x");
    auto date = property<Date>(storage, "date");
    auto list = property<std::vector<std::string>>(storage, "list");
    auto map = property<std::map<std::string, bool>>(storage, "map");
    auto maybe = property<std::optional<std::string>>(storage, "maybe");

    // Nothing is stored yet, so these reads show the defaults of the keys.
    EXPECT_TRUE(flag.value());
    EXPECT_EQ(count.value(), 7);
    EXPECT_EQ(text.value(), "x");
    EXPECT_EQ(maybe.value(), std::nullopt);

    flag.setValue(false);
    count.setValue(-3);
    // The largest unsigned value takes the decimal text path of the coding; as a double it would
    // round up to 18446744073709551616.
    big.setValue(18446744073709551615ULL);
    ratio.setValue(0.25);
    text.setValue("hello");
    date.setValue(Date::fromTimeIntervalSince1970(1.5));
    list.setValue({"a", "b"});
    map.setValue({{"com.example", true}, {"org.other", false}});
    maybe.setValue("set");

    EXPECT_FALSE(flag.value());
    EXPECT_EQ(count.value(), -3);
    EXPECT_EQ(big.value(), 18446744073709551615ULL);
    EXPECT_EQ(ratio.value(), 0.25);
    EXPECT_EQ(text.value(), "hello");
    EXPECT_EQ(date.value(), Date::fromTimeIntervalSince1970(1.5));
    EXPECT_EQ(list.value(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.value(), (std::map<std::string, bool>{{"com.example", true}, {"org.other", false}}));
    EXPECT_EQ(maybe.value(), "set");

    maybe.setValue(std::nullopt);
    EXPECT_EQ(maybe.value(), std::nullopt);
    // Writing an empty optional removes the entry: the store reports nothing under the name, not a
    // JSON null.
    EXPECT_EQ(storage->storedValue("maybe"), std::nullopt);
}

TYPED_TEST(PreferenceStorageContract, AValueOfAnotherTypeReadsAsTheDefault) {
    auto storage = this->make();
    storage->setStoredValue("key", JSONValue("text"));
    EXPECT_EQ(property<bool>(storage, "key", true).value(), true);
    EXPECT_EQ(property<std::int64_t>(storage, "key", 4).value(), 4);
    EXPECT_EQ(property<std::optional<bool>>(storage, "key").value(), std::nullopt);
    // A failed decode must fall back to the key's default, here true. Treating the mismatch as an
    // empty optional would pass the check above but fail this one.
    EXPECT_EQ(property<std::optional<bool>>(storage, "key", true).value(), true);
    storage->setStoredValue("negative", JSONValue(-1));
    // -1 is stored as an integer, but the unsigned coding refuses negative numbers, so the default
    // 9 is read.
    EXPECT_EQ(property<std::uint64_t>(storage, "negative", 9).value(), 9u);
}

TYPED_TEST(PreferenceStorageContract, ConcurrentWritersLeaveSubscribersOnTheStoredValue) {
    auto storage = this->make();
    auto count = property<std::int64_t>(storage, "count");
    std::mutex mutex;
    std::vector<std::int64_t> seen;
    auto cancellable = count.publisher().sink([&](std::int64_t value) {
        // The sink can run on any of the writer threads, so `seen` needs its own lock.
        std::lock_guard lock(mutex);
        seen.push_back(value);
    });
    {
        // The threads join when this vector goes out of scope, so all writes are done before the
        // checks below.
        std::vector<std::jthread> writers;
        for (std::int64_t writer = 0; writer < 4; ++writer) {
            writers.emplace_back([&, writer] {
                for (std::int64_t step = 1; step <= 50; ++step) {
                    // Packs writer and step into one number: writer 2 at step 7 sends 2007, which
                    // the check splits again into 2007 / 1000 = 2 and 2007 % 1000 = 7.
                    count.setValue(writer * 1000 + step);
                    (void)count.value();
                }
            });
        }
    }
    std::lock_guard lock(mutex);
    // The value sent on subscribing, plus 4 writers times 50 steps: 1 + 200 = 201, so no change
    // may be dropped or merged.
    ASSERT_EQ(seen.size(), 201u);
    // Delivery has to follow the order of storing; otherwise a subscriber could be left holding a
    // value that was already replaced.
    EXPECT_EQ(seen.back(), count.value());
    // Each writer's own values arrive in the order it wrote them.
    std::map<std::int64_t, std::int64_t> lastStep;
    // Skips the initial 0, which would read as writer 0 at step 0 and fail the strict comparison
    // with the starting entry of 0.
    for (auto value : std::span(seen).subspan(1)) {
        EXPECT_GT(value % 1000, lastStep[value / 1000]);
        lastStep[value / 1000] = value % 1000;
    }
}

TYPED_TEST(PreferenceStorageContract, AWriteFromInsideASubscriberIsDeliveredAfterTheCurrentOne) {
    auto storage = this->make();
    auto count = property<std::int64_t>(storage, "count");
    std::vector<std::int64_t> seen;
    auto cancellable = count.publisher().sink([&](std::int64_t value) {
        seen.push_back(value);
        // Writes again for 1 only, so the delivery of 2 ends the chain. A store that held a plain
        // mutex while delivering would deadlock here.
        if (value == 1) {
            count.setValue(2);
        }
    });
    count.setValue(1);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(count.value(), 2);
}

TYPED_TEST(PreferenceStorageContract, PublisherSendsTheCurrentValueThenEachChange) {
    auto storage = this->make();
    auto flag = property<bool>(storage, "flag");
    // Written before the subscription, so it arrives once, as the current value.
    flag.setValue(true);
    std::vector<bool> seen;
    auto cancellable = flag.publisher().sink([&](bool value) { seen.push_back(value); });
    flag.setValue(false);
    flag.setValue(true);
    // A change under another name must not reach this subscriber, hence three values and not four.
    property<bool>(storage, "other").setValue(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(JSONFilePreferenceStorage, AValueWrittenIsReadBackAfterARestart) {
    auto file = freshFolder() / "app" / "preferences.json";
    {
        auto storage = std::make_shared<JSONFilePreferenceStorage>(file);
        property<std::int64_t>(storage, "count").setValue(42);
        // False inside an optional is a real value, unlike an empty optional, so it must appear in
        // the file.
        property<std::optional<bool>>(storage, "maybe").setValue(false);
    }
    // The first store is gone by now, so these values can only come from the file.
    auto storage = std::make_shared<JSONFilePreferenceStorage>(file);
    EXPECT_EQ(property<std::int64_t>(storage, "count").value(), 42);
    EXPECT_EQ(property<std::optional<bool>>(storage, "maybe").value(), false);
    EXPECT_EQ(readFile(file), R"({"count":42,"maybe":false})");
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "preferences.json") << "no temporary file is left";
    }
}

TEST(JSONFilePreferenceStorage, AMalformedFileGivesTheDefaultsAndIsKeptAsBad) {
    struct Case {
        const char* contents;
    };
    // An object cut short, valid JSON whose root is not an object, bytes that are not UTF-8, and
    // an empty file.
    for (auto [contents] : {Case{"{\"count\": 3"}, Case{"[1, 2]"}, Case{"\xff\xfe"}, Case{""}}) {
        // Every round gets the same path, emptied again, so the ".bad" file of the previous case
        // cannot satisfy this one.
        auto file = freshFolder() / "preferences.json";
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before the store opens the file.
        std::ofstream(file) << contents;
        auto storage = std::make_shared<JSONFilePreferenceStorage>(file);
        EXPECT_EQ(property<std::int64_t>(storage, "count", 5).value(), 5) << contents;
        EXPECT_FALSE(std::filesystem::exists(file)) << contents;
        // `+=` appends to the name without a separator, giving "preferences.json.bad"; it works on
        // a copy, so `file` keeps its path.
        EXPECT_EQ(readFile(std::filesystem::path(file) += ".bad"), contents);

        property<std::int64_t>(storage, "count").setValue(1);
        EXPECT_EQ(readFile(file), R"({"count":1})");
    }
}

TEST(JSONFilePreferenceStorage, AWriteThatCannotReachTheFileIsReportedAndKeptInMemory) {
    auto folder = freshFolder();
    // A regular file in the place of the parent folder makes the write fail even for root, whom
    // permission bits would not stop.
    std::ofstream(folder / "blocker") << "a file where the folder should be";
    auto storage = std::make_shared<JSONFilePreferenceStorage>(folder / "blocker" / "preferences.json");
    EXPECT_THROW(property<bool>(storage, "flag").setValue(true), PreferencesError);
    // The exception reports the lost file write only; the new value is already in memory and
    // readable.
    EXPECT_TRUE(property<bool>(storage, "flag").value());
}

TEST(RecordingPreferenceStorage, RecordsReadsAndWrites) {
    auto storage = std::make_shared<Testing::RecordingPreferenceStorage>();
    auto flag = property<bool>(storage, "flag");
    flag.setValue(true);
    (void)flag.value();
    // A single read: `setValue` must not look up the old value through the store.
    EXPECT_EQ(storage->reads(), std::vector<std::string>{"flag"});
    EXPECT_EQ(storage->writes(), (std::vector<Testing::RecordingPreferenceStorage::Write>{{"flag", JSONValue(true)}}));
}

// One test, since the provider is process-wide and becomes configured once.
TEST(SettingsStorageProvider, ConfiguresOncePostsAndServesTheKeys) {
    auto& provider = SettingsStorageProvider::shared();
    // Relies on no other test in this binary configuring the provider, as there is no way back to
    // the unconfigured state.
    ASSERT_FALSE(provider.isConfigured());
    // The key looks up its store when the property is made, so the exception comes here and not at
    // the first read or write.
    EXPECT_THROW((void)CommonSettingsKeys::showDebugMenu.asProperty(), PreferencesError);

    int posts = 0;
    auto token = Platform::Publishers::NotificationCenter::defaultCenter().addObserver(
        std::string(SettingsStorageProvider::configuredNotification), nullptr, nullptr, [&](const auto&) { ++posts; });
    provider.configure(std::make_shared<InMemoryPreferenceStorage>());
    EXPECT_TRUE(provider.isConfigured());
    EXPECT_EQ(posts, 1);

    std::vector<bool> seen;
    auto cancellable = CommonSettingsKeys::showDebugMenu.publisher().sink([&](bool value) { seen.push_back(value); });
    CommonSettingsKeys::showDebugMenu.asProperty().setValue(true);
    CommonSettingsKeys::showDebugMenu.asProperty().setValue(false);
    // The leading false is the value of the unwritten key, sent on subscribing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

    auto overrides = CommonSettingsKeys::Notifications::appInstallOverrides.asProperty();
    overrides.setValue({{"com.example.app", false}});
    EXPECT_EQ(overrides.value().at("com.example.app"), false);
    EXPECT_EQ(CommonSettingsKeys::Glimvard::lastSavedGlimvardRTPValue.asProperty().value(), std::nullopt);
    EXPECT_EQ(CommonSettingsKeys::Malware::malwareScanMode.name, "Malware.malwareScanMode");

    provider.configure(std::make_shared<InMemoryPreferenceStorage>());
    // Replacing the store is not a first configuration, so the count stays at 1.
    EXPECT_EQ(posts, 1);
}
