/*
 * Checks the confirmation card's interface, the value a card answers with, and the status derived
 * from a clean result. A card that implements just the required operations records what reaches
 * it, which shows how the richer calls are reduced to the basic ones. The other tests use plain
 * values: equality and hashing of the card's answers, and a table from engine results to statuses.
 */
#include <CapabilityFront/Cleanup/CleanupCleanStatus.hpp>
#include <CapabilityFront/Cleanup/CleanupConfirmationPort.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CapabilityFront;
using AgentAbilitiesCore::CleanupTreeView;

namespace {

/// Implements only what every port must.
class RequiredOnlyCard final : public CleanupConfirmationPort {
public:
    // Keeps the arguments of one showCard call. The defaulted comparison lets a test check a whole
    // list of calls at once, order included.
    struct Shown {
        std::string scanID;
        std::optional<CleanupTreeFilter> filter;
        CleanupTreeView view;
        bool guidedStep;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // Holds what the required applyFinished receives. The extra details of the richer calls have
    // no place here, because they do not get this far.
    struct Closed {
        std::string scanID;
        std::optional<std::int64_t> freed;
        std::vector<std::string> failedNodeIDs;
        friend bool operator==(const Closed&, const Closed&) = default;
    };

    std::vector<Shown> shown;
    std::vector<Closed> closed;

    // Records the call and declines, so a test can see both the arguments and that the answer is
    // passed back.
    CleanupConfirmation showCard(const std::string& scanID, const std::optional<CleanupTreeFilter>& filter,
                                 CleanupTreeView view, bool guidedStep) override {
        shown.push_back({scanID, filter, view, guidedStep});
        return CleanupConfirmation::declined();
    }
    void progress(const std::string&, double) override {}
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                       const std::vector<std::string>& failedNodeIDs) override {
        closed.push_back({scanID, freed, failedNodeIDs});
    }
};

using Status = CleanupTreeCleanResult::Outcome::Status;

// Builds a clean result from the inputs that may decide the status; the numbers of each part stay
// zero.
CleanupTreeCleanResult result(std::int64_t freed, bool stopped, std::vector<std::string> failed,
                              std::vector<Status> outcomes) {
    CleanupTreeCleanResult value;
    value.freed = freed;
    value.wasStopped = stopped;
    value.failedNodeIDs = std::move(failed);
    for (const auto status : outcomes) {
        value.outcomes.push_back({"Part", status, 0, 0, 0});
    }
    return value;
}

} // namespace

TEST(CleanupConfirmationPort, APortWithTheRequiredOperationsServesTheRicherCalls) {
    RequiredOnlyCard card;
    // The calls go through the base type because the overrides in RequiredOnlyCard hide the base
    // class overloads of the same name.
    CleanupConfirmationPort& port = card;
    // Each of these calls must arrive as one required call with the scan ID, the freed bytes and
    // the failed nodes. For this one that means 700 and n1, while the text, the flag and the row
    // sizes are dropped.
    port.applyFinished("ab12", 700, {"n1"}, "locked", true, {{"row", 700}});
    port.applyFinished("ab12", 600, {"n2"}, std::nullopt, false);
    port.applyFinished("ab12", 500, {}, "details");
    // With no list of failed nodes given, the card receives an empty one.
    port.applyFinished("ab12", std::nullopt);
    EXPECT_EQ(card.closed,
              (std::vector<RequiredOnlyCard::Closed>{
                  {"ab12", 700, {"n1"}}, {"ab12", 600, {"n2"}}, {"ab12", 500, {}}, {"ab12", std::nullopt, {}}}));

    const CleanupTreeFilter filter{CleanupTreeFilter::Key::group, "user_caches"};
    // The guided-step argument is left out here and must reach the card as false.
    EXPECT_EQ(port.showCard("ab12", filter, CleanupTreeView::selected), CleanupConfirmation::declined());
    EXPECT_EQ(card.shown, (std::vector<RequiredOnlyCard::Shown>{{"ab12", filter, CleanupTreeView::selected, false}}));
}

TEST(CleanupConfirmation, CasesAndVersionsDecideEquality) {
    using Confirmation = CleanupConfirmation;
    const std::hash<Confirmation> hash;
    EXPECT_EQ(Confirmation::confirmed("v1"), Confirmation::confirmed("v1"));
    EXPECT_EQ(hash(Confirmation::confirmed("v1")), hash(Confirmation::confirmed("v1")));
    EXPECT_NE(Confirmation::confirmed("v1"), Confirmation::confirmed("v2"));
    EXPECT_EQ(Confirmation::declined(), Confirmation::declined());
    // The order of this list is part of the check: each entry's position must equal the index of
    // its case in the underlying variant.
    const std::vector<Confirmation> distinct{Confirmation::confirmed(""), Confirmation::declined(),
                                             Confirmation::replaced(), Confirmation::unavailable(),
                                             Confirmation::notShown()};
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (std::size_t j = 0; j < distinct.size(); ++j) {
            EXPECT_EQ(distinct[i] == distinct[j], i == j) << i << " " << j;
        }
        EXPECT_EQ(distinct[i].value().index(), i);
    }
    // These two cases carry no version, so the case itself has to feed the hash.
    EXPECT_NE(hash(Confirmation::declined()), hash(Confirmation::replaced()));
    EXPECT_EQ(*Confirmation::confirmed("v9").confirmedVersion(), "v9");
    // A case without a version gives a null pointer, so callers must test it before reading.
    EXPECT_EQ(Confirmation::notShown().confirmedVersion(), nullptr);
}

// Being stopped outweighs everything else. Otherwise a failed node, or a part that did not fully
// succeed, gives partly cleaned if bytes were freed and not cleaned if none were. With no failure
// the result is cleaned, even at 0 bytes.
TEST(CleanupCleanStatus, TheEngineResultDecidesTheStatus) {
    struct Case {
        const char* label;
        CleanupTreeCleanResult result;
        CleanupCleanStatus status;
    };
    const std::vector<Case> cases{
        {"stopped with failed nodes", result(100, true, {"n"}, {Status::failed}), CleanupCleanStatus::stopped},
        {"all succeeded, nothing freed", result(0, false, {}, {Status::succeeded}), CleanupCleanStatus::cleaned},
        {"no outcomes", result(10, false, {}, {}), CleanupCleanStatus::cleaned},
        {"a failed node, 1 byte freed", result(1, false, {"n"}, {Status::succeeded}),
         CleanupCleanStatus::partlyCleaned},
        {"a failed node, nothing freed", result(0, false, {"n"}, {Status::succeeded}), CleanupCleanStatus::notCleaned},
        {"a partial outcome", result(50, false, {}, {Status::succeeded, Status::partial}),
         CleanupCleanStatus::partlyCleaned},
        {"a failed outcome, nothing freed", result(0, false, {}, {Status::failed}), CleanupCleanStatus::notCleaned},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanStatus(c.result), c.status) << c.label;
    }
    // Raw values are matched exactly, so "Cleaned" with a capital letter gives no status.
    EXPECT_EQ(Platform::Foundation::fromRawValue<CleanupCleanStatus>("partly_cleaned"),
              CleanupCleanStatus::partlyCleaned);
    EXPECT_EQ(Platform::Foundation::fromRawValue<CleanupCleanStatus>("Cleaned"), std::nullopt);
}
