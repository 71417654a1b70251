#include "GmailClientFixture.hpp"
#include "StringsTestSupport.hpp"

#include <Platform/Foundation/JSONReader.hpp>

namespace MailboxGateway {
namespace {

using namespace ClientFixture;
using Testing::Strings;

std::vector<GmailMessageRef> refsNamed(int count, int from = 0) {
    std::vector<GmailMessageRef> refs;
    for (int i = from; i < from + count; ++i) {
        refs.push_back({"id" + std::to_string(i), "t"});
    }
    return refs;
}

std::string labelPart(int index, const std::string& id, const std::string& label) {
    return part(index, 200, R"({"id": ")" + id + R"(", "labelIds": [")" + label + R"("]})");
}

Answer labelAnswer(const std::vector<std::string>& parts) {
    return {200, batchAnswer(parts), "multipart/mixed; boundary=resp"};
}

/// The units each acquisition took from a bucket the fixture refills in full before every request (the refills
/// themselves are left out); a drain shows as the whole capacity.
std::shared_ptr<std::vector<double>> recordCosts(Client& c) {
    auto costs = std::make_shared<std::vector<double>>();
    const double capacity = static_cast<double>(c.policy.unitsPerSecondBudget());
    c.coordinator->setTokenCheckForTesting([costs, capacity](double tokens, double) {
        if (tokens < capacity) {
            costs->push_back(capacity - tokens);
        }
    });
    return costs;
}

std::vector<std::string> debugLinesStarting(const Client& c, std::string_view start) {
    std::vector<std::string> lines;
    for (const auto& line : c.lines(LogLevel::debug)) {
        if (line.starts_with(start)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::optional<GmailRequestFailure> requestFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const GmailRequestFailure& failure) {
        return failure;
    } catch (...) {
        return std::nullopt;
    }
}

TEST(GmailAPIClientLabels, ChunksCostsPausesAndTheLaterListOfARepeatedID) {
    FakeGmail gmail;
    Client c(gmail.base());
    auto refs = refsNamed(25);
    refs.insert(refs.begin() + 3, {"a/b", "t"});
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (int i = 0; i < 10; ++i) {
        first.push_back(labelPart(i, "id" + std::to_string(i), "A"));
        second.push_back(labelPart(i, "id" + std::to_string(10 + i), "B"));
    }
    gmail.script({labelAnswer(first), labelAnswer(second),
                  labelAnswer({labelPart(0, "id20", "C"), labelPart(1, "id0", "LATER")})});
    const auto costs = recordCosts(c);
    const auto result = c.client->fetchLabels(refs, GmailQuotaPriority::background);

    EXPECT_EQ(*costs, (std::vector<double>{50, 50, 25}));
    EXPECT_EQ(c.pauses->pauses().size(), 2U);
    EXPECT_EQ(result.labelIDsByMessageID.size(), 21U);
    EXPECT_EQ(result.labelIDsByMessageID.at("id0"), Strings{"LATER"});
    EXPECT_EQ(result.labelIDsByMessageID.at("id19"), Strings{"B"});
    EXPECT_TRUE(result.retriableIDs.empty()) << "without a rate-limited item nothing is retriable";
    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_NE(requests[0].body.find("GET /gmail/v1/users/me/messages/id0?format=minimal&fields=id,labelIds HTTP/1.1"),
              std::string::npos);
    EXPECT_EQ(requests[0].body.find("a/b"), std::string::npos) << "an unusable id is left out before chunking";
    EXPECT_NE(requests[1].body.find("messages/id10?"), std::string::npos);
    EXPECT_TRUE(c.lines(LogLevel::warning).empty());
}

TEST(GmailAPIClientLabels, PerItemRateLimitsAndGoneItems) {
    FakeGmail gmail;
    Client c(gmail.base());
    std::vector<std::string> limited;
    std::vector<std::string> gone;
    for (int i = 0; i < 10; ++i) {
        limited.push_back(i == 4 ? part(std::nullopt, 429, "{}") : labelPart(i, "id" + std::to_string(i), "A"));
        gone.push_back(i == 6 ? part(i, 404, "{}") : labelPart(i, "id" + std::to_string(10 + i), "A"));
    }
    gmail.script({labelAnswer(limited), labelAnswer(gone)});
    const auto costs = recordCosts(c);
    const auto result = c.client->fetchLabels(refsNamed(20), GmailQuotaPriority::background);
    EXPECT_EQ(result.retriableIDs, (std::unordered_set<std::string>{"id4"}));
    EXPECT_FALSE(result.labelIDsByMessageID.contains("id4"));
    EXPECT_FALSE(result.labelIDsByMessageID.contains("id16"));
    EXPECT_EQ(result.labelIDsByMessageID.size(), 18U);
    EXPECT_EQ(*costs, (std::vector<double>{50, 200, 50})) << "one drain, after the first chunk";
    std::vector<std::string> warnings;
    for (const auto& line : c.log->lines()) {
        if (line.category == "gmail.quota" && line.level == LogLevel::warning) {
            warnings.push_back(line.message);
        }
    }
    EXPECT_EQ(warnings, (Strings{"📧 Gmail API [" + redactedTag(email) +
                                 "]: per-item rate limits in label batch (chunkSize=10, cost=50, retriable=1); "
                                 "bucket drained"}));
}

TEST(GmailAPIClientLabels, NothingToAskFailuresAndCancellation) {
    FakeGmail gmail;
    Client c(gmail.base(), overridesWith([](auto& o) { o.detailChunkSize = 2; }));
    EXPECT_EQ(c.client->fetchLabels({}, GmailQuotaPriority::background), GmailLabelFetchResult{});
    EXPECT_EQ(c.client->fetchLabels({{"a b", ""}}, GmailQuotaPriority::background), GmailLabelFetchResult{});
    EXPECT_TRUE(gmail.requests().empty());

    gmail.script({labelAnswer({labelPart(0, "id0", "A"), labelPart(1, "id1", "A")}),
                  {400, R"({"error": {"code": 400, "message": "bad"}})"}});
    const auto failure =
        requestFailure(thrown([&] { (void)c.client->fetchLabels(refsNamed(3), GmailQuotaPriority::background); }));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(std::holds_alternative<GmailRequestFailure::Fatal>(failure->value()));
    EXPECT_EQ(gmail.requests().size(), 2U);

    auto cancelledFirst = Platform::Concurrency::Task<void>::child([&] {
        Platform::Concurrency::TaskContext::current().cancel();
        (void)c.client->fetchLabels(refsNamed(1), GmailQuotaPriority::background);
    });
    EXPECT_THROW(cancelledFirst.value(), Platform::Concurrency::CancellationError);
    EXPECT_EQ(gmail.requests().size(), 2U) << "the check comes before the first chunk";
}

TEST(GmailAPIClientProfile, NumbersTextsAndUnreadableAnswers) {
    FakeGmail gmail;
    Client c(gmail.base());
    gmail.script({{200, R"({"messagesTotal": 1234, "historyId": 98765})"},
                  {200, R"({"messagesTotal": 12.9})"},
                  {200, R"({"messagesTotal": 3, "historyId": "77", "extra": 1})"},
                  {200, R"({"messagesTotal": 3, "historyId": true})"},
                  {200, R"({"messagesTotal": "1234", "historyId": "1"})"},
                  {200, R"([1])"}});
    EXPECT_EQ(c.client->fetchProfile(), (GmailProfile{1234, "98765"}));
    EXPECT_EQ(c.client->fetchProfile(), (GmailProfile{12, std::nullopt}));
    EXPECT_EQ(c.client->fetchProfile(), (GmailProfile{3, "77"}));
    EXPECT_EQ(c.client->fetchProfile(), (GmailProfile{3, std::nullopt}));
    for (int i = 0; i < 2; ++i) {
        const auto failure = requestFailure(thrown([&] { (void)c.client->fetchProfile(); }));
        ASSERT_TRUE(failure);
        EXPECT_TRUE(std::holds_alternative<GmailRequestFailure::Parsing>(failure->value()));
    }
    EXPECT_EQ(c.lines(LogLevel::error),
              (Strings{"getProfile response could not be parsed", "getProfile response could not be parsed"}));
    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 6U);
    EXPECT_EQ(requests[0].target, "/gmail/v1/users/me/profile?fields=messagesTotal,historyId");
    EXPECT_EQ(debugLinesStarting(c, "users.getProfile → HTTP 200").size(), 6U);
}

TEST(GmailAPIClientModify, BodiesPathsAndUnusableIDs) {
    FakeGmail gmail;
    Client c(gmail.base());
    gmail.script({{200, "{}"}, {200, "not even JSON"}});
    c.client->modifyLabels("m1", {}, GmailQuotaPriority::userAction);
    c.client->modifyLabels("m-2_X", {{"STARRED", "X"}, {"UNREAD"}}, GmailQuotaPriority::background);
    for (const std::string id : {"../x", "a/b", "", "a?b"}) {
        EXPECT_TRUE(isInvalidURL(thrown([&] {
            c.client->modifyLabels(id, GmailLabelChange::markRead(), GmailQuotaPriority::userAction);
        }))) << id;
    }
    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 2U);
    using Platform::Foundation::JSONReader;
    using Platform::Foundation::JSONValue;
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/gmail/v1/users/me/messages/m1/modify");
    EXPECT_EQ(requests[0].get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].get_header_value("Authorization"), "Bearer ya29.token");
    EXPECT_EQ(JSONReader::read(requests[0].body), JSONReader::read(R"({"addLabelIds":[],"removeLabelIds":[]})"));
    EXPECT_EQ(JSONReader::read(requests[1].body),
              JSONReader::read(R"({"addLabelIds":["STARRED","X"],"removeLabelIds":["UNREAD"]})"));
    EXPECT_EQ(requests[1].target, "/gmail/v1/users/me/messages/m-2_X/modify");
    EXPECT_EQ(debugLinesStarting(c, "messages.modify → HTTP 200").size(), 2U);
}

TEST(GmailAPIClientHistory, QueriesOperationsAndPages) {
    FakeGmail gmail;
    Client c(gmail.base());
    gmail.script({
        {200, R"({"history": [{"labelsAdded": [{"message": {"id": "a"}, "labelIds": ["X"]}],
                               "messagesAdded": [{"message": {"id": "b"}}]}], "nextPageToken": ""})"},
        {200, R"({"history": [{"messagesAdded": [{"message": {"id": "b"}}]}]})"},
        {200, R"({"history": []})"},
        {200, R"("text")"},
    });
    const auto costs = recordCosts(c);
    const auto first = c.client->listHistory("100", GmailHistoryScope::labelsAndMessages, std::nullopt,
                                             GmailQuotaPriority::userAction);
    EXPECT_EQ(first.labelChanges, (std::vector<GmailHistoryLabelChange>{{"a", {"X"}, {}}}));
    EXPECT_EQ(first.addedMessageIDs, Strings{"b"});
    EXPECT_EQ(first.nextPageToken, "");
    const auto second = c.client->listHistory("100", GmailHistoryScope::messages, "", GmailQuotaPriority::background);
    EXPECT_EQ(second.scope, GmailHistoryScope::messages);
    EXPECT_EQ(second.addedMessageIDs, Strings{"b"});
    (void)c.client->listHistory("1 2", GmailHistoryScope::labels, "p&q", GmailQuotaPriority::background);
    const auto failure = requestFailure(thrown([&] {
        (void)c.client->listHistory("1", GmailHistoryScope::labels, std::nullopt, GmailQuotaPriority::background);
    }));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(std::holds_alternative<GmailRequestFailure::Parsing>(failure->value()));
    EXPECT_EQ(*costs, (std::vector<double>{2, 2, 2, 2}));

    const auto requests = gmail.requests();
    ASSERT_EQ(requests.size(), 4U);
    const auto fields = [](GmailHistoryScope scope) {
        return "&maxResults=500&fields=" + std::string(GmailAPIClient::historyFields(scope));
    };
    EXPECT_EQ(requests[0].target, "/gmail/v1/users/me/history?startHistoryId=100&historyTypes=labelAdded"
                                  "&historyTypes=labelRemoved&historyTypes=messageAdded&historyTypes=messageDeleted" +
                                      fields(GmailHistoryScope::labelsAndMessages));
    EXPECT_EQ(requests[1].target,
              "/gmail/v1/users/me/history?startHistoryId=100&historyTypes=messageAdded&historyTypes=messageDeleted" +
                  fields(GmailHistoryScope::messages) + "&pageToken=");
    EXPECT_EQ(requests[1].get_param_value_count("historyTypes"), 2U);
    EXPECT_EQ(requests[2].get_param_value("startHistoryId"), "1 2");
    EXPECT_EQ(requests[2].get_param_value("pageToken"), "p&q");
    EXPECT_EQ(debugLinesStarting(c, "history.list listing → HTTP").size(), 2U);
    EXPECT_EQ(debugLinesStarting(c, "history.list → HTTP").size(), 2U);
    EXPECT_EQ(debugLinesStarting(c, "history.list page fetched"),
              (Strings{"history.list page fetched (changes=1, hasNext=true)",
                       "history.list page fetched (changes=0, hasNext=false)",
                       "history.list page fetched (changes=0, hasNext=false)"}));
    EXPECT_EQ(c.lines(LogLevel::error).back(), "history.list page could not be parsed");
}

TEST(GmailAPIClientHistory, AnExpiredPositionAndOtherStatuses) {
    FakeGmail gmail;
    Client c(gmail.base());
    gmail.script({{404, R"({"error": {"code": 404, "message": "Requested entity was not found."}})"},
                  {400, R"({"error": {"code": 400, "message": "Invalid pageToken"}})"}});
    const auto expired = thrown([&] {
        (void)c.client->listHistory("5", GmailHistoryScope::labels, std::nullopt, GmailQuotaPriority::background);
    });
    try {
        std::rethrow_exception(expired);
    } catch (const GmailMessagesError& error) {
        EXPECT_EQ(error.value(), GmailMessagesError::Case::historyExpired);
    } catch (...) {
        ADD_FAILURE() << "a 404 is an expired position";
    }
    EXPECT_EQ(c.lines(LogLevel::info), Strings{"history.list position expired (404)"});

    const auto failure = requestFailure(thrown(
        [&] { (void)c.client->listHistory("5", GmailHistoryScope::labels, "tok", GmailQuotaPriority::background); }));
    ASSERT_TRUE(failure);
    const auto* fatal = std::get_if<GmailRequestFailure::Fatal>(&failure->value());
    ASSERT_NE(fatal, nullptr);
    try {
        std::rethrow_exception(fatal->underlying);
    } catch (const GmailAPIError& error) {
        EXPECT_EQ(error.statusCode(), 400);
    }
    EXPECT_EQ(c.lines(LogLevel::info).size(), 1U);
}

} // namespace
} // namespace MailboxGateway
