/*
 * Exercises the operators that change, filter or end a single stream. Simple value operators run
 * from a table over a finite sequence, while failures, cancellation and event order are driven
 * through a passthrough subject whose sends the test controls. Recorder collects values and
 * completion, and subscriberCount shows whether an operator has dropped its upstream.
 */
#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Publishers {
namespace {

using Testing::Recorder;

struct OperatorError {
    int code;
    friend bool operator==(const OperatorError&, const OperatorError&) = default;
};

AnyPublisher<int> numbers(std::vector<int> values) {
    return Publishers::sequence<int>(std::move(values));
}

TEST(Operators, ValueOperatorsOverASequence) {
    struct Case {
        const char* name;
        // Taking and returning the type-erased AnyPublisher lets operators with different result
        // types share one table.
        std::function<AnyPublisher<int>(AnyPublisher<int>)> apply;
        std::vector<int> input;
        std::vector<int> expected;
    };
    // Repeats are removed between neighbours, not over the whole stream: {1, 1, 2, 1, 1, 3} gives
    // {1, 2, 1, 3}. With the predicate, 10 and 15 both give 1 when divided by 10, so 15 is
    // dropped. drop with a predicate stops testing at the first value it lets through, so the
    // closing 1 in {1, 2, 3, 1} is kept.
    const Case cases[] = {
        {"map", [](auto p) { return p.map([](int v) { return v * 10; }); }, {1, 2}, {10, 20}},
        {"filter", [](auto p) { return p.filter([](int v) { return v % 2 == 0; }); }, {1, 2, 3, 4}, {2, 4}},
        {"compactMap",
         [](auto p) { return p.compactMap([](int v) { return v > 1 ? std::optional(v) : std::nullopt; }); },
         {1, 2, 3},
         {2, 3}},
        {"removeDuplicates", [](auto p) { return p.removeDuplicates(); }, {1, 1, 2, 1, 1, 3}, {1, 2, 1, 3}},
        {"removeDuplicates(by)",
         [](auto p) { return p.removeDuplicates([](int a, int b) { return a / 10 == b / 10; }); },
         {10, 15, 20, 21, 30},
         {10, 20, 30}},
        {"dropFirst", [](auto p) { return p.dropFirst(); }, {1, 2, 3}, {2, 3}},
        {"dropFirst(2)", [](auto p) { return p.dropFirst(2); }, {1, 2, 3}, {3}},
        {"drop(while)", [](auto p) { return p.drop([](int v) { return v < 3; }); }, {1, 2, 3, 1}, {3, 1}},
        {"prepend", [](auto p) { return p.prepend(0); }, {1, 2}, {0, 1, 2}},
        {"prepend to empty", [](auto p) { return p.prepend(0); }, {}, {0}},
        {"first", [](auto p) { return p.first(); }, {4, 5}, {4}},
        {"first of empty", [](auto p) { return p.first(); }, {}, {}},
        {"last", [](auto p) { return p.last(); }, {4, 5}, {5}},
        {"replaceEmpty when empty", [](auto p) { return p.replaceEmpty(9); }, {}, {9}},
        {"replaceEmpty with values", [](auto p) { return p.replaceEmpty(9); }, {1}, {1}},
        {"setFailureType and back",
         [](auto p) { return p.template setFailureType<OperatorError>().replaceError(0); },
         {1, 2},
         {1, 2}},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since the checks below are the same lines for
        // each row.
        SCOPED_TRACE(c.name);
        // The sequence sends its values and finishes while the recorder is being built, so the
        // results can be compared straight away.
        Recorder recorder(c.apply(numbers(c.input)));
        EXPECT_EQ(recorder.values, c.expected);
        EXPECT_TRUE(recorder.finished());
    }
}

TEST(Operators, FailureOperators) {
    PassthroughSubject<int, OperatorError> subject;
    Recorder replaced(subject.replaceError(-1));
    Recorder mapped(subject.mapError([](const OperatorError& e) { return std::to_string(e.code); }));
    // The replacement publisher may have another failure type, here std::string. Code 4 becomes
    // the value 400, followed by the replacement's own finish.
    Recorder caught(subject.catchError([](const OperatorError& e) { return Just<int, std::string>(e.code * 100); }));
    // tryMap reports failures as an exception_ptr. The one value sent is 1, so the throw is not
    // reached, and the failure seen below is the upstream's OperatorError carried inside that
    // pointer.
    Recorder thrown(subject.tryMap([](int v) {
        if (v > 1) {
            throw std::runtime_error("too big");
        }
        return v;
    }));
    subject.send(1);
    // One failure reaches all four chains: replaceError turns it into -1 and a finish, mapError
    // into "4", catchError into 400, and tryMap passes it on as an exception.
    subject.send(Completion<OperatorError>::failure(OperatorError{4}));

    EXPECT_EQ(replaced.values, (std::vector<int>{1, -1}));
    EXPECT_TRUE(replaced.finished());
    // Must hold before completion is dereferenced on the next line.
    ASSERT_TRUE(mapped.failed());
    EXPECT_EQ(mapped.completion->error(), "4");
    EXPECT_EQ(caught.values, (std::vector<int>{1, 400}));
    EXPECT_TRUE(caught.finished());
    EXPECT_EQ(thrown.values, std::vector<int>{1});
    ASSERT_TRUE(thrown.failed());
    EXPECT_THROW(std::rethrow_exception(thrown.completion->error()), OperatorError);
}

TEST(Operators, TryMapErrorCancelsTheUpstream) {
    PassthroughSubject<int> subject;
    Recorder recorder(subject.tryMap([](int v) {
        if (v == 2) {
            throw std::runtime_error("two");
        }
        return v;
    }));
    subject.send(1);
    // The closure throws for 2. The exception becomes the failure downstream and the upstream is
    // cancelled, so the 3 that follows finds no subscriber.
    subject.send(2);
    subject.send(3);
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    ASSERT_TRUE(recorder.failed());
    EXPECT_THROW(std::rethrow_exception(recorder.completion->error()), std::runtime_error);
    EXPECT_EQ(subject.subscriberCount(), 0U);
}

TEST(Operators, HandleEventsSeesOutputBeforeDownstreamAndCancel) {
    PassthroughSubject<int> subject;
    std::vector<std::string> log;
    auto publisher = subject.handleEvents({
        .receiveOutput = [&](const int& v) { log.push_back("output " + std::to_string(v)); },
        .receiveCompletion = [&](const Completion<Never>&) { log.push_back("completion"); },
        .receiveCancel = [&] { log.push_back("cancel"); },
    });
    auto cancelled = publisher.sink([&](const int& v) { log.push_back("sink " + std::to_string(v)); });
    subject.send(1);
    cancelled.cancel();
    // The hook runs before the sink sees the same value, so "output 1" comes first. Cancelling a
    // live subscription then logs "cancel".
    EXPECT_EQ(log, (std::vector<std::string>{"output 1", "sink 1", "cancel"}));

    log.clear();
    // The hooks belong to the publisher, so a second subscription logs through them again, which
    // is why the log was cleared.
    Recorder completed(publisher);
    subject.send(Completion<Never>::finished());
    // Cancelling after the completion has no effect, so receiveCancel is not called and the log
    // keeps its single entry.
    completed.cancellable.cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"completion"}));
}

TEST(Operators, FirstCancelsItsUpstreamOnTheFirstValue) {
    PassthroughSubject<int> subject;
    Recorder recorder(subject.first());
    EXPECT_EQ(subject.subscriberCount(), 1U);
    // One value is enough: first passes on 7, finishes and leaves the subject, which itself stays
    // open.
    subject.send(7);
    EXPECT_EQ(subject.subscriberCount(), 0U);
    EXPECT_EQ(recorder.values, std::vector<int>{7});
    EXPECT_TRUE(recorder.finished());
}

TEST(Operators, LastAndReplaceEmptyPassAFailureOn) {
    PassthroughSubject<int, OperatorError> subject;
    // last can't know that 3 is the final value until the upstream finishes. A failure comes
    // instead, so the 3 it held back is discarded.
    Recorder last(subject.last());
    // The 3 is passed on as it arrives. The failure follows it, and the substitute 1 is not sent.
    Recorder replaced(subject.replaceEmpty(1));
    subject.send(3);
    subject.send(Completion<OperatorError>::failure(OperatorError{1}));
    EXPECT_TRUE(last.values.empty());
    EXPECT_TRUE(last.failed());
    EXPECT_EQ(replaced.values, std::vector<int>{3});
    EXPECT_TRUE(replaced.failed());
}

} // namespace
} // namespace Platform::Publishers
