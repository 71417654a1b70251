#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <Platform/Foundation/Data.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Data;
using Platform::Foundation::Date;

Data fixture(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/messages/" + name, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    EXPECT_TRUE(file.good()) << name;
    return Data::fromString(contents.str());
}

/// Every field of an expected model, written out by hand; the memberwise initialiser stores them as given.
struct Expected {
    std::string id{};
    std::string threadId{};
    std::string snippet{};
    std::optional<std::string> subject{};
    std::optional<std::string> from{};
    std::optional<std::string> senderEmail{};
    std::optional<std::string> senderDomain{};
    std::optional<std::string> date{};
    std::optional<std::int64_t> internalDate{};
    std::optional<std::int64_t> sizeEstimate{};
    std::optional<std::string> mimeType{};
    std::vector<std::string> labelIds{};
    bool hasAttachments = false;
    std::int64_t attachmentCount = 0;
    std::int64_t attachmentTotalBytes = 0;
    std::vector<GmailAttachmentModel> attachments{};
    std::optional<std::string> listUnsubscribe{};
    bool listUnsubscribePostOneClick = false;
    bool isMailingList = false;
    std::optional<std::string> listID{};
    bool hasListIDInformation = true;
    std::optional<std::string> bodyPlain{};
    std::optional<std::string> bodyHTML{};
    std::optional<std::string> accountEmail{};
    std::optional<std::string> to{};

    [[nodiscard]] GmailMessageModel model() const {
        return GmailMessageModel(id, threadId, snippet, subject, from, senderEmail, senderDomain, date, internalDate,
                                 sizeEstimate, mimeType, labelIds, hasAttachments, attachmentCount,
                                 attachmentTotalBytes, attachments, listUnsubscribe, listUnsubscribePostOneClick,
                                 isMailingList, listID, hasListIDInformation, bodyPlain, bodyHTML, accountEmail, to);
    }
};

GmailMessageModel parsed(const std::string& name, std::optional<std::string> account = std::nullopt) {
    auto model = GmailMessageModel::parse(fixture(name), std::move(account));
    if (!model) {
        ADD_FAILURE() << name << " gave no model";
        return Expected{.id = "none"}.model();
    }
    return *model;
}

TEST(GmailMessageGolden, IdOnlyBodyGivesEmptyDefaults) {
    const auto model = parsed("id-only.json");
    EXPECT_EQ(model, Expected{.id = "18e0c1a2b3c4d5e6"}.model());
    EXPECT_FALSE(model.parsedDate());
    EXPECT_FALSE(model.isMailingList());
    EXPECT_TRUE(model.hasListIDInformation());
    EXPECT_FALSE(model.isUnread());
}

TEST(GmailMessageGolden, NestedMultipartListsAttachmentsInPreOrderAndTakesBodiesFromParts) {
    const auto model = parsed("nested-multipart.json", "me@example.org");
    const std::vector<GmailAttachmentModel> attachments = {
        {"0.1.1", "logo.png", "image/png", 120, "att-logo", "logo@example.com", std::nullopt},
        {"1", "report.pdf", "application/pdf", 2048, "att-report", std::nullopt, std::nullopt},
        {"1.0", std::nullopt, "application/octet-stream", 5, "att-inner", std::nullopt, std::nullopt},
    };
    const Expected expected{
        .id = "18e0c1a2b3c4d5e7",
        .threadId = "18e0c1a2b3c4d500",
        .snippet = "Quarterly report attached",
        .subject = "Quarterly report",
        .from = "Alice Example <Alice@Example.COM>",
        .senderEmail = "alice@example.com",
        .senderDomain = "example.com",
        .date = "Tue, 5 Mar 2024 10:40:00 +0000",
        .internalDate = 1709635200000,
        .sizeEstimate = 4096,
        .mimeType = "multipart/mixed",
        .labelIds = {"INBOX", "UNREAD", "CATEGORY_UPDATES"},
        .hasAttachments = true,
        .attachmentCount = 3,
        .attachmentTotalBytes = 2173,
        .attachments = attachments,
        .bodyPlain = "Hello",
        .bodyHTML = "<p>Hi</p>",
        .accountEmail = "me@example.org",
        .to = "bob@example.org",
    };
    EXPECT_EQ(model, expected.model());
    ASSERT_TRUE(model.parsedDate());
    EXPECT_EQ(model.parsedDate()->timeIntervalSince1970(), 1709635200.0);
    EXPECT_TRUE(model.isInbox());
    EXPECT_TRUE(model.isUnread());
    EXPECT_FALSE(model.isStarred());
    EXPECT_FALSE(model.isTrash());
}

TEST(GmailMessageGolden, InlineImageWithContentIDAndDataIsAnAttachmentOnlyWhenTheDataIsNotEmpty) {
    const Expected withData{
        .id = "18e0c1a2b3c4d5e8",
        .mimeType = "multipart/related",
        .hasAttachments = true,
        .attachmentCount = 1,
        .attachmentTotalBytes = 2,
        .attachments = {{"1", std::nullopt, "image/png", 2, std::nullopt, "img1@mail.example",
                         Data(std::vector<std::uint8_t>{0xFB, 0xFF})}},
        .bodyHTML = "<p>Hi</p>",
    };
    EXPECT_EQ(parsed("inline-image.json"), withData.model());

    const Expected emptyData{.id = "18e0c1a2b3c4d5e9", .mimeType = "multipart/related", .bodyHTML = "<p>Hi</p>"};
    EXPECT_EQ(parsed("inline-image-empty-data.json"), emptyData.model());
}

TEST(GmailMessageGolden, OneClickUnsubscribeInOddCaseAndSpacing) {
    const Expected expected{
        .id = "18e0c1a2b3c4d5ea",
        .from = "News <news@lists.example.com>",
        .senderEmail = "news@lists.example.com",
        .senderDomain = "lists.example.com",
        .mimeType = "text/plain",
        .listUnsubscribe = "<https://lists.example.com/u/1>, <mailto:u@lists.example.com>",
        .listUnsubscribePostOneClick = true,
        .isMailingList = true,
        .bodyPlain = "Bye",
    };
    EXPECT_EQ(parsed("unsubscribe.json"), expected.model());
}

TEST(GmailMessageGolden, ListIdentifiers) {
    EXPECT_EQ(
        parsed("list-id-brackets.json"),
        (Expected{
             .id = "18e0c1a2b3c4d5eb", .mimeType = "text/plain", .isMailingList = true, .listID = "news.example.com"})
            .model());
    EXPECT_EQ(parsed("list-id-empty-brackets.json"),
              (Expected{.id = "18e0c1a2b3c4d5ec", .isMailingList = true}).model());

    // 1200 characters of two scalars each: cut by characters, not bytes or scalars, then lower-cased.
    std::string cut;
    for (int i = 0; i < 998; ++i) {
        cut += "e\u0301";
    }
    EXPECT_EQ(parsed("list-id-long.json"),
              (Expected{.id = "18e0c1a2b3c4d5ed", .isMailingList = true, .listID = cut}).model());
}

TEST(GmailMessageGolden, TheLastSubjectWinsAndANonTextOneClearsIt) {
    EXPECT_EQ(parsed("two-subjects.json"), (Expected{.id = "18e0c1a2b3c4d5ee", .subject = "Second"}).model());
    EXPECT_EQ(parsed("subject-not-text.json"), (Expected{.id = "18e0c1a2b3c4d5ef"}).model());
}

TEST(GmailMessageGolden, InternalDateOutranksTheDateHeader) {
    const auto model = parsed("internal-date.json");
    EXPECT_EQ(
        model,
        (Expected{.id = "18e0c1a2b3c4d5f0", .date = "Tue, 05 Mar 2024 10:40:00 +0000", .internalDate = 1000}).model());
    ASSERT_TRUE(model.parsedDate());
    EXPECT_EQ(*model.parsedDate(), Date::fromTimeIntervalSince1970(1.0));
}

} // namespace
} // namespace MailboxGateway
