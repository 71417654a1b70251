/*
 * Exercises the chat text reporter from its static helpers up to whole chats. Clamping, cutting
 * and filtering are first checked as plain functions. The later tests send turns and answers
 * through a fixture whose manual queue holds each report until it is drained, and they read the
 * resulting events from a vector. Order matters there: an answer needs a turn started before it,
 * and what the reporter has seen or missed of a chat decides whether later text is sent, withheld
 * or dropped. The last test leaves out the manual queue and checks which thread does the sending.
 */
#include <RuvoModule/Telemetry/FilteredChatContentReporter.hpp>

#include <Platform/Concurrency/ManualExecutor.hpp>
#include <Platform/NFRTelemetry/ChatTextType.hpp>

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace RuvoModule {
namespace {

using Platform::Concurrency::ManualExecutor;
using Platform::Foundation::Date;
using Platform::Foundation::UUID;
using RuvoDomain::ChatContentEvent;
using RuvoModuleInterface::NFRTelemetryEvent;
using RuvoModuleInterface::RuvoRemoteSettings;
using Mode = FilteredChatContentReporter::Mode;
using Text = FilteredChatContentReporter::Text;

/// Runs the queued jobs only when the test says so.
RuvoRemoteSettings settings(bool sendsChatText = true, std::optional<std::int64_t> limit = std::nullopt) {
    // Telemetry as a whole stays on, so a test that turns off sendsChatText sees the effect of
    // that switch alone. An empty limit means "not set", which textLimit turns into 4000.
    return RuvoRemoteSettings{.disabledTools = {},
                              .disabledWorkflows = {},
                              .sendsTelemetry = true,
                              .sendsChatText = sendsChatText,
                              .chatTextLimit = limit,
                              .showsFeedback = false};
}

TEST(FilteredChatContentReporter, TheLimitIsClampedAndTextsAreCutBeforeWordsAndPlaceholders) {
    // Each pair is a setting and the limit that results. An unset value gives 4000, 20000 is
    // lowered to 16000 and -5 is raised to 0. A setting of 0 is a real limit and must not fall
    // back to the default.
    const std::pair<std::optional<std::int64_t>, std::int64_t> limits[] = {
        {std::nullopt, 4000}, {0, 0}, {4000, 4000}, {16000, 16000}, {20000, 16000}, {-5, 0}};
    for (const auto& [setting, limit] : limits) {
        EXPECT_EQ(FilteredChatContentReporter::textLimit(settings(true, setting)), limit) << setting.value_or(-1);
    }

    struct Case {
        const char* text;
        std::int64_t limit;
        Mode mode;
        Text expected;
    };
    // A cut that would land inside a word or an upper-case placeholder moves back to before it,
    // and the space left at the end goes too. With limit 10, "Hello wonderful world" would end in
    // "wonderful", so "Hello" remains. "Unbroken" has no earlier place to stop and is cut hard at
    // 4. "[a]" counts as ordinary text, so "Seen [a]" fits its 8 characters exactly. A withheld
    // marker is never shortened: the text is dropped and the mode stays withheld.
    const Case cases[] = {
        {"Hello wonderful world", 10, Mode::filtered, {"Hello", Mode::truncated}},
        {"Mail:[EMAIL]", 8, Mode::filtered, {"Mail:", Mode::truncated}},
        {"Hello world", 11, Mode::filtered, {"Hello world", Mode::filtered}},
        {"Hello world", 5, Mode::filtered, {"Hello", Mode::truncated}},
        {"Hello world", 6, Mode::filtered, {"Hello", Mode::truncated}},
        {"Unbroken", 4, Mode::filtered, {"Unbr", Mode::truncated}},
        {"Call [PHONE] now", 9, Mode::filtered, {"Call", Mode::truncated}},
        {"Seen [a] here", 8, Mode::filtered, {"Seen [a]", Mode::truncated}},
        {"Mail:[[SECRET]]", 8, Mode::filtered, {"Mail:", Mode::truncated}},
        {"Hello", 0, Mode::filtered, {std::nullopt, Mode::truncated}},
        {"[REDACTED_SECRET]", 0, Mode::withheld, {std::nullopt, Mode::withheld}},
        {"[REDACTED_SECRET]", 10, Mode::withheld, {std::nullopt, Mode::withheld}},
        // Characters, not bytes: two flags and an accented word.
        {"\U0001F1FA\U0001F1E6\U0001F1FA\U0001F1E6 caf\u00E9s",
         4,
         Mode::filtered,
         {"\U0001F1FA\U0001F1E6\U0001F1FA\U0001F1E6", Mode::truncated}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilteredChatContentReporter::cut(Text{c.text, c.mode}, c.limit), c.expected)
            << c.text << " / " << c.limit;
    }

    // The name ends up in a details string of key=value pairs joined by semicolons, so "=" or ";"
    // in it would break the pairs apart. Whitespace is refused as well, including the no-break
    // space and the newline. A refused name gives no value rather than a repaired one.
    EXPECT_EQ(FilteredChatContentReporter::modelName("claude-x"), "claude-x");
    for (const char* model : {"claude x", "a=b", "a;b", "a\u00A0b", "a\nb"}) {
        EXPECT_EQ(FilteredChatContentReporter::modelName(model), std::nullopt) << model;
    }
}

TEST(FilteredChatContentReporter, FilteringWithholdsSecretsAndOmitsWhatIsTooLong) {
    const auto filter = FilteredChatContentReporter::TextFilter::standard();
    // One character past the longest text the filter accepts; the case with exactly 64000 still
    // comes back whole.
    const std::string tooLong(64001, 'a');
    struct Case {
        std::string text;
        Text expected;
    };
    // A secret outranks length: the password in the fourth case comes only after 64001 other
    // characters, yet the result is withheld and not omitted. A withheld text is replaced as a
    // whole by the marker, while an email address is replaced in place and the rest is kept.
    const Case cases[] = {
        {"mail jane@example.com today", {"mail [EMAIL] today", Mode::filtered}},
        {"my password: hunter2", {"[REDACTED_SECRET]", Mode::withheld}},
        {tooLong, {std::nullopt, Mode::omitted}},
        {tooLong + " password: hunter2", {"[REDACTED_SECRET]", Mode::withheld}},
        {std::string(64000, 'a'), {std::string(64000, 'a'), Mode::filtered}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilteredChatContentReporter::filter(filter, c.text), c.expected) << c.text.substr(0, 40);
    }
}

/// A reporter on a manual queue with switches the test flips, and every event it sends.
struct ReporterFixture {
    // The callbacks read the fixture's fields at every call, so flipping a switch takes effect
    // without building a new reporter. They hold the fixture's address, so a fixture must not be
    // copied or moved once built.
    ReporterFixture()
        : reporter([this] { return current; }, [this] { return sharing; },
                   [this](const NFRTelemetryEvent& event) { sent.push_back(event); }, std::nullopt, queue) {}

    ChatContentEvent started(const UUID& chat, const UUID& turn, std::string request, bool earlier = false) {
        return ChatContentEvent(ChatContentEvent::TurnStarted{
            RuvoDomain::Phantom<RuvoDomain::Chat, UUID>(chat), RuvoDomain::Phantom<RuvoDomain::TurnEvent, UUID>(turn),
            Date(10), std::move(request), "guided-cleanup", RuvoDomain::ChatRequestSource::tip, "claude-x", earlier});
    }
    ChatContentEvent answered(const UUID& chat, const UUID& turn, std::string reply) {
        return ChatContentEvent(ChatContentEvent::AnswerSent{RuvoDomain::Phantom<RuvoDomain::Chat, UUID>(chat),
                                                             RuvoDomain::Phantom<RuvoDomain::TurnEvent, UUID>(turn),
                                                             Date(20), std::move(reply), "bad model"});
    }
    /// Reports and runs the queue; the reasons of what was sent for this one event.
    std::vector<std::string> run(const ChatContentEvent& event) {
        // Remembering the old size limits the result to events caused by this report. An empty
        // result means that the event was dropped.
        const auto before = sent.size();
        reporter.report(event);
        // Each report queues exactly one job, even when that job will end up sending nothing.
        EXPECT_EQ(queue->pending(), 1U);
        queue->drain();
        std::vector<std::string> reasons;
        for (auto index = before; index < sent.size(); ++index) {
            reasons.push_back(sent[index].reason);
        }
        return reasons;
    }
    // Returns everything after ";text=", which is 6 characters long. The text is the last pair, so
    // semicolons inside it do no harm. Call it only after an event with details was sent, because
    // neither the vector nor the optional is checked.
    std::string lastText() const {
        const auto& details = *sent.back().details;
        const auto at = details.find(";text=");
        return at == std::string::npos ? "(none)" : details.substr(at + 6);
    }

    RuvoRemoteSettings current = settings();
    bool sharing = true;
    std::vector<NFRTelemetryEvent> sent;
    std::shared_ptr<ManualExecutor> queue = std::make_shared<ManualExecutor>();
    // Must stay the last member: its constructor is handed the queue, and its callbacks use the
    // fields above, which therefore have to be built before it and destroyed after it.
    FilteredChatContentReporter reporter;
};

using Reasons = std::vector<std::string>;

TEST(FilteredChatContentReporter, ATurnAndItsAnswerBecomeTwoChatTextEvents) {
    ReporterFixture fixture;
    const UUID chat = *UUID::parse("C4A70000-0000-4000-8000-000000000001");
    const UUID turn = *UUID::parse("70A00000-0000-4000-8000-000000000002");
    EXPECT_EQ(fixture.run(fixture.started(chat, turn, "mail jane@example.com")), Reasons{"filtered"});
    EXPECT_EQ(fixture.sent.back(),
              (NFRTelemetryEvent{std::string(Platform::NFRTelemetry::ruvoChatTextType), 978307210, "turn_started", "ok",
                                 "filtered", true, "guided-cleanup", std::nullopt, 0, 21,
                                 "model=claude-x;chat_id=C4A70000-0000-4000-8000-000000000001;"
                                 "turn_id=70A00000-0000-4000-8000-000000000002;source=tip;text=mail [EMAIL]",
                                 std::nullopt}));
    EXPECT_EQ(fixture.run(fixture.answered(chat, turn, "Done, Jane.")), Reasons{"filtered"});
    const auto& answer = fixture.sent.back();
    EXPECT_EQ(answer.name, "answer_sent");
    EXPECT_EQ(answer.label, "none");
    EXPECT_EQ(answer.time, 978307220);
    // The model name with a space is left out; the source always is.
    EXPECT_EQ(answer.details->rfind("chat_id=", 0), 0U) << *answer.details;
    EXPECT_EQ(answer.details->find("source="), std::string::npos);
    // A second answer to the same turn, or one to a turn never started, is dropped.
    EXPECT_EQ(fixture.run(fixture.answered(chat, turn, "Again.")), Reasons{});
    EXPECT_EQ(fixture.run(fixture.answered(chat, UUID::random(), "Who?")), Reasons{});
}

TEST(FilteredChatContentReporter, TheLimitCutsTheFilteredTextButTheSizeCountsTheTextAsItCame) {
    struct Case {
        std::optional<std::int64_t> limit;
        std::string request;
        std::string reason;
        std::string text;
        std::int64_t size;
    };
    const std::string long4000(4000, 'x');
    // The reason tells why a text is shorter or missing. At the default limit 4000 characters pass
    // untouched, and one more gives truncated with size 4001. With limit 0 a secret is still
    // reported as withheld, but not even the marker is sent.
    const Case cases[] = {
        {0, "Hello", "truncated", "(none)", 5},
        {std::nullopt, long4000, "filtered", long4000, 4000},
        {std::nullopt, long4000 + "y", "truncated", long4000, 4001},
        {16000, long4000 + "y", "filtered", long4000 + "y", 4001},
        {10, "Hello wonderful world", "truncated", "Hello", 21},
        {std::nullopt, std::string(64001, 'z'), "omitted", "(none)", 64001},
        {0, "password: hunter2", "withheld", "(none)", 17},
    };
    for (const Case& c : cases) {
        ReporterFixture fixture;
        fixture.current = settings(true, c.limit);
        EXPECT_EQ(fixture.run(fixture.started(UUID::random(), UUID::random(), c.request)), Reasons{c.reason})
            << c.request.substr(0, 30);
        EXPECT_EQ(fixture.lastText(), c.text) << c.request.substr(0, 30);
        EXPECT_EQ(fixture.sent.back().size, c.size) << c.request.substr(0, 30);
    }
}

TEST(FilteredChatContentReporter, OnceASecretIsSeenNothingMoreOfTheChatIsSent) {
    ReporterFixture fixture;
    const UUID chat = UUID::random();
    const UUID first = UUID::random();
    EXPECT_EQ(fixture.run(fixture.started(chat, first, "my password: hunter2")), Reasons{"withheld"});
    EXPECT_EQ(fixture.lastText(), "[REDACTED_SECRET]");
    // The reply is harmless in itself and is withheld only because of the request before it. The
    // size 19 is the length of the reply, not of the 17-character marker sent in its place.
    EXPECT_EQ(fixture.run(fixture.answered(chat, first, "I will not keep it.")), Reasons{"withheld"});
    EXPECT_EQ(fixture.sent.back().size, 19);
    const UUID second = UUID::random();
    EXPECT_EQ(fixture.run(fixture.started(chat, second, "now clean my junk")), Reasons{"withheld"});
    EXPECT_EQ(fixture.lastText(), "[REDACTED_SECRET]");
    EXPECT_EQ(fixture.sent.back().size, 17);
}

TEST(FilteredChatContentReporter, TurnsItDidNotSeeKeepTheChatsRepliesBack) {
    // Sending off for the first turn: nothing is sent or recorded; the next turn has earlier messages.
    ReporterFixture fixture;
    const UUID chat = UUID::random();
    // With sending off the start leaves no open turn behind, so its answer is dropped even though
    // sending is on again by then.
    fixture.current = settings(false);
    const UUID offTurn = UUID::random();
    EXPECT_EQ(fixture.run(fixture.started(chat, offTurn, "first")), Reasons{});
    fixture.current = settings(true);
    EXPECT_EQ(fixture.run(fixture.answered(chat, offTurn, "first reply")), Reasons{});
    const UUID next = UUID::random();
    // The request goes out because it can be judged by itself. Its reply is withheld, since the
    // flag says the chat has earlier messages and the reporter never saw them.
    EXPECT_EQ(fixture.run(fixture.started(chat, next, "second", true)), Reasons{"filtered"});
    EXPECT_EQ(fixture.run(fixture.answered(chat, next, "second reply")), Reasons{"withheld"});

    // Sharing switched off between building and sending drops the start and marks the chat unseen.
    const UUID seenChat = UUID::random();
    const UUID turn = UUID::random();
    int asked = 0;
    ReporterFixture turning;
    // The second question about sharing gets a no: the first comes while the event is built, the
    // second just before it is sent. The replacement reporter keeps the same queue, so run() still
    // drains it.
    turning.reporter = FilteredChatContentReporter(
        [&] { return turning.current; }, [&] { return ++asked != 2; },
        [&](const NFRTelemetryEvent& event) { turning.sent.push_back(event); }, std::nullopt, turning.queue);
    EXPECT_EQ(turning.run(turning.started(seenChat, turn, "hello")), Reasons{});
    EXPECT_EQ(asked, 2);
    // Unlike the turn started with sending off, this one was opened, so its answer is sent, but as
    // withheld.
    EXPECT_EQ(turning.run(turning.answered(seenChat, turn, "hi")), Reasons{"withheld"});

    // Answered after sharing went off: not sent, and the chat stays seen.
    ReporterFixture later;
    const UUID laterChat = UUID::random();
    const UUID laterTurn = UUID::random();
    EXPECT_EQ(later.run(later.started(laterChat, laterTurn, "one")), Reasons{"filtered"});
    later.sharing = false;
    EXPECT_EQ(later.run(later.answered(laterChat, laterTurn, "reply")), Reasons{});
    later.sharing = true;
    const UUID again = UUID::random();
    EXPECT_EQ(later.run(later.started(laterChat, again, "two", true)), Reasons{"filtered"});
    EXPECT_EQ(later.run(later.answered(laterChat, again, "reply two")), Reasons{"filtered"});
}

TEST(FilteredChatContentReporter, AWithheldChatStaysWithheldAfterEvictionWhileASeenOneComesBackUnseen) {
    ReporterFixture fixture;
    const UUID secret = UUID::random();
    const UUID seen = UUID::random();
    EXPECT_EQ(fixture.run(fixture.started(secret, UUID::random(), "password: hunter2")), Reasons{"withheld"});
    EXPECT_EQ(fixture.run(fixture.started(seen, UUID::random(), "hello")), Reasons{"filtered"});
    // Enough new chats to push both earlier ones out of the reporter's list.
    for (std::size_t index = 0; index < FilteredChatContentReporter::Chats::limit; ++index) {
        (void)fixture.run(fixture.started(UUID::random(), UUID::random(), "other chat"));
    }

    const UUID secretTurn = UUID::random();
    EXPECT_EQ(fixture.run(fixture.started(secret, secretTurn, "clean my junk", true)), Reasons{"withheld"});
    EXPECT_EQ(fixture.run(fixture.answered(secret, secretTurn, "Cleaned.")), Reasons{"withheld"});

    const UUID seenTurn = UUID::random();
    // After eviction this chat is treated like one whose earlier turns were missed: the request
    // passes and the reply is withheld.
    EXPECT_EQ(fixture.run(fixture.started(seen, seenTurn, "clean my junk", true)), Reasons{"filtered"});
    EXPECT_EQ(fixture.run(fixture.answered(seen, seenTurn, "Cleaned.")), Reasons{"withheld"});
}

TEST(FilteredChatContentReporter, OnlyTheSixtyFourNewestTurnsStayOpen) {
    ReporterFixture fixture;
    const UUID chat = UUID::random();
    const UUID oldest = UUID::random();
    (void)fixture.run(fixture.started(chat, oldest, "first"));
    std::vector<UUID> newer;
    // Together with the oldest turn this makes one more than the limit, so exactly one is pushed
    // out. The answer to newer.front(), the next oldest, shows that no second turn was lost.
    for (std::size_t index = 0; index < FilteredChatContentReporter::OpenTurns::limit; ++index) {
        newer.push_back(UUID::random());
        (void)fixture.run(fixture.started(chat, newer.back(), "more"));
    }
    EXPECT_EQ(fixture.run(fixture.answered(chat, oldest, "late")), Reasons{});
    EXPECT_EQ(fixture.run(fixture.answered(chat, newer.front(), "in time")), Reasons{"filtered"});
}

TEST(FilteredChatContentReporter, ReportingOnlyQueuesTheWorkOnItsOwnThread) {
    // Declared before the reporter so that it outlives it. A promise can be set only once, so the
    // callback relies on a single event being sent.
    std::promise<std::thread::id> sentOn;
    FilteredChatContentReporter reporter(
        [] { return settings(); }, [] { return true; },
        [&](const NFRTelemetryEvent&) { sentOn.set_value(std::this_thread::get_id()); });
    ReporterFixture events;
    reporter.report(events.started(UUID::random(), UUID::random(), "hello"));
    // get() blocks until the event arrives, so this also waits for the background work; if nothing
    // were sent, the test would hang here.
    EXPECT_NE(sentOn.get_future().get(), std::this_thread::get_id());
}

} // namespace
} // namespace RuvoModule
