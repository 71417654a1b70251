/*
 * Tests the projection from the outside, by building registrations from small catalogs and calling
 * their handlers. A fake invoker stands behind them, returns a preset result and records what it
 * was given, so the tests can look at both ends of a call. A fixed clock makes dated answers
 * predictable. The last test uses a fixture with a promise and a semaphore to hold progress
 * reports back, which shows without sleeping that the answer waits for them.
 */
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityHost.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>
#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>

#include <MCPHostService/MCPJSONConversion.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace AgentAbilitiesCore;
using namespace AgentAbilitiesMCP;
using MCPHostService::MCPJSONObject;
using MCPHostService::MCPJSONValue;
using MCPHostService::MCPToolCall;
using MCPHostService::MCPToolRegistration;
using MCPHostService::MCPToolResponse;
namespace Foundation = Platform::Foundation;
using Platform::Concurrency::Task;

namespace {

// Ten minutes after the scan time used in the result test, which is where the expected age of 10
// comes from.
const Foundation::Date fixedNow = *Foundation::Date::fromISO8601("2026-01-01T00:10:00Z");

// The id must be one that CapabilityID::make accepts, since its result is dereferenced unchecked.
// The summary is derived from the id, so "scan_junk" gives "Does scan_junk." and a description
// paired with the wrong tool is noticed.
CapabilityDescriptor descriptor(const std::string& id, CapabilityEffect effect, bool enabled = true,
                                CapabilitySchema schema = CapabilitySchema::empty) {
    return CapabilityDescriptor{*CapabilityID::make(id),
                                "Does " + id + ".",
                                std::move(schema),
                                effect,
                                ResultSchemaV2::Kind::scan,
                                enabled,
                                {ToolTrait::producesCardResults},
                                true};
}

/// Answers every call with `result`, after running `during` with the call's progress function; remembers each
/// invocation and the last progress function.
class FakeInvoker final : public CapabilityInvoking {
public:
    // The hook may be left out; the invoker then answers at once.
    explicit FakeInvoker(CapabilityResult result, std::function<void(const Progress&)> during = nullptr)
        : result_(std::move(result)), during_(std::move(during)) {}

    CapabilityResult invoke(const CapabilityInvocation& invocation, Progress progress) override {
        {
            // The lock covers just the recording. The hook below runs without it, so it can block
            // or take its time while the test reads the recorded values.
            std::lock_guard lock(mutex_);
            invocations_.push_back(invocation);
            lastProgress_ = progress;
        }
        // Calling an empty std::function would throw, hence the check.
        if (during_) {
            during_(progress);
        }
        return result_;
    }

    // Returns a copy, so the caller can inspect it without holding the lock.
    std::vector<CapabilityInvocation> invocations() const {
        std::lock_guard lock(mutex_);
        return invocations_;
    }
    // Hands out the progress function after its call has ended, which the relay test needs to send
    // a late report.
    Progress lastProgress() const {
        std::lock_guard lock(mutex_);
        return lastProgress_;
    }

private:
    const CapabilityResult result_;
    const std::function<void(const Progress&)> during_;
    mutable std::mutex mutex_;
    std::vector<CapabilityInvocation> invocations_; // guarded by mutex_
    Progress lastProgress_;                         // guarded by mutex_
};

CapabilityCatalog catalog(std::vector<CapabilityDescriptor> descriptors) {
    return CapabilityCatalog({1, 1}, std::move(descriptors));
}

// Registers a single enabled capability, scan_junk, with the fixed clock. The registration is
// returned by value because the list ends with this function, and its handler keeps the invoker
// alive, so callers may pass a temporary pointer.
MCPToolRegistration only(std::shared_ptr<FakeInvoker> invoker, CapabilityCaller caller = CapabilityCaller::rSkill) {
    auto registrations =
        CapabilityMCPProjection::registrations(catalog({descriptor("scan_junk", CapabilityEffect::scans)}),
                                               std::move(invoker), caller, [] { return fixedNow; });
    return registrations.at(0);
}

// Accepts progress reports and drops them, for tests that look just at the answer.
MCPToolCall silentCall(MCPJSONObject arguments = {}) {
    return MCPToolCall(std::move(arguments), [](double, const std::optional<std::string>&) {});
}

TEST(CapabilityMCPProjectionTests, ServerNameIsTheCatalogName) {
    EXPECT_EQ(CapabilityMCPProjection::serverName(), "sparrowick");
}

TEST(CapabilityMCPProjectionTests, RegistrationsFollowTheEnabledDescriptorsInCatalogOrder) {
    auto invoker = std::make_shared<FakeInvoker>(CapabilityResult::success(CapabilityPayload::message("ok")));
    // An empty catalog and one whose entries are all disabled must both give an empty list.
    EXPECT_TRUE(CapabilityMCPProjection::registrations(catalog({}), invoker, CapabilityCaller::inAppAssistant).empty());
    EXPECT_TRUE(
        CapabilityMCPProjection::registrations(catalog({descriptor("scan_junk", CapabilityEffect::scans, false),
                                                        descriptor("get_status", CapabilityEffect::readOnly, false)}),
                                               invoker, CapabilityCaller::inAppAssistant)
            .empty());

    // A schema with one required parameter, so the test can tell a schema that was passed on from
    // the empty default.
    const CapabilitySchema schema({{"scan_id", CapabilityParameter::string("The scan.")}}, {"scan_id"});
    // The disabled scan_apps stands in the middle on purpose: the entries after it must move up
    // without a gap, so select_items is fourth in the catalog but has index 2 in the
    // registrations.
    const auto registrations = CapabilityMCPProjection::registrations(
        catalog({descriptor("get_status", CapabilityEffect::readOnly), descriptor("scan_junk", CapabilityEffect::scans),
                 descriptor("scan_apps", CapabilityEffect::scans, false),
                 descriptor("select_items", CapabilityEffect::selects, true, schema),
                 descriptor("move_items", CapabilityEffect::moves),
                 descriptor("clean_up", CapabilityEffect::destructive)}),
        invoker, CapabilityCaller::inAppAssistant);

    struct Expected {
        const char* name;
        bool readOnly;
        bool destructive;
    };
    // Scanning, selecting and moving set neither hint; they are not read-only, yet they do not
    // count as destructive.
    const Expected expected[] = {{"get_status", true, false},
                                 {"scan_junk", false, false},
                                 {"select_items", false, false},
                                 {"move_items", false, false},
                                 {"clean_up", false, true}};
    // An assertion and not an expectation, because the loop indexes both lists by the same
    // counter.
    ASSERT_EQ(registrations.size(), std::size(expected));
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        EXPECT_EQ(registrations[i].name(), expected[i].name);
        EXPECT_EQ(registrations[i].description(), std::string("Does ") + expected[i].name + ".");
        EXPECT_EQ(registrations[i].readOnlyHint(), expected[i].readOnly) << expected[i].name;
        EXPECT_EQ(registrations[i].destructiveHint(), expected[i].destructive) << expected[i].name;
    }
    EXPECT_EQ(registrations[0].inputSchema(), MCPHostService::mcpJSONValue(CapabilitySchema::empty.jsonSchema()));
    // Looks into the converted schema by hand. The full comparison at the end uses the same
    // conversion as the projection, so on its own it would not notice a mistake both sides share.
    const MCPJSONObject& selectSchema = *registrations[2].inputSchema().objectValue();
    EXPECT_EQ(*selectSchema.find("type"), MCPJSONValue("object"));
    EXPECT_EQ(*selectSchema.find("required"), MCPJSONValue(MCPJSONValue::Array{"scan_id"}));
    EXPECT_TRUE(selectSchema.find("properties")->objectValue()->contains("scan_id"));
    EXPECT_EQ(registrations[2].inputSchema(), MCPHostService::mcpJSONValue(schema.jsonSchema()));
}

TEST(CapabilityMCPProjectionTests, CallsReachTheInvokerWithConvertedArgumentsTheCallerAndAFreshRequest) {
    auto invoker = std::make_shared<FakeInvoker>(CapabilityResult::success(CapabilityPayload::message("ok")));
    const MCPToolRegistration registration = only(invoker, CapabilityCaller::rSkill);

    (void)registration.handler()(silentCall());
    (void)registration.handler()(silentCall(MCPJSONObject{
        {"limit", 3}, {"ratio", 3.0}, {"filter", MCPJSONObject{{"names", MCPJSONValue::Array{"a", nullptr, true}}}}}));

    // Taken after both calls have returned; index 0 is the call without arguments and index 1 the
    // one with three.
    const auto invocations = invoker->invocations();
    ASSERT_EQ(invocations.size(), 2u);
    EXPECT_TRUE(invocations[0].arguments.empty());
    EXPECT_EQ(invocations[0].id, *CapabilityID::make("scan_junk"));
    EXPECT_EQ(invocations[0].caller, CapabilityCaller::rSkill);
    // Both calls went through one registration, so this shows that the request id is made per call
    // and not when registering.
    EXPECT_NE(invocations[0].requestID, invocations[1].requestID);
    const CapabilityArgumentMap& arguments = invocations[1].arguments;
    ASSERT_EQ(arguments.size(), 3u);
    // The integer 3 and the number 3.0 must keep their kinds, although their values are equal,
    // because a capability may accept just one of the two.
    EXPECT_EQ(arguments.at("limit").kind(), CapabilityJSON::Kind::integer);
    EXPECT_EQ(arguments.at("ratio").kind(), CapabilityJSON::Kind::number);
    // The nested object checks that conversion goes all the way down and keeps a null inside an
    // array instead of dropping it.
    EXPECT_EQ(arguments.at("filter"),
              CapabilityJSON(Foundation::JSONObject{{"names", Foundation::JSONArray{"a", nullptr, true}}}));
}

TEST(CapabilityMCPProjectionTests, ResultsBecomeInAppChatResponses) {
    // The scan time lies ten minutes before the fixed clock.
    const CapabilityJSON scanned(Foundation::JSONObject{{"kind", "scan"}, {"scanned_at", "2026-01-01T00:00:00Z"}});
    const CapabilityResult success = CapabilityResult::success(
        CapabilityPayload(CleanupToolOutput{scanned, "Found 3 items.", std::nullopt, scanned}));
    struct Case {
        const char* name;
        CapabilityResult result;
        std::optional<std::string> code;
        std::optional<std::string> displayText;
    };
    // The codes and display texts are written out by hand. The wrapped cancellation is listed here
    // because, unlike a bare one, it is answered like other failures.
    const Case cases[] = {
        {"timed out", CapabilityResult::failure(CapabilityFailure::timedOut()), "timed_out",
         "Sparrowick didn't respond in time."},
        {"no display text", CapabilityResult::failure(CapabilityFailure::invalidInput("scan_id", "unknown")),
         "invalid_input", std::nullopt},
        {"cancelled inside data",
         CapabilityResult::failure(CapabilityFailure::withData(CapabilityFailure::cancelled(), {"why", {}})),
         "cancelled", std::nullopt},
        {"success", success, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const MCPToolResponse response = only(std::make_shared<FakeInvoker>(c.result)).handler()(silentCall());
        // The expected text, content and error flag come from CapabilityResponse itself, so this
        // test pins how the projection passes them on, not how they are worded.
        const CapabilityResponse built(c.result, CapabilityHost::inAppChat, fixedNow);
        EXPECT_EQ(response, MCPToolResponse(built.text(), MCPHostService::mcpJSONValue(built.structured()),
                                            built.isError(), c.code, c.displayText))
            << c.name;
        // All four cases carry structured content, in contrast to the bare cancellation tested
        // below.
        EXPECT_TRUE(response.structuredContent().has_value()) << c.name;
    }

    const MCPToolResponse timedOut =
        only(std::make_shared<FakeInvoker>(CapabilityResult::failure(CapabilityFailure::timedOut())))
            .handler()(silentCall());
    EXPECT_TRUE(timedOut.isError());
    // The bracketed code must stay out of the text, since the response carries it in a field of
    // its own.
    EXPECT_EQ(timedOut.text().find("[timed_out]"), std::string::npos);

    // The fixed clock dates the document.
    const MCPToolResponse scan = only(std::make_shared<FakeInvoker>(success)).handler()(silentCall());
    EXPECT_FALSE(scan.isError());
    // From 00:00 to 00:10 is 10 minutes. With the real clock in place of the injected one, the
    // value would change from run to run.
    EXPECT_EQ(*scan.structuredContent()->objectValue()->find("scanned_minutes_ago"), MCPJSONValue(10));
}

TEST(CapabilityMCPProjectionTests, ACancelledCallIsNoErrorAndCarriesTheCancellationText) {
    const MCPToolResponse response =
        only(std::make_shared<FakeInvoker>(CapabilityResult::failure(CapabilityFailure::cancelled())))
            .handler()(silentCall());
    // Compares the whole response: the fixed text, no structured content, no error flag, the code
    // "cancelled" and no display text.
    EXPECT_EQ(response, MCPToolResponse(std::string(AllToolsTexts::cancelledText), std::nullopt, false, "cancelled",
                                        std::nullopt));
}

/// An invoker that reports five steps from a thread of its own and returns as soon as they are sent, and a
/// `reportProgress` that blocks on each step until the test lets it go.
struct RelayFixture {
    // Fulfilled at the end of the hook, once all five reports are sent and just before the invoker
    // returns. A promise can be fulfilled once, so a fixture serves a single call.
    std::promise<void> invokerReturned;
    // Starts at zero, so the first report blocks until the test releases permits; each report uses
    // up one.
    std::counting_semaphore<5> gate{0};
    std::mutex mutex;
    std::vector<std::pair<double, std::optional<std::string>>> received; // guarded by mutex
    std::shared_ptr<FakeInvoker> invoker;

    RelayFixture() {
        // The hook captures the fixture by pointer, so the fixture must outlive the calls made
        // through its invoker.
        invoker = std::make_shared<FakeInvoker>(
            CapabilityResult::success(CapabilityPayload::message("done")),
            [this](const CapabilityInvoking::Progress& progress) {
                std::thread reporter([progress] {
                    // The fractions run from 0.2 to 1.0. Odd steps carry the message "step" and
                    // even ones carry none, so a lost or swapped message is noticed along with the
                    // order.
                    for (int step = 1; step <= 5; ++step) {
                        progress(CapabilityProgress(step / 5.0,
                                                    step % 2 ? std::optional<std::string>("step") : std::nullopt));
                    }
                });
                // Joining makes sure that all five reports are sent before the promise is
                // fulfilled; a joinable thread must not be destroyed either, as that ends the
                // program.
                reporter.join();
                invokerReturned.set_value();
            });
    }

    MCPToolCall call() {
        return MCPToolCall(MCPJSONObject{}, [this](double fraction, const std::optional<std::string>& message) {
            // The permit is taken before the lock. The other way round, a waiting report would
            // hold the mutex and receivedCount would block with it.
            gate.acquire();
            std::lock_guard lock(mutex);
            received.emplace_back(fraction, message);
        });
    }

    std::size_t receivedCount() {
        std::lock_guard lock(mutex);
        return received.size();
    }

    void expectAllFiveInOrder() {
        std::lock_guard lock(mutex);
        // Stops this function when the count is wrong, so the loop below does not index past the
        // end.
        ASSERT_EQ(received.size(), 5u);
        for (int step = 1; step <= 5; ++step) {
            // Exact comparison of doubles is fine here, since both sides come from the same
            // division.
            EXPECT_EQ(received[step - 1].first, step / 5.0);
            EXPECT_EQ(received[step - 1].second, step % 2 ? std::optional<std::string>("step") : std::nullopt);
        }
    }
};

TEST(CapabilityMCPProjectionTests, EveryReportReachesTheCallerInOrderBeforeTheAnswer) {
    // The second round cancels the calling task while reports are still held back; the outcome
    // must be the same.
    for (const bool cancelCaller : {false, true}) {
        RelayFixture fixture;
        const MCPToolRegistration registration = only(fixture.invoker);
        // The handler blocks until the gate opens, so it needs a task of its own, or the test
        // could never get to the release. It uses the fixture and the registration by reference,
        // and both are declared before it so that they outlive it.
        Task<MCPToolResponse> handler([&] { return registration.handler()(fixture.call()); });

        // From here on all five reports are in the stream, and the first cannot get past the gate.
        fixture.invokerReturned.get_future().wait();
        if (cancelCaller) {
            // Cancels before the gate opens, so the wait for the remaining reports happens in a
            // cancelled task.
            handler.cancel();
        }
        // The invoker has nothing left to do at this point, so it is the undelivered reports that
        // keep the handler from finishing.
        EXPECT_FALSE(handler.isFinished());
        // One permit for each of the five reports.
        fixture.gate.release(5);
        const MCPToolResponse response = handler.value();
        EXPECT_EQ(response.text(), "done");
        fixture.expectAllFiveInOrder();

        // After the answer the stream is finished: a late report goes nowhere.
        fixture.gate.release(1);
        // The extra permit matters: if the late report did get through, it would be counted and
        // not hang at the gate. The stored function is still callable because it holds its own
        // copy of the continuation.
        fixture.invoker->lastProgress()(CapabilityProgress(1.0, "late"));
        // Still five, so the late report was dropped.
        EXPECT_EQ(fixture.receivedCount(), 5u) << (cancelCaller ? "cancelled" : "not cancelled");
    }
}

} // namespace
