#include "ResultsTreeTestSupport.hpp"
#include "ScanningModelTestSupport.hpp"
#include "StringsTestSupport.hpp"
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/Cleanup/MailUnsubscribeUnanswered.hpp>
#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupCustomFlowResourceProvider.hpp>
#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupModuleConfiguration.hpp>
#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupScanProgressViewModel.hpp>
#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupViewModelFactory.hpp>
#include <InboxSweepModule/Common/Sources/Flow/ScanErrorChoice.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/CleanupConfirmationAlert.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupControllerStatisticsTracker.hpp>
#include <InboxSweepModule/Common/Sources/Scan/EmailCleanupScanningModel.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>
#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/ModuleKit/Texts/PanelKitCoreStrings.hpp>
#include <Platform/Publishers/Empty.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::Language;
using InboxSweepModule::Testing::Strings;
using Platform::Publishers::Never;

// The confirmation alert.

TEST(CleanupConfirmation, TextsFollowTheConsequenceAndWhetherTheActionUnsubscribes) {
    Language english("en_US.UTF-8");
    struct Case {
        const char* name;
        CleanupConfirmation confirmation;
        CleanupConfirmationTexts expected;
    };
    const std::string mixedBody = "1,234 drafts will be deleted for good and 55,444 emails will move to Trash.";
    const Case cases[] = {
        {"mixed removal",
         {CleanupAction::remove, MailCategory::senders, 56'678, 12, 1'234},
         {"Move 56,678 emails from 12 senders to Trash?", mixedBody}},
        {"mixed unsubscribing removal",
         {CleanupAction::unsubscribeAndRemove, MailCategory::manageSubscriptions, 56'678, 12, 1'234},
         {"Unsubscribe from 12 senders and move 56,678 emails to Trash?", mixedBody}},
        {"recoverable removal",
         {CleanupAction::remove, MailCategory::newslettersAndPromotions, 40, 3, 0},
         {"Move 40 emails from 3 senders to Trash?", "Emails in Trash are deleted for good after 30 days."}},
        {"recoverable unsubscribing removal",
         {CleanupAction::unsubscribeAndRemove, MailCategory::newslettersAndPromotions, 40, 3, 0},
         {"Unsubscribe from 3 senders and move 40 emails to Trash?",
          "You will stop getting these emails, and the ones you have move to Trash."}},
        {"archive",
         {CleanupAction::justArchive, MailCategory::senders, 40, 3, 0},
         {"Archive 40 emails from 3 senders?", "Archived emails leave your inbox and stay in All Mail."}},
        {"unsubscribing archive",
         {CleanupAction::unsubscribeAndArchive, MailCategory::manageSubscriptions, 40, 3, 0},
         {"Unsubscribe from 3 senders and archive 40 emails?",
          "You will stop getting these emails, and the ones you have are archived."}},
        {"drafts",
         {CleanupAction::remove, MailCategory::drafts, 7, 1, 0},
         {"Delete 7 drafts?", "Deleted drafts cannot be restored."}},
        {"only permanent mails, unsubscribing",
         {CleanupAction::unsubscribeAndRemove, MailCategory::senders, 7, 2, 7},
         {"Delete 7 drafts?", "Deleted drafts cannot be restored."}},
        {"unsubscribe only",
         {CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions, 40, 3, 0},
         {"Unsubscribe from 3 senders?", "You will stop getting emails from these senders."}},
    };
    for (const auto& c : cases) {
        const auto texts = cleanupConfirmationTexts(c.confirmation);
        EXPECT_EQ(texts.title, c.expected.title) << c.name;
        EXPECT_EQ(texts.body, c.expected.body) << c.name;
    }
}

TEST(CleanupConfirmation, AlertHasContinueThenCancelAndItsWindowIdentifier) {
    Language english("en_US.UTF-8");
    const CleanupConfirmation confirmation(CleanupAction::remove, MailCategory::senders, 40, 3, 0);
    const auto alert = cleanupConfirmationAlert(confirmation);
    EXPECT_EQ(alert.messageText, cleanupConfirmationTexts(confirmation).title);
    EXPECT_EQ(alert.informativeText, cleanupConfirmationTexts(confirmation).body);
    EXPECT_EQ(alert.windowIdentifier, "EmailCleanupCleanupConfirmation.alert");
    ASSERT_EQ(alert.buttons().size(), 2u);
    EXPECT_EQ(alert.buttons()[0], (Platform::ViewKit::Alert::Button{"Continue", Platform::ViewKit::modalResponseOK}));
    EXPECT_EQ(alert.buttons()[1], (Platform::ViewKit::Alert::Button{"Cancel", Platform::ViewKit::modalResponseCancel}));
    EXPECT_TRUE(isCleanupConfirmed(1));
    EXPECT_FALSE(isCleanupConfirmed(0));
    EXPECT_FALSE(isCleanupConfirmed(2));
    EXPECT_FALSE(isCleanupConfirmed(-1000));
}

// The results screen's configuration and the tool card.

TEST(EmailCleanupModuleConfiguration, DataManagerHasTheNameTheCleanButtonAndTheToolboxFlagOnly) {
    Language english("en_US.UTF-8");
    using Configuration = Platform::ModuleKit::DataManagerModuleConfiguration;
    const auto configuration = emailCleanupDataManagerConfiguration();
    EXPECT_EQ(configuration.moduleName, "Email Cleanup");
    EXPECT_FALSE(configuration.primaryButton.title);
    std::vector<Configuration::PrimaryButtonMode> modes;
    bool finished = false;
    auto token = configuration.primaryButton.mode.sink(
        [&](const auto&) { finished = true; }, [&](Configuration::PrimaryButtonMode mode) { modes.push_back(mode); });
    EXPECT_EQ(modes, std::vector<Configuration::PrimaryButtonMode>{Configuration::PrimaryButtonMode::clean});
    EXPECT_EQ(static_cast<int>(modes.front()), 2);
    EXPECT_TRUE(finished) << "published once";
    EXPECT_EQ(configuration.moduleColor, 0u);
    EXPECT_FALSE(configuration.showsTiles);
    EXPECT_FALSE(configuration.confirmsSelection);
    EXPECT_EQ(configuration.minimumCleanSize, 0);
    EXPECT_TRUE(configuration.isToolboxModule);
}

TEST(EmailCleanupCustomFlowResourceProvider, TheFeaturesCardInOrder) {
    Language english("en_US.UTF-8");
    int badgeAsks = 0;
    const EmailCleanupCustomFlowResourceProvider provider([&] { return ++badgeAsks == 1; });
    const auto resources = provider.resources(emailCleanup());
    EXPECT_EQ(resources.title, "Email Cleanup");
    EXPECT_EQ(resources.description, "Connect your mailbox to find clutter");
    ASSERT_TRUE(resources.icon);
    EXPECT_EQ(resources.icon->name, "EmailIllustration");
    ASSERT_TRUE(resources.icon->path) << "the bundle carries the flow's illustration";
    EXPECT_TRUE(std::filesystem::is_regular_file(*resources.icon->path));
    EXPECT_EQ(*resources.icon, emailCleanupFlowImage());

    const auto& payload = resources.searchPayload;
    EXPECT_EQ(payload.title, "Email Cleanup");
    EXPECT_EQ(payload.moduleName, payload.title) << "the card title twice";
    EXPECT_EQ(payload.description, resources.description);
    EXPECT_EQ(payload.sharedKeywords, (std::vector<std::string>{"Newsletters & Promotions", "Spam", "Drafts"}));
    EXPECT_EQ(payload.flowKeywords, (std::vector<std::string>{"Gmail", "Just Unsubscribe"}));
    const std::string keywords = "email, mail, inbox, gmail, newsletter, unsubscribe, spam";
    EXPECT_EQ(payload.searchKeywords, keywords + keywords) << "localised then English, no separator";

    EXPECT_EQ(resources.buttonTitle, Platform::ModuleKit::PanelKitCoreStrings::text(131));
    EXPECT_FALSE(resources.isFeatured);
    ASSERT_TRUE(resources.badgeText);
    EXPECT_FALSE(resources.badgeText());
    EXPECT_FALSE(resources.badgeText());
    ASSERT_TRUE(resources.showsNewIndicator);
    EXPECT_TRUE(resources.showsNewIndicator());
    EXPECT_FALSE(resources.showsNewIndicator()) << "asked afresh each time";
    EXPECT_EQ(resources.backAlertMessage, "The scan stops if you leave now.");
    EXPECT_EQ(resources.backAlertConfirm, "Leave");
}

TEST(EmailCleanupCustomFlowResourceProvider, AnyOtherFlowGetsTheEmptyRecord) {
    const EmailCleanupCustomFlowResourceProvider provider([] { return true; });
    const auto resources = provider.resources(Platform::ModuleKit::FlowID("email-cleanup-2"));
    EXPECT_TRUE(resources.isEmpty());
    EXPECT_FALSE(resources.showsNewIndicator);
    EXPECT_FALSE(resources.backAlertMessage);
}

// The view model factory, over a real scanning model.

struct FactoryFixture {
    InboxSweepModule::Testing::ScanningModelFixture scanning;
    std::shared_ptr<EmailCleanupScanningModel> model = scanning.model;
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics = std::make_shared<EmailCleanupAnalyticsTracker>(
        host, [] { return std::int64_t{1}; }, [] { return Platform::Analytics::GmailCleaningEntryPoint{}; },
        [] { return Platform::Analytics::MailConnectEntryPoint{}; },
        std::make_shared<Platform::Concurrency::ManualClock>());
    std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnect =
        std::make_shared<EmailCleanupDisconnectOnExitState>([] {});
    std::shared_ptr<EmailCleanupRunOutcomeState> outcome = std::make_shared<EmailCleanupRunOutcomeState>();
    EmailCleanupViewModelFactory factory{model,
                                         nullptr,
                                         analytics,
                                         nullptr,
                                         disconnect,
                                         outcome,
                                         emailCleanupDataManagerConfiguration(),
                                         emailCleanupImageFactory()};
};

TEST(EmailCleanupViewModelFactory, ScanProgressIsTheFeaturesOwnOverTheModelAndNotYetReported) {
    FactoryFixture f;
    auto viewModel =
        std::dynamic_pointer_cast<EmailCleanupScanProgressViewModel>(f.factory.makeScanProgressViewModel());
    ASSERT_TRUE(viewModel);
    EXPECT_FALSE(viewModel->hasReportedOutcome());
    EXPECT_EQ(viewModel->controller(), f.model->controller());
    EXPECT_EQ(static_cast<const Platform::ModuleKit::ScanProgressViewModel&>(*viewModel).moduleColor(), 0x86A8F0u);
    EXPECT_EQ(viewModel->progressImages().name, "EmailCleanupScanProgress");
}

TEST(EmailCleanupViewModelFactory, EachResultsRequestGivesANewViewModelOverTheNode) {
    FactoryFixture f;
    const auto root = f.model->container()->moduleTypedNode();
    auto first = f.factory.makeDataManagerViewModel(root);
    auto second = f.factory.makeDataManagerViewModel(root);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    const auto* common = dynamic_cast<const Platform::ModuleKit::NodeDataManagerViewModel*>(first.get());
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->rootNode(), root);
    EXPECT_EQ(common->configuration().moduleName, f.factory.dataManagerConfiguration().moduleName);
    EXPECT_EQ(common->searchDebounce(), Platform::ModuleKit::NodeDataManagerViewModel::largeTreeSearchDebounce);
    EXPECT_EQ(common->analytics(), f.analytics);
}

TEST(EmailCleanupViewModelFactory, EmptyScanScreensShareOneFactoryAndTheClosuresSetBeforeTheFirst) {
    FactoryFixture f;
    int startOvers = 0;
    int closes = 0;
    f.factory.setEmptyScanStartOver([&] { ++startOvers; });
    f.factory.setEmptyScanClose([&] { ++closes; });
    auto empty = f.factory.makeEmptyScanResultsViewModel(false);
    auto interrupted = f.factory.makeEmptyScanResultsViewModel(true);
    EXPECT_FALSE(empty->isInterrupted());
    EXPECT_TRUE(interrupted->isInterrupted());
    EXPECT_EQ(empty->moduleColor(), 0x86A8F0u);
    EXPECT_EQ(empty->model(), f.model);
    empty->startOver();
    interrupted->startOver();
    interrupted->close();
    EXPECT_EQ(startOvers, 2);
    EXPECT_EQ(closes, 1);
}

TEST(EmailCleanupViewModelFactory, CleanProgressLogAndTiles) {
    Language english("en_US.UTF-8");
    FactoryFixture f;
    const auto root = f.model->container()->moduleTypedNode();
    auto progress = f.factory.makeCleanProgressViewModel(root);
    EXPECT_EQ(progress->controller(), f.model->controller());
    EXPECT_EQ(progress->node(), root);
    EXPECT_EQ(progress->moduleColor(), 0x86A8F0u);

    Platform::Cleaning::CleanQueueResult result;
    result.operationResults.push_back({nullptr, std::make_exception_ptr(MailActionError::rateLimited())});
    auto log = f.factory.makeViewLogViewModel(result);
    EXPECT_EQ(log->title(), "View Log");
    EXPECT_TRUE(log->isHideLogActionAvailable());
    EXPECT_EQ(log->items().size(), 1u);
    EXPECT_EQ(log->localizedErrorTitle(), Platform::ModuleKit::PanelKitCoreStrings::text(33));
    const auto& mapper = log->localizedErrorMapper();
    EXPECT_TRUE(mapper.includesDefaultHandlers());
    EXPECT_EQ(mapper.message(std::make_exception_ptr(MailActionError::rateLimited())),
              Strings::text(Strings::emailCleanupStalledMessage));
    EXPECT_EQ(mapper.message(std::make_exception_ptr(MailUnsubscribeUnanswered())),
              Strings::text(Strings::emailCleanupCleanupFailedMessage));
    EXPECT_FALSE(mapper.message(std::make_exception_ptr(Platform::Cleaning::ControllableCancelledError())));

    std::vector<std::vector<Platform::ModuleKit::ModuleTile>> tiles;
    auto token = f.factory.makeTilesInfoViewModel()->tiles().sink(
        [&](const std::vector<Platform::ModuleKit::ModuleTile>& value) { tiles.push_back(value); });
    EXPECT_EQ(tiles, (std::vector<std::vector<Platform::ModuleKit::ModuleTile>>{{}})) << "the store starts empty";
}

TEST(EmailCleanupViewModelFactory, CleanCompleteClearsTheDisconnectRequestAndCountsRemainingItems) {
    FactoryFixture f;
    f.disconnect->isRequested = true;
    Platform::Cleaning::CleanQueueResult result;
    result.outcome = Platform::Cleaning::CleanQueueResult::Outcome::finished;
    auto withRemaining = f.factory.makeCleanResultsViewModel(result, {f.model->container()->moduleTypedNode()});
    EXPECT_FALSE(f.disconnect->isRequested);
    EXPECT_TRUE(withRemaining->hasMoreItemsAvailable());
    EXPECT_EQ(withRemaining->moduleColor(), 0x86A8F0u);
    EXPECT_FALSE(f.factory.makeCleanResultsViewModel(result, {})->hasMoreItemsAvailable());
}

} // namespace
