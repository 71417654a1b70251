#include <InboxSweepModule/Common/Sources/UI/EmailCleanerCardViewModel.hpp>

#include <Platform/Publishers/PassthroughSubject.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using InboxSweepModuleDomain::AccountsRegistry;
using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::EmailCleanupDomainEvent;
using Platform::Foundation::Date;
using Platform::Publishers::Never;
using Platform::Publishers::PassthroughSubject;
using CardState = EmailCleanerCardViewModel::State;

const EmailAccount ada("ada@example.com", Date(0));
const EmailAccount bob("bob@example.com", Date(0));

// 2026-03-10 in Berlin (UTC+1), at the given local hour and minute.
Date berlin(int day, int hour, int minute) {
    return Date::fromTimeIntervalSince1970(1'773'097'200.0 + (day - 10) * 86'400.0 + hour * 3'600.0 + minute * 60.0);
}

struct CardFixture {
    std::shared_ptr<AccountsRegistry> registry = std::make_shared<AccountsRegistry>();
    PassthroughSubject<EmailCleanupDomainEvent, Never> events;
    PassthroughSubject<std::monostate, Never> dayChanges;
    Date now = berlin(10, 12, 0);
    bool badge = true;
    int badgeCalls = 0;
    std::shared_ptr<EmailCleanerCardViewModel> model;
    std::vector<CardState> states;
    std::vector<bool> badges;
    std::vector<bool> scannedToday;
    Platform::Publishers::CancellableSet subscriptions;

    explicit CardFixture(std::vector<EmailAccount> accounts = {}) {
        registry->load(accounts, std::nullopt);
        model = EmailCleanerCardViewModel::make(
            registry,
            [this] {
                ++badgeCalls;
                return badge;
            },
            events.eraseToAnyPublisher(), [this] { return now; }, Platform::Foundation::Calendar("Europe/Berlin"),
            dayChanges.eraseToAnyPublisher());
        subscriptions.insert(model->state().publisher().sink([this](const CardState& s) { states.push_back(s); }));
        subscriptions.insert(model->isBadgeVisible().publisher().sink([this](bool b) { badges.push_back(b); }));
        subscriptions.insert(model->wasScannedToday().publisher().sink([this](bool s) { scannedToday.push_back(s); }));
    }
};

TEST(EmailCleanerCardViewModel, CreationReadsTheFaceAndTheBadgeRuleOnceAndNotTheScanDay) {
    CardFixture empty;
    EXPECT_EQ(empty.states, std::vector<CardState>{CardState::notConnected()});
    EXPECT_EQ(empty.badgeCalls, 1);
    EXPECT_EQ(empty.scannedToday, std::vector<bool>{false});

    CardFixture two({ada, bob});
    EXPECT_EQ(two.model->state().get(), CardState::connected(ada, {ada, bob})) << "the list in the registry's order";
    two.registry->setActive(bob.email());
    EXPECT_EQ(two.model->state().get(), CardState::connected(ada, {ada, bob})) << "only a refresh reads again";
    two.model->refresh();
    EXPECT_EQ(two.model->state().get(), CardState::connected(bob, {ada, bob}));
}

TEST(EmailCleanerCardViewModel, ScanEndsOfAnyMailboxMarkTheDayAndEveryEventRefreshesAllThree) {
    const auto account = EmailAccount("someone-else@example.com", Date(0));
    struct Case {
        const char* name;
        EmailCleanupDomainEvent event;
        bool marksTheDay;
    };
    const std::vector<Case> cases{
        {"scanCompleted", EmailCleanupDomainEvent::scanCompleted(account, 3), true},
        {"scanStopped", EmailCleanupDomainEvent::scanStopped(account), true},
        {"cleanupExecuted",
         EmailCleanupDomainEvent::cleanupExecuted(
             account, InboxSweepModuleDomain::CleanupOutcome(InboxSweepModuleDomain::CleanupAction::remove,
                                                             InboxSweepModuleDomain::MailCategory::spam, 1, 0, 0, 10,
                                                             false, {})),
         true},
        {"cleanupStalled",
         EmailCleanupDomainEvent::cleanupStalled(
             account,
             InboxSweepModuleDomain::CleanupCheckpoint("p", InboxSweepModuleDomain::CleanupAction::remove,
                                                       InboxSweepModuleDomain::MailCategory::spam, {}, 3, account)),
         true},
        {"accountConnected", EmailCleanupDomainEvent::accountConnected(ada.email()), false},
        {"accountDisconnected", EmailCleanupDomainEvent::accountDisconnected(ada.email()), false},
        {"activeAccountChanged", EmailCleanupDomainEvent::activeAccountChanged(ada.email()), false},
        {"partialResultsAvailable", EmailCleanupDomainEvent::partialResultsAvailable(account), false},
        {"sendersUnsubscribed", EmailCleanupDomainEvent::sendersUnsubscribed(account, {}), false},
        {"notifyMeRequested", EmailCleanupDomainEvent::notifyMeRequested(), false},
        {"onboardingCompleted", EmailCleanupDomainEvent::onboardingCompleted(), false},
        {"onboardingSkipped", EmailCleanupDomainEvent::onboardingSkipped(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardFixture f({ada});
        f.badge = false;
        f.events.send(c.event);
        EXPECT_EQ(f.states.size(), 2u) << "an equal face is published again";
        EXPECT_EQ(f.badges, (std::vector<bool>{true, false})) << "the rule is asked again";
        EXPECT_EQ(f.scannedToday, (std::vector<bool>{false, c.marksTheDay}));
    }
}

TEST(EmailCleanerCardViewModel, RefreshPublishesTheFaceThenTheBadgeThenTheScanDay) {
    CardFixture f({ada});
    std::vector<std::string> order;
    Platform::Publishers::CancellableSet subscriptions;
    subscriptions.insert(f.model->state().publisher().sink([&](const CardState&) { order.emplace_back("state"); }));
    subscriptions.insert(f.model->isBadgeVisible().publisher().sink([&](bool) { order.emplace_back("badge"); }));
    subscriptions.insert(f.model->wasScannedToday().publisher().sink([&](bool) { order.emplace_back("scanned"); }));
    order.clear();
    f.model->refresh();
    EXPECT_EQ(order, (std::vector<std::string>{"state", "badge", "scanned"}));
}

TEST(EmailCleanerCardViewModel, TheScanDayEndsAtMidnightInTheCalendarsZone) {
    struct Case {
        const char* name;
        Date scanEnd;
        Date later;
        bool scannedToday;
    };
    const std::vector<Case> cases{
        {"23:59, still that day", berlin(10, 23, 59), berlin(10, 23, 59), true},
        {"23:59, then a day change after midnight", berlin(10, 23, 59), berlin(11, 0, 1), false},
        {"00:30 here is the day before in UTC: still today here", berlin(11, 0, 30), berlin(11, 8, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardFixture f({ada});
        f.now = c.scanEnd;
        f.events.send(EmailCleanupDomainEvent::scanCompleted(ada, 1));
        ASSERT_TRUE(f.model->wasScannedToday().get());
        f.now = c.later;
        f.dayChanges.send(std::monostate{});
        EXPECT_EQ(f.model->wasScannedToday().get(), c.scannedToday);
        EXPECT_EQ(f.scannedToday.size(), 3u);
    }
}

TEST(EmailCleanerCardViewModel, TheSubscriptionsLetTheModelGo) {
    CardFixture f({ada});
    std::weak_ptr<EmailCleanerCardViewModel> weak = f.model;
    f.model.reset();
    EXPECT_TRUE(weak.expired());
    f.events.send(EmailCleanupDomainEvent::scanStopped(ada));
    f.dayChanges.send(std::monostate{});
    EXPECT_EQ(f.badgeCalls, 1) << "nothing runs for a gone model";
}

} // namespace
