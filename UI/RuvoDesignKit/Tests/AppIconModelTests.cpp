#include <RuvoDesignKit/Icons/AppIconModel.hpp>
#include <RuvoDesignKit/Icons/Chunked.hpp>
#include <RuvoDesignKit/Icons/DesktopEntryIcon.hpp>
#include <RuvoDesignKit/Icons/Testing/RecordingApplicationIconLookup.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace RuvoDesignKit {
namespace {

TEST(Chunked, PairsNeighboursWhenBothMayPair) {
    using Pairs = std::vector<std::pair<char, std::optional<char>>>;
    struct Case {
        std::vector<char> elements;
        std::string unpairable;
        Pairs expected;
        std::string asked; // in order: the next is asked only after a yes
    };
    const Case cases[] = {
        {{'a', 'b', 'c'}, "", {{'a', 'b'}, {'c', std::nullopt}}, "ab"},
        {{'a', 'b', 'c'}, "b", {{'a', std::nullopt}, {'b', std::nullopt}, {'c', std::nullopt}}, "abb"},
        {{'a', 'b', 'c', 'd'}, "a", {{'a', std::nullopt}, {'b', 'c'}, {'d', std::nullopt}}, "abc"},
        {{'a'}, "", {{'a', std::nullopt}}, ""},
        {{}, "", {}, ""},
    };
    for (const auto& c : cases) {
        for (const int chunkSize : {0, 2, 7}) {
            std::string asked;
            const auto result = chunked<char>(
                c.elements,
                [&](const char& element) {
                    asked += element;
                    return c.unpairable.find(element) == std::string::npos;
                },
                chunkSize);
            EXPECT_EQ(result, c.expected) << std::string(c.elements.begin(), c.elements.end()) << " size " << chunkSize;
            EXPECT_EQ(asked, c.asked);
        }
    }
}

TEST(DesktopEntryIcon, ReadsTheIconOfTheDesktopEntryGroup) {
    struct Case {
        const char* contents;
        std::optional<std::string> icon;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nName=Tool\nIcon=org.example.Tool\n", "org.example.Tool"},
        {"[Desktop Entry]\nIcon = /opt/tool/icon.png \r\n", "/opt/tool/icon.png"},
        {"# comment\n[Desktop Entry]\nIcon[de]=werkzeug\nIcon=tool\nIcon=second\n", "tool"},
        {"[Desktop Action New]\nIcon=action\n[Desktop Entry]\nName=x\n", std::nullopt},
        {"[Desktop Entry]\nName=x\n[Desktop Action New]\nIcon=action\n", std::nullopt},
        {"Icon=outside\n", std::nullopt},
        {"[Desktop Entry]\nIcon=\n", std::nullopt},
        {"[Desktop Entry]\nIcon=my\\sicon\\\\x\n", "my icon\\x"},
        {"[Desktop Entry]\nIconic=no\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktopEntryIcon(c.contents), c.icon) << c.contents;
    }
    EXPECT_TRUE(isDesktopEntryName("org.example.Tool"));
    for (const char* unsafe : {"", ".", "..", "../../etc/passwd", "a/b"}) {
        EXPECT_FALSE(isDesktopEntryName(unsafe)) << unsafe;
    }
    EXPECT_FALSE(isDesktopEntryName(std::string_view("a\0b", 3)));
}

class AppIconLookups : public testing::Test {
protected:
    void SetUp() override { AppIconCacheOf<std::string>::shared().removeAll(); }
    void TearDown() override { AppIconCacheOf<std::string>::shared().removeAll(); }

    /// Runs the main run loop until `count` answers came back.
    void await(const std::size_t& answers, std::size_t count) {
        Platform::Concurrency::MainRunLoop::main().runUntil([&] { return answers >= count; });
    }

    std::shared_ptr<Testing::RecordingApplicationIconLookup<std::string>> port =
        std::make_shared<Testing::RecordingApplicationIconLookup<std::string>>();
    AppIconModelOf<std::string> model{port};
    std::vector<std::optional<std::string>> results;
    std::size_t answers = 0;
    AppIconModelOf<std::string>::Completion record = [this](std::optional<std::string> icon) {
        results.push_back(std::move(icon));
        ++answers;
    };
};

TEST_F(AppIconLookups, ACachedIdentifierAnswersAtOnceWithoutAQuery) {
    AppIconCacheOf<std::string>::shared().insert("org.example.Cached", "cached-icon");
    model.lookup("org.example.Cached", record);
    EXPECT_EQ(results, std::vector<std::optional<std::string>>{"cached-icon"}) << "answered synchronously";
    EXPECT_TRUE(port->queries().empty());
}

TEST_F(AppIconLookups, AnUnknownIdentifierIsNotCachedAndIsAskedAgain) {
    model.lookup("org.example.Missing", record);
    await(answers, 1);
    model.lookup("org.example.Missing", record);
    await(answers, 2);
    EXPECT_EQ(results, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(port->queries(), (std::vector<std::string>{"org.example.Missing", "org.example.Missing"}));
    EXPECT_FALSE(model.cachedIcon("org.example.Missing"));
}

TEST_F(AppIconLookups, AFoundIconIsAskedOnceForViewsAfterItIsCached) {
    port->setIcon("org.example.Tool", "tool-icon");
    model.lookup("org.example.Tool", record);
    await(answers, 1);
    model.lookup("org.example.Tool", record);
    model.lookup("org.example.Tool", record);
    EXPECT_EQ(answers, 3U);
    EXPECT_EQ(port->queries(), std::vector<std::string>{"org.example.Tool"});
    EXPECT_EQ(model.cachedIcon("org.example.Tool"), "tool-icon");
}

TEST_F(AppIconLookups, TwoLookupsStartedTogetherBothAskAndTheIconIsCachedWithoutAnyoneWaiting) {
    port->setIcon("org.example.Tool", "tool-icon");
    model.lookup("org.example.Tool", record);
    model.lookup("org.example.Tool", [](std::optional<std::string>) {}); // a view that has gone
    await(answers, 1);
    Platform::Concurrency::MainRunLoop::main().runUntil([&] { return port->queries().size() == 2; });
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(port->queries().size(), 2U);
    EXPECT_EQ(model.cachedIcon("org.example.Tool"), "tool-icon");
}

class ThrowingLookup final : public ApplicationIconLookupOf<std::string> {
public:
    std::optional<std::string> iconForApplication(const std::string&) const override {
        throw std::runtime_error("unreadable");
    }
};

TEST_F(AppIconLookups, AFailingLookupIsAnApplicationThatIsNotInstalled) {
    AppIconModelOf<std::string> failing(std::make_shared<ThrowingLookup>());
    failing.lookup("org.example.Broken", record);
    await(answers, 1);
    EXPECT_EQ(results, std::vector<std::optional<std::string>>{std::nullopt});
    EXPECT_FALSE(failing.cachedIcon("org.example.Broken"));
}

} // namespace
} // namespace RuvoDesignKit
