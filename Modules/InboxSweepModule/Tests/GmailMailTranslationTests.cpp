/*
 * Checks the free functions that translate Gmail messages, headers, errors and batch outcomes into
 * the domain's types. Most tests fill a GmailMessageFields, build a message from it and compare
 * one translated value; larger sets of cases are kept in tables. The inline image tests also read
 * a recording log, because a part that is not written into the body is reported there. The last
 * group covers what the performer and provider depend on: mapping exceptions to failures and
 * keeping the caller's order of ids and senders.
 */
#include <InboxSweepModule/Common/Sources/Gmail/GmailMailTranslation.hpp>
#include <InboxSweepModule/Testing/GmailMessageFields.hpp>

#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailFailureKind.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/HTTP/URLError.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::AttachmentSizeClass;
using InboxSweepModuleDomain::MailID;
using InboxSweepModuleDomain::MailingListIdentity;
using InboxSweepModuleDomain::MailKind;
using InboxSweepModuleDomain::MailUnsubscribeCapability;
using InboxSweepModuleDomain::Sender;
using InboxSweepModuleDomain::UnsubscribeResult;
using MailboxGateway::GmailAttachmentModel;
using Platform::Foundation::Data;
using Testing::GmailMessageFields;

// Builds a part whose content is one repeated byte, the same one dataURI uses, so the expected
// text follows from the size alone. With 0 bytes the part has no data at all, not an empty block.
GmailAttachmentModel inlinePart(std::string partId, std::optional<std::string> contentID, std::size_t bytes,
                                std::optional<std::string> mimeType = "image/png") {
    std::optional<Data> data;
    if (bytes > 0) {
        data = Data(std::vector<std::uint8_t>(bytes, 0x42));
    }
    return GmailAttachmentModel(std::move(partId), std::nullopt, std::move(mimeType), static_cast<std::int64_t>(bytes),
                                std::nullopt, std::move(contentID), data);
}

TEST(GmailMailTranslation, SenderAddressFallsBackToTheAccountLowerCased) {
    GmailMessageFields fields;
    // A name without an address, so the account's address is used, in lower case. Without an
    // account the address is empty, and an explicit sender address takes precedence over both.
    fields.from = "Ada";
    EXPECT_EQ(makeMail(fields.make(), "Ada@Example.COM").sender().address(), "ada@example.com");
    EXPECT_EQ(makeMail(fields.make(), std::nullopt).sender().address(), "");
    fields.senderEmail = "Bob@Example.com";
    EXPECT_EQ(makeMail(fields.make(), "ada@example.com").sender().address(), "bob@example.com");

    // A message with nothing filled in still gives a mail: a missing date becomes the start of
    // 1970, and missing size and subject become 0 and empty text.
    const auto mail = makeMail(GmailMessageFields{}.make(), std::nullopt);
    EXPECT_EQ(mail.date(), Platform::Foundation::Date::fromTimeIntervalSince1970(0));
    EXPECT_EQ(mail.size(), 0);
    EXPECT_EQ(mail.subject(), "");
}

TEST(GmailMailTranslation, HeaderTexts) {
    // Outer spaces and the quotes around the name are removed, for double and single quotes alike.
    EXPECT_EQ(senderDisplayName("  \"Jane Roe\" <jane@example.com>"), "Jane Roe");
    EXPECT_EQ(senderDisplayName("'Jane'\n<jane@example.com>"), "Jane");
    // Without angle brackets the text is a bare address, not a name. In the same way, a name that
    // is empty once its quotes are gone counts as none, so a caller can fall back to the address.
    EXPECT_EQ(senderDisplayName("jane@example.com"), std::nullopt);
    EXPECT_EQ(senderDisplayName("<jane@example.com>"), std::nullopt);
    EXPECT_EQ(senderDisplayName("\"\" <jane@example.com>"), std::nullopt);
    EXPECT_EQ(senderDisplayName(std::nullopt), std::nullopt);

    // Each run of spaces, tabs and line breaks becomes one space, and both ends are trimmed, so a
    // folded header reads as one line.
    EXPECT_EQ(normalizedSubject("  Hello  \n\t World \n\n"), "Hello World");
    EXPECT_EQ(normalizedSubject(std::nullopt), "");
}

TEST(GmailMailTranslation, EntityDecoding) {
    // What cannot be decoded stays exactly as it was. Names are case-sensitive, so &AMP; remains,
    // while the x of a hexadecimal number may be either case: 0x41 is 65, an A. Surrogates such as
    // D800 and values above 10FFFF are no characters and stay. 4294967296 is 2 to the power of 32,
    // which would wrap to 0 in a 32-bit number, so the parser must notice the overflow. In &&amp;
    // the first ampersand is plain text and must not swallow the entity after it.
    const std::vector<std::pair<std::string, std::string>> table{
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&#x41;&#X41;&#66;", "AAB"},
        {"&lt;b&gt; &quot;q&quot; &apos;a&apos; x&nbsp;y", "<b> \"q\" 'a' x\u00A0y"},
        {"&unknown; &AMP;", "&unknown; &AMP;"},
        {"&#xD800; &#x110000; &#; &#x; &#12a;", "&#xD800; &#x110000; &#; &#x; &#12a;"},
        {"&#4294967296;", "&#4294967296;"},
        {"fish & chips", "fish & chips"},
        {"&&amp;", "&&"},
        {"a & b &amp; c", "a & b & c"},
        {"no ampersand", "no ampersand"},
    };
    for (const auto& [input, expected] : table) {
        EXPECT_EQ(decodingHTMLEntities(input), expected) << input;
    }
}

TEST(GmailMailTranslation, NoReplyAndKinds) {
    // Case, hyphens, underscores and dots do not matter, so DO_NOT.reply counts as donotreply. The
    // match is on the beginning of the name: noreply.team passes, while info-noreply in the list
    // below does not.
    for (const std::string address : {"No-Reply@x.com", "DO_NOT.reply@x.com", "noreply.team@x.com", "@noreply@x"}) {
        EXPECT_TRUE(isNoReplyAddress(address)) << address;
    }
    for (const std::string address : {"reply@x.com", "info-noreply@x.com", "@", ""}) {
        EXPECT_FALSE(isNoReplyAddress(address)) << address;
    }
    EXPECT_FALSE(isNoReplyAddress(std::nullopt));

    GmailMessageFields fields;
    // The noReply kind comes from this address and the others from labels. Label_7 matches no kind
    // and is passed over without an error.
    fields.senderEmail = "no-reply@shop.example";
    fields.labelIds = {"INBOX", "CATEGORY_PROMOTIONS", "UNREAD", "inbox", "Label_7"};
    EXPECT_EQ(mailKinds(fields.make()), (InboxSweepModuleDomain::MailKindSet{MailKind::inbox, MailKind::promotions,
                                                                             MailKind::unread, MailKind::noReply}));
}

TEST(GmailMailTranslation, AttachmentSizeClasses) {
    struct Case {
        bool hasAttachments;
        std::int64_t count;
        std::int64_t total;
        AttachmentSizeClass expected;
    };
    // The limits are checked at their edges. 5,242,880 bytes is 5 times 1024 times 1024 and
    // already large; one byte less is average. 1,048,575 is one byte below 1024 times 1024 and
    // still small. A total of zero or less, a count of 0 or a missing attachment flag each give
    // withoutAttachments, however large the other numbers are.
    const std::vector<Case> table{
        {true, 1, 5'242'880, AttachmentSizeClass::large},
        {true, 2, 5'242'879, AttachmentSizeClass::average},
        {true, 1, 1'048'575, AttachmentSizeClass::small},
        {true, 1, 0, AttachmentSizeClass::withoutAttachments},
        {true, 1, -5, AttachmentSizeClass::withoutAttachments},
        {true, 0, 9'000'000, AttachmentSizeClass::withoutAttachments},
        {false, 3, 9'000'000, AttachmentSizeClass::withoutAttachments},
    };
    for (const auto& c : table) {
        GmailMessageFields fields;
        fields.hasAttachments = c.hasAttachments;
        fields.attachmentCount = c.count;
        fields.attachmentTotalBytes = c.total;
        // The total and the count are printed because the loop would otherwise not show which row
        // failed.
        EXPECT_EQ(attachmentSizeClass(fields.make()), c.expected) << c.total << " " << c.count;
    }
}

TEST(GmailMailTranslation, UnsubscribeCapabilityAndListIdentity) {
    GmailMessageFields fields;
    EXPECT_EQ(unsubscribeCapability(fields.make()), MailUnsubscribeCapability::unavailable());
    // A mail address alone cannot be used with one click, so it has to be handled by hand.
    fields.listUnsubscribe = "<mailto:leave@list.example>";
    EXPECT_EQ(unsubscribeCapability(fields.make()), MailUnsubscribeCapability::manual());
    // The https link is chosen although the mail address comes first, and its query is kept as
    // written.
    fields.listUnsubscribe = "<mailto:leave@list.example>, <https://list.example/u?x=1>";
    fields.listUnsubscribePostOneClick = true;
    EXPECT_EQ(unsubscribeCapability(fields.make()), MailUnsubscribeCapability::oneClick("https://list.example/u?x=1"));

    GmailMessageFields list;
    list.listID = "News.Example.COM";
    // An id is present but the message does not say that list information was recorded, so the
    // answer is unknown. Absent is a firmer statement: the information was recorded and there is
    // no id. Mixing the two would treat unexamined mail as mail without a list.
    EXPECT_EQ(listIdentity(list.make()), MailingListIdentity::unknown());
    list.hasListIDInformation = true;
    EXPECT_EQ(listIdentity(list.make()), MailingListIdentity::known(MailingListIdentity::Token("news.example.com")));
    // An empty id and no id mean the same once the information is marked as recorded.
    list.listID = "";
    EXPECT_EQ(listIdentity(list.make()), MailingListIdentity::absent());
    list.listID = std::nullopt;
    EXPECT_EQ(listIdentity(list.make()), MailingListIdentity::absent());
}

struct InlineFixture {
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    Platform::LogKit::LogCategory category{"email.cleanup", log};

    // Checks level, category and file label of each line, so an error logged in place of a warning
    // would fail the test that asks.
    [[nodiscard]] std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.level, Platform::LogKit::LogLevel::warning);
            EXPECT_EQ(line.category, "email.cleanup");
            EXPECT_EQ(line.file, "InboxSweepModule/GmailMailTranslation");
            texts.push_back(line.message);
        }
        return texts;
    }
};

// Produces the text expected in place of a cid reference. The type is inserted as given, since the
// translation keeps its letter case.
std::string dataURI(std::size_t bytes, const std::string& type = "image/png") {
    return "data:" + type + ";base64," + Data(std::vector<std::uint8_t>(bytes, 0x42)).base64EncodedString();
}

TEST(GmailMailTranslation, LongerContentIDsAreWrittenFirst) {
    InlineFixture f;
    GmailMessageFields fields;
    // The id img1 is the beginning of img10. If the shorter one were replaced first, the second
    // reference would turn into the data of img1 followed by a stray 0. The reference is also
    // written as Cid:IMG10 while the part says img10, so the search has to ignore case.
    fields.bodyHTML = R"(<img src="cid:img1"><img src="Cid:IMG10">)";
    fields.attachments = {inlinePart("1", "img1", 3), inlinePart("2", "img10", 6, "IMAGE/JPEG")};
    EXPECT_EQ(htmlBodyWithInlineImages(fields.make(), f.category),
              "<img src=\"" + dataURI(3) + "\"><img src=\"" + dataURI(6, "IMAGE/JPEG") + "\">");
    EXPECT_TRUE(f.warnings().empty());
}

TEST(GmailMailTranslation, BodiesWithoutReferencesStayAndAbsentOnesAreNone) {
    InlineFixture f;
    GmailMessageFields fields;
    // Without an HTML body the result is none and not empty text, so a caller can tell the two
    // apart.
    EXPECT_EQ(htmlBodyWithInlineImages(fields.make(), f.category), std::nullopt);
    fields.bodyHTML = "<p>plain</p>";
    // The part is valid but the body does not refer to it, so the body comes back unchanged.
    fields.attachments = {inlinePart("1", "img1", 3)};
    EXPECT_EQ(htmlBodyWithInlineImages(fields.make(), f.category), "<p>plain</p>");
}

TEST(GmailMailTranslation, InlinePartsOverTheBoundAreReported) {
    InlineFixture f;
    // 4 times 1024 times 1024 bytes. The bound itself is still allowed: the part edge, exactly
    // this size, is written in, and big, one byte larger, is not.
    constexpr std::size_t bound = 4'194'304;
    GmailMessageFields fields;
    fields.bodyHTML = "<img src=\"cid:big\"><img src=\"cid:edge\"><img src=\"cid:doc\"><img src=\"cid:gone\">";
    // The first four parts are referenced by the body, and three of them have a reason to be
    // skipped: size, type and missing bytes. The part unused is too large as well but is not
    // referenced, and the last one has no id that a body could refer to.
    fields.attachments = {inlinePart("1.1", "big", bound + 1),
                          inlinePart("1.2", "edge", bound),
                          inlinePart("1.3", "doc", 4, "application/pdf"),
                          inlinePart("1.4", "gone", 0),
                          inlinePart("1.5", "unused", bound + 1),
                          inlinePart("1.6", std::nullopt, 4)};
    const auto body = htmlBodyWithInlineImages(fields.make(), f.category);
    ASSERT_TRUE(body);
    EXPECT_NE(body->find("<img src=\"" + dataURI(bound) + "\">"), std::string::npos);
    // A skipped part leaves its reference in the body as it was; the rest of the body is still
    // processed.
    EXPECT_NE(body->find("cid:big"), std::string::npos);
    const std::string prefix = "Email Preview: an inline part was not written into the body (partId=";
    // Warnings follow the order of the attachments. Parts 1.5 and 1.6 are missing from the list
    // because only referenced parts are reported.
    EXPECT_EQ(f.warnings(), (std::vector<std::string>{
                                prefix + "1.1, bytes=4194305, reason: over the size bound at 4194305 bytes)",
                                prefix + "1.3, bytes=4, reason: not an image)",
                                prefix + "1.4, bytes=0, reason: no bytes)",
                            }));
    // The reason for the part without an id does exist; it is only visible by asking for it
    // directly, because the body pass has nothing to report.
    EXPECT_EQ(inlineImageSkipReason(fields.attachments[5]), "no Content-ID");
}

// An error that carries a failure kind through the interface, without being one of the gateway's
// own errors. It shows that the mapping goes by the interface and not by concrete types.
struct KindCarrying final : Platform::Core::Error, MailboxGateway::GmailFailureKindCarrying {
    explicit KindCarrying(MailboxGateway::GmailFailureKind kind) : kind(std::move(kind)) {}
    MailboxGateway::GmailFailureKind gmailFailureKind() const override { return kind; }
    std::string description() const override { return "carrying"; }
    MailboxGateway::GmailFailureKind kind;
};

TEST(GmailMailTranslation, FailureMapping) {
    using Case = MailFailure::Case;
    using Kind = MailboxGateway::GmailFailureKind;
    // Cancellation is recognised both as a cancelled task and as a cancelled request, and has no
    // detail text. A status of 429 inside the kind other stays a plain failure named http_429;
    // only the kind rateLimited becomes rateLimited. A URL timeout, a kind without a status and an
    // unrelated exception all end as provider_error.
    const std::vector<std::pair<std::exception_ptr, MailFailure>> table{
        {std::make_exception_ptr(Platform::Concurrency::CancellationError()), {Case::cancelled, ""}},
        {std::make_exception_ptr(Platform::HTTP::URLError(Platform::HTTP::URLError::Code::cancelled)),
         {Case::cancelled, ""}},
        {std::make_exception_ptr(Platform::HTTP::URLError(Platform::HTTP::URLError::Code::timedOut)),
         {Case::failed, "provider_error"}},
        {std::make_exception_ptr(MailboxGateway::GmailAPIClientError::sessionInvalid("a@x")), {Case::unauthorized, ""}},
        {std::make_exception_ptr(MailboxGateway::GmailAPIClientError::rateLimitRetriesExhausted()),
         {Case::rateLimited, ""}},
        {std::make_exception_ptr(KindCarrying(Kind::rateLimited())), {Case::rateLimited, ""}},
        {std::make_exception_ptr(KindCarrying(Kind::authInvalid())), {Case::unauthorized, ""}},
        {std::make_exception_ptr(KindCarrying(Kind::network())), {Case::failed, "network"}},
        {std::make_exception_ptr(KindCarrying(Kind::localFailure())), {Case::failed, "local_storage"}},
        {std::make_exception_ptr(KindCarrying(Kind::parsing())), {Case::failed, "parsing"}},
        {std::make_exception_ptr(KindCarrying(Kind::other(429))), {Case::failed, "http_429"}},
        {std::make_exception_ptr(KindCarrying(Kind::other())), {Case::failed, "provider_error"}},
        {std::make_exception_ptr(std::runtime_error("x")), {Case::failed, "provider_error"}},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The position in the table is printed, as an exception pointer has no readable form.
        EXPECT_EQ(mailFailure(table[i].first), table[i].second) << i;
    }
    // One MailFailure converts to either domain error type, so providers and performers share a
    // single mapping. The detail text is passed on unchanged.
    EXPECT_EQ((MailFailure{Case::failed, "http_503"}.providerError()),
              InboxSweepModuleDomain::MailProviderError::failed("http_503"));
    EXPECT_EQ((MailFailure{Case::cancelled, ""}.actionError()), InboxSweepModuleDomain::MailActionError::cancelled());
}

TEST(GmailMailTranslation, BatchProgressKeepsRequestOrder) {
    // Two mails are done, but without an outcome their ids are unknown, so both lists stay empty.
    MailboxGateway::GmailBatchProgress running{2, 0, 4, false, std::nullopt};
    const auto early = makeBatchProgress(running, {"a", "b", "c", "d"});
    EXPECT_TRUE(early.processed.empty() && early.rejected.empty());
    EXPECT_EQ(early.total, 4);

    // Checks how the lists combine with the request d, c, b, a, z. The ids in the outcome's third
    // list count as processed, which adds a. The id x was not requested and is dropped; z was
    // requested but is in no list, so it appears nowhere.
    MailboxGateway::GmailBatchProgress done{
        4, 1, 4, true, MailboxGateway::GmailBatchOutcome{{"d", "b", "x"}, {{"b", "e"}, {"c", "e"}}, {"a"}}};
    const auto last = makeBatchProgress(done, {"d", "c", "b", "a", "z"});
    // Both results follow the request, not the outcome: d, b, a as processed and c, b as rejected.
    // The id b is in both because the outcome names it twice, so the two sizes must not be added
    // up to get a total.
    EXPECT_EQ(last.processed, (std::vector<MailID>{MailID("d"), MailID("b"), MailID("a")}));
    EXPECT_EQ(last.rejected, (std::vector<MailID>{MailID("c"), MailID("b")}));
    // The total is taken from the progress value; the request has five ids.
    EXPECT_EQ(last.total, 4);
}

TEST(GmailMailTranslation, UnsubscribeOutcomeNamesEverySender) {
    using Outcome = MailboxGateway::GmailUnsubscribeOutcome;
    // There is an entry for other@x, which was not asked about, and none for e@x, which was. The
    // result must follow the list of senders and not the keys here.
    const MailboxGateway::GmailUnsubscribeOutcomes outcomes{{"a@x", Outcome::unsubscribed()},
                                                            {"b@x", Outcome::failed("http_500")},
                                                            {"c@x", Outcome::unanswered("timeout")},
                                                            {"d@x", Outcome::unavailable()},
                                                            {"other@x", Outcome::unsubscribed()}};
    const std::vector<Sender> senders{{"a@x", std::nullopt},
                                      {"b@x", std::nullopt},
                                      {"c@x", std::nullopt},
                                      {"d@x", std::nullopt},
                                      {"e@x", std::nullopt}};
    const auto result = makeUnsubscribeOutcome(outcomes, senders);
    // One result for each of the five senders: other@x is left out and e@x is filled in.
    EXPECT_EQ(result.perSender.size(), 5u);
    EXPECT_EQ(result.perSender.at(senders[0]), UnsubscribeResult::unsubscribed());
    EXPECT_EQ(result.perSender.at(senders[1]), UnsubscribeResult::failed("http_500"));
    EXPECT_EQ(result.perSender.at(senders[2]), UnsubscribeResult::unanswered("timeout"));
    EXPECT_EQ(result.perSender.at(senders[3]), UnsubscribeResult::unavailable());
    // A missing entry becomes unanswered and not failed, since nothing is known about that sender.
    // The text no_outcome separates it from a real answer such as timeout.
    EXPECT_EQ(result.perSender.at(senders[4]), UnsubscribeResult::unanswered("no_outcome"));
}

TEST(GmailMailTranslation, MailCarriesEveryTranslatedField) {
    GmailMessageFields fields;
    fields.id = "abc";
    fields.senderEmail = "news@shop.example";
    fields.from = "Shop <news@shop.example>";
    fields.subject = "Sale\n today";
    fields.snippet = "50% off &amp; more";
    // Gmail gives this date in milliseconds, and the mail's date counts seconds, so
    // 1,700,000,000,000 has to come out as 1,700,000,000.
    fields.internalDate = 1'700'000'000'000;
    fields.sizeEstimate = 2048;
    fields.to = "ada@example.com";
    fields.attachments = {
        GmailAttachmentModel("2", "report.pdf", "application/pdf", 900, "att", std::nullopt, std::nullopt)};
    const auto mail = makeMail(fields.make(), "ada@example.com");
    EXPECT_EQ(mail.id(), MailID("abc"));
    EXPECT_EQ(mail.sender().displayName(), "Shop");
    // Subject and snippet get different treatment: the line break in the subject is folded to one
    // space, and the entity in the snippet is decoded.
    EXPECT_EQ(mail.subject(), "Sale today");
    EXPECT_EQ(mail.snippet(), "50% off & more");
    EXPECT_EQ(mail.date(), Platform::Foundation::Date::fromTimeIntervalSince1970(1'700'000'000));
    EXPECT_EQ(mail.size(), 2048);
    EXPECT_EQ(mail.recipient(), "ada@example.com");
    ASSERT_EQ(mail.attachments().size(), 1u);
    EXPECT_EQ(mail.attachments()[0].name(), "report.pdf");
    EXPECT_EQ(mail.attachments()[0].fileType(), InboxSweepModuleDomain::MailAttachmentFileType::pdf);
}

} // namespace
} // namespace InboxSweepModule
