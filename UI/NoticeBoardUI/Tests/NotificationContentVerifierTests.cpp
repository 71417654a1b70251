/*
 * Checks how a notification package folder becomes modal content or one exact error, together with
 * the error's texts and the folder-name test. The first test writes real folders from a table,
 * sets a locale per row and compares the verifier's result with the content or error the row
 * names. The second swaps in a recording file service to pin which file calls are made and in what
 * order. The remaining tests call the error type and isUsableModalFolderName directly, without
 * touching the disk.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/ModalFolderName.hpp>

#include <NoticeBoardUI/Testing/ScopedLocale.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationContentVerifier.hpp>

#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Links/DravixLinkPolicy.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::write;
namespace fs = std::filesystem;
using Platform::Foundation::URL;
using Error = NotificationContentVerifierError;

using Testing::ScopedLocale;

// The process id keeps test processes apart and the name keeps rows apart. Leftovers at the same
// path are deleted first, so a file a row leaves out is really missing.
fs::path freshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("ruvo-modal-package-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// info.json texts: the complete record, and variants missing or mistyping one key.
constexpr const char* fullInfo = R"({
    "title": {"en": "Clean faster", "de": "Schneller putzen"},
    "actionTitle": {"en": "Try it"},
    "description": {"en": "A short tour", "de": "Eine kurze Tour"},
    "dimensions": {"width": 640, "height": 480},
    "videoFormat": "landscape"
})";
constexpr const char* englishOnlyInfo = R"({"title": {"en": "Clean faster"}, "actionTitle": {"en": "Try it"},
    "description": {"en": "A short tour"}, "dimensions": {"width": 640, "height": 480}})";
// Empty actionTitle and description objects are accepted, and their texts come out as absent. The
// 1 by 1 size still passes, next to the refused 0.
constexpr const char* emptyTextsInfo = R"({"title": {"en": "Clean faster"}, "actionTitle": {}, "description": {},
    "dimensions": {"width": 1, "height": 1}})";
// Dimensions are required even though a link makes the size irrelevant, so this record counts as
// unreadable and not as remote content.
constexpr const char* noDimensionsInfo = R"({"title": {"en": "Clean faster"}, "actionTitle": {}, "description": {},
    "actionURL": "https://example.com/tour"})";
constexpr const char* noActionTitleInfo = R"({"title": {"en": "Clean faster"}, "description": {},
    "dimensions": {"width": 640, "height": 480}})";
// The bad value sits under de while the row reads as en: one mistyped language spoils the whole
// record, not just its own text.
constexpr const char* numberInTitleInfo = R"({"title": {"en": "Clean faster", "de": 7}, "actionTitle": {},
    "description": {}, "dimensions": {"width": 640, "height": 480}})";
constexpr const char* textWidthInfo = R"({"title": {"en": "Clean faster"}, "actionTitle": {}, "description": {},
    "dimensions": {"width": "640", "height": 480}})";

// Splices the URL into the JSON text unescaped, so pass only text without quotes or backslashes.
// withActionURL("tour.html") yields a 640 by 480 record whose link is the relative tour.html.
std::string withActionURL(const std::string& url, int width = 640, int height = 480) {
    return R"({"title": {"en": "Clean faster"}, "actionTitle": {"en": "Try it"}, "description": {},
        "actionURL": ")" +
           url + R"(", "dimensions": {"width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           "}}";
}

// Carries no actionURL, so the size matters. withDimensions(640, -1) still decodes, and the
// negative height has to be caught by the later size check.
std::string withDimensions(int width, int height) {
    return R"({"title": {"en": "Clean faster"}, "actionTitle": {}, "description": {}, "dimensions": {"width": )" +
           std::to_string(width) + R"(, "height": )" + std::to_string(height) + "}}";
}

/// What the test writes into the package folder.
struct Package {
    // Rows fill these fields by position: {fullInfo, {"en"}, true, false, true} means a page for
    // en and an icon path that is a folder. Reordering the fields would change what the rows mean.
    std::optional<std::string> info; // none: no info.json
    std::vector<std::string> pages;  // languages with a page
    bool icon = true;
    bool infoIsFolder = false;
    bool iconIsFolder = false;
};

/// The content a row expects; the icon is always the folder's "icon.png".
struct Expected {
    std::string title;
    std::optional<std::string> actionTitle;
    std::optional<std::string> description;
    std::optional<std::string> pageLanguage; // local content; none for remote
    Platform::Views::Size size;
    std::optional<std::string> remoteURL;
    std::optional<std::string> videoFormat;

    // Builds the expected value from the same folder URL the verifier receives, so equality also
    // covers how the page and icon URLs are formed. A row without remoteURL must set pageLanguage,
    // because the local branch dereferences it unchecked; a remote row's size is not used.
    [[nodiscard]] NotificationModalContent content(const URL& folder) const {
        auto type = remoteURL ? NotificationModalContentType::remote(*URL::parse(*remoteURL))
                              : NotificationModalContentType::local(
                                    folder.appendingPathComponent("content/" + *pageLanguage + ".html"), size);
        return NotificationModalContent{title,
                                        actionTitle,
                                        description,
                                        std::move(type),
                                        folder.appendingPathComponent("icon.png"),
                                        Platform::ModalVideo::ModalVideoFormat(videoFormat)};
    }
};

struct Case {
    const char* name;
    Package package;
    const char* locale;
    std::optional<bool> webLink; // the link policy's answer on "actionURL"; none when it is not a URL or absent
    std::variant<Expected, Error> outcome;
};

// Some rows hold several faults at once, and the expected error tells which check comes first.
// With no page and a 0 by 0 size the missing page is reported, so the page check precedes the size
// check; with neither page nor icon it is again the page. A missing title translation is reported
// ahead of the link, page and size.
TEST(NotificationContentVerifier, VerifiesPackageFoldersInItsOrder) {
    const Expected englishLocal{"Clean faster", "Try it", "A short tour", "en", {640, 480}, {}, "landscape"};
    // Links split three ways: text that does not parse as a URL is ignored and the local page is
    // used, a parsed URL the policy refuses is an error even when a page exists, and an accepted
    // link needs no page or size but still needs an icon.
    const std::vector<Case> cases{
        {"no info.json", {{}, {"en"}}, "en_US.UTF-8", {}, Error::infoNotFound()},
        {"info.json a folder", {fullInfo, {"en"}, true, true}, "en_US.UTF-8", {}, Error::infoNotFound()},
        {"info.json not JSON", {"{\"title\":", {"en"}}, "en_US.UTF-8", {}, Error::infoNotFound()},
        {"no dimensions, remote", {noDimensionsInfo, {"en"}}, "en_US.UTF-8", {}, Error::infoNotFound()},
        {"no actionTitle", {noActionTitleInfo, {"en"}}, "en_US.UTF-8", {}, Error::infoNotFound()},
        {"a number inside title", {numberInTitleInfo, {"en"}}, "en_US.UTF-8", {}, Error::infoNotFound()},
        {"width as text", {textWidthInfo, {"en"}}, "en_US.UTF-8", {}, Error::infoNotFound()},
        {"title lacks de",
         {englishOnlyInfo, {"en", "de"}},
         "de_DE.UTF-8",
         {},
         Error::missingLocalizedContent("title", "de")},
        {"title lacks de, remote",
         {R"({"title": {"en": "x"}, "actionTitle": {}, "description": {},
            "actionURL": "https://example.com", "dimensions": {"width": 0, "height": 0}})",
          {}},
         "de_DE.UTF-8",
         {},
         Error::missingLocalizedContent("title", "de")},
        {"locale without a language reads en", {fullInfo, {"en", "de"}}, "C", {}, englishLocal},
        {"POSIX locale reads en", {fullInfo, {"en"}}, "POSIX", {}, englishLocal},
        {"local content", {fullInfo, {"en"}}, "en_GB.UTF-8", {}, englishLocal},
        {"de texts, actionTitle lacks de",
         {fullInfo, {"en", "de"}},
         "de_AT",
         {},
         Expected{"Schneller putzen", {}, "Eine kurze Tour", "de", {640, 480}, {}, "landscape"}},
        {"page only for en, reader de", {fullInfo, {"en"}}, "de_DE.UTF-8", {}, Error::missingLocalContent("de")},
        {"actionURL not a URL counts as absent",
         {withActionURL("not a url"), {"en"}},
         "en_US.UTF-8",
         {},
         Expected{"Clean faster", "Try it", {}, "en", {640, 480}, {}, {}}},
        {"actionURL refused, page present",
         {withActionURL("http://Example.com/tour?a=1"), {"en"}},
         "en_US.UTF-8",
         false,
         Error::unverifiedRemoteContent("http://Example.com/tour?a=1")},
        {"actionURL relative, refused",
         {withActionURL("tour.html"), {"en"}},
         "en_US.UTF-8",
         false,
         Error::unverifiedRemoteContent("tour.html")},
        {"web link, no page, zero dimensions",
         {withActionURL("https://example.com/tour", 0, 0), {}},
         "en_US.UTF-8",
         true,
         Expected{"Clean faster", "Try it", {}, {}, {}, "https://example.com/tour", {}}},
        {"web link, no icon",
         {withActionURL("https://example.com/tour"), {}, false},
         "en_US.UTF-8",
         true,
         Error::missingIcon()},
        {"width 0", {withDimensions(0, 480), {"en"}}, "en_US.UTF-8", {}, Error::invalidDimensions()},
        {"negative height", {withDimensions(640, -1), {"en"}}, "en_US.UTF-8", {}, Error::invalidDimensions()},
        {"no page, zero dimensions", {withDimensions(0, 0), {}}, "en_US.UTF-8", {}, Error::missingLocalContent("en")},
        {"page without icon", {fullInfo, {"en"}, false}, "en_US.UTF-8", {}, Error::missingIcon()},
        {"neither page nor icon", {fullInfo, {}, false}, "en_US.UTF-8", {}, Error::missingLocalContent("en")},
        {"empty actionTitle and description",
         {emptyTextsInfo, {"en"}},
         "en_US.UTF-8",
         {},
         Expected{"Clean faster", {}, {}, "en", {1, 1}, {}, {}}},
        {"a folder named icon.png", {fullInfo, {"en"}, true, false, true}, "en_US.UTF-8", {}, englishLocal},
    };

    const auto files = std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>();
    // One verifier serves the table and is built before any row sets its locale, so the rows can
    // pass only if the language is read inside verify.
    const NotificationContentVerifier verifier(files);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = freshFolder("case-" + std::to_string(index++));
        if (c.package.infoIsFolder) {
            fs::create_directories(folder / "info.json");
        } else if (c.package.info) {
            write(folder / "info.json", *c.package.info);
        }
        for (const std::string& language : c.package.pages) {
            write(folder / "content" / (language + ".html"), "<p>" + language + "</p>");
        }
        // A directory called icon.png is expected to pass, because the icon is only tested for
        // existence; a directory called info.json fails, since that one has to yield text.
        if (c.package.iconIsFolder) {
            fs::create_directories(folder / "icon.png");
        } else if (c.package.icon) {
            write(folder / "icon.png", "\x89PNG");
        }
        // Confirms the row's assumption about the link policy on its own, so a change in the
        // policy shows up here first. The ASSERT guards the dereferences after it.
        if (c.webLink && c.package.info) {
            const auto info = NotificationContentVerifier::decodeInfo(*c.package.info);
            ASSERT_TRUE(info && info->actionURL);
            EXPECT_EQ(Platform::Links::DravixLinkPolicy::isWebLink(*URL::parse(*info->actionURL)), *c.webLink);
        }

        // Has to be alive during verify; its scope ends with the iteration, before the next row
        // sets another locale.
        const ScopedLocale locale(c.locale);
        const URL folderURL = URL::fileURL(folder, true);
        const auto result = verifier.verify(folderURL);
        if (const auto* expected = std::get_if<Expected>(&c.outcome)) {
            ASSERT_TRUE(result.has_value()) << result.error().description();
            EXPECT_EQ(*result, expected->content(folderURL));
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), std::get<Error>(c.outcome)) << result.error().description();
        }
    }
    fs::remove_all(fs::temp_directory_path() / ("ruvo-modal-package-" + std::to_string(::getpid())));
}

// Uses a recorded file store under /p, so nothing real is read. The full call list is compared,
// which makes an extra, repeated or reordered file access fail.
TEST(NotificationContentVerifier, OnlyTestsExistenceAndReadsInfoOnce) {
    const ScopedLocale locale("en_US.UTF-8");
    struct Case {
        const char* name;
        std::string info;
        std::vector<std::string> calls;
    };
    // The remote row has en.html in the store, yet no call for it may appear. The unreadable row
    // holds "[]", valid JSON that is not an object, and must stop after the one read.
    const std::vector<Case> cases{
        {"local",
         fullInfo,
         {"fileExistsAtPath /p/info.json", "dataAt /p/info.json", "fileExistsAtPath /p/content/en.html",
          "fileExistsAtPath /p/icon.png"}},
        {"remote",
         withActionURL("https://example.com/tour"),
         {"fileExistsAtPath /p/info.json", "dataAt /p/info.json", "fileExistsAtPath /p/icon.png"}},
        {"unreadable", "[]", {"fileExistsAtPath /p/info.json", "dataAt /p/info.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto files = std::make_shared<Platform::FileKeeper::Testing::RecordingFileKeeperService>();
        files->addFile("/p/info.json", c.info);
        files->addFile("/p/content/en.html", "<p>en</p>");
        files->addFile("/p/icon.png", "\x89PNG");
        (void)NotificationContentVerifier(files).verify(URL::fileURL("/p", true));
        EXPECT_EQ(files->calls(), c.calls);
    }
}

TEST(NotificationContentVerifierError, DescribesEachCaseWithItsPayload) {
    EXPECT_EQ(Error::missingLocalizedContent("title", "de").description(),
              "The package has no title for the language \"de\".");
    EXPECT_EQ(Error::unverifiedRemoteContent("http://example.com").description(),
              "The package's remote content is not a verified web link: http://example.com");
    EXPECT_NE(Error::missingLocalContent("de"), Error::missingLocalContent("en"));
    EXPECT_NE(Error::missingLocalizedContent("title", "de"), Error::missingLocalContent("de"));
}

TEST(NotificationContentVerifierError, TextualFormNamesTheCaseWithItsLabelledPayload) {
    const std::pair<Error, const char*> cases[] = {
        {Error::missingLocalizedContent("title", "de"), R"(missingLocalizedContent(field: "title", locale: "de"))"},
        {Error::missingLocalContent("de"), R"(missingLocalContent(locale: "de"))"},
        {Error::unverifiedRemoteContent(R"(http://a/"q"\)"), R"(unverifiedRemoteContent(url: "http://a/\"q\"\\"))"},
        {Error::infoNotFound(), "infoNotFound"},
        {Error::invalidDimensions(), "invalidDimensions"},
        {Error::missingIcon(), "missingIcon"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.textualForm(), text);
    }
}

TEST(ModalFolderName, RefusesNamesThatLeaveOrClashInTheStorageDirectory) {
    using namespace std::string_literals;
    struct Case {
        // A std::string and not a C string, because two ids contain a zero byte: with the s suffix
        // "..\0tail" keeps its 7 bytes, while a C string would end after the two dots.
        std::string id;
        bool usable;
    };
    // After notifications.json and a dot, six letters or digits are refused: Ab12xZ is, while
    // Ab12x (five), Ab12xZ9 (seven) and Ab-2xZ (a hyphen) are usable. The suffix bad is refused by
    // name and case, so bak and BAD pass. A leading dot alone is allowed, as .hidden shows.
    const std::vector<Case> cases{
        {"", false},
        {".", false},
        {"..", false},
        {"/", false},
        {"a/b", false},
        {"../promo", false},
        {".staging", false},
        {"notifications.json", false},
        {"notifications.json.bad", false},
        {"notifications.json.Ab12xZ", false},
        {"notifications.json.000000", false},
        {"..\0tail"s, false},
        {"promo\0"s, false},
        {"Notifications.json", true},
        {".Staging", true},
        {"...", true},
        {".hidden", true},
        {"spring-promo-2024", true},
        {"notifications.json.bak", true},
        {"notifications.json.Ab12x", true},
        {"notifications.json.Ab12xZ9", true},
        {"notifications.json.Ab-2xZ", true},
        {"notifications.json.BAD", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isUsableModalFolderName(c.id), c.usable) << '"' << c.id << '"' << " of " << c.id.size() << " bytes";
    }
}

} // namespace
} // namespace NoticeBoardUI
