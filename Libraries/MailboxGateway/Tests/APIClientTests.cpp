/*
 * Tests the Gmail client's listing, inline images, single messages and batched details against a
 * fake server, and the batch parser directly on text. A typical test scripts the server's answers
 * in order, calls the client, then compares the result, the recorded requests and the log lines.
 * Answers must be scripted before the call that uses them. Several expectations depend on numbers
 * built into the input, such as attachment ids that name their own size, so inputs and expected
 * values have to be changed together.
 */
#include "GmailClientFixture.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace MailboxGateway {
namespace {

using namespace ClientFixture;
using Platform::Foundation::Data;
using Platform::LogKit::LogLevel;

TEST(GmailAPIClientFields, MasksHaveTheirLengthsAndHistoryScopesTheirMasks) {
    // The length check notices an added or dropped field without repeating the whole mask. A
    // deliberate change to a mask has to update its number here.
    EXPECT_EQ(GmailAPIClient::detailFields().size(), 248U);
    EXPECT_EQ(GmailAPIClient::fullMessageFields().size(), 303U);
    EXPECT_EQ(GmailAPIClient::historyFields(GmailHistoryScope::messages),
              "history(id,messagesAdded(message(id)),messagesDeleted(message(id))),nextPageToken,historyId");
    EXPECT_TRUE(GmailAPIClient::historyFields(GmailHistoryScope::labelsAndMessages).find("messagesAdded") !=
                std::string_view::npos);
    // The labels scope must leave out added messages, while the combined scope above must include
    // them.
    EXPECT_EQ(GmailAPIClient::historyFields(GmailHistoryScope::labels).find("messagesAdded"), std::string_view::npos);
}

TEST(GmailAPIClientListing, PagesWithTokensAndLenientFields) {
    FakeGmail gmail;
    // One answer for each of the four calls below. In the first, the entry without an id and the
    // one whose id is a number are dropped. "a2" is kept with an empty thread id, because its
    // `threadId` is not a string.
    gmail.script({
        {200,
         R"({"messages": [{"id": "a1", "threadId": "t1"}, {"threadId": "t2"}, {"id": 7}, {"id": "a2", "threadId": 3}],
                  "nextPageToken": "p2", "resultSizeEstimate": 12})"},
        {200, R"({"nextPageToken": "p3", "resultSizeEstimate": "12"})"},
        {200, R"({"messages": [{"id": "a3"}, "text"], "resultSizeEstimate": 4.7})"},
        {200, R"([1, 2])"},
    });
    Client c(gmail.base());
    const auto first = c.client->listMessages("-in:trash", std::nullopt, GmailQuotaPriority::background);
    EXPECT_EQ(first.messages, (std::vector<GmailMessageRef>{{"a1", "t1"}, {"a2", ""}}));
    EXPECT_EQ(first.nextPageToken, "p2");
    EXPECT_EQ(first.resultSizeEstimate, 12);
    // An empty query is treated like none: the second request's target below has no `q` parameter.
    const auto second = c.client->listMessages(std::string(), first.nextPageToken, GmailQuotaPriority::background);
    EXPECT_TRUE(second.messages.empty());
    // The estimate came as the string "12", which is not converted to a number.
    EXPECT_EQ(second.resultSizeEstimate, std::nullopt);
    // Unlike an empty query, an empty page token is sent, as `&pageToken=` at the end of the
    // target.
    const auto third = c.client->listMessages(std::nullopt, std::string(), GmailQuotaPriority::background);
    EXPECT_TRUE(third.messages.empty()) << "a list holding a non-object is not read";
    EXPECT_EQ(third.nextPageToken, std::nullopt);
    // A fractional estimate of 4.7 loses its fraction.
    EXPECT_EQ(third.resultSizeEstimate, 4);
    std::optional<GmailRequestFailure> failure;
    try {
        (void)c.client->listMessages(std::nullopt, std::nullopt, GmailQuotaPriority::background);
    } catch (const GmailRequestFailure& error) {
        failure.emplace(error);
    }
    ASSERT_TRUE(failure);
    // The fourth answer is valid JSON but an array at the top level, so the call fails instead of
    // returning an empty page.
    EXPECT_TRUE(std::holds_alternative<GmailRequestFailure::Parsing>(failure->value()));

    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 4U);
    const std::string fields = "fields=messages(id,threadId),nextPageToken,resultSizeEstimate";
    const std::string head = "/gmail/v1/users/me/messages?maxResults=500&includeSpamTrash=true&" + fields;
    EXPECT_EQ(requests[0].target, head + "&q=-in:trash");
    EXPECT_EQ(requests[1].target, head + "&pageToken=p2");
    EXPECT_EQ(requests[2].target, head + "&pageToken=");
    EXPECT_EQ(requests[0].get_header_value("Authorization"), "Bearer ya29.token");
    EXPECT_EQ(requests[0].get_header_value("User-Agent"), "Sparrowick-MailboxGateway/1.0 (gzip)");
    EXPECT_EQ(requests[0].get_header_value("Accept-Encoding"), "gzip");
    const auto debug = c.lines(LogLevel::debug);
    const auto pageLines = std::count_if(debug.begin(), debug.end(), [](const std::string& line) {
        return line.starts_with("messages.list page fetched");
    });
    // Four requests give three page lines, because the unreadable page logs an error instead.
    EXPECT_EQ(pageLines, 3);
    // `items` counts the references kept, two of the four entries in the first answer.
    EXPECT_NE(std::find(debug.begin(), debug.end(), "messages.list page fetched (items=2, hasNext=true)"), debug.end());
    EXPECT_NE(std::find(debug.begin(), debug.end(), "messages.list page fetched (items=0, hasNext=false)"),
              debug.end());
    const auto errors = c.lines(LogLevel::error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "messages.list page could not be parsed"), errors.end());
}

// Describes one image part. The fake server answers an id such as "s3" with that many bytes, so
// the number in the id normally matches `size`; "missing" makes the download fail.
struct Image {
    std::string attachmentId;
    std::string contentID;
    std::int64_t size;
    std::string mimeType = "image/png";
    std::optional<Data> data = std::nullopt;
};

// Builds a message whose parts are numbered from 1, so the image at index 7 has partId 8 in log
// lines.
GmailMessageModel messageWith(const std::vector<Image>& images, std::optional<std::string> html) {
    std::vector<GmailAttachmentModel> attachments;
    int part = 0;
    for (const auto& image : images) {
        attachments.emplace_back(std::to_string(++part), std::nullopt, image.mimeType, image.size, image.attachmentId,
                                 image.contentID, image.data);
    }
    return GmailMessageModel("m1", "t1", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, "multipart/related", {}, true,
                             static_cast<std::int64_t>(attachments.size()), 0, attachments, std::nullopt, false, false,
                             std::nullopt, false, std::nullopt, std::move(html), std::string(email), std::nullopt);
}

// Gives one number per attachment, in order. Zero stands for no data as well as for empty data, so
// the two cannot be told apart here.
std::vector<std::size_t> filledSizes(const GmailMessageModel& message) {
    std::vector<std::size_t> sizes;
    for (const auto& attachment : message.attachments()) {
        sizes.push_back(attachment.inlineData() ? attachment.inlineData()->size() : 0);
    }
    return sizes;
}

TEST(GmailAPIClientInlineImages, SelectionLimitsAndErrors) {
    FakeGmail gmail;
    Client c(gmail.base());
    constexpr std::int64_t limit = GmailInlineImageLimits::partByteLimit;
    // Four of the nine parts are asked for: "big", exactly at the limit, "UPPER", matched without
    // regard to case, "gone" and "after". The others are skipped because they are one byte over
    // the limit, empty, already filled, not an image, or not referenced by the HTML.
    const auto filled = c.client->fetchInlineImages(
        messageWith({{"s4194304", "big", limit},
                     {"s4194305", "over", limit + 1},
                     {"s1", "empty", 0},
                     {"s3", "UPPER", 3},
                     {"s4", "had", 4, "image/png", Data::fromString("keep")},
                     {"s5", "doc", 5, "application/pdf"},
                     {"s6", "unreferenced", 6},
                     {"missing", "gone", 7},
                     {"s8", "after", 8}},
                    R"(<img src="cid:big"><img src="cid:over"><img src="cid:empty"><img src="CID:upper">)"
                    R"(<img src="cid:had"><img src="cid:doc"><img src="cid:gone"><img src="cid:after">)"),
        GmailQuotaPriority::userAction);
    EXPECT_EQ(filledSizes(filled), (std::vector<std::size_t>{4194304, 0, 0, 3, 4, 0, 0, 0, 8}));
    // A download for "s4" would also be 4 bytes long, so the sizes alone could not show that the
    // existing data was kept.
    EXPECT_EQ(filled.attachments()[4].inlineData(), Data::fromString("keep"));
    EXPECT_EQ(gmail.requests().size(), 4U);
    const auto debug = c.lines(LogLevel::debug);
    // Three downloads succeed and "gone" fails. The skipped parts count as neither.
    EXPECT_NE(std::find(debug.begin(), debug.end(), "inline images fetched=3, failed=1"), debug.end());
    const auto warnings = c.lines(LogLevel::warning);
    ASSERT_FALSE(warnings.empty());
    // The failing part is the eighth image, hence partId=8. Its failure does not end the loop,
    // since the ninth part is still filled with 8 bytes.
    EXPECT_TRUE(warnings.back().starts_with("inline image not fetched (partId=8, bytes=7, error=")) << warnings.back();

    // Without HTML nothing is asked for and nothing is logged.
    const auto before = c.log->lines().size();
    const auto plain = messageWith({{"s3", "x", 3}}, std::string());
    EXPECT_EQ(filledSizes(c.client->fetchInlineImages(plain, GmailQuotaPriority::userAction)),
              std::vector<std::size_t>{0});
    EXPECT_EQ(c.log->lines().size(), before);
}

TEST(GmailAPIClientInlineImages, TheMessageBudgetEndsTheLoopAtTheFirstPartThatWouldPassIt) {
    FakeGmail gmail;
    Client c(gmail.base());
    constexpr std::int64_t limit = GmailInlineImageLimits::partByteLimit;
    std::vector<Image> images;
    std::string html;
    // Seven parts of 4194304 bytes use 29360128 bytes of the message budget, and "half" brings
    // that to 31457280.
    for (int i = 0; i < 7; ++i) {
        images.push_back({"s4194304", "p" + std::to_string(i), limit});
        html += "cid:p" + std::to_string(i) + " ";
    }
    images.push_back({"s2097152", "half", 2097152});
    // Adding 3145728 to the 31457280 already spent gives 34603008, which passes the budget
    // although the part is within its own limit.
    images.push_back({"s3145728", "over", 3145728});
    images.push_back({"s1", "small", 1});
    html += "cid:half cid:over cid:small cid:exact";
    auto stopped = filledSizes(c.client->fetchInlineImages(messageWith(images, html), GmailQuotaPriority::background));
    EXPECT_EQ(stopped[7], 2097152U);
    EXPECT_EQ(stopped[8], 0U);
    // One more byte would still have fitted, so the zero shows that the loop ended at "over"
    // rather than skipping it.
    EXPECT_EQ(stopped[9], 0U) << "a smaller later part is not examined";
    const auto warnings = c.lines(LogLevel::warning);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "inline images stopped at the message byte budget (spent=31457280, partId=9, bytes=3145728)"),
              warnings.end());

    // Replaces "over" with a part that brings the total to 33554432. The HTML already names
    // `cid:exact`, which matched no part in the first run.
    images[8] = {"s2097152", "exact", 2097152};
    const auto exact =
        filledSizes(c.client->fetchInlineImages(messageWith(images, html), GmailQuotaPriority::background));
    EXPECT_EQ(exact[8], 2097152U) << "ending exactly at the budget is allowed";
}

TEST(GmailAPIClientInlineImages, ANetworkFailureEndsTheLoopKeepingEarlierImages) {
    FakeGmail gmail;
    // With no retries, a single refused connection is final and the token count below stays
    // predictable.
    Client c(gmail.base(), overridesWith([](auto& o) { o.networkMaxRetries = 0; }));
    // The server goes away before the second download, so its connection is refused.
    std::atomic<int> tokens = 0;
    // Runs before a token is handed out, so the second call falls between the first download and
    // the second.
    c.beforeToken = [&] {
        if (++tokens == 2) {
            gmail.stop();
        }
    };
    const auto kept =
        c.client->fetchInlineImages(messageWith({{"s3", "a", 3}, {"s4", "b", 4}, {"s5", "c", 5}}, "cid:a cid:b cid:c"),
                                    GmailQuotaPriority::userAction);
    // The first image stays filled although the second failed. The third is not tried, unlike
    // after the failed download in the selection test, where the loop went on.
    EXPECT_EQ(filledSizes(kept), (std::vector<std::size_t>{3, 0, 0}));
    EXPECT_EQ(tokens, 2) << "the loop ends at the network failure";
    const auto debug = c.lines(LogLevel::debug);
    // The third image was not attempted, so it is not counted as failed.
    EXPECT_NE(std::find(debug.begin(), debug.end(), "inline images fetched=1, failed=1"), debug.end());
}

TEST(GmailAPIClientInlineImages, CancellingTheTaskFailsTheFetch) {
    FakeGmail gmail;
    Client c(gmail.base());
    gmail.script({{200, R"({"id": "m1", "payload": {"mimeType": "text/html", "body": {"data": "Y2lkOmE"}}})"}});
    auto task = Platform::Concurrency::Task<void>::child([&] {
        // The task cancels itself before the fetch begins, so the result does not depend on timing
        // between threads.
        Platform::Concurrency::TaskContext::current().cancel();
        (void)c.client->fetchInlineImages(messageWith({{"s3", "a", 3}}, "cid:a"), GmailQuotaPriority::userAction);
    });
    // A failed image is normally logged and passed over, but cancellation has to leave the fetch
    // as an error and reach the task's caller.
    EXPECT_THROW(task.value(), Platform::Concurrency::CancellationError);
}

TEST(GmailAPIClientMessages, FetchParsesAndRefusesUnusableIDs) {
    FakeGmail gmail;
    Client c(gmail.base());
    // The second body is valid JSON but a string, not an object, so the fetch of "m2" must throw.
    gmail.script({{200, R"({"id": "m1", "threadId": "t1"})"}, {200, R"("no")"}});
    EXPECT_EQ(c.client->fetchMessage("m1", GmailQuotaPriority::userAction).id(), "m1");
    EXPECT_NE(thrown([&] { (void)c.client->fetchMessage("m2", GmailQuotaPriority::userAction); }), nullptr);
    // These ids would change the path or break the request line. They are refused before sending,
    // which is why the server sees two requests in total.
    for (const std::string id : {"../x", "a b", "a/b", "a\r\nb", ""}) {
        EXPECT_TRUE(isInvalidURL(thrown([&] { (void)c.client->fetchMessage(id, GmailQuotaPriority::userAction); })))
            << id;
    }
    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].target,
              "/gmail/v1/users/me/messages/m1?format=full&fields=" + GmailAPIClient::fullMessageFields());
}

TEST(GmailAPIClientMessages, FetchFillsTheInlineImagesTheHTMLReferences) {
    FakeGmail gmail;
    Client c(gmail.base());
    // The part's Content-ID header carries angle brackets, `<img1>`. They are not part of the name
    // that a `cid:` reference uses.
    gmail.script({{200, R"({"id": "m1", "threadId": "t1", "payload": {"mimeType": "multipart/related", "parts": [
                      {"partId": "0", "mimeType": "text/html", "body": {"data": "PGltZyBzcmM9ImNpZDppbWcxIj4"}},
                      {"partId": "1", "mimeType": "image/png", "filename": "",
                       "headers": [{"name": "Content-ID", "value": "<img1>"}],
                       "body": {"attachmentId": "s3", "size": 3}}]}})"}});
    const auto message = c.client->fetchMessage("m1", GmailQuotaPriority::userAction);
    ASSERT_EQ(message.attachments().size(), 1U);
    // The download is not scripted: the fake server answers the id "s3" with three bytes by
    // itself.
    EXPECT_EQ(message.attachments()[0].inlineData(), Data::fromString("AAA"));
    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].target, "/gmail/v1/users/me/messages/m1/attachments/s3?fields=data");
}

// Reads in binary mode so the CRLF line ends survive the comparison. A file that cannot be opened
// gives an empty string, so the test fails at the comparison.
std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/batch/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(GmailBatchWriter, TheBodyMatchesTheGoldenFileAndReadsBackAsMultipart) {
    FakeGmail gmail;
    Client c(gmail.base());
    const auto request = c.client->makeBatchGetRequest("tok", {{"18f2a0c3b4d5e6f7", "t"}, {"18f2a0c3b4d5e6f8", "t"}},
                                                       GmailBatchFormat::full, "M");
    EXPECT_EQ(request.body, golden("two-references.txt"));
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, gmail.base() + "/batch/gmail/v1");
    EXPECT_EQ(request.value("Content-Type"), "multipart/mixed; boundary=batch_5D2E8A1C-3B4");
    EXPECT_EQ(request.value("Authorization"), "Bearer tok");
    // With no references the body is just the closing delimiter.
    EXPECT_EQ(c.client->makeBatchGetRequest("tok", {}, GmailBatchFormat::minimal, "M").body,
              "--batch_5D2E8A1C-3B4--\r\n");
    EXPECT_TRUE(isInvalidURL(thrown([&] {
        (void)c.client->makeBatchGetRequest("tok", {{"a b", ""}}, GmailBatchFormat::full, "M");
    })));

    std::vector<GmailMessageRef> refs;
    for (int i = 0; i < 10; ++i) {
        refs.push_back({"id" + std::to_string(i), ""});
    }
    const auto ten = c.client->makeDetailBatchRequest("tok", refs);
    const std::string path = ::testing::TempDir() + "/batch-ten.txt";
    {
        std::ofstream out(path, std::ios::binary);
        // A multipart parser learns the boundary from the Content-Type header, which is not part
        // of the HTTP body, so it is written in front, followed by the blank line that ends the
        // headers.
        out << "Content-Type: " << *ten.value("Content-Type") << "\r\n\r\n" << *ten.body;
    }
    // Python's `email` module reads the body back, so the check does not rest on this library's
    // own parser. It prints each part's type and Content-ID, joined with semicolons.
    const std::string command =
        "python3 -c \"import email,sys; m=email.message_from_binary_file(open(sys.argv[1],'rb')); "
        "print(';'.join(p.get_content_type()+'|'+p['Content-ID'] for p in m.get_payload()))\" " +
        path;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    // A non-zero status means the command could not run or the script raised an error; the output
    // would then mean nothing.
    ASSERT_EQ(::pclose(pipe), 0);
    std::string expected;
    for (int i = 0; i < 10; ++i) {
        expected += (i ? ";" : "") + std::string("application/http|<msg") + std::to_string(i) + ">";
    }
    // Python's `print` adds the final newline.
    EXPECT_EQ(output, expected + "\n");
}

TEST(GmailBatchParserSplitting, BoundariesContentIDsStatusesAndJSON) {
    struct BoundaryCase {
        std::string contentType;
        std::string boundary;
    };
    // Quotes, surrounding spaces and later parameters are removed, and the last `boundary=` wins.
    // Without one, the whole trimmed value is returned, as in the third case.
    for (const auto& [type, boundary] : std::vector<BoundaryCase>{
             {R"(multipart/mixed; boundary="batch_x")", "batch_x"},
             {"multipart/mixed; boundary=batch_y; charset=utf-8", "batch_y"},
             {" \tmultipart/mixed ", "multipart/mixed"},
             {"", ""},
             {"a; boundary=x; boundary= \"z\"", "z"},
         }) {
        EXPECT_EQ(GmailBatchParser::boundary(type), boundary) << type;
    }
    struct IndexCase {
        std::string part;
        std::optional<std::int64_t> index;
    };
    // The header name matches in either case, but `msg` must be lowercase and on the header's own
    // line. The digits have to be ASCII and fit a 64-bit integer; otherwise there is no index,
    // rather than a shortened or wrapped one.
    for (const auto& [text, index] : std::vector<IndexCase>{
             {"content-id: <msg7>\r\n", 7},
             {"CONTENT-ID: <response-msg12>", 12},
             {"Content-ID: <MSG7>", std::nullopt},
             {"Content-ID: <x>\nmsg4", std::nullopt},
             {"Content-ID: <msg>", std::nullopt},
             {"Content-ID: <msg99999999999999999999>", std::nullopt},
             {"Content-ID: <msg7\xD9\xA3>", std::nullopt},
             {"Content-ID: <x\xE2\x80\xA8msg4>", std::nullopt},
             {"no header msg3", std::nullopt},
         }) {
        EXPECT_EQ(GmailBatchParser::contentIDIndex(text), index) << text;
    }
    EXPECT_EQ(GmailBatchParser::partStatus("HTTP/1.1 404 Not Found"), 404);
    EXPECT_EQ(GmailBatchParser::partStatus("HTTP/1.1"), std::nullopt);
    EXPECT_EQ(GmailBatchParser::partStatus("HTTP/1.1 OK"), std::nullopt);
    // The object runs from the first opening brace to its match. Braces inside strings do not
    // count, and an escaped quote does not end a string, so the `}{` in "a" is passed over and the
    // trailing text is left out.
    EXPECT_EQ(GmailBatchParser::jsonBody(R"(x {"a": "}{\"", "b": {"c": 1}} tail})"), R"({"a": "}{\"", "b": {"c": 1}})");
    // One brace stays open, so there is no complete object to return.
    EXPECT_EQ(GmailBatchParser::jsonBody(R"({"a": {"b": 1})"), std::nullopt);
    EXPECT_EQ(GmailBatchParser::jsonBody("none"), std::nullopt);

    const auto body = Data::fromString("preamble HTTP/\r\n" + batchAnswer({part(0, 200, "{}"), "no status line"}));
    const auto responses = GmailBatchParser::subResponses(body, "multipart/mixed; boundary=resp");
    // The preamble and the real part contain `HTTP/` and are returned; the part without a status
    // line is dropped. The real part is therefore at position 1, while its own index is 0.
    ASSERT_EQ(responses.size(), 2U) << "the preamble holds HTTP/ too";
    EXPECT_EQ(responses[1].index, 0);
    EXPECT_EQ(responses[1].status, 200);
    EXPECT_EQ(responses[1].json, "{}");
    // The first byte is not valid UTF-8, so the body yields nothing even though `HTTP/` follows
    // it.
    EXPECT_TRUE(
        GmailBatchParser::subResponses(Data(std::vector<std::uint8_t>{0xFF, 'H', 'T', 'T', 'P', '/'}), "").empty());
}

TEST(GmailBatchParserClassifying, MessagesFailuresAndLabels) {
    const std::string type = "multipart/mixed; boundary=resp";
    // A good part without an index is still read, as "m1" shows. The broken part without an index
    // cannot be tied to a reference, so it does not appear in the failures.
    const auto detail = GmailBatchParser::parseMessages(
        Data::fromString(batchAnswer({part(0, 200, R"({"id": "m0"})"), part(std::nullopt, 200, R"({"id": "m1"})"),
                                      part(2, 404, "{}"), part(3, 200, "{bad"), part(std::nullopt, 200, "{bad"),
                                      part(4, 500, "{}"), part(5, 429, "{}")})),
        type, std::string(email));
    ASSERT_EQ(detail.messages.size(), 2U);
    EXPECT_EQ(detail.messages[1].id(), "m1");
    EXPECT_EQ(detail.messages[0].accountEmail(), std::string(email));
    using F = GmailBatchParser::PartFailure;
    // Broken JSON with status 200 and a status of 500 both count as unreadable; 404 and 429 have
    // kinds of their own.
    EXPECT_EQ(detail.failures,
              (std::map<std::int64_t, F>{{2, F::gone}, {3, F::unreadable}, {4, F::unreadable}, {5, F::rateLimited}}));
    EXPECT_TRUE(detail.rateLimited);
    EXPECT_FALSE(
        GmailBatchParser::parseMessages(Data::fromString(batchAnswer({part(4, 500, "{}")})), type, {}).rateLimited);

    // A message without `labelIds` gets an empty list, meaning it exists and has no labels. The
    // 404 part and the one whose id is a number are left out entirely.
    const auto labels = GmailBatchParser::parseLabelIDs(
        Data::fromString(batchAnswer({part(0, 200, R"({"id": "a", "labelIds": ["INBOX", "UNREAD"]})"),
                                      part(1, 200, R"({"id": "b"})"), part(2, 404, R"({"id": "c"})"),
                                      part(3, 200, R"({"id": 3})"), part(std::nullopt, 429, "")})),
        type);
    EXPECT_EQ(labels.labelIDs,
              (std::unordered_map<std::string, std::vector<std::string>>{{"a", {"INBOX", "UNREAD"}}, {"b", {}}}));
    // The 429 part has no index, yet it still sets the flag for the whole batch.
    EXPECT_TRUE(labels.rateLimited);
}

TEST(GmailAPIClientDetails, ChunksCostsPausesAndPerItemRateLimits) {
    FakeGmail gmail;
    Client c(gmail.base(), overridesWith([](auto& o) {
                 o.detailChunkSize = 10;
                 o.minInterChunkDelay = 0.25;
             }));
    std::vector<GmailMessageRef> refs;
    for (int i = 0; i < 23; ++i) {
        refs.push_back({"id" + std::to_string(i), "t"});
    }
    // The two unusable ids are removed before chunking, so the 23 good ones split into 10, 10 and
    // 3. If removal came later, the first chunk would hold nine parts.
    refs.insert(refs.begin() + 5, {"../x", "t"});
    refs.push_back({"a b", "t"});
    std::vector<Answer> answers;
    for (int chunk = 0; chunk < 3; ++chunk) {
        std::string body;
        std::vector<std::string> parts;
        const int size = chunk < 2 ? 10 : 3;
        for (int i = 0; i < size; ++i) {
            const std::string id = "id" + std::to_string(chunk * 10 + i);
            // Index 2 of the second chunk is reference 1 * 10 + 2, so id12 is the one reported
            // gone.
            if (chunk == 1 && i == 2) {
                parts.push_back(part(i, 404, "{}"));
            } else if (chunk == 1 && i == 3) {
                // The rate-limited part names no reference. id13 is the one id in this chunk
                // without an answer of its own, and the result must list it as retriable.
                parts.push_back(part(std::nullopt, 429, "{}"));
            } else if (chunk == 2 && i == 0) {
                // This makes id20 fail. It is expected in neither `goneIDs` nor `retriableIDs`; it
                // is just missing from the messages.
                parts.push_back(part(i, 500, "{}"));
                parts.push_back(part(7, 404, "{}")); // outside the chunk: ignored
            } else {
                parts.push_back(part(i, 200, R"({"id": ")" + id + R"("})"));
            }
        }
        answers.push_back({200, batchAnswer(parts), "multipart/mixed; boundary=resp"});
    }
    gmail.script(answers);
    const auto result = c.client->fetchMessageDetails(refs, GmailQuotaPriority::background);
    // 23 usable references less id12, id13 and id20.
    EXPECT_EQ(result.messages.size(), 20U);
    EXPECT_EQ(result.goneIDs, (std::unordered_set<std::string>{"id12"}));
    EXPECT_EQ(result.retriableIDs, (std::unordered_set<std::string>{"id13"}));
    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 3U);
    const auto partsOf = [](const std::string& body) {
        std::size_t count = 0;
        // Moving one character on after a match keeps `find` from returning the same position
        // again.
        for (std::size_t at = 0; (at = body.find("Content-Type: application/http", at)) != std::string::npos; ++at) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(partsOf(requests[0].body), 10U);
    EXPECT_EQ(partsOf(requests[1].body), 10U);
    EXPECT_EQ(partsOf(requests[2].body), 3U);
    // Numbering restarts with each chunk: `msg0` here stands for id10, so an index has meaning
    // only together with its own chunk.
    EXPECT_NE(requests[1].body.find("Content-ID: <msg0>"), std::string::npos);
    EXPECT_EQ(requests[0].body.find(".."), std::string::npos);
    // Three chunks have two gaps, so there is no pause before the first or after the last.
    EXPECT_EQ(c.pauses->pauses().size(), 2U);
    const auto debug = c.lines(LogLevel::debug);
    std::vector<std::string> chunkLines;
    std::copy_if(debug.begin(), debug.end(), std::back_inserter(chunkLines),
                 [](const std::string& line) { return line.starts_with("detail chunk done"); });
    // The cost is 5 per reference sent: 50 for ten and 15 for three. `skipped` is the chunk size
    // less the parsed messages and includes the gone ones, so the second chunk has 10 - 8 = 2
    // skipped, one of them gone.
    EXPECT_EQ(chunkLines, (std::vector<std::string>{
                              "detail chunk done (chunkSize=10, cost=50, parsed=10, skipped=0, gone=0)",
                              "detail chunk done (chunkSize=10, cost=50, parsed=8, skipped=2, gone=1)",
                              "detail chunk done (chunkSize=3, cost=15, parsed=2, skipped=1, gone=0)",
                          }));
    const auto warnings = c.lines(LogLevel::warning);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "per-item rate limits in batch (chunkSize=10, cost=50, retriable=1); bucket drained"),
              warnings.end());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "detail references with unusable ids left out (count=2)"),
              warnings.end());
}

TEST(GmailAPIClientDetails, AnEmptyListSendsNothingAndAFailingChunkFailsTheFetch) {
    FakeGmail gmail;
    Client c(gmail.base(), overridesWith([](auto& o) { o.detailChunkSize = 2; }));
    EXPECT_TRUE(c.client->fetchMessageDetails({}, GmailQuotaPriority::background).messages.empty());
    EXPECT_TRUE(gmail.requests().empty());
    EXPECT_TRUE(c.log->lines().empty());

    // With a chunk size of 2, "a" and "b" share the first request and "c" goes alone in the
    // second, which is refused.
    gmail.script({{200, batchAnswer({part(0, 200, R"({"id": "a"})"), part(1, 200, R"({"id": "b"})")}),
                   "multipart/mixed; boundary=resp"},
                  {400, R"({"error": {"code": 400, "message": "bad"}})"}});
    // The call throws although the first chunk was read successfully, so a caller gets no partial
    // result.
    EXPECT_NE(
        thrown([&] {
            (void)c.client->fetchMessageDetails({{"a", ""}, {"b", ""}, {"c", ""}}, GmailQuotaPriority::background);
        }),
        nullptr);
    // One request per chunk: the 400 answer is not retried.
    EXPECT_EQ(gmail.requests().size(), 2U);
}

} // namespace
} // namespace MailboxGateway
