// A host's callback that closes, drops or replaces the very view that calls it: each case runs under the sanitizers,
// which report any touch of the freed view, controller or closure.
#include <InboxSweepModule/Common/Sources/Connect/Widgets/Tests/ConnectFlowTestSupport.hpp>
#include <InboxSweepModule/Common/Sources/Flow/EmailCleanupModuleConfiguration.hpp>
#include <InboxSweepModule/Common/Sources/Flow/Widgets/EmailCleanupScanProgressViewController.hpp>
#include <InboxSweepModule/Common/Sources/Formatting/WebMailLink.hpp>
#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailPreviewCoordinator.hpp>
#include <InboxSweepModule/Common/Sources/Preview/Widgets/MailPreviewViewController.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/Widgets/EmailCleanupViewControllerFactory.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/EmailCleanerCardViewController.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/EmailCleanupDisconnectFooterViewController.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/ScanErrorModalViewController.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/HTMLSurface/Testing/RecordingHTMLSurface.hpp>
#include <Platform/ModuleKit/Testing/ScriptedModuleController.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/TestScheduler.hpp>
#include <Platform/ViewKit/Widgets/ModalCarouselViewController.hpp>
#include <Platform/ViewKit/Widgets/ModalSheetPresenter.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OwnViewCallbacks {
namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using namespace std::chrono_literals;
using InboxSweepModule::Testing::ConnectFlowFixture;
using Platform::HTMLSurface::Testing::RecordingHTMLSurface;
using Platform::Views::OffscreenApplication;
using ContentAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<MailContent, MailProviderError>;
using SignInAnswer = ConnectFlowFixture::SignInAnswer;
using Texts = std::vector<std::string>;

const EmailAccount previewAccount("me@example.com", Platform::Foundation::Date::fromTimeIntervalSince1970(0));

// MARK: the mail preview over the window presenter, with a host opener

class NoReadMarking final : public MailReadMarking {
public:
    void markAsRead(const Mail&) override {}
};

struct PreviewHost {
    /// `closesFirst`: the opener closes the preview before it opens the address, as a host handing the link to the
    /// browser does.
    explicit PreviewHost(bool closesFirst) {
        window.resize(1200, 800);
        OffscreenApplication::show(window);
        host.view().setParent(&window);
        host.view().show();
        coordinator = std::make_unique<MailPreviewCoordinator>(
            previewAccount, provider, std::make_shared<NoReadMarking>(), analytics,
            [this, closesFirst, opened = opened](const Platform::Foundation::URL& url) {
                if (closesFirst) {
                    coordinator->dismissPresented();
                }
                // Then opens the address, from what the opener holds.
                opened->push_back(url.absoluteString());
            },
            [this](const Platform::HTMLSurface::SurfaceSettings& settings) {
                auto made = std::make_unique<RecordingHTMLSurface>(settings);
                page = made.get();
                return made;
            },
            scheduler);
    }
    ~PreviewHost() { OffscreenApplication::drain(); }

    void present(ContentAnswer answer) {
        provider->mailContentAnswers.enqueue(std::move(answer));
        coordinator->present(InboxSweepModuleDomain::Fixtures::mail("m1"), std::nullopt, host);
        OffscreenApplication::drain();
    }
    void deliver() {
        scheduler->advance();
        OffscreenApplication::drain();
    }
    [[nodiscard]] MailPreviewView* view() const { return window.findChild<MailPreviewView*>(); }

    QWidget window;
    struct Host final : Platform::ViewKit::NiblessViewController<QWidget> {};
    Host host;
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailProvider> provider =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailProvider>();
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> analyticsHost =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics = std::make_shared<EmailCleanupAnalyticsTracker>(
        analyticsHost, [] { return std::int64_t{1}; },
        [] { return Platform::Analytics::GmailCleaningEntryPoint::driveTidyTile; },
        [] { return Platform::Analytics::MailConnectEntryPoint::announcement; });
    RecordingHTMLSurface* page = nullptr;
    std::shared_ptr<Texts> opened = std::make_shared<Texts>();
    std::unique_ptr<MailPreviewCoordinator> coordinator;
};

void previewButtonOpenerClosesThePreview() {
    PreviewHost f(true);
    f.present(ContentAnswer::value(MailContent(std::nullopt, MailBody::html("<p>Hi</p>"), {})));
    f.deliver();
    ASSERT_NE(f.view(), nullptr);
    f.view()->openInBrowserButton->performClick();
    EXPECT_EQ(*f.opened, Texts{webMailURL("m1", previewAccount)->absoluteString()});
    EXPECT_EQ(f.coordinator->presented(), nullptr);
    OffscreenApplication::drain();
    EXPECT_EQ(f.view(), nullptr);
}

void previewLinkOpenerClosesThePreview() {
    PreviewHost f(true);
    f.present(
        ContentAnswer::value(MailContent(std::nullopt, MailBody::html("<a href='https://example.com/x'>x</a>"), {})));
    f.deliver();
    ASSERT_NE(f.page, nullptr);
    using Platform::HTMLSurface::NavigationAction;
    const auto link = *Platform::Foundation::URL::parse("https://example.com/offer");
    EXPECT_EQ(f.page->navigate(NavigationAction{NavigationAction::Type::linkActivated, link, true}),
              Platform::HTMLSurface::NavigationDecision::cancel);
    EXPECT_EQ(*f.opened, Texts{"https://example.com/offer"});
    EXPECT_EQ(f.coordinator->presented(), nullptr);
}

void previewClosedWhileItsBodyLoads() {
    PreviewHost f(false);
    f.present(ContentAnswer::value(MailContent(std::nullopt, MailBody::html("<p>Hi</p>"), {})));
    f.deliver();
    ASSERT_NE(f.page, nullptr);
    f.coordinator->dismissPresented();
    // The page goes with the view, later: its load ends meanwhile, and its remeasurements and reveal fall due.
    f.page->finishLoad();
    OffscreenApplication::drain();
    f.scheduler->advance(2s);
    OffscreenApplication::drain();
    EXPECT_EQ(f.coordinator->presented(), nullptr);
    EXPECT_EQ(f.view(), nullptr);
    EXPECT_TRUE(f.opened->empty());
}

// MARK: the scan progress screen whose window closes during the scan

void scanScreenWindowClosedDuringTheScan() {
    auto scheduler = std::make_shared<Platform::Publishers::TestScheduler>();
    auto scan = std::make_shared<Platform::ModuleKit::Testing::ScriptedModuleController>();
    Platform::Publishers::PassthroughSubject<MailboxScanStage, Platform::Publishers::Never> stage;
    Platform::Publishers::PassthroughSubject<std::optional<ScanErrorState>, Platform::Publishers::Never> failure;
    auto viewModel = std::make_shared<EmailCleanupScanProgressViewModel>(
        scan, Platform::ModuleKit::ModuleImage{}, nullptr,
        EmailCleanupScanProgressViewModel::Dependencies{stage.eraseToAnyPublisher(), failure.eraseToAnyPublisher(),
                                                        nullptr, [] {}, [] {}, nullptr, nullptr});
    EmailCleanupScanProgressViewController controller(
        viewModel, [] { return QImage(); }, Platform::Publishers::AnyScheduler(scheduler), [] { return false; });
    auto window = std::make_unique<QWidget>();
    controller.takeView().release()->setParent(window.get());
    window->resize(900, 700);
    OffscreenApplication::show(*window);
    controller.viewDidAppear();
    stage.send(MailboxScanStage::fetching(40, 100));
    scheduler->advance(100ms);
    window.reset();

    scan->title.send("Scanning your mailbox");
    stage.send(MailboxScanStage::scanning(5, 100));
    failure.send(ScanErrorState{5, 100, true});
    scheduler->advance(3s);
    failure.send(std::nullopt);
    scheduler->advance(3s);
    controller.iconTransitionDidEnd();
    OffscreenApplication::drain();
    EXPECT_FALSE(controller.isViewLoaded()) << "nothing builds a view nobody shows";
}

// MARK: the scan error modal, its answer's handler showing the next failure at once

/// How the user answers the modal.
enum class Press { primary, report, closeButton };

void scanErrorAnswerShowsTheNextFailure(Press press) {
    std::vector<ScanErrorChoice> choices;
    QWidget window;
    window.resize(900, 700);
    OffscreenApplication::show(window);
    auto presenter = std::make_shared<Platform::ViewKit::ModalPresenter>(window);
    // The modal on screen: one closed goes later, with its cover.
    const auto shownModals = [&window] {
        std::vector<ScanErrorModalView*> shown;
        for (auto* view : window.findChildren<QWidget*>("EmailCleanupScanError.modal")) {
            if (view->isVisible()) {
                shown.push_back(dynamic_cast<ScanErrorModalView*>(view));
            }
        }
        return shown;
    };
    const auto modal = [&] {
        const auto shown = shownModals();
        return shown.size() == 1 ? shown.front() : nullptr;
    };
    // The presenter answers a modal still up when it goes: the handler then finds no presenter to show on.
    presentScanErrorModal(ScanErrorState{1, 2, true}, presenter,
                          [&, weak = std::weak_ptr(presenter)](ScanErrorChoice choice) {
                              choices.push_back(choice);
                              if (const auto host = weak.lock()) {
                                  presentScanErrorModal(ScanErrorState{1, 2, false}, host,
                                                        [&](ScanErrorChoice next) { choices.push_back(next); });
                              }
                          });
    OffscreenApplication::drain();
    ASSERT_NE(modal(), nullptr) << shownModals().size() << " modals shown";
    auto* first = presenter->presented();
    switch (press) {
    case Press::primary:
        modal()->primaryButton->performClick();
        break;
    case Press::report:
        modal()->reportButton->performClick();
        break;
    case Press::closeButton:
        for (auto* button : window.findChildren<QPushButton*>()) {
            if (button->accessibleName() == "Close") {
                button->click();
            }
        }
        break;
    }
    OffscreenApplication::drain();
    const ScanErrorChoice expected = press == Press::primary  ? ScanErrorChoice::tryAgain
                                     : press == Press::report ? ScanErrorChoice::reportIssue
                                                              : ScanErrorChoice::dismissed;
    EXPECT_EQ(choices, std::vector<ScanErrorChoice>{expected});
    ASSERT_NE(presenter->presented(), nullptr);
    EXPECT_NE(presenter->presented(), first) << "the next failure's modal shows";
    ASSERT_NE(modal(), nullptr) << shownModals().size() << " modals shown";
    EXPECT_EQ(modal()->primaryButton->objectName(), "EmailCleanupScanError.closeButton");
    modal()->primaryButton->performClick();
    OffscreenApplication::drain();
    EXPECT_EQ(choices, (std::vector<ScanErrorChoice>{expected, ScanErrorChoice::dismissed}));
    EXPECT_EQ(presenter->presented(), nullptr);
}

// MARK: the connect flow under a host that keeps only the step it shows

/// Shows each step as a window and drops the step before at once, inside whatever callback asked for the next; the
/// host's close runs a copy of the flow's close and drops the step as the flow is dismissed.
class DroppingConnectPresenter final : public EmailCleanupConnectFlowPresenting {
public:
    void show(std::shared_ptr<Platform::ViewKit::NiblessViewControllerBase> viewController) override {
        steps.push_back(InboxSweepModule::Testing::stepName(*viewController));
        current = std::move(viewController);
        current->view().show();
    }
    void dismiss(std::function<void()> completion) override {
        steps.emplace_back("dismissed");
        current.reset();
        completion();
    }
    void close() {
        if (const auto handler = onClose) {
            handler();
        }
    }
    template <typename Step> [[nodiscard]] Step* step() const { return dynamic_cast<Step*>(current.get()); }
    /// The current step, its window exposed and laid out for clicks (outside the main queue's jobs).
    template <typename Step> [[nodiscard]] Step& exposed() const {
        auto& shown = dynamic_cast<Step&>(*current);
        OffscreenApplication::show(shown.view());
        return shown;
    }

    Texts steps;
    std::shared_ptr<Platform::ViewKit::NiblessViewControllerBase> current;
};

struct DroppingFlow : ConnectFlowFixture {
    DroppingFlow() {
        preferences->setOnboardingSeen(true);
        flow->showsSuccessStep = true;
        flow->onFinished = [this](const ConnectOutcome& outcome) {
            finished.push_back(ConnectFlowFixture::outcomeName(outcome));
        };
    }
    std::shared_ptr<DroppingConnectPresenter> host = std::make_shared<DroppingConnectPresenter>();
    std::shared_ptr<EmailCleanupConnectFlowCoordinator> flow = std::make_shared<EmailCleanupConnectFlowCoordinator>(
        orchestrator, preferences, analytics, alerts, subject, host, [this] { finished.emplace_back("feedback"); },
        [this] { finished.emplace_back("scan"); }, category);
    Texts finished;

    /// Drives the flow to the step named, through the steps' own buttons.
    void reach(const std::string& step) {
        if (step == "onboarding") {
            preferences->setOnboardingSeen(false);
        }
        if (step == "permission needed") {
            provider->signInAnswers.enqueue(SignInAnswer::failure(MailAuthError::insufficientScope()));
        } else if (step.starts_with("connected")) {
            provider->signInAnswers.enqueue(
                SignInAnswer::value(EmailAccount("a@x.org", Platform::Foundation::Date(1))));
        }
        flow->start(ConnectEntry::featureOpen);
        if (step == "onboarding" || step == "provider selection") {
            return;
        }
        OffscreenApplication::click(*host->exposed<ProviderSelectionViewController>().rootView().gmailTile);
        if (step == "pre-auth") {
            return;
        }
        OffscreenApplication::click(*host->exposed<PreAuthExplainerViewController>().rootView().continueButton);
        OffscreenApplication::drain();
    }
};

void eachConnectStepClosedByTheHost() {
    for (const std::string step :
         {"onboarding", "provider selection", "pre-auth", "permission needed", "connected a@x.org"}) {
        SCOPED_TRACE(step);
        DroppingFlow f;
        f.reach(step);
        ASSERT_EQ(f.host->steps.back(), step);
        f.host->close();
        OffscreenApplication::drain();
        EXPECT_EQ(f.host->steps.back(), "dismissed");
        EXPECT_EQ(f.host->current, nullptr);
        EXPECT_EQ(f.finished, Texts{step.starts_with("connected") ? "connected a@x.org" : "cancelled"});
        f.host->close();
        EXPECT_EQ(f.finished.size(), 1U) << "a finished flow has no close";
    }
}

void eachConnectStepsButtonMovesOnWhileTheHostDropsIt() {
    {
        SCOPED_TRACE("the tile and the continue button replace their own step");
        DroppingFlow f;
        f.reach("connected a@x.org");
        EXPECT_EQ(f.host->steps, (Texts{"provider selection", "pre-auth", "connected a@x.org"}));
    }
    {
        SCOPED_TRACE("the scan button ends the flow");
        DroppingFlow f;
        f.reach("connected a@x.org");
        OffscreenApplication::click(*f.host->exposed<ConnectSuccessViewController>().rootView().scanButton);
        OffscreenApplication::drain();
        EXPECT_EQ(f.finished, (Texts{"connected a@x.org", "scan"}));
    }
    {
        SCOPED_TRACE("the report button ends the flow");
        DroppingFlow f;
        f.reach("permission needed");
        OffscreenApplication::click(*f.host->exposed<PermissionNeededViewController>().rootView().reportButton);
        OffscreenApplication::drain();
        EXPECT_EQ(f.finished, (Texts{"cancelled", "feedback"}));
    }
    {
        SCOPED_TRACE("the reconnect button replaces its own step");
        DroppingFlow f;
        f.reach("permission needed");
        f.provider->signInAnswers.enqueue(SignInAnswer::value(EmailAccount("a@x.org", Platform::Foundation::Date(1))));
        OffscreenApplication::click(*f.host->exposed<PermissionNeededViewController>().rootView().reconnectButton);
        OffscreenApplication::drain();
        EXPECT_EQ(f.host->steps.back(), "connected a@x.org");
    }
    {
        SCOPED_TRACE("the onboarding's last page replaces its own step");
        DroppingFlow f;
        f.reach("onboarding");
        auto* carousel = f.host->step<Platform::ViewKit::ModalCarouselViewController>();
        ASSERT_NE(carousel, nullptr);
        for (int page = 0; page < 3 && f.host->steps.back() == "onboarding"; ++page) {
            OffscreenApplication::click(
                f.host->exposed<Platform::ViewKit::ModalCarouselViewController>().rootView().button());
        }
        EXPECT_EQ(f.host->steps, (Texts{"onboarding", "provider selection"}));
    }
}

void connectFlowStartedTwice() {
    DroppingFlow f;
    f.reach("provider selection");
    f.flow->start(ConnectEntry::featureOpen);
    EXPECT_EQ(f.host->steps, (Texts{"provider selection", "provider selection"}));
    f.host->close();
    OffscreenApplication::drain();
    EXPECT_EQ(f.finished, Texts{"cancelled"});
    EXPECT_EQ(f.host->current, nullptr);
}

// MARK: the cleanup confirmation

void cleanupConfirmationCancelledFromItsOwnEventLoop() {
    auto presenter = std::make_shared<Platform::ViewKit::ModalSheetPresenter>();
    int shown = 0;
    presenter->onDialogShown = [&shown](QDialog& dialog) {
        ++shown;
        // A job of the alert's own event loop answers it, as a host's timer or a second click would.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>("alertButton1")->click(); });
    };
    EmailCleanupViewControllerFactory factory(
        emailCleanupDataManagerConfiguration(), Platform::ModuleKit::ModuleFlowViewControllerFactoryMode{},
        EmailCleanupViewControllerFactory::Fields{.modalSheetPresenter = [presenter] { return presenter; }});
    const CleanupConfirmation confirmation(CleanupAction::remove, MailCategory::senders, 20, 0, 0);
    EXPECT_FALSE(factory.confirmCleanup(confirmation));
    EXPECT_FALSE(factory.confirmCleanup(confirmation)) << "and again";
    EXPECT_EQ(shown, 2);
}

// MARK: the host card and the complete screen's footer

/// How a host's handler ends the card: it drops the card and clears the callback that is running.
void cardHandlerDropsTheCard(bool connect) {
    ::setenv("LANG", "en_US.UTF-8", 1);
    auto registry = std::make_shared<AccountsRegistry>();
    if (!connect) {
        registry->load({EmailAccount("ada@example.com", Platform::Foundation::Date(0))}, std::nullopt);
    }
    Platform::Publishers::PassthroughSubject<EmailCleanupDomainEvent, Platform::Publishers::Never> events;
    Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never> dayChanges;
    auto model = EmailCleanerCardViewModel::make(
        registry, [] { return false; }, events.eraseToAnyPublisher(), [] { return Platform::Foundation::Date(1000); },
        Platform::Foundation::Calendar("UTC"), dayChanges.eraseToAnyPublisher());
    auto card = std::make_unique<EmailCleanerCardViewController>(model);
    card->rootView().resize(326, 236);
    OffscreenApplication::show(card->rootView());
    auto calls = std::make_shared<Texts>();
    auto& slot = connect ? model->onConnect : model->onScan;
    slot = [&card, &slot, calls] {
        card.reset();
        slot = nullptr;
        calls->emplace_back("tapped");
    };
    auto* button = connect ? card->rootView().connectButton : card->rootView().scanButton;
    ASSERT_TRUE(button->isVisible());
    OffscreenApplication::click(*button);
    OffscreenApplication::drain();
    EXPECT_EQ(*calls, Texts{"tapped"});
    EXPECT_EQ(card, nullptr);
}

void footerToggleDropsTheFooter() {
    QWidget screen;
    auto footer = std::make_shared<EmailCleanupDisconnectFooterViewController>();
    // The screen takes the view, which outlives the footer's controller.
    auto* view = &footer->rootView();
    footer->takeView().release()->setParent(&screen);
    OffscreenApplication::show(screen);
    std::vector<bool> toggles;
    footer->onToggle = [&footer, &toggles](bool checked) {
        footer.reset();
        toggles.push_back(checked);
    };
    view->checkbox->click();
    EXPECT_EQ(footer, nullptr);
    view->checkbox->click();
    OffscreenApplication::drain();
    EXPECT_EQ(toggles, std::vector<bool>{true}) << "a footer gone reports nothing";
}

TEST(InboxSweepModuleOwnViewCallbacks, ACallbackThatClosesOrReplacesItsOwnViewTouchesNothingOfItAfterwards) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the preview's browser button, its opener closing the preview", previewButtonOpenerClosesThePreview},
        {"a link in the preview's body, its opener closing the preview", previewLinkOpenerClosesThePreview},
        {"the preview closed while its body loads", previewClosedWhileItsBodyLoads},
        {"the scan screen's window closed during the scan", scanScreenWindowClosedDuringTheScan},
        {"the scan error modal's retry, its handler showing the next failure",
         [] { scanErrorAnswerShowsTheNextFailure(Press::primary); }},
        {"the scan error modal's report, its handler showing the next failure",
         [] { scanErrorAnswerShowsTheNextFailure(Press::report); }},
        {"the scan error modal's close button, its handler showing the next failure",
         [] { scanErrorAnswerShowsTheNextFailure(Press::closeButton); }},
        {"each connect step closed by a host that drops it", eachConnectStepClosedByTheHost},
        {"each connect step's button moving the flow on while the host drops the step",
         eachConnectStepsButtonMovesOnWhileTheHostDropsIt},
        {"the connect flow started twice", connectFlowStartedTwice},
        {"the cleanup confirmation cancelled from its own event loop", cleanupConfirmationCancelledFromItsOwnEventLoop},
        {"the host card's connect button, its handler dropping the card", [] { cardHandlerDropsTheCard(true); }},
        {"the host card's scan button, its handler dropping the card", [] { cardHandlerDropsTheCard(false); }},
        {"the disconnect footer's checkbox, its handler dropping the footer", footerToggleDropsTheFooter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

} // namespace
} // namespace OwnViewCallbacks
