#include "StringsTestSupport.hpp"
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/SenderGroupNode.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using namespace Platform::ModuleKit;
using Fixtures::mail;
using InboxSweepModule::Testing::Language;
using InboxSweepModule::Testing::Strings;
using Platform::Foundation::Date;
using Platform::TreeNodes::SelectionState;

template <typename T> T currentValue(const Live<T>& publisher) {
    std::optional<T> value;
    auto subscription = publisher.sink([&](const T& v) { value = v; });
    EXPECT_TRUE(value.has_value());
    return *value;
}

Mail from(std::string id, std::string address, std::optional<std::string> name, double date = 0,
          std::int64_t size = 100, MailKindSet kinds = {MailKind::inbox}) {
    auto builder = mail(std::move(id)).from(std::move(address)).at(date).sized(size).withKinds(kinds);
    builder.displayName = std::move(name);
    return builder;
}

std::shared_ptr<MailNode> mailNode(const Mail& mail) {
    return std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender);
}

std::shared_ptr<SenderGroupNode> senderNode(std::string address = "ann@x.com",
                                            std::optional<std::string> name = "Ann") {
    return std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender(address, std::move(name))));
}

std::shared_ptr<SenderGroupNode> listRow(std::string token = "news.x.com") {
    return std::make_shared<SenderGroupNode>(RowIdentity::subscription(
        MailSubscriptionKey::list(MailingListIdentity::Token(std::move(token))), Sender("ann@x.com", "Ann")));
}

/// A predicate that counts its calls and shows the mail rows whose mail passes `shows`.
struct CountingFilter {
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    MailRowPredicate predicate(std::function<bool(const Mail&)> shows) const {
        return [calls = calls, shows = std::move(shows)](const Platform::TreeNodes::Node& node) {
            ++*calls;
            return shows(static_cast<const MailNode&>(node).model());
        };
    }
};

TEST(SenderGroupNode, LabelsFollowTheMailsAndUnchangedLabelsSendNothing) {
    const auto row = senderNode();
    std::vector<RowLabels> sent;
    auto subscription = row->labels().sink([&](const RowLabels& labels) { sent.push_back(labels); });
    row->add({mailNode(from("1", "ann@x.com", "Ann"))});
    EXPECT_EQ(sent.size(), 1u) << "the same labels are not sent again";
    row->add({mailNode(from("2", "bob@x.com", "Bob", 5)), mailNode(from("3", "bob@x.com", "Bob", 6))});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back(), (RowLabels{"Bob", "bob@x.com"}));
    EXPECT_EQ(row->name(), "Ann") << "the name stays the title of the row without mails";
    EXPECT_EQ(row->sortName(), "Ann");
    EXPECT_EQ(row->item().address(), "ann@x.com");
}

TEST(SenderGroupNode, TallyAndVersionsFollowBatchesAndInPlaceChanges) {
    const auto row = senderNode();
    auto first = mailNode(from("1", "ann@x.com", "Ann", 1, 100, {MailKind::inbox, MailKind::unread}));
    auto second = mailNode(from("2", "ann@x.com", "Ann", 2, 200));
    row->add({first, second});
    EXPECT_EQ(row->tally().total(), 2);
    EXPECT_EQ(row->childrenVersion(), 1);
    EXPECT_EQ(row->unreadCount(), 1);
    EXPECT_EQ(row->latestDate(), Date(2));
    EXPECT_EQ(row->visibleSize(), 300);
    row->remove({first});
    EXPECT_EQ(row->tally().total(), 1);
    EXPECT_EQ(row->childrenVersion(), 2);
    EXPECT_EQ(row->unreadCount(), 0);
    EXPECT_EQ(row->latestDate(), Date(2));

    int signals = 0;
    auto subscription = row->presentationDidChange().sink([&](std::monostate) { ++signals; });
    const int before = signals;
    second->setModel(from("2", "ann@x.com", "Ann", 9, 200, {MailKind::unread}));
    row->noteChildStatesChanged();
    EXPECT_EQ(row->unreadCount(), 1) << "recounted";
    EXPECT_EQ(row->childrenVersion(), 3);
    EXPECT_EQ(row->latestDate(), Date(9));
    EXPECT_EQ(signals, before + 1);
}

TEST(SenderGroupNode, AFilterHidingEveryMailLeavesTheCountsOfAllMails) {
    const auto row = senderNode();
    row->add({mailNode(from("1", "ann@x.com", "Ann", 1, 100, {MailKind::draft, MailKind::unread})),
              mailNode(from("2", "ann@x.com", "Ann", 2, 200))});
    row->select();
    row->applyActiveFilter([](const Platform::TreeNodes::Node&) { return false; }, false);
    EXPECT_EQ(row->activeFilterVersion(), 1);
    EXPECT_EQ(row->visibleSelectionState(), SelectionState::empty);
    EXPECT_EQ(row->filteredSelectionState(), SelectionState::empty);
    EXPECT_EQ(row->visibleSize(), 0);
    EXPECT_EQ(row->latestDate(), Date::distantPast());
    EXPECT_EQ(row->unreadCount(), 0);
    EXPECT_TRUE(row->visibleMails().empty());
    EXPECT_EQ(row->sortItemsCount(), 0);
    EXPECT_FALSE(row->sortPriority());
    EXPECT_EQ(row->mailCount(), 2);
    EXPECT_EQ(row->selectedMailCount(), 2);
    EXPECT_EQ(row->selectedDraftCount(), 1);
    EXPECT_EQ(row->allMails().size(), 2u);
}

TEST(SenderGroupNode, SubscriptionRowsKeepTheirOwnStateUnderAFilterWhileSenderRowsShowTheirVisibleMails) {
    const auto sender = senderNode();
    auto shown = mailNode(from("1", "ann@x.com", "Ann", 1, 100, {MailKind::promotions}));
    auto hidden = mailNode(from("2", "ann@x.com", "Ann"));
    sender->add({shown, hidden});
    const auto list = listRow();
    auto listed = mailNode(from("3", "ann@x.com", "Ann", 1, 100, {MailKind::promotions}));
    list->add({listed, mailNode(from("4", "ann@x.com", "Ann"))});
    const auto promotions = [](const Platform::TreeNodes::Node& node) {
        return static_cast<const MailNode&>(node).model().kinds().contains(MailKind::promotions);
    };
    for (const auto& row : {sender, list}) {
        row->applyActiveFilter(promotions, false);
    }
    shown->select();
    listed->select();
    EXPECT_EQ(sender->selection().state(), SelectionState::mixed);
    EXPECT_EQ(sender->visibleSelectionState(), SelectionState::selected);
    EXPECT_EQ(sender->filteredSelectionState(), SelectionState::selected);
    ASSERT_TRUE(sender->filteredSelectionTargets().has_value());
    EXPECT_EQ(sender->filteredSelectionTargets()->size(), 1u);
    EXPECT_FALSE(sender->selectsWholeRow());
    EXPECT_EQ(list->visibleSelectionState(), SelectionState::mixed) << "its own state";
    EXPECT_EQ(list->filteredSelectionTargets(), std::nullopt);
    EXPECT_TRUE(list->selectsWholeRow());
    EXPECT_TRUE(sender->containsChild(*shown));
    EXPECT_FALSE(sender->containsChild(*hidden));
    EXPECT_EQ(sender->sortItemsCount(), 1);
    EXPECT_EQ(sender->selectedMailCount(), 1) << "mixed: the selected mail rows";
}

TEST(SenderGroupNode, FilterCachesHoldUntilTheirVersionsMoveOn) {
    for (const bool narrows : {false, true}) {
        const auto row = senderNode();
        auto a = mailNode(from("1", "ann@x.com", "Ann", 1, 100, {MailKind::unread}));
        auto b = mailNode(from("2", "ann@x.com", "Ann", 2, 200));
        row->add({a, b});
        const CountingFilter filter;
        row->applyActiveFilter(filter.predicate([](const Mail&) { return true; }), narrows);
        const auto read = [&] {
            (void)row->visibleChildren();
            (void)row->containsChild(*a);
            (void)row->visibleSize();
            (void)row->latestDate();
            (void)row->unreadCount();
        };
        read();
        EXPECT_EQ(*filter.calls, 2) << "one pass over the mail rows";
        read();
        EXPECT_EQ(*filter.calls, 2);
        const auto version = row->selectionVersion();
        a->select(); // the row's own state changes, so its selection version moves on
        EXPECT_EQ(row->selectionVersion(), version + 1);
        read();
        EXPECT_EQ(*filter.calls, narrows ? 4 : 2) << "narrows " << narrows;
        row->add({mailNode(from("3", "ann@x.com", "Ann"))});
        read();
        EXPECT_EQ(*filter.calls, narrows ? 7 : 5) << "a children change recomputes";
        EXPECT_EQ(row->visibleSize(), 400);
        EXPECT_EQ(row->unreadCount(), 1);
    }
}

TEST(SenderGroupNode, VisibleSelectionStateIsCachedPerSelectionVersion) {
    const auto row = senderNode();
    auto a = mailNode(from("1", "ann@x.com", "Ann"));
    auto b = mailNode(from("2", "ann@x.com", "Ann"));
    row->add({a, b});
    const CountingFilter filter;
    row->applyActiveFilter(filter.predicate([](const Mail& m) { return m.id().rawValue() == "1"; }), false);
    EXPECT_EQ(row->visibleSelectionState(), SelectionState::deselected);
    a->select();
    EXPECT_EQ(row->visibleSelectionState(), SelectionState::selected);
    EXPECT_EQ(*filter.calls, 2) << "the visible rows stay cached under a filter that does not narrow";
    b->select();
    EXPECT_EQ(row->visibleSelectionState(), SelectionState::selected);
}

TEST(SenderGroupNode, SuggestionMemoReplacesCountEntriesAndFollowsTheGeneration) {
    const SmartSuggestionContext context(Date(800'000'000), "me@x.com", {}, Platform::Foundation::Calendar("UTC"),
                                         SmartSuggestion::ageBoundaryMonths());
    const auto row = senderNode();
    auto big = mailNode(from("1", "ann@x.com", "Ann", 1, SmartSuggestion::largeEmailBytes));
    auto small = mailNode(from("2", "ann@x.com", "Ann", 1, 10));
    row->add({big, small});
    const SmartSuggestion large = SmartSuggestion::largeEmails;
    EXPECT_EQ(row->suggestionMatchCount(large, context, 1), 1);
    // Changed behind the row's back: a recomputation shows it, a memo answer does not.
    small->setModel(from("2", "ann@x.com", "Ann", 1, SmartSuggestion::largeEmailBytes));
    EXPECT_EQ(row->suggestionMatchCount(large, context, 1), 1) << "memoised";
    auto matches = row->suggestionMatches(large, context, 1);
    EXPECT_EQ(matches.nodes.size(), 2u) << "a count entry has no nodes";
    EXPECT_TRUE(matches.ids.contains(small.get()));
    small->setModel(from("2", "ann@x.com", "Ann", 1, 10));
    EXPECT_EQ(row->suggestionMatches(large, context, 1).nodes.size(), 2u) << "stored";
    EXPECT_EQ(row->suggestionMatchCount(large, context, 1), 2) << "the count of the stored matches";
    EXPECT_TRUE(row->hasSuggestionMatches(large, context, 1));
    EXPECT_EQ(row->suggestionMatchCount(large, context, 2), 1) << "a new generation recomputes";
    EXPECT_EQ(row->suggestionMatches(large, context, 3).nodes.size(), 1u);
    row->add({mailNode(from("3", "ann@x.com", "Ann", 1, SmartSuggestion::largeEmailBytes))});
    EXPECT_EQ(row->suggestionMatchCount(large, context, 3), 2) << "a children change empties the memo";
}

TEST(SenderGroupNode, MembershipWithoutAFilterAndAnEmptyRow) {
    const auto row = senderNode();
    const auto other = senderNode("bob@x.com", "Bob");
    auto own = mailNode(from("1", "ann@x.com", "Ann"));
    auto foreign = mailNode(from("2", "bob@x.com", "Bob"));
    row->add({own});
    other->add({foreign});
    EXPECT_TRUE(row->containsChild(*own));
    EXPECT_FALSE(row->containsChild(*foreign));

    const auto empty = senderNode();
    EXPECT_EQ(empty->latestDate(), Date::distantPast());
    EXPECT_EQ(empty->sortDate(), Date::distantPast());
    EXPECT_EQ(empty->mailCount(), 0);
    EXPECT_EQ(empty->unreadCount(), 0);
    EXPECT_EQ(empty->visibleSize(), 0);
    EXPECT_EQ(empty->selectedMailCount(), 0);
    EXPECT_EQ(empty->sortItemsCount(), 0);
    EXPECT_EQ(empty->selection().state(), SelectionState::empty);
    EXPECT_EQ(empty->subscription(), std::nullopt);
}

TEST(SenderGroupNode, SubscriptionOfAListRowAndPropertiesOrder) {
    const auto row = listRow("news.x.com");
    const Mail listed = mail("1").from("ann@x.com").oneClick().onList("news.x.com");
    row->add({mailNode(listed)});
    ASSERT_TRUE(row->subscription().has_value());
    EXPECT_EQ(row->subscription()->mails(), std::vector<Mail>{listed});
    const auto properties = row->nodeProperties();
    ASSERT_GE(properties.size(), 2u);
    EXPECT_EQ(properties[properties.size() - 2], row->sizer());
    EXPECT_EQ(properties.back(), row->totalSizer());
    EXPECT_EQ(row->totalSizer()->size(), 100);
}

TEST(SenderGroupRowPresentation, LiveTextsFollowTheFilterAndEndWithTheRow) {
    Language language("en_US.UTF-8");
    auto row = senderNode();
    row->add({mailNode(from("1", "ann@x.com", "Ann", 1, 100, {MailKind::inbox, MailKind::unread})),
              mailNode(from("2", "ann@x.com", "Ann", 2, 300, {MailKind::promotions}))});
    int signals = 0;
    auto subscription = row->presentationDidChange().sink([&](std::monostate) { ++signals; });
    EXPECT_GE(signals, 1) << "a value at once";
    const auto group = row->groupItemInfo();
    const auto details = row->detailsItemInfo();
    EXPECT_EQ(row->groupItemInfo(), group);
    EXPECT_EQ(row->detailsItemInfo(), details);
    const auto inboxOnly = [](const Platform::TreeNodes::Node& node) {
        return !static_cast<const MailNode&>(node).model().kinds().contains(MailKind::promotions);
    };
    row->applyActiveFilter(inboxOnly, false);
    EXPECT_EQ(currentValue(group->subtitle), std::nullopt) << "no shown kind among the visible mails";
    EXPECT_EQ(currentValue(details->formattedDate), Strings::text(Strings::emailCleanupManagerSenderCountFormat(1)));
    EXPECT_EQ(currentValue(details->iconBadge), compactCountText(1));
    row->applyActiveFilter(
        [](const Platform::TreeNodes::Node& node) {
            return static_cast<const MailNode&>(node).model().kinds().contains(MailKind::promotions);
        },
        false);
    EXPECT_EQ(currentValue(group->subtitle), Strings::text(Strings::emailCleanupManagerKindPromotions));
    EXPECT_EQ(currentValue(details->size), ByteSizeNodeFormatter::shared().string(300));
    EXPECT_EQ(currentValue(details->iconBadge), std::nullopt);
    EXPECT_EQ(currentValue(group->value),
              (GroupItemInfoContainerValue{GroupItemInfoContainerValue::Kind::twoTexts,
                                           Strings::text(Strings::emailCleanupManagerSenderCountFormat(1)),
                                           ByteSizeNodeFormatter::shared().string(300)}));

    row->applyActiveFilter([](const Platform::TreeNodes::Node&) { return false; }, false);
    EXPECT_EQ(currentValue(details->formattedDate), Strings::text(Strings::emailCleanupManagerSenderCountFormat(0)));
    EXPECT_EQ(currentValue(details->size), ByteSizeNodeFormatter::shared().string(0));
    EXPECT_EQ(currentValue(details->iconBadge), std::nullopt);
    EXPECT_EQ(currentValue(group->subtitle), std::nullopt);

    row->applyActiveFilter(std::nullopt, false);
    EXPECT_EQ(currentValue(details->formattedDate), Strings::text(Strings::emailCleanupManagerSenderCountFormat(2)));
    std::weak_ptr<SenderGroupNode> weak = row;
    subscription.cancel();
    row.reset();
    EXPECT_TRUE(weak.expired()) << "the items do not keep their row alive";
    EXPECT_EQ(currentValue(details->formattedDate), Strings::text(Strings::emailCleanupManagerSenderCountFormat(0)));
    EXPECT_EQ(currentValue(details->size), ByteSizeNodeFormatter::shared().string(0));
    EXPECT_EQ(currentValue(group->value), std::nullopt);
}

TEST(SenderGroupRowPresentation, TheCountTextCountsTheRowsMails) {
    Language language("en_US.UTF-8");
    const auto row = senderNode();
    row->add({mailNode(from("1", "ann@x.com", "Ann", 1)), mailNode(from("2", "ann@x.com", "Ann", 2)),
              mailNode(from("3", "ann@x.com", "Ann", 3))});
    EXPECT_EQ(currentValue(row->detailsItemInfo()->formattedDate), "3 emails");
    EXPECT_EQ(currentValue(row->groupItemInfo()->value),
              (GroupItemInfoContainerValue{GroupItemInfoContainerValue::Kind::twoTexts, "3 emails",
                                           ByteSizeNodeFormatter::shared().string(300)}));
}

TEST(SenderGroupRowPresentation, GroupAndDetailsItemsAndSearchTexts) {
    Language language("en_US.UTF-8");
    const auto row = std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender("ann@x.com", std::nullopt)));
    const auto group = row->groupItemInfo();
    const auto details = row->detailsItemInfo();
    EXPECT_EQ(group->name, "ann@x.com");
    EXPECT_EQ(currentValue(group->title), "ann@x.com");
    EXPECT_EQ(currentValue(details->subtitle), std::nullopt) << "no description";
    row->add({mailNode(from("1", "bob@x.com", "Bob"))});
    EXPECT_EQ(currentValue(group->title), "Bob");
    EXPECT_EQ(group->name, "ann@x.com") << "the name stays";
    EXPECT_EQ(currentValue(details->subtitle),
              (DetailsItemSubtitleConfig{DetailsItemSubtitleConfig::Kind::text, "bob@x.com", "bob@x.com"}));
    EXPECT_EQ(currentValue(group->icon)->name, "ManagerMailIcon");
    EXPECT_EQ(currentValue(details->leadingControl), DetailsItemControl::checkbox);
    EXPECT_EQ(static_cast<int>(currentValue(details->trailingControl)), 0);
    EXPECT_EQ(currentValue(details->titleMarker), std::nullopt);
    EXPECT_EQ(currentValue(details->contentAlignment),
              (DetailsItemContentAlignment{DetailsItemContentAlignment::Kind::center, 0}));
    EXPECT_EQ(currentValue(details->subtitleMaximumLines), 1);
    EXPECT_EQ(currentValue(details->rowHeight), std::nullopt);
    EXPECT_EQ(row->rowHeight(), std::nullopt);

    EXPECT_EQ(senderNode()->searchableDescription(), "Ann ann@x.com");
    EXPECT_EQ(listRow("news.x.com")->searchableDescription(), "Ann ann@x.com news.x.com");
    const auto byAddress = std::make_shared<SenderGroupNode>(
        RowIdentity::subscription(MailSubscriptionKey::address("ann@x.com"), Sender("ann@x.com", "Ann")));
    EXPECT_EQ(byAddress->searchableDescription(), "Ann ann@x.com");
    EXPECT_EQ(row->searchableDescription(), "ann@x.com") << "made once, from the row's own sender";
}

// The labels follow the rows as they arrive, leave and change in place: after every change of the children they
// equal the labels worked out from scratch over the row's mails.
TEST(SenderGroupNode, LabelsKeptAcrossChangesEqualLabelsFromScratch) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> senders = {
        {"a@x.com", "A"},          {"a@x.com", "Work"},       {"a@x.com", std::nullopt},  {"b@x.com", ""},
        {"b@x.com", std::nullopt}, {"z@x.com", "Zo\xc3\xab"}, {"z@x.com", "Zoe\xcc\x88"}, {"", std::nullopt},
    };
    std::mt19937 random(20261227);
    int nextID = 0;
    // Ids out of date order, and few dates, so the ties of the representative and the winner come up.
    const auto randomMail = [&](std::string id) {
        const auto& [address, name] = senders[random() % senders.size()];
        return from(std::move(id), address, name, static_cast<double>(random() % 4));
    };
    for (int round = 0; round < 40; ++round) {
        const auto row = round % 2 == 0 ? senderNode() : listRow();
        for (int step = 0; step < 30; ++step) {
            const auto& children = row->typedChildren();
            const auto operation = random() % 6;
            if (operation < 3 || children.empty()) {
                std::vector<std::shared_ptr<MailNode>> added;
                for (auto count = random() % 4 + 1; count > 0; --count) {
                    added.push_back(mailNode(randomMail(std::to_string(997 * ++nextID % 10'007))));
                }
                row->add(added);
            } else if (operation < 5) {
                row->remove({children[random() % children.size()]});
            } else {
                // A refresh changes the mail's sender; the labels catch up at the next change of the children.
                const auto& refreshed = children[random() % children.size()];
                (void)refreshed->applyRefresh(randomMail(refreshed->model().id().rawValue()));
                row->noteChildStatesChanged();
                continue;
            }
            const auto expected = row->labelPolicy().labels(row->identity(), row->allMails());
            ASSERT_EQ(row->labels().value(), expected) << "round " << round << ", step " << step;
        }
    }
}

} // namespace
