/*
 * Checks that a server-sent event body yields the same events wherever its bytes are split and
 * whichever way the framer is driven. One shared helper cuts a body into reads and keeps a single
 * framer across them, and thin wrappers choose how each read is handed over: whole, up to one
 * event, as views, while a separate one goes byte by byte. A large table runs through these
 * wrappers at each possible cut. Further tests cover the exact stopping position, the reuse of
 * event storage, the line splitter by itself and the debug log.
 */
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace RuvoHarnessGateway {
namespace {

using Events = std::vector<SSEEvent>;

SSEEvent named(std::string name, std::string data) {
    return SSEEvent{std::move(name), std::move(data)};
}
// No name is nullopt, which differs from the empty name that a blank "event:" line gives.
SSEEvent unnamed(std::string data) {
    return SSEEvent{std::nullopt, std::move(data)};
}

/// The events of `body` fed in reads that end at each of `cuts` (byte offsets, ascending), each read handed to
/// `feed(framer, events, read)`, and the last one the end of the body completes.
template <typename Feed> Events framedBy(std::string_view body, const std::vector<std::size_t>& cuts, Feed feed) {
    SSEFramer framer;
    Events events;
    std::size_t start = 0;
    // One framer takes all the reads, so a line, a character or a CRLF pair split by a cut has to
    // be completed from its stored state.
    for (std::size_t cut : cuts) {
        feed(framer, events, body.substr(start, cut - start));
        start = cut;
    }
    // The rest after the last cut is the final read, and with no cuts that is the whole body.
    feed(framer, events, body.substr(start));
    // The end of the body can still complete an event: in "data: a\n\r" the trailing CR stands as
    // a blank line only once nothing follows it. A block without a blank line is dropped instead.
    if (auto last = framer.finish()) {
        events.push_back(std::move(*last));
    }
    return events;
}

Events framed(std::string_view body, const std::vector<std::size_t>& cuts) {
    return framedBy(body, cuts, [](SSEFramer& framer, Events& events, std::string_view read) {
        framer.feed(read, [&](SSEEvent event) { events.push_back(std::move(event)); });
    });
}

/// As `framed`, reading one event at a time as the transport does, which reads a provider's plain blocks whole.
Events framedOneAtATime(std::string_view body, const std::vector<std::size_t>& cuts) {
    return framedBy(body, cuts, [](SSEFramer& framer, Events& events, std::string_view read) {
        // Each call returns how many bytes it used, at most up to the end of one event, and the
        // loop feeds the remainder again. A call that used nothing would keep the loop from
        // ending.
        while (!read.empty()) {
            read.remove_prefix(
                framer.feedUntilEvent(read, [&](const SSEEvent& event) { events.push_back(event); }));
        }
    });
}

/// As `framed`, reading views of the events as the transport's batches do: each read whole, or with the visitor
/// stopping after every event and the rest fed again.
Events framedInViews(std::string_view body, const std::vector<std::size_t>& cuts, bool stopAfterEach) {
    return framedBy(body, cuts, [stopAfterEach](SSEFramer& framer, Events& events, std::string_view read) {
        while (!read.empty()) {
            read.remove_prefix(framer.feedWhile(read, [&](SSEEventView event) {
                // The data is copied into a string, so the collected events own their text and do
                // not depend on the view after the visitor returns.
                events.push_back(SSEEvent{event.event, std::string(event.data)});
                // False makes feedWhile stop after this event, and the outer loop then feeds what
                // is left. True lets it read on through the whole read.
                return !stopAfterEach;
            }));
        }
    });
}

// Takes the overload for single bytes, which returns the completed event instead of calling a
// visitor, since one byte can complete at most one event.
Events framedByteByByte(std::string_view body) {
    SSEFramer framer;
    Events events;
    for (char byte : body) {
        if (auto event = framer.feed(byte)) {
            events.push_back(std::move(*event));
        }
    }
    if (auto last = framer.finish()) {
        events.push_back(std::move(*last));
    }
    return events;
}

TEST(SSEFraming, EveryWayOfSplittingTheBodyGivesTheSameEvents) {
    struct Case {
        std::string name;
        std::string body;
        Events expected;
    };
    // One space after "data:" is removed and further ones are kept, while names are trimmed on
    // both sides, including Unicode spaces. A block without a data line gives no event, yet a bare
    // "data:" gives an empty one. Field names must match exactly, so "DATA", an indented " data"
    // and "data" without a colon are ignored. A line that is not UTF-8 acts like a blank line: it
    // closes the block before it, and the lines after it start a new one.
    const Case cases[] = {
        {"one data line", "data: a\n\n", {unnamed("a")}},
        {"named", "event: message_start\ndata: {}\n\n", {named("message_start", "{}")}},
        {"CRLF", "event: e\r\ndata: a\r\ndata: b\r\n\r\n", {named("e", "a\nb")}},
        {"two data lines", "data: a\ndata: b\n\n", {unnamed("a\nb")}},
        {"no space and two spaces", "data:x\n\ndata:  y\n\n", {unnamed("x"), unnamed(" y")}},
        {"padded name", "event: \t e \t\ndata: 1\n\n", {named("e", "1")}},
        {"Unicode-space padded name", "event:\u3000e\u00A0\ndata: 1\n\n", {named("e", "1")}},
        {"blank and empty names", "event:   \ndata: 1\n\nevent:\ndata: 2\n\n", {named("", "1"), named("", "2")}},
        {"comment-only and name-only blocks", ": hi\n\nevent: e\n\ndata: x\n\n", {unnamed("x")}},
        {"bare data", "data:\n\n", {unnamed("")}},
        {"id, retry and other fields",
         "id: 7\nretry: 10\ndata: a\nfoo: b\ndata\n data: c\nDATA: d\n\n",
         {unnamed("a")}},
        {"name reset after dispatch", "event: e\ndata: 1\n\ndata: 2\n\n", {named("e", "1"), unnamed("2")}},
        {"last name wins", "event: a\nevent: b\ndata: 1\n\n", {named("b", "1")}},
        {"unterminated block dropped", "data: a\n\ndata: b\n", {unnamed("a")}},
        {"no final LF", "data: a", {}},
        {"lone CR after the data line dispatches at the end", "data: a\n\r", {unnamed("a")}},
        {"CR at the very end gives nothing", "data: a\r", {}},
        {"CR CR LF loses both", "data: a\r\r\n\r\r\n", {unnamed("a")}},
        {"a lone CR stays in the line", "data: a\rb\n\n", {unnamed("a\rb")}},
        {"invalid UTF-8 line ends the block", "data: a\ndata: \xFF\xFE\ndata: b\n\n", {unnamed("a"), unnamed("b")}},
        {"multi-byte characters",
         "event: d\xC3\xA9j\xC3\xA0\ndata: \xF0\x9F\x98\x80 \xE2\x82\xAC\n\n",
         {named("d\xC3\xA9j\xC3\xA0", "\xF0\x9F\x98\x80 \xE2\x82\xAC")}},
        {"empty body", "", {}},
        {"provider names, padded and not",
         "event:content_block_delta\ndata: 1\n\nevent:  ping \r\ndata: 2\n\nevent: \tmessage_stop\t\ndata: 3\n\n",
         {named("content_block_delta", "1"), named("ping", "2"), named("message_stop", "3")}},
        {"near provider names",
         "event: pin\ndata: 1\n\nevent: content_block_deltas\ndata: 2\n\nevent: message_stArt\ndata: 3\n\n",
         {named("pin", "1"), named("content_block_deltas", "2"), named("message_stArt", "3")}},
        {"plain blocks read whole, and blocks almost like them",
         "event: ping\ndata: 1\n\nevent: ping\ndata: 2\r\n\nevent: ping\ndata: 3\n\r\nevent: custom\ndata: 4\n\n"
         "event: ping\ndata:5\n\nevent: ping\ndata:  6\n\nevent: a\nevent: ping\ndata: 7\n\n"
         "event: ping\ndata: 8\ndata: 9\n\nevent: ping\n: note\ndata: 10\n\n",
         {named("ping", "1"), named("ping", "2"), named("ping", "3"), named("custom", "4"), named("ping", "5"),
          named("ping", " 6"), named("ping", "7"), named("ping", "8\n9"), named("ping", "10")}},
        {"a plain block then a line that is not UTF-8", "event: ping\ndata: 1\n\ndata: \xFF\n\ndata: 2\n\n",
         {named("ping", "1"), unnamed("2")}},
        {"a plain block after a data line", "data: a\nevent: ping\ndata: b\n\n", {named("ping", "a\nb")}},
        {"lines about 64 bytes long",
         "data: " + std::string(56, 'a') + "\ndata: " + std::string(57, 'b') + "\ndata: " + std::string(58, 'c') +
             "\n\ndata: " + std::string(130, 'd') + "\n\n",
         {unnamed(std::string(56, 'a') + "\n" + std::string(57, 'b') + "\n" + std::string(58, 'c')),
          unnamed(std::string(130, 'd'))}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framed(c.body, {}), c.expected) << c.name;
        EXPECT_EQ(framedByteByByte(c.body), c.expected) << c.name << " byte by byte";
        EXPECT_EQ(framedOneAtATime(c.body, {}), c.expected) << c.name << " one event at a time";
        // Views are read both straight through and with a stop after each event, as stopping makes
        // the framer resume in the middle of a read.
        for (const bool stopAfterEach : {false, true}) {
            EXPECT_EQ(framedInViews(c.body, {}, stopAfterEach), c.expected) << c.name << " in views " << stopAfterEach;
        }
        // Tries each cut inside the body, so reads end within names, multi-byte characters and
        // CRLF pairs. The 9 bytes of the first case give 8 single cuts and, in the inner loop, 28
        // pairs.
        for (std::size_t cut = 1; cut < c.body.size(); ++cut) {
            EXPECT_EQ(framed(c.body, {cut}), c.expected) << c.name << " cut at " << cut;
            EXPECT_EQ(framedOneAtATime(c.body, {cut}), c.expected) << c.name << " one at a time, cut at " << cut;
            for (const bool stopAfterEach : {false, true}) {
                EXPECT_EQ(framedInViews(c.body, {cut}, stopAfterEach), c.expected)
                    << c.name << " in views " << stopAfterEach << ", cut at " << cut;
            }
            for (std::size_t second = cut + 1; second < c.body.size(); ++second) {
                // Pairs of cuts grow with the square of the body's length, so the first mismatch
                // ends the test instead of reporting a long run of them.
                ASSERT_EQ(framed(c.body, {cut, second}), c.expected) << c.name << " cut at " << cut << ", " << second;
            }
        }
    }
}

TEST(SSEFraming, FramingOneEventAtATimeStopsRightAfterEachEvent) {
    // Three events in one read, with a line that is not UTF-8 inside the second block, then a block cut by the read.
    const std::string read = "event: e\ndata: 1\n\ndata: \xFF\ndata: 2\n\ndata: 3\n\ndata: 4";
    SSEFramer framer;
    std::vector<std::pair<std::size_t, SSEEvent>> seen;
    std::size_t used = 0;
    // Each step continues where the last one stopped, so the running total after an event is the
    // offset just behind its blank line.
    while (used < read.size()) {
        std::optional<SSEEvent> event;
        const std::size_t step = framer.feedUntilEvent(std::string_view(read).substr(used), [&](SSEEvent framed) {
            // One call may deliver at most one event, so the slot must still be empty.
            EXPECT_FALSE(event);
            event = std::move(framed);
        });
        used += step;
        if (event) {
            seen.emplace_back(used, std::move(*event));
        }
    }
    // The first block is 9 + 8 + 1 = 18 bytes. The line that is not UTF-8 ends at 26 with no data
    // before it, so it gives no event and the framer reads on to 35. The third block adds 9 bytes
    // and ends at 44.
    const std::vector<std::pair<std::size_t, SSEEvent>> expected = {
        {18, named("e", "1")}, {35, unnamed("2")}, {44, unnamed("3")}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(used, read.size());
    // The framer still holds the "data: 4" from the end of the read, and the two line feeds end
    // that line and its block.
    std::optional<SSEEvent> last;
    (void)framer.feedUntilEvent("\n\n", [&](SSEEvent event) { last = std::move(event); });
    EXPECT_EQ(last, unnamed("4"));
}

TEST(SSEFraming, EventsReadInPlaceOrTakenLeaveNothingOfThemselvesInTheNext) {
    // The framer hands its own event; a consumer that leaves it, takes it or throws must not change the next.
    const std::string body = "event: e\ndata: " + std::string(100, 'a') + "\ndata: b\n\ndata: c\n\nevent: ping\n" +
                             "data:\n\ndata: " + std::string(40, 'd') + "\n\n";
    // Neighbouring events differ in name and length, so a name or data left over from one would
    // show in the next, for instance "e" on the unnamed "c" or old text in the empty ping.
    const Events expected = {named("e", std::string(100, 'a') + "\nb"), unnamed("c"), named("ping", ""),
                             unnamed(std::string(40, 'd'))};
    // With 0 each event is copied and stays with the framer, with 1 each is moved out, and with 2
    // the first and third are moved and the others copied.
    for (const int takenEvery : {0, 1, 2}) {
        SSEFramer framer;
        Events events;
        framer.feed(body, [&](SSEEvent&& event) {
            if (takenEvery != 0 && events.size() % takenEvery == 0) {
                events.push_back(std::move(event));
            } else {
                events.push_back(event);
            }
        });
        EXPECT_EQ(events, expected) << "taken every " << takenEvery;
    }

    SSEFramer framer;
    // The exception reaches the caller of feed. The framer stays usable, and the event it was
    // delivering must be gone: the next one has neither the name "e" nor the data "1".
    EXPECT_THROW(framer.feed("event: e\ndata: 1\n\n", [](const SSEEvent&) { throw std::runtime_error("no"); }),
                 std::runtime_error);
    Events events;
    framer.feed("data: 2\n\n", [&](const SSEEvent& event) { events.push_back(event); });
    EXPECT_EQ(events, (Events{unnamed("2")}));
}

TEST(SSEFraming, LineSplitterAlone) {
    SSELineSplitter splitter;
    EXPECT_EQ(splitter.feed('a'), std::nullopt);
    // A CR is held back until the next byte shows its role. Here an LF follows and both are
    // removed from the line; before another character it stays part of the text.
    EXPECT_EQ(splitter.feed('\r'), std::nullopt);
    EXPECT_EQ(splitter.feed('\n'), "a");
    EXPECT_EQ(splitter.flush(), std::nullopt);
    // This byte opens a two-byte UTF-8 character that the LF cuts short, so the line is invalid
    // and comes out empty, which the framer takes as the end of a block.
    EXPECT_EQ(splitter.feed('\xC3'), std::nullopt);
    EXPECT_EQ(splitter.feed('\n'), "");
    EXPECT_EQ(splitter.feed('b'), std::nullopt);
    EXPECT_EQ(splitter.feed('\r'), std::nullopt);
    // Flushing returns the unfinished line without the CR that was still held back.
    EXPECT_EQ(splitter.flush(), "b");
}

TEST(SSEFraming, DebugTraceLogsEveryLineAndEachEventWithItsDataCut) {
    std::vector<std::string> logged;
    // Giving the framer a log function turns on its trace. The text arrives as a view, so it is
    // copied into the list.
    SSEFramer framer([&](std::string_view text) { logged.emplace_back(text); });
    // 161 characters, the last a two-scalar grapheme, so the cut counts characters, not bytes or scalars.
    const std::string data = std::string(159, 'x') + "e\xCC\x81" + "z";
    Events events;
    framer.feed("event: e\ndata: 1\n\n: note\ndata: " + data + "\n\n",
                [&](SSEEvent event) { events.push_back(std::move(event)); });
    EXPECT_EQ(framer.finish(), std::nullopt);
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "[sse] event: e",
                          "[sse] data: 1",
                          "[sse] ",
                          "[sse-event] e: 1",
                          "[sse] : note",
                          "[sse] data: " + data,
                          "[sse] ",
                          "[sse-event] <none>: " + std::string(159, 'x') + "e\xCC\x81",
                      }));
    ASSERT_EQ(events.size(), 2u);
    // The cut applies to the log alone, and the delivered event keeps its full data.
    EXPECT_EQ(events[1].data, data);
}

} // namespace
} // namespace RuvoHarnessGateway
