#include "ResultsTreeTestSupport.hpp"
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRootNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupSelectionOptions.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModule::Testing;
using namespace InboxSweepModuleDomain;
using Fixtures::mail;
using Platform::TreeNodes::SelectionState;

template <typename T>
int countEvents(const Platform::Publishers::AnyPublisher<T, Platform::Publishers::Never>& p,
                const std::function<void()>& during) {
    int events = 0;
    auto subscription = p.sink([&](const T&) { ++events; });
    during();
    return events;
}

TEST(EmailCleanupRootNode, MakesTheSixCategoriesInDisplayOrderEachWithItsOwnControl) {
    SchedulerFixture fixture;
    const auto root = EmailCleanupRootNode::make(referenceDate, fixture.any);
    EXPECT_EQ(root->name(), "Email Cleanup");
    EXPECT_EQ(root->category().rawValue(), "Inbox Sweep Module");

    const MailCategory expected[] = {MailCategory::smartCleanup,
                                     MailCategory::newslettersAndPromotions,
                                     MailCategory::manageSubscriptions,
                                     MailCategory::spam,
                                     MailCategory::drafts,
                                     MailCategory::senders};
    const auto children = root->children();
    ASSERT_EQ(children.size(), 6u);
    ASSERT_EQ(root->categoryNodes().size(), 6u);
    std::vector<const Platform::ModuleKit::SelectionControlType*> controls;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(root->categoryNodes()[i]->mailCategory(), expected[i]);
        EXPECT_EQ(dynamic_cast<MailCategoryNodeRepresenting*>(children[i].get()), root->categoryNodes()[i].get());
        const auto* representable =
            dynamic_cast<const Platform::ModuleKit::SelectionControlRepresentable*>(children[i].get());
        ASSERT_NE(representable, nullptr);
        const auto control = representable->selectionControl();
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(control->options().size(), 2u);
        EXPECT_NE(dynamic_cast<EmailCleanupSelectAllOption*>(control->options()[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<EmailCleanupDeselectAllOption*>(control->options()[1].get()), nullptr);
        EXPECT_EQ(std::find(controls.begin(), controls.end(), control.get()), controls.end()) << "one per node";
        controls.push_back(control.get());
    }
    EXPECT_EQ(children[4].get(), root->draftsNode().get()) << "drafts list mail rows";
    EXPECT_EQ(root->spamNode()->analyticsCategory().rawValue(), "Email Spam");
}

TEST(EmailCleanupRootNode, SumsTheTotalSizesOfItsCategories) {
    SchedulerFixture fixture;
    const auto root = EmailCleanupRootNode::make(referenceDate, fixture.any);
    root->sendersNode()->add({senderRow(mailsFrom("a@x.com", 2, 300))});
    root->draftsNode()->add({std::make_shared<MailNode>(mail("d").sized(50), MailRowLayout::standalone)});
    EXPECT_EQ(root->totalSizer()->size(), 650);
    EXPECT_EQ(root->sizer()->size(), 0);
    root->sendersNode()->select();
    EXPECT_EQ(root->sizer()->size(), 600);
}

TEST(EmailCleanupRootNode, HoldsArrivalsAndFiresTheResumeAtTheInnerEnd) {
    SchedulerFixture fixture;
    const auto root = EmailCleanupRootNode::make(referenceDate, fixture.any);

    // Without a callback the hold only sets and clears the flag.
    EXPECT_EQ(root->holdingMailArrivals([&] { return root->isHoldingMailArrivals(); }), true);
    EXPECT_FALSE(root->isHoldingMailArrivals());

    std::vector<std::string> events;
    root->setOnMailArrivalsResumed(
        [&] { events.push_back(root->isHoldingMailArrivals() ? "resumed while held" : "resumed"); });
    root->holdingMailArrivals([&] { events.push_back("work"); });
    events.push_back("returned");
    EXPECT_EQ(events, (std::vector<std::string>{"work", "resumed", "returned"}));

    events.clear();
    root->holdingMailArrivals([&] {
        root->holdingMailArrivals([&] { events.push_back("inner"); });
        events.push_back(root->isHoldingMailArrivals() ? "outer held" : "outer free");
    });
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "resumed", "outer free"}));
}

TEST(EmailCleanupRootNode, CategoriesHoldThroughTheirRootAndRunDirectlyWhenDetached) {
    SchedulerFixture fixture;
    const auto root = EmailCleanupRootNode::make(referenceDate, fixture.any);
    int resumed = 0;
    root->setOnMailArrivalsResumed([&] { ++resumed; });
    const auto held = root->spamNode()->performHoldingMailArrivals([&] { return root->isHoldingMailArrivals(); });
    EXPECT_TRUE(held);
    EXPECT_EQ(resumed, 1);

    const auto detached = fixture.senders();
    EXPECT_EQ(detached->performHoldingMailArrivals([] { return 7; }), 7);
}

TEST(MailCategoryNode, MailNodesOfMailRowsAndOfSenderRows) {
    SchedulerFixture fixture;
    const auto drafts = MailRowsCategoryNode::make(MailCategory::drafts, nullptr, referenceDate, fixture.any);
    const auto a = std::make_shared<MailNode>(mail("a"), MailRowLayout::standalone);
    const auto b = std::make_shared<MailNode>(mail("b"), MailRowLayout::standalone);
    drafts->add({a, b});
    EXPECT_EQ(drafts->mailNodes(), (std::vector{a, b}));

    const auto senders = fixture.senders();
    const auto first = senderRow(mailsFrom("a@x.com", 2));
    const auto second = senderRow(mailsFrom("b@x.com", 1));
    senders->add({first, second});
    const auto nodes = senders->mailNodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], first->typedChildren()[0]);
    EXPECT_EQ(nodes[2], second->typedChildren()[0]);
}

TEST(MailCategoryNode, HandsTheSelectedFilterToItsRowsAndRefreshesTheControl) {
    Language language("en_US.UTF-8");
    SchedulerFixture fixture;
    const auto control = std::make_shared<CountingSelectionControl>();
    const auto node = fixture.senders(MailCategory::newslettersAndPromotions, control);
    const auto unread = mail("u").from("a@x.com").withKinds({MailKind::inbox, MailKind::unread});
    const auto row = senderRow({unread, mail("r").from("a@x.com")});
    node->add({row});
    EXPECT_EQ(row->activeFilterVersion(), 0) << "all mails has no descendant filter";
    const int refreshesBefore = control->refreshes;

    node->filtersInfo()->setSelectedFilter("email-cleanup-unread");
    EXPECT_EQ(row->activeFilterVersion(), 1);
    EXPECT_EQ(row->visibleChildren().size(), 1u);
    EXPECT_EQ(control->refreshes, refreshesBefore + 1);
    EXPECT_EQ(control->lastPreferred, nullptr);

    const auto later =
        senderRow({mail("u2").from("b@x.com").withKinds({MailKind::unread}), mail("r2").from("b@x.com")});
    node->add({later});
    EXPECT_EQ(later->visibleChildren().size(), 1u) << "a row added under a filter takes it";

    node->filtersInfo()->setSelectedFilter("email-cleanup-all-mails");
    EXPECT_EQ(row->visibleChildren().size(), 2u);
    EXPECT_EQ(later->visibleChildren().size(), 2u);
    const auto third = senderRow(mailsFrom("c@x.com", 2));
    node->add({third});
    EXPECT_EQ(third->activeFilterVersion(), 0) << "nothing is handed down under all mails";

    node->filtersInfo()->setSelectedFilter("no-such-option");
    EXPECT_EQ(row->visibleChildren().size(), 2u);
}

TEST(MailCategoryNode, RemovesMailsAndWholeGroupsInOneBatch) {
    SchedulerFixture fixture;
    const auto node = fixture.senders();
    const auto group = senderRow(mailsFrom("a@x.com", 3));
    const auto other = senderRow(mailsFrom("b@x.com", 3));
    node->add({group, other});

    node->removeMails({});
    node->removeMails({MailID("unknown")});
    EXPECT_EQ(node->typedChildren().size(), 2u);

    const auto recomputations = node->selection().recomputationCount();
    node->removeMails(
        {MailID("a@x.com-0"), MailID("a@x.com-1"), MailID("b@x.com-0"), MailID("b@x.com-1"), MailID("b@x.com-2")});
    ASSERT_EQ(node->typedChildren().size(), 1u);
    EXPECT_EQ(node->typedChildren()[0], group);
    ASSERT_EQ(group->typedChildren().size(), 1u);
    EXPECT_EQ(group->typedChildren()[0]->model().id(), MailID("a@x.com-2"));
    EXPECT_EQ(group->mailCount(), 1);
    EXPECT_EQ(node->totalSizer()->size(), 100);
    EXPECT_EQ(node->selection().recomputationCount(), recomputations + 1);

    const auto drafts = MailRowsCategoryNode::make(MailCategory::drafts, nullptr, referenceDate, fixture.any);
    drafts->add({std::make_shared<MailNode>(mail("a"), MailRowLayout::standalone),
                 std::make_shared<MailNode>(mail("b"), MailRowLayout::standalone)});
    drafts->removeMails({MailID("a")});
    ASSERT_EQ(drafts->typedChildren().size(), 1u);
    EXPECT_EQ(drafts->typedChildren()[0]->model().id(), MailID("b"));
}

TEST(MailCategoryNode, RefreshedMailsBumpTheGenerationOnceEvenWhenEqual) {
    SchedulerFixture fixture;
    const auto node = fixture.senders();
    const auto group = senderRow(mailsFrom("a@x.com", 2));
    node->add({group});
    const Mail original = group->typedChildren()[0]->model();

    struct Case {
        const char* name;
        std::unordered_map<MailID, Mail> refreshed;
        int generations;
        int signals;
    };
    const Mail grown = mail("a@x.com-0").from("a@x.com").sized(900);
    const Case cases[] = {
        {"empty", {}, 0, 0},
        {"unknown id", {{MailID("other"), grown}}, 0, 0},
        {"equal mail", {{original.id(), original}}, 1, 1},
        {"changed mail", {{original.id(), grown}}, 2, 1}, // the size change moves it on as well
    };
    for (const auto& c : cases) {
        const auto before = node->mailGeneration();
        const int signals = countEvents(node->mailStatesDidChange(), [&] { node->applyRefreshedMails(c.refreshed); });
        EXPECT_EQ(node->mailGeneration() - before, c.generations) << c.name;
        EXPECT_EQ(signals, c.signals) << c.name;
    }
    EXPECT_EQ(group->typedChildren()[0]->model().size(), 900);
    EXPECT_EQ(node->totalSizer()->size(), 1000);
}

TEST(MailCategoryNode, DescendantChangesLeaveOutTheCurrentSize) {
    SchedulerFixture fixture;
    const auto node = fixture.senders();
    int changes = 0;
    auto subscription = node->descendantChanges().sink([&](std::monostate) { ++changes; });
    EXPECT_EQ(changes, 0);
    node->add({senderRow(mailsFrom("a@x.com", 1))});
    EXPECT_EQ(changes, 1);
    node->noteMailStatesChanged();
    node->mailsFoldedSubject().send(std::monostate{});
    EXPECT_EQ(changes, 3);
}

TEST(MailCategoryNode, CounterTextsPerCategory) {
    Language language("en_US.UTF-8");
    SchedulerFixture fixture;
    const auto size = Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(300);
    struct Case {
        MailCategory category;
        CounterText expected;
    };
    const Case cases[] = {
        {MailCategory::senders, {"2 senders · 3 emails", size}},
        {MailCategory::smartCleanup, {"2 senders · 3 emails", size}},
        {MailCategory::spam, {"3 emails", size}},
    };
    for (const auto& c : cases) {
        const auto node = fixture.senders(c.category);
        node->add({senderRow(mailsFrom("a@x.com", 2)), senderRow(mailsFrom("b@x.com", 1))});
        node->select();
        EXPECT_EQ(node->counterText(), c.expected) << static_cast<int>(c.category);
    }
    const auto none = fixture.senders(MailCategory::spam);
    EXPECT_EQ(none->counterText().main, "0 emails");
}

TEST(MailCategoryNode, FooterCounterIsThrottledAndItsFixedPartsPublishOnce) {
    Language language("en_US.UTF-8");
    SchedulerFixture fixture;
    const auto node = fixture.senders(MailCategory::spam);
    const auto row = senderRow(mailsFrom("a@x.com", 2));
    node->add({row});
    const auto footer = node->footerInfo();
    EXPECT_EQ(node->footerInfo(), footer);

    std::vector<std::string> texts;
    auto subscription = footer->mainText.sink([&](const std::string& text) { texts.push_back(text); });
    fixture.advance();
    texts.clear();
    for (int i = 0; i < 500; ++i) {
        (i % 2 == 0 ? row->typedChildren()[0]->selection().select() : row->typedChildren()[0]->selection().deselect());
    }
    row->typedChildren()[0]->selection().select();
    fixture.advance(199);
    EXPECT_TRUE(texts.empty());
    fixture.advance(1);
    EXPECT_EQ(texts, (std::vector<std::string>{"1 emails"}));

    std::vector<Platform::ModuleKit::FooterPrimaryAction> actions;
    std::vector<bool> enabled;
    auto a = footer->primaryAction.sink([&](const auto& action) { actions.push_back(action); });
    auto e = footer->isEnabled.sink([&](bool value) { enabled.push_back(value); });
    node->select();
    fixture.advance(1000);
    EXPECT_EQ(actions, (std::vector<Platform::ModuleKit::FooterPrimaryAction>{{"Remove"}}));
    EXPECT_EQ(enabled, (std::vector<bool>{false}));
}

TEST(MailCategoryNode, OptionsRecountOncePerWindowAfterTheLeadingCount) {
    SchedulerFixture fixture;
    const auto node = fixture.senders(MailCategory::newslettersAndPromotions);
    node->add({senderRow(mailsFrom("a@x.com", 2))});
    std::vector<Platform::Publishers::AnyCancellable> subscriptions;
    int recounts = 0;
    int options = 0;
    for (const auto& group : node->filtersInfo()->groups()) {
        for (const auto& option : group.options) {
            if (option.id.rawValue() == "email-cleanup-selected") {
                continue; // follows the selection
            }
            ++options;
            subscriptions.push_back(option.additionalTrigger(*node).sink([&](bool) { ++recounts; }));
        }
    }
    ASSERT_GT(options, 0);
    EXPECT_EQ(recounts, options) << "each counts once at once";

    const auto burst = [&] {
        for (int i = 0; i < 50; ++i) {
            node->noteMailStatesChanged();
        }
    };
    burst();
    fixture.advance();
    EXPECT_EQ(recounts, 2 * options) << "the first event of a quiet spell goes at once";
    burst();
    fixture.advance(249);
    EXPECT_EQ(recounts, 2 * options);
    fixture.advance(1);
    EXPECT_EQ(recounts, 3 * options);
    fixture.advance(1000);
    EXPECT_EQ(recounts, 3 * options);
}

TEST(MailCategoryNode, BannerShowsTheSelectedSuggestionUnlessNamingItsSection) {
    Language language("en_US.UTF-8");
    SchedulerFixture fixture;
    const auto node = fixture.senders(MailCategory::smartCleanup);
    const auto plain = node->groupedInfo();
    EXPECT_EQ(plain, (Platform::TreeNodes::GroupedInfoContainer{
                         "Smart Cleanup", mailCategoryDescription(MailCategory::smartCleanup), 1, std::nullopt}));

    int changes = 0;
    auto subscription = node->groupedInfoDidChange()->sink([&](std::monostate) { ++changes; });
    EXPECT_EQ(changes, 0);
    node->filtersInfo()->setSelectedFilter("email-cleanup-suggestion-large-emails");
    node->filtersInfo()->setSelectedFilter("email-cleanup-suggestion-large-emails");
    EXPECT_EQ(changes, 1);

    const auto banner = node->groupedInfo();
    EXPECT_EQ(banner.title, suggestionTitle(SmartSuggestion::largeEmails));
    EXPECT_EQ(banner.subtitle, suggestionContextText(SmartSuggestion::largeEmails));
    EXPECT_EQ(banner.value, 1);
    EXPECT_EQ(banner.highlight, std::nullopt) << "no insight before the state is complete";

    node->setNamingItsSection(true);
    EXPECT_EQ(node->groupedInfo(), plain);
}

TEST(MailCategoryNode, OnlySendersStartsACategorySection) {
    SchedulerFixture fixture;
    for (const auto category : MailCategory::allCases()) {
        EXPECT_EQ(fixture.senders(category)->isCategorySectionStart(), category == MailCategory::senders);
    }
}

} // namespace
