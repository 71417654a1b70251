/*
 * Checks how Gmail message JSON turns into a GmailMessageModel, together with the text rules
 * behind it: dates, sender addresses, label names, list ids, content ids and URL-safe base64. Most
 * tests are tables: a row holds a fragment of JSON or header text, a small helper wraps it into a
 * complete message, and the getters are compared with the row's expected values. An absent
 * optional and an empty string are different results throughout, so rows spell out which one is
 * meant. The later tests build models and attachments directly to pin what is derived, what is
 * kept as given, and what equality covers.
 */
#include <MailboxGateway/Model/AttachmentData.hpp>
#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Data;
using Platform::Foundation::Date;

using Bytes = std::vector<std::uint8_t>;

// Gives nullopt when parse rejects the body. Tests that dereference the result at once therefore
// depend on their JSON being accepted.
std::optional<GmailMessageModel> parseText(const std::string& json) {
    return GmailMessageModel::parse(Data::fromString(json), std::nullopt);
}

/// A message with the given payload object.
GmailMessageModel withPayload(const std::string& payload, const std::string& more = "") {
    // The extra text is spliced in right after the id, so it must begin with a comma and hold
    // complete members, for example a comma followed by an internalDate member. The payload text
    // must itself be a complete JSON object.
    auto model = parseText(R"({"id": "m1")" + more + R"(, "payload": )" + payload + "}");
    if (!model) {
        // ADD_FAILURE records the failure and lets the function go on. A fatal ASSERT would not
        // compile here, because it returns void while this function must return a model.
        ADD_FAILURE() << payload;
        // A placeholder the caller can still query. It holds nothing but an id, which is enough
        // for parse to accept a message.
        return *parseText(R"({"id": "none"})");
    }
    return *model;
}

/// A message with the given header objects.
GmailMessageModel withHeaders(const std::string& headers) {
    // The caller supplies the commas between header objects. Their order in the text is their
    // order in the list, which matters because repeated names are resolved by position.
    return withPayload(R"({"headers": [)" + headers + "]}");
}

// A model needs a complete JSON object with a text id. The rows cover a numeric id, a missing id,
// a list or bare string at the top level, text that is not JSON, an empty body, and an object
// whose closing brace is missing.
TEST(GmailMessageParse, UnreadableBodiesGiveNoModel) {
    for (const char* body :
         {R"({"id": 7})", R"([{"id": "m1"}])", "not json", "", R"({"threadId": "t"})", R"("m1")", R"({"id": "m1")"}) {
        EXPECT_FALSE(parseText(body)) << body;
    }
}

// The value must be a JSON string holding at most one sign and then digits, within the int64
// range. A bare JSON number is refused, and so are surrounding spaces, exponents and a sign
// without digits. One past INT64_MAX is absent rather than clamped.
TEST(GmailMessageParse, InternalDateIsReadOnlyFromSignedDecimalText) {
    struct Case {
        const char* value;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {R"("1000")", 1000},
        {R"("+1000")", 1000},
        {R"("-5")", -5},
        {R"("9223372036854775807")", INT64_MAX},
        {R"("-9223372036854775808")", INT64_MIN},
        {R"("9223372036854775808")", std::nullopt},
        {R"(" 1000")", std::nullopt},
        {R"("1000 ")", std::nullopt},
        {R"("1e3")", std::nullopt},
        {R"("+")", std::nullopt},
        {R"("-")", std::nullopt},
        {R"("")", std::nullopt},
        {R"("+-1")", std::nullopt},
        {R"(1000)", std::nullopt},
    };
    for (const auto& c : cases) {
        // The header stands for second 5, which none of the accepted internal dates in the table
        // produces, so the comparison below shows which source supplied the parsed date.
        const auto model = withPayload(R"({"headers": [{"name": "Date", "value": "Thu, 01 Jan 1970 00:00:05 +0000"}]})",
                                       std::string(R"(, "internalDate": )") + c.value);
        EXPECT_EQ(model.internalDate(), c.expected) << c.value;
        ASSERT_TRUE(model.parsedDate()) << c.value;
        // Without an internal date the Date header decides.
        const double seconds = c.expected ? static_cast<double>(*c.expected) / 1000.0 : 5.0;
        EXPECT_EQ(*model.parsedDate(), Date::fromTimeIntervalSince1970(seconds)) << c.value;
    }
}

// A member of the wrong type does not reject the message, as only the id is required. Text members
// fall back to an empty string, optional ones to absent, and a size with a fraction is cut to 12
// from 12.7.
TEST(GmailMessageParse, MembersOfAnotherTypeCountAsAbsent) {
    const auto model = *parseText(R"({"id": "m1", "threadId": 3, "snippet": null, "sizeEstimate": 12.7,
                                      "labelIds": ["INBOX", 1], "payload": {"mimeType": 5, "headers": {}}})");
    EXPECT_EQ(model.threadId(), "");
    EXPECT_EQ(model.snippet(), "");
    EXPECT_EQ(model.sizeEstimate(), 12);
    // One element that is not text discards the complete label list, the valid INBOX entry
    // included.
    EXPECT_TRUE(model.labelIds().empty());
    EXPECT_FALSE(model.mimeType());
    EXPECT_FALSE(parseText(R"({"id": "m1", "sizeEstimate": "12"})")->sizeEstimate());
    // A number beyond the int64 range counts as absent here. It is not clamped, unlike the
    // attachment byte total, which stops at INT64_MAX.
    EXPECT_FALSE(parseText(R"({"id": "m1", "sizeEstimate": 1e300})")->sizeEstimate());
    // A header list with one non-object is no header list.
    EXPECT_FALSE(withHeaders(R"({"name": "Subject", "value": "S"}, "x")").subject());
    // A header without a text name is skipped.
    EXPECT_EQ(withHeaders(R"({"name": "Subject", "value": "S"}, {"name": 1, "value": "T"}, {"value": "U"})").subject(),
              "S");
}

// Later headers replace earlier ones whatever the case of their names, so the second From supplies
// both the sender text and the address derived from it.
TEST(GmailMessageParse, HeaderNamesMatchInAnyCaseAndTheLastOccurrenceDecides) {
    const auto model = withHeaders(R"({"name": "FROM", "value": "A <a@x.org>"}, {"name": "to", "value": "b@y.org"},
        {"name": "To", "value": "c@z.org"}, {"name": "DaTe", "value": "5 Mar 2024 10:40:00 +0000"},
        {"name": "From", "value": "B <b@x.org>"}, {"name": "List-Unsubscribe", "value": "<mailto:u@x.org>"},
        {"name": "LIST-UNSUBSCRIBE", "value": null}, {"name": "X-Other", "value": "ignored"})");
    EXPECT_EQ(model.from(), "B <b@x.org>");
    EXPECT_EQ(model.senderEmail(), "b@x.org");
    EXPECT_EQ(model.to(), "c@z.org");
    EXPECT_EQ(model.date(), "5 Mar 2024 10:40:00 +0000");
    EXPECT_EQ(model.parsedDate(), Date::fromTimeIntervalSince1970(1709635200));
    // The last List-Unsubscribe has a null value, and it still wins over the earlier address. With
    // no value left, the header does not mark the message as list mail either.
    EXPECT_FALSE(model.listUnsubscribe());
    EXPECT_FALSE(model.isMailingList());
}

// The value must equal List-Unsubscribe=One-Click, ignoring case, outer spaces, tabs and no-break
// spaces, and spaces around the equals sign. A leading newline or a trailing semicolon spoils the
// match. Among repeated headers, blank or null ones leave an earlier result standing, while a
// later value with other text overrides it.
TEST(GmailMessageParse, OneClickRule) {
    struct Case {
        // JSON texts rather than plain strings, so quoted values carry their own quotes and a bare
        // null stays a JSON null.
        std::vector<const char*> values;
        bool expected;
    };
    const Case cases[] = {
        {{R"("List-Unsubscribe=One-Click")"}, true},
        {{R"("list-unsubscribe = one-click")"}, true},
        {{R"("\u00A0List-Unsubscribe=One-Click\t")"}, true},
        {{R"("List-Unsubscribe=One-Click")", R"("  \t")"}, true},
        {{R"("List-Unsubscribe=One-Click")", R"("")"}, true},
        {{R"("List-Unsubscribe=One-Click")", "null"}, true},
        {{R"("List-Unsubscribe=One-Click")", R"("List-Unsubscribe=Two-Click")"}, false},
        {{R"("\nList-Unsubscribe=One-Click")"}, false},
        {{R"("List-Unsubscribe=One-Click;")"}, false},
        {{R"("   ")"}, false},
    };
    for (const auto& c : cases) {
        std::string headers;
        for (const char* value : c.values) {
            // One header object per value, in table order, with a comma only before the second and
            // later ones. Joining them differently would change which occurrence comes last.
            headers += std::string(headers.empty() ? "" : ", ") + R"({"name": "List-Unsubscribe-Post", "value": )" +
                       value + "}";
        }
        EXPECT_EQ(withHeaders(headers).listUnsubscribePostOneClick(), c.expected) << headers;
    }
}

// The name alone marks a mailing list, even if the value is missing or not text. In the third row
// the later null removes the id read from the earlier header, yet the message still counts as list
// mail.
TEST(GmailMessageParse, ListIdIsSeenEvenWithoutAValue) {
    for (const char* header : {R"({"name": "List-Id"})", R"({"name": "list-id", "value": 3})",
                               R"({"name": "List-Id", "value": "<a.b>"}, {"name": "List-Id", "value": null})"}) {
        const auto model = withHeaders(header);
        EXPECT_TRUE(model.isMailingList()) << header;
        EXPECT_FALSE(model.listID()) << header;
    }
}

// A parts list switches off the payload's own body, even when the list is empty, as the first row
// shows. Without one, the payload body is used only if its type is plain or HTML text, and a type
// parameter such as a charset does not disturb that. A payload without a type gives no body.
TEST(GmailMessageParse, BodiesComeFromThePartsWhenThereAreAnyElseFromATextPayload) {
    struct Case {
        const char* payload;
        std::optional<std::string> plain;
        std::optional<std::string> html;
    };
    const Case cases[] = {
        {R"({"mimeType": "text/plain", "parts": [], "body": {"data": "SGVsbG8"}})", std::nullopt, std::nullopt},
        {R"({"mimeType": "text/plain", "body": {"data": "SGVsbG8"}})", "Hello", std::nullopt},
        {R"({"mimeType": "text/html; charset=utf-8", "body": {"data": "PHA-SGk8L3A-"}})", std::nullopt, "<p>Hi</p>"},
        {R"({"mimeType": "image/png", "body": {"data": "SGVsbG8"}})", std::nullopt, std::nullopt},
        {R"({"body": {"data": "SGVsbG8"}})", std::nullopt, std::nullopt},
        {R"({"mimeType": "text/plain", "body": {"data": "_w"}})", std::nullopt, std::nullopt},
        {R"({"mimeType": "text/plain", "body": {"data": "SGVsb G8"}})", std::nullopt, std::nullopt},
        // A parts member with a non-object element is no part list, so the payload's own body counts.
        {R"({"mimeType": "text/plain", "parts": [1], "body": {"data": "SGVsbG8"}})", "Hello", std::nullopt},
        // Two HTML parts: the second fills the plain slot.
        {R"({"parts": [{"mimeType": "text/html", "body": {"data": "PHA-SGk8L3A-"}},
                       {"mimeType": "text/html", "body": {"data": "SGVsbG8"}}]})",
         "Hello", "<p>Hi</p>"},
        // Any textual type fills the plain slot; the first one wins.
        {R"({"parts": [{"mimeType": "text/calendar", "body": {"data": "SGVsbG8"}},
                       {"mimeType": "text/plain", "body": {"data": "Qnll"}}]})",
         "Hello", std::nullopt},
        // Parts with a filename or an attachment id are no bodies, but the parts inside them are walked.
        {R"({"parts": [{"mimeType": "text/plain", "filename": "a.txt", "body": {"data": "SGVsbG8"}},
                       {"mimeType": "text/plain", "body": {"attachmentId": "x", "data": "SGVsbG8"}},
                       {"mimeType": "multipart/alternative", "filename": "f", "parts": [
                           {"mimeType": "text/plain", "filename": "", "body": {"data": "Qnll"}}]}]})",
         "Bye", std::nullopt},
        // Undecodable or non-UTF-8 data leaves the slot for a later part.
        {R"({"parts": [{"mimeType": "text/plain", "body": {"data": "_w"}},
                       {"mimeType": "text/plain", "body": {"data": "*"}},
                       {"mimeType": "text/plain", "body": {"data": "Qnll"}}]})",
         "Bye", std::nullopt},
        // The walk stops once both slots are filled.
        {R"({"parts": [{"mimeType": "multipart/alternative", "parts": [
                           {"mimeType": "text/plain", "body": {"data": "SGVsbG8"}},
                           {"mimeType": "text/html", "body": {"data": "PHA-SGk8L3A-"}},
                           {"mimeType": "text/html", "body": {"data": "Qnll"}}]},
                       {"mimeType": "text/html", "body": {"data": "Qnll"}}]})",
         "Hello", "<p>Hi</p>"},
    };
    for (const auto& c : cases) {
        const auto model = withPayload(c.payload);
        // Both slots are compared for each row, so a body that lands in the wrong slot fails as
        // surely as one that is lost.
        EXPECT_EQ(model.bodyPlain(), c.plain) << c.payload;
        EXPECT_EQ(model.bodyHTML(), c.html) << c.payload;
    }
}

// A part becomes an attachment if it has a non-empty filename, or an attachment id with a size
// above zero, or a Content-ID together with data that decodes. Inline data without a Content-ID is
// not enough, nor is a Content-ID whose data is missing or undecodable. In the last row the id
// comes with size 0, so the entry rests on the inline data and reports no attachment id.
TEST(GmailMessageParse, WhichPartsBecomeAttachments) {
    struct Case {
        const char* part;
        // When this is false the two fields below are placeholders and are not compared.
        bool entry;
        std::optional<std::string> filename;
        std::optional<std::string> attachmentId;
    };
    const Case cases[] = {
        {R"({"partId": "1", "filename": "", "body": {"attachmentId": "a", "size": 0}})", false, {}, {}},
        {R"({"partId": "1", "filename": "", "body": {"attachmentId": "a", "size": 1}})", true, std::nullopt, "a"},
        {R"({"partId": "1", "filename": "a.pdf"})", true, "a.pdf", std::nullopt},
        {R"({"partId": "1", "filename": "a.pdf", "body": {"attachmentId": "a", "size": 0}})", true, "a.pdf", "a"},
        {R"({"partId": "1", "body": {"size": 3, "data": "QUJD"}})", false, {}, {}},
        {R"({"partId": "1", "headers": [{"name": "Content-ID", "value": "<c>"}], "body": {"size": 3}})", false, {}, {}},
        {R"({"partId": "1", "headers": [{"name": "Content-ID", "value": "<c>"}], "body": {"data": "**"}})",
         false,
         {},
         {}},
        {R"({"partId": "1", "headers": [{"name": "Content-ID", "value": "<c>"}], "filename": "",
             "body": {"attachmentId": "a", "size": 0, "data": "QUJD"}})",
         true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto model = withPayload(std::string(R"({"parts": [)") + c.part + "]}");
        // Must be fatal: the lines below index the first attachment, which would read past the end
        // of an empty list.
        ASSERT_EQ(model.attachments().size(), c.entry ? 1u : 0u) << c.part;
        EXPECT_EQ(model.hasAttachments(), c.entry);
        if (c.entry) {
            EXPECT_EQ(model.attachments()[0].filename(), c.filename) << c.part;
            EXPECT_EQ(model.attachments()[0].attachmentId(), c.attachmentId) << c.part;
        }
    }
}

// The sizes add up to 9223372036854776000, which is 193 above INT64_MAX, so a plain signed
// addition would overflow. The result also needs the first size to be read as an exact integer: as
// a double it would round down to 9223372036854774784, and adding 1000 would then stay just below
// the maximum.
TEST(GmailMessageParse, TheAttachmentByteTotalSaturates) {
    const auto model =
        withPayload(R"({"parts": [{"partId": "1", "filename": "a", "body": {"size": 9223372036854775000}},
                                                  {"partId": "2", "filename": "b", "body": {"size": 1000}}]})");
    EXPECT_EQ(model.attachmentCount(), 2);
    EXPECT_EQ(model.attachmentTotalBytes(), INT64_MAX);
}

// The generated id makes two parses of the same JSON unequal, so neither model equality nor the
// part id can be used to recognise the same message across parses when a part has no id of its
// own.
TEST(GmailMessageParse, APartWithoutIdGetsAFreshUUIDEachParse) {
    const std::string payload = R"({"parts": [{"filename": "a.pdf", "body": {"size": 1.9}}]})";
    const auto first = withPayload(payload);
    const auto second = withPayload(payload);
    ASSERT_EQ(first.attachments().size(), 1u);
    const std::string& id = first.attachments()[0].partId();
    ASSERT_TRUE(Platform::Foundation::UUID::parse(id));
    // Being parseable is not enough: the id must already be in the form uuidString writes, so a
    // different letter case or layout fails here.
    EXPECT_EQ(Platform::Foundation::UUID::parse(id)->uuidString(), id);
    EXPECT_NE(id, second.attachments()[0].partId());
    EXPECT_NE(first, second);
    // Part sizes drop their fraction just as sizeEstimate does, so 1.9 becomes 1.
    EXPECT_EQ(first.attachments()[0].sizeBytes(), 1);
}

TEST(GmailMessageParse, DeepNestingIsBoundedByTheReader) {
    // Each MIME level is an object and a list, so the reader's depth bound stops the walks at about 255 levels.
    const auto nested = [](int levels) {
        std::string json = R"({"id": "deep", "payload": {"parts": [)";
        for (int level = 0; level < levels; ++level) {
            json += R"({"filename": "f", "parts": [)";
        }
        json += R"({"mimeType": "text/plain", "body": {"data": "SGVsbG8"}})";
        for (int level = 0; level < levels; ++level) {
            json += "]}";
        }
        return json + "]}}";
    };
    // 250 levels make 500 nested containers. The message, the payload, the outer list, the text
    // part and its body add five more, for 505 in total. The 300 levels below reach 605 and go
    // past the bound.
    const auto deep = parseText(nested(250));
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->attachmentCount(), 250);
    EXPECT_EQ(deep->bodyPlain(), "Hello");
    // Nesting beyond the bound rejects the complete message; no shortened model comes back.
    EXPECT_FALSE(parseText(nested(300)));
}

// The accepted form is an optional three-letter weekday with a comma, a day of one or two digits,
// a time with seconds, a numeric offset and at most one trailing parenthesised comment. Zone names
// such as GMT are refused outside that comment. Impossible days, hours, minutes and offsets are
// refused, not carried over. The offset is subtracted: 12:40 at +0200 and 05:10 at -0530 are both
// 10:40 UTC.
TEST(GmailMessageRules, ParseDate) {
    constexpr double march5 = 1709635200;
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"Tue, 05 Mar 2024 10:40:00 +0000", march5},
        {"Tue, 5 Mar 2024 10:40:00 +0000", march5},
        {"Tue,  5 Mar 2024 10:40:00 +0000", march5},
        {"Tue, 05 Mar 2024 10:40:00 +0000 (UTC)", march5},
        {"Tue, 05 Mar 2024 10:40:00 +0000   (Coordinated Universal Time)  ", march5},
        {"Tue, 05 Mar 2024 10:40:00 +0000 ((UTC)", march5},
        {"Tue, 05 Mar 2024 12:40:00 +0200", march5},
        {"Tue, 05 Mar 2024 05:10:00 -0530", march5},
        {"tue, 05 MAR 2024 10:40:00 +0000", march5},
        {"05 Mar 2024 10:40:00 +0000", march5},
        {"5 Mar 2024 10:40:00 +0000 (GMT)", march5},
        {"Thu, 29 Feb 2024 00:00:00 +0000", 1709164800},
        {"Thu, 01 Jan 1970 00:00:00 +0100", -3600},
        {"Tue, 05 Mar 2024 10:40:00", std::nullopt},
        {"Tue, 05 Mar 2024 10:40:00 GMT", std::nullopt},
        {"Tue, 05 Mar 2024 10:40:00 UT", std::nullopt},
        {"Tue, 05 Mar 2024 10:40:00 +0000 (a) (b)", std::nullopt},
        {"Tue, 05 Mar 2024 10:40:00 +0000 x", std::nullopt},
        {"Tue, 05 Mar 2024 10:40 +0000", std::nullopt},
        {"Tue, 30 Feb 2024 10:40:00 +0000", std::nullopt},
        {"Tue, 05 Mar 2024 24:00:00 +0000", std::nullopt},
        {"Tue, 05 Mar 2024 10:60:00 +0000", std::nullopt},
        {"Tue, 05 Mar 2024 10:40:00 +2400", std::nullopt},
        {"Tue 05 Mar 2024 10:40:00 +0000", std::nullopt},
        {"Tuesday, 05 Mar 2024 10:40:00 +0000", std::nullopt},
        {"2024-03-05T10:40:00Z", std::nullopt},
        {"(UTC)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto date = GmailMessageModel::parseDate(c.text);
        // Comparing presence fatally first means the expected value below is dereferenced only
        // when it exists.
        ASSERT_EQ(date.has_value(), c.seconds.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(date->timeIntervalSince1970(), *c.seconds) << c.text;
        }
    }
}

TEST(GmailMessageRules, ParsersRunOnManyThreadsAtOnce) {
    // The date readers are built on first use; threads that race to that use share one pair.
    std::vector<std::thread> threads;
    std::atomic<int> parsed = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&parsed] {
            for (int i = 0; i < 50; ++i) {
                const auto model = parseText(
                    R"({"id": "m", "payload": {"headers": [{"name": "Date", "value": "5 Mar 2024 10:40:00 +0000"}]}})");
                // The conditional operator binds more loosely than && and ==, so this adds 1 only
                // if a model exists and its date matches. The counter is atomic because the four
                // threads add to it at once.
                parsed += model && model->parsedDate() == Date::fromTimeIntervalSince1970(1709635200) ? 1 : 0;
            }
        });
    }
    for (auto& thread : threads) {
        // The threads hold a reference to the counter and may still be adding to it, so its total
        // is final only after the joins. Destroying a thread that is still joinable would also end
        // the process.
        thread.join();
    }
    // Four threads with 50 parses each; a lower total means that at least one parse lost its date.
    EXPECT_EQ(parsed.load(), 200);
}

// The last bracketed address wins, so an address inside a quoted name is passed over. Bracket
// content is lowercased but not trimmed, and empty brackets give an empty string. Without a closed
// pair, the trimmed text is taken as the address if it contains an @, stray bracket included. The
// domain is what follows the last @, and is absent when nothing does.
TEST(GmailMessageRules, EmailAddressAndDomain) {
    struct Case {
        std::optional<std::string_view> header;
        std::optional<std::string> email;
        std::optional<std::string> domain;
    };
    const Case cases[] = {
        {"Alice <Alice@Example.COM>", "alice@example.com", "example.com"},
        {"\"A <a@x.org>\" <B@Y.org>", "b@y.org", "y.org"},
        {"  Bob@Example.ORG\t", "bob@example.org", "example.org"},
        {"Name < spaced@x.org >", " spaced@x.org ", "x.org "},
        {"No Address", std::nullopt, std::nullopt},
        {"Empty <>", "", std::nullopt},
        {"<unclosed@X.org", "<unclosed@x.org", "x.org"},
        {"Ä <ÄLICE@EXAMPLE.COM>", "älice@example.com", "example.com"},
        {"a@b@Example.COM", "a@b@example.com", "example.com"},
        {"alice@", "alice@", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto email = GmailMessageModel::emailAddress(c.header);
        EXPECT_EQ(email, c.email) << c.header.value_or("(absent)");
        EXPECT_EQ(GmailMessageModel::domain(email), c.domain) << c.header.value_or("(absent)");
    }
    // The rows above hand over addresses that are already lowercase. This direct call shows that
    // domain lowercases its input itself.
    EXPECT_EQ(GmailMessageModel::domain("User@Sub.Example.COM"), "sub.example.com");
    EXPECT_EQ(GmailMessageModel::domain("nobody"), std::nullopt);
}

// Only the exact upper-case system ids are translated. Other ids come back unchanged, including
// the empty one and spellings that differ only in case, so the result can be shown for user labels
// too.
TEST(GmailMessageRules, DisplayNames) {
    const std::pair<const char*, const char*> rows[] = {
        {"INBOX", "Inbox"},
        {"SENT", "Sent"},
        {"DRAFT", "Draft"},
        {"SPAM", "Spam"},
        {"TRASH", "Trash"},
        {"UNREAD", "Unread"},
        {"STARRED", "Starred"},
        {"IMPORTANT", "Important"},
        {"CHAT", "Chat"},
        {"CATEGORY_PERSONAL", "Personal"},
        {"CATEGORY_SOCIAL", "Social"},
        {"CATEGORY_PROMOTIONS", "Promotions"},
        {"CATEGORY_UPDATES", "Updates"},
        {"CATEGORY_FORUMS", "Forums"},
        {"inbox", "inbox"},
        {"Category_Social", "Category_Social"},
        {"Label_12", "Label_12"},
        {"", ""},
    };
    for (const auto& [id, name] : rows) {
        EXPECT_EQ(GmailMessageModel::displayName(id), name) << id;
    }
}

// Takes the first bracketed text, whereas emailAddress takes the last. An unclosed bracket runs to
// the end of the value, so "Name < X.y \n" gives "x.y". The result is trimmed and lowercased, and
// blank content is absent, not an empty string.
TEST(GmailMessageRules, NormalizedListID) {
    const std::pair<std::optional<std::string_view>, std::optional<std::string>> cases[] = {
        {"  <A.B>  ", "a.b"},     {"Plain.List", "plain.list"}, {"Name < X.y \n", "x.y"}, {"Name <a.b> <c.d>", "a.b"},
        {"< \t >", std::nullopt}, {"\n", std::nullopt},         {"", std::nullopt},       {std::nullopt, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(GmailMessageModel::normalizedListID(value), expected) << value.value_or("(absent)");
    }
    // Long values are cut to 998 characters, so two ids that differ only beyond that point
    // normalise to the same text.
    EXPECT_EQ(GmailMessageModel::normalizedListID(std::string(1000, 'A')), std::string(998, 'a'));
}

// Here the first matching header decides, unlike the message headers: a first one without a text
// value hides the good one after it. Outer spaces and repeated outer brackets are stripped, while
// brackets inside the id stay. One list element that is not an object makes the complete header
// list unusable.
TEST(GmailMessageRules, ContentIDOfTheFirstContentIDHeader) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {R"({"headers": [{"name": "Content-Id", "value": " <<img@x>> \n"}]})", "img@x"},
        {R"({"headers": [{"name": "X", "value": "y"}, {"name": "CONTENT-ID", "value": "a<b>c"}]})", "a<b>c"},
        {R"({"headers": [{"name": "Content-ID", "value": 1}, {"name": "Content-ID", "value": "<late>"}]})",
         std::nullopt},
        {R"({"headers": [{"name": "Content-ID", "value": " <> "}]})", std::nullopt},
        {R"({"headers": [{"name": "Content-ID", "value": "<a>"}, 5]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& [part, expected] : cases) {
        const auto document = Platform::Foundation::JSONReader::read(part);
        // The object is dereferenced unchecked, so a row added to this table must be a JSON
        // object.
        EXPECT_EQ(GmailMessageModel::contentID(*document.objectValue()), expected) << part;
    }
}

// Both base64 alphabets are accepted, with or without padding, but whitespace is refused even at
// the end. Three characters carry 18 bits, which gives two bytes. A single leftover character, as
// in "A" or "QUJDR", carries only 6 bits, less than a byte, and fails. Empty text decodes to empty
// data, not to absence.
TEST(GmailMessageRules, DecodeBase64URL) {
    const std::pair<const char*, std::optional<Bytes>> cases[] = {
        {"-_8", Bytes{0xFB, 0xFF}},
        {"-_8=", Bytes{0xFB, 0xFF}},
        {"SGVsbG8", Bytes{'H', 'e', 'l', 'l', 'o'}},
        {"", Bytes{}},
        {"A", std::nullopt},
        {"QUJDR", std::nullopt},
        {"SGVs bG8", std::nullopt},
        {"SGVs\nbG8", std::nullopt},
        {"SGVsbG8\r\n", std::nullopt},
        {"*", std::nullopt},
        {"+/8", Bytes{0xFB, 0xFF}},
    };
    for (const auto& [text, expected] : cases) {
        const auto data = GmailMessageModel::decodeBase64URL(text);
        ASSERT_EQ(data.has_value(), expected.has_value()) << text;
        if (data) {
            EXPECT_EQ(data->bytes(), *expected) << text;
        }
    }
}

// The size member is not checked against the decoded length: 99 stands beside two bytes and the
// data is still returned. The body must be a JSON object with a text data member.
TEST(GmailAttachmentData, DecodesTheDataMemberOnly) {
    const std::pair<const char*, std::optional<Bytes>> cases[] = {
        {R"({"data": "-_8", "size": 99})", Bytes{0xFB, 0xFF}},
        {R"({"data": ""})", Bytes{}},
        {R"({"data": 5})", std::nullopt},
        {R"({"size": 2})", std::nullopt},
        {R"(["-_8"])", std::nullopt},
        {R"(-_8)", std::nullopt},
        {R"({"data": "-_8\n"})", std::nullopt},
        {R"({"data": "*"})", std::nullopt},
    };
    for (const auto& [body, expected] : cases) {
        const auto data = attachmentData(Data::fromString(body));
        ASSERT_EQ(data.has_value(), expected.has_value()) << body;
        if (data) {
            EXPECT_EQ(data->bytes(), *expected) << body;
        }
    }
}

TEST(GmailMessageModel, MemberwiseInitialiserDerivesOnlyWhatIsMissing) {
    // Varies only the four values that take part in derivation. The attachment flag, count 9 and
    // total 99 are passed beside an empty attachment list, so a counter recomputed from the list
    // would show up as 0.
    const auto make = [](std::optional<std::string> senderEmail, std::optional<std::string> senderDomain,
                         std::optional<std::int64_t> internalDate, std::optional<std::string> date) {
        return GmailMessageModel("m1", "t", "s", std::nullopt, "Ann <Ann@Mail.Example.com>", std::move(senderEmail),
                                 std::move(senderDomain), std::move(date), internalDate, std::nullopt, std::nullopt,
                                 {"STARRED", "TRASH", "DRAFT", "SENT", "SPAM"}, true, 9, 99, {}, std::nullopt, false,
                                 false, std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    };
    const auto derived = make(std::nullopt, std::nullopt, std::nullopt, "Tue, 05 Mar 2024 10:40:00 +0000");
    EXPECT_EQ(derived.senderEmail(), "ann@mail.example.com");
    EXPECT_EQ(derived.senderDomain(), "mail.example.com");
    EXPECT_EQ(derived.parsedDate(), Date::fromTimeIntervalSince1970(1709635200));
    // The stored counters stay as given.
    EXPECT_TRUE(derived.hasAttachments());
    EXPECT_EQ(derived.attachmentCount(), 9);
    EXPECT_EQ(derived.attachmentTotalBytes(), 99);
    EXPECT_FALSE(derived.hasListIDInformation());
    // These flags come from the label ids given to the constructor. INBOX and UNREAD are not among
    // them, which the next line checks.
    EXPECT_TRUE(derived.isStarred() && derived.isTrash() && derived.isDraft() && derived.isSent() && derived.isSpam());
    EXPECT_FALSE(derived.isInbox() || derived.isUnread());

    // A given address takes precedence over the sender text, and the missing domain is then
    // derived from that address. The internal date of 1500 milliseconds likewise outranks the
    // valid date text.
    const auto given = make("stored@row.example", std::nullopt, 1500, "Tue, 05 Mar 2024 10:40:00 +0000");
    EXPECT_EQ(given.senderEmail(), "stored@row.example");
    EXPECT_EQ(given.senderDomain(), "row.example");
    EXPECT_EQ(given.parsedDate(), Date::fromTimeIntervalSince1970(1.5));
    // A given domain stands even though the sender text would yield mail.example.com.
    EXPECT_EQ(make(std::nullopt, "given.example", std::nullopt, std::nullopt).senderDomain(), "given.example");
    EXPECT_FALSE(make(std::nullopt, std::nullopt, std::nullopt, "yesterday").parsedDate());

    const GmailAttachmentModel attachment("1", "a.pdf", "application/pdf", 4, "att", std::nullopt, std::nullopt);
    // Returns a changed copy. The counters keep their stored values, so the count stays 9 with one
    // attachment in the list.
    const auto replaced = derived.withAttachments({attachment});
    ASSERT_EQ(replaced.attachments().size(), 1u);
    EXPECT_EQ(replaced.attachments()[0], attachment);
    EXPECT_EQ(replaced.attachmentCount(), 9);
    EXPECT_EQ(replaced.attachmentTotalBytes(), 99);
    EXPECT_NE(replaced, derived);
    // Putting the empty list back restores equality, which shows that the other compared fields
    // were carried over and that derived itself was not modified.
    EXPECT_EQ(replaced.withAttachments({}), derived);
}

TEST(GmailAttachmentModel, EqualityComparesEveryFieldAndBytesByContent) {
    const GmailAttachmentModel base("1", "a.png", "image/png", 2, std::nullopt, "cid", Data(Bytes{1, 2}));
    EXPECT_EQ(base, GmailAttachmentModel("1", "a.png", "image/png", 2, std::nullopt, "cid", Data(Bytes{1, 2})));
    // Each entry differs from the base in exactly one field, so an equality that skipped that
    // field would fail on its row. A new field in the model needs a row of its own here.
    const GmailAttachmentModel others[] = {
        {"2", "a.png", "image/png", 2, std::nullopt, "cid", Data(Bytes{1, 2})},
        {"1", std::nullopt, "image/png", 2, std::nullopt, "cid", Data(Bytes{1, 2})},
        {"1", "a.png", "image/gif", 2, std::nullopt, "cid", Data(Bytes{1, 2})},
        {"1", "a.png", "image/png", 3, std::nullopt, "cid", Data(Bytes{1, 2})},
        {"1", "a.png", "image/png", 2, "att", "cid", Data(Bytes{1, 2})},
        {"1", "a.png", "image/png", 2, std::nullopt, std::nullopt, Data(Bytes{1, 2})},
        {"1", "a.png", "image/png", 2, std::nullopt, "cid", Data(Bytes{1, 3})},
        {"1", "a.png", "image/png", 2, std::nullopt, "cid", std::nullopt},
    };
    for (const auto& other : others) {
        EXPECT_NE(base, other);
    }
}

} // namespace
} // namespace MailboxGateway
