#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>

#include <gtest/gtest.h>

#include <functional>

using namespace Platform::Pasteboard;
using Platform::Foundation::Data;

namespace {

using Recording = RecordingPasteboard;

/// Answers every request with the type's name, or nothing for the plain string; or runs `answer` when given.
class NamingOwner final : public PasteboardOwner {
public:
    std::function<void(Pasteboard&, const PasteboardType&)> answer;

    void provideData(Pasteboard& pasteboard, const PasteboardType& type) override {
        if (answer) {
            answer(pasteboard, type);
        } else if (type != PasteboardType::string()) {
            pasteboard.setData(Data::fromString("made " + type.rawValue()), type);
        }
    }
};

std::optional<std::string> text(Pasteboard& pasteboard, const PasteboardType& type) {
    if (const auto data = pasteboard.data(type)) {
        return data->string();
    }
    return std::nullopt;
}

} // namespace

TEST(Pasteboard, TypesHaveTheirMIMENames) {
    EXPECT_EQ(PasteboardType::html().rawValue(), "text/html");
    EXPECT_EQ(PasteboardType::rtf().rawValue(), "text/rtf");
    EXPECT_EQ(PasteboardType::string().rawValue(), "text/plain");
    EXPECT_EQ(PasteboardType::fileURL().rawValue(), "text/uri-list");
}

TEST(Pasteboard, OwnerIsAskedOnlyForDeclaredTypesWithoutData) {
    Recording pasteboard;
    auto owner = std::make_shared<NamingOwner>();
    pasteboard.declareTypes({PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()}, owner);
    pasteboard.setString("# source");
    pasteboard.clearEvents();

    EXPECT_EQ(pasteboard.string(), "# source");
    EXPECT_EQ(text(pasteboard, PasteboardType::html()), "made text/html");
    EXPECT_EQ(text(pasteboard, PasteboardType::html()), "made text/html");
    EXPECT_EQ(text(pasteboard, PasteboardType::fileURL()), std::nullopt);
    EXPECT_EQ(pasteboard.ownerRequests(), std::vector<Recording::OwnerRequest>{{PasteboardType::html()}});
    EXPECT_EQ(pasteboard.types(),
              (std::vector<PasteboardType>{PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()}));
}

TEST(Pasteboard, OwnerThatProvidesNothingLeavesTheTypeEmpty) {
    Recording pasteboard;
    auto owner = std::make_shared<NamingOwner>();
    owner->answer = [](Pasteboard&, const PasteboardType&) {};
    pasteboard.declareTypes({PasteboardType::rtf()}, owner);
    EXPECT_EQ(pasteboard.data(PasteboardType::rtf()), std::nullopt);
    EXPECT_EQ(pasteboard.types(), std::vector<PasteboardType>{PasteboardType::rtf()});
}

TEST(Pasteboard, OwnerReadingTheTypeItIsAskedForGetsNothing) {
    Recording pasteboard;
    auto owner = std::make_shared<NamingOwner>();
    std::optional<Data> seenInside = Data::fromString("unset");
    owner->answer = [&](Pasteboard& board, const PasteboardType& type) {
        seenInside = board.data(type);
        board.setData(Data::fromString("late"), type);
    };
    pasteboard.declareTypes({PasteboardType::html()}, owner);
    EXPECT_EQ(text(pasteboard, PasteboardType::html()), "late");
    EXPECT_EQ(seenInside, std::nullopt);
    EXPECT_EQ(pasteboard.ownerRequests().size(), 1U);
}

TEST(Pasteboard, OwnerClearingThePasteboardWhileAnsweringIsSafe) {
    Recording pasteboard;
    auto owner = std::make_shared<NamingOwner>();
    owner->answer = [](Pasteboard& board, const PasteboardType&) { board.clearContents(); };
    pasteboard.declareTypes({PasteboardType::html()}, std::move(owner));
    EXPECT_EQ(pasteboard.data(PasteboardType::html()), std::nullopt);
    EXPECT_TRUE(pasteboard.types().empty());
}

TEST(Pasteboard, NewContentsReleaseTheEarlierOwner) {
    Recording pasteboard;
    auto owner = std::make_shared<NamingOwner>();
    const std::weak_ptr<NamingOwner> watched = owner;
    pasteboard.declareTypes({PasteboardType::html()}, std::move(owner));
    EXPECT_FALSE(watched.expired());
    pasteboard.declareTypes({PasteboardType::string()}, nullptr);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(pasteboard.data(PasteboardType::html()), std::nullopt);

    pasteboard.declareTypes({PasteboardType::html()}, std::make_shared<NamingOwner>());
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.owner(), nullptr);
    EXPECT_TRUE(pasteboard.types().empty());
    EXPECT_EQ(pasteboard.string(), std::nullopt);
}

TEST(Pasteboard, SettingAnUndeclaredTypeAddsItLast) {
    Recording pasteboard;
    pasteboard.declareTypes({PasteboardType::html(), PasteboardType::html()}, nullptr);
    pasteboard.setString("plain");
    pasteboard.setData(Data::fromString("<p>"), PasteboardType::html());
    EXPECT_EQ(pasteboard.types(), (std::vector<PasteboardType>{PasteboardType::html(), PasteboardType::string()}));
    EXPECT_EQ(text(pasteboard, PasteboardType::html()), "<p>");

    pasteboard.clearContents();
    pasteboard.setString("again");
    EXPECT_EQ(pasteboard.types(), std::vector<PasteboardType>{PasteboardType::string()});
    EXPECT_EQ(pasteboard.string(), "again");
    EXPECT_EQ(pasteboard.events().back(), Recording::Event(Recording::Write{PasteboardType::string(),
                                                                             Data::fromString("again")}));
    EXPECT_EQ(pasteboard.declarations(), (std::vector<Recording::Declaration>{
                                             {{PasteboardType::html(), PasteboardType::html()}, false}}));
}

TEST(Pasteboard, FileURLsOfAURIList) {
    struct Case {
        std::string list;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"file:///tmp/a.txt\r\nfile:///tmp/b%20c.txt\r\n", {"file:///tmp/a.txt", "file:///tmp/b%20c.txt"}},
        {"file:///tmp/a\nfile:///tmp/b", {"file:///tmp/a", "file:///tmp/b"}},
        {"# a comment\r\nhttps://example.com/x\r\n\r\nfile:///home/u/\r\n", {"file:///home/u/"}},
        {"not a url\r\nfile:///ok", {"file:///ok"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const auto& url : fileURLs(c.list)) {
            found.push_back(url.absoluteString());
        }
        EXPECT_EQ(found, c.expected) << c.list;
    }

    Recording pasteboard;
    pasteboard.setData(Data::fromString("file:///tmp/a.txt\r\n"), PasteboardType::fileURL());
    ASSERT_EQ(pasteboard.fileURLs().size(), 1U);
    EXPECT_EQ(pasteboard.fileURLs().front().filePath(), "/tmp/a.txt");
    EXPECT_EQ(pasteboard.string(), std::nullopt);
}
