#include <Platform/Localization/LocalizationOverride.hpp>
#include <Platform/Localization/SystemEnvironment.hpp>
#include <Platform/Localization/Testing/FakeSystemEnvironment.hpp>
#include <Platform/Localization/Testing/RecordingLocalizationOverride.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace Platform::Localization {
namespace {

using Publishers::NotificationCenter;
using Locale = std::optional<std::string>;

template <typename T> class LocalizationOverrideContract : public ::testing::Test {
protected:
    std::shared_ptr<NotificationCenter> center = NotificationCenter::make();
    T subject{*center};
};

using Overrides = ::testing::Types<LocalizationOverride, Testing::RecordingLocalizationOverride>;
TYPED_TEST_SUITE(LocalizationOverrideContract, Overrides);

TYPED_TEST(LocalizationOverrideContract, ChangesAreReadPublishedAndPostedOncePerChange) {
    LocalizationOverrideType& override_ = this->subject;
    std::vector<Locale> published;
    auto cancellable = override_.overriddenLocalePublisher().sink([&](const Locale& l) { published.push_back(l); });
    int posts = 0;
    auto observation = this->center->publisher(localizationOverrideDidChange, &override_)
                           .sink([&](const Publishers::Notification&) { ++posts; });

    EXPECT_EQ(override_.overriddenLocalization(), std::nullopt);
    override_.setOverriddenLocalization("de");
    EXPECT_EQ(override_.overriddenLocalization(), Locale("de"));
    override_.setOverriddenLocalization("de");
    override_.setOverriddenLocalization("pt_BR");
    override_.setOverriddenLocalization(std::nullopt);

    EXPECT_EQ(published, (std::vector<Locale>{std::nullopt, "de", "pt_BR", std::nullopt}));
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(override_.overriddenLocalization(), std::nullopt);
}

TYPED_TEST(LocalizationOverrideContract, LateSubscriberGetsTheCurrentOverrideFirst) {
    this->subject.setOverriddenLocalization("fr");
    std::vector<Locale> published;
    auto cancellable =
        this->subject.overriddenLocalePublisher().sink([&](const Locale& l) { published.push_back(l); });
    EXPECT_EQ(published, (std::vector<Locale>{"fr"}));
}

TEST(RecordingLocalizationOverride, KeepsEverySetIncludingRepeats) {
    auto center = NotificationCenter::make();
    Testing::RecordingLocalizationOverride fake(*center);
    fake.setOverriddenLocalization("de");
    fake.setOverriddenLocalization("de");
    fake.setOverriddenLocalization(std::nullopt);
    EXPECT_EQ(fake.sets(), (std::vector<Locale>{"de", "de", std::nullopt}));
}

TEST(LocalizationOverride, SharedIsOneInstance) {
    EXPECT_EQ(&LocalizationOverride::shared(), &LocalizationOverride::shared());
}

class TempFiles {
public:
    TempFiles() : dir_(std::filesystem::temp_directory_path() / ("loc-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~TempFiles() { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::string missing() const { return (dir_ / "missing").string(); }

private:
    std::filesystem::path dir_;
};

// Both answer a non-empty, single-line version, the same on every read.
TEST(SystemEnvironmentContract, VersionIsOneStableNonEmptyLine) {
    TempFiles files;
    SystemEnvironment onLinux({files.write("os-release", "NAME=\"Debian\"\nVERSION_ID=\"12\"\n")});
    Testing::FakeSystemEnvironment fake("12");
    for (const SystemEnvironmentType* environment : std::vector<const SystemEnvironmentType*>{&onLinux, &fake}) {
        const auto version = environment->osVersion();
        EXPECT_EQ(version, "12");
        EXPECT_EQ(environment->osVersion(), version);
    }
    EXPECT_EQ(fake.reads(), 2);
}

TEST(SystemEnvironment, VersionIDForms) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"VERSION_ID=\"12\"\n", "12"},
        {"NAME=Fedora\nVERSION_ID=39\n", "39"},
        {"VERSION_ID='22.04'", "22.04"},
        {"  VERSION_ID=\"a\\\"b\"  \r\n", "a\"b"},
        {"VERSION_ID=\"\"\n", std::nullopt},
        {"VERSION=\"12 (bookworm)\"\n", std::nullopt},
        {"MY_VERSION_ID=5\n", std::nullopt},
        {"VERSION_ID=\"", "\""},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemEnvironment::versionID(c.text), c.expected) << c.text;
    }
}

TEST(SystemEnvironment, FallsBackToTheNextFileThenTheKernelRelease) {
    TempFiles files;
    const auto lib = files.write("lib-os-release", "VERSION_ID=13\n");
    EXPECT_EQ(SystemEnvironment({files.missing(), lib}).osVersion(), "13");

    const auto kernel = SystemEnvironment::kernelRelease();
    EXPECT_FALSE(kernel.empty());
    // A readable file without a version ends the search: the kernel speaks for a rolling release.
    const auto rolling = files.write("rolling", "NAME=Arch\n");
    EXPECT_EQ(SystemEnvironment({rolling, lib}).osVersion(), kernel);
    EXPECT_EQ(SystemEnvironment({files.missing()}).osVersion(), kernel);
}

} // namespace
} // namespace Platform::Localization
