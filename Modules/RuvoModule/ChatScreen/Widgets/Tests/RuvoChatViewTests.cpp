#include "../../../Tests/Support/RecordingAssistantStore.hpp"
#include <RuvoModule/Widgets/Tests/ChatScreenTestSupport.hpp>

#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoChatIntroView.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoChatView.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoHeaderIconButton.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoInputFooter.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByHeader.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoSuggestionChips.hpp>
#include <RuvoModule/Input/ChatInputSessionRegistry.hpp>
#include <RuvoModule/Input/Widgets/TextInputContentView.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Tips/CleanupCaseTipsViewModel.hpp>

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatMessageWrapperView.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>
#include <RuvoComponents/Transcript/Widgets/ReplyVoteButton.hpp>
#include <RuvoComponents/Transcript/Widgets/UserMessageView.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Controls/Widgets/Tests/FocusRingPicture.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentChrome.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>

#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>
#include <RuvoDomain/Tests/ChatTestSupport.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Links/Testing/RecordingWorkspace.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QVariantAnimation>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace {

using namespace RuvoModule;
using Platform::Concurrency::Duration;
using Platform::Views::OffscreenApplication;
using RuvoApplication::AssistantState;
using RuvoApplication::ChatID;
using RuvoDomain::TurnEvent;
using RuvoDomain::UUID;
using RuvoDomain::Testing::ChatScript;

using TestSupport::waitOnMainThread;

class MemoryPicks final : public PickedCleanupCasesStore {
public:
    [[nodiscard]] std::vector<CaseID> pickedCases() const override { return picks; }
    void recordPick(CaseID pickedCase) override {
        std::erase(picks, pickedCase);
        picks.insert(picks.begin(), pickedCase);
    }
    std::vector<CaseID> picks;
};

/// The screen over a recording store, with the reply-feedback setting and the minute's clock in the test's hands.
struct Screen {
    TestSupport::StoreFixture stores;
    std::shared_ptr<RuvoApplication::Testing::RecordingChatApplicationService> service =
        std::make_shared<RuvoApplication::Testing::RecordingChatApplicationService>();
    std::shared_ptr<ChatViewModelFactory> factory = TestSupport::makeViewModelFactory(stores.store, service);
    std::shared_ptr<MemoryPicks> picks = std::make_shared<MemoryPicks>();
    /// What the host's remote settings say, and how often they were read.
    struct Setting {
        bool showsFeedback = false;
        int reads = 0;
    };
    std::shared_ptr<Setting> setting = std::make_shared<Setting>();
    std::shared_ptr<RuvoChatAvailability> availability = std::make_shared<RuvoChatAvailability>([setting = setting] {
        ++setting->reads;
        return setting->showsFeedback;
    });
    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::unique_ptr<RuvoChatView> view;
    ChatScript script;
    ChatScript::TurnID turn{UUID::random()};

    explicit Screen(QSize size = QSize(1000, 700)) {
        view = std::make_unique<RuvoChatView>(stores.store, factory, picks, availability, clock);
        view->resize(size);
    }
    ~Screen() {
        view.reset();
        factory.reset();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    [[nodiscard]] ChatID chat() const { return script.chat(); }
    /// Selects the chat as it is after `events`.
    void select(const std::vector<TurnEvent>& events) {
        AssistantState state;
        state.selectedDestination = RuvoApplication::SelectedDestination::chat(chat());
        RuvoDomain::Chat held(chat());
        for (const auto& event : events) {
            held.apply(event);
        }
        state.chatStates.emplace(chat(), held);
        stores.recording->publish(state);
    }
    /// Shows the chat with no messages and waits for its transcript to be loaded.
    void showEmptyChat() {
        OffscreenApplication::show(*view);
        select({});
        waitOnMainThread([&] { return view->activeChat() == chat() && view->isChatEmpty(); });
    }
    [[nodiscard]] DynamicInputViewModel& session() const { return *view->registry().session(chat()); }
    [[nodiscard]] std::vector<std::string> tipRequests() const {
        std::vector<std::string> requests;
        for (const auto& tip : view->tips().tips().get()) {
            requests.push_back(tip.request);
        }
        return requests;
    }
    /// Ends the running fade of the intro.
    void finishIntroFade() const {
        if (auto* fade = view->animations().running(QStringLiteral("intro"))) {
            fade->setCurrentTime(fade->duration());
        }
    }
};

TEST(RuvoChatView, WithoutAChatShowsOnlyTheHeaderWithItsClearButtonDisabled) {
    Screen screen;
    OffscreenApplication::show(*screen.view);
    EXPECT_FALSE(screen.view->activeChat());
    EXPECT_TRUE(screen.view->isChatEmpty());
    ASSERT_NE(screen.view->header(), nullptr);
    EXPECT_FALSE(screen.view->header()->clearButton()->isEnabled());
    EXPECT_EQ(screen.view->header()->geometry(), QRect(0, 0, 1000, 64));
    // The empty scene's blank content fills the rest, with no input and no intro.
    ASSERT_NE(screen.view->content(), nullptr);
    EXPECT_TRUE(screen.view->content()->children().isEmpty());
    EXPECT_EQ(screen.view->content()->geometry(), QRect(0, 64, 1000, 700 - 64));
    EXPECT_EQ(screen.view->input(), nullptr);
    EXPECT_EQ(screen.view->intro(), nullptr);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.Chat.intro")), nullptr);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.Input.disclaimer")), nullptr);
}

TEST(RuvoChatView, EachClearedChatsFollowUpOfTheStoreEndsOnceItIsDeleted) {
    Screen screen;
    screen.showEmptyChat();
    // What one chat on screen holds: the screen's own followers and the shown chat's.
    const int live = screen.stores.recording->liveSubscriptions();
    const std::weak_ptr<RuvoComponents::ChatViewModel> firstModel = screen.factory->viewModel(screen.chat());
    const std::weak_ptr<DynamicInputViewModel> firstSession = screen.view->registry().session(screen.chat());
    ChatID shown = screen.chat();
    for (int clear = 1; clear <= 3; ++clear) {
        SCOPED_TRACE(clear);
        // As the store clears a chat: its successor is selected first, then it is deleted.
        const ChatID next(UUID::random());
        AssistantState replaced;
        replaced.selectedDestination = RuvoApplication::SelectedDestination::chat(next);
        replaced.chatStates.emplace(shown, RuvoDomain::Chat(shown));
        replaced.chatStates.emplace(next, RuvoDomain::Chat(next));
        screen.stores.recording->publish(replaced);
        waitOnMainThread([&] { return screen.view->activeChat() == next && screen.view->isChatEmpty(); });
        replaced.chatStates.erase(shown);
        screen.stores.recording->publish(replaced);
        waitOnMainThread([&] { return screen.stores.recording->liveSubscriptions() <= live; });
        ASSERT_EQ(screen.stores.recording->liveSubscriptions(), live);
        shown = next;
    }
    EXPECT_TRUE(firstModel.expired());
    EXPECT_TRUE(firstSession.expired());
    // The chat on screen keeps its own.
    ASSERT_NE(screen.view->input(), nullptr);
    EXPECT_EQ(screen.view->input()->viewModel(), screen.view->registry().session(shown));
}

TEST(RuvoChatView, AnEmptyChatShowsTheIntroUntilItsFirstMessageThenFadesItOut) {
    Screen screen;
    screen.showEmptyChat();
    auto& view = *screen.view;
    waitOnMainThread([&] { return view.animations().running(QStringLiteral("intro")) || view.introOpacity() == 1; });
    if (auto* fade = view.animations().running(QStringLiteral("intro"))) {
        EXPECT_EQ(fade->duration(), 200);
        fade->setCurrentTime(100);
        EXPECT_GT(view.introOpacity(), 0.5) << "eased out: more than half way at half the time";
        screen.finishIntroFade();
    }
    EXPECT_DOUBLE_EQ(view.introOpacity(), 1.0);
    ASSERT_NE(view.intro(), nullptr);
    EXPECT_TRUE(view.intro()->isVisible());
    EXPECT_EQ(view.intro()->geometry().top(), 64);
    EXPECT_FALSE(view.header()->clearButton()->isEnabled()) << "nothing to clear yet";

    // The transcript runs under the header, and the input area sits under the transcript.
    EXPECT_EQ(view.content()->geometry().top(), 0);
    EXPECT_EQ(view.header()->geometry(), QRect(0, 0, 1000, 64));
    ASSERT_NE(view.input(), nullptr);
    ASSERT_NE(view.footer(), nullptr);
    const QRect input = view.input()->geometry();
    const QRect footer = view.footer()->geometry();
    EXPECT_EQ(input.width(), 728);
    EXPECT_EQ(input.left(), (1000 - 728) / 2);
    EXPECT_EQ(footer.width(), 728);
    EXPECT_EQ(footer.top() - input.bottom() - 1, 12);
    EXPECT_EQ(view.footer()->parentWidget()->height() - footer.bottom() - 1, 40);
    EXPECT_FALSE(view.footer()->state().showsDisclaimer());

    // A message arrives: the intro fades out and the header may clear the chat.
    screen.service->emit(screen.script.user(screen.turn, "Free up some space"));
    waitOnMainThread([&] { return !view.isChatEmpty(); });
    waitOnMainThread(
        [&] { return view.animations().running(QStringLiteral("intro")) != nullptr || !view.intro()->isVisible(); });
    screen.finishIntroFade();
    EXPECT_FALSE(view.intro()->isVisible());
    EXPECT_TRUE(view.header()->clearButton()->isEnabled());
}

TEST(RuvoChatView, TypedTextHidesTheTipsBehindTheDisclaimer) {
    Screen screen;
    screen.showEmptyChat();
    auto& view = *screen.view;
    auto* disclaimer =
        qobject_cast<QLabel*>(OffscreenApplication::findByIdentifier(view, QStringLiteral("Ruvo.Input.disclaimer")));
    ASSERT_NE(disclaimer, nullptr);
    EXPECT_EQ(disclaimer, view.disclaimer());
    EXPECT_EQ(disclaimer->text().toStdString(), RuvoModuleStrings::Home::Input::disclaimer());
    EXPECT_DOUBLE_EQ(disclaimer->font().pointSizeF(), 12);
    EXPECT_NEAR(disclaimer->palette().color(QPalette::WindowText).alphaF(), 0.5, 1.0 / 255);
    EXPECT_GE(disclaimer->height(), 40);
    EXPECT_TRUE(view.tips().isShown());

    screen.session().queryInputState()->setText("How big are my caches?");
    waitOnMainThread([&] { return view.footer()->state().showsDisclaimer(); });
    EXPECT_FALSE(view.tips().isShown());
    EXPECT_FALSE(view.chips()->isEnabled());

    screen.session().queryInputState()->setText("  ");
    waitOnMainThread([&] { return !view.footer()->state().showsDisclaimer(); });
    EXPECT_TRUE(view.tips().isShown());
}

TEST(RuvoChatView, AReplyMovesTheTipsOnOnlyOnceTheInputIsNoLongerEngaged) {
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "typing" : "idle");
        Screen screen;
        screen.showEmptyChat();
        auto& view = *screen.view;
        waitOnMainThread([&] { return !view.tips().page().get().empty(); });
        const auto before = screen.tipRequests();

        screen.select({screen.script.user(screen.turn, "Scan")});
        waitOnMainThread([&] { return screen.session().hasActiveTurn().get() && !view.tips().isShown(); });
        if (typing) {
            screen.session().queryInputState()->setText("And the trash");
        }
        screen.select({screen.script.user(screen.turn, "Scan"), screen.script.assistant(screen.turn),
                       screen.script.event(screen.turn, TurnEvent::Kind::turnCompleted())});
        waitOnMainThread([&] { return !screen.session().hasActiveTurn().get(); });
        if (typing) {
            waitOnMainThread([&] { return view.tips().replyPending(); });
            EXPECT_EQ(screen.tipRequests(), before) << "not while the user types";
            screen.session().queryInputState()->setText("");
        }
        waitOnMainThread([&] { return !view.tips().replyPending() && screen.tipRequests() != before; });
        EXPECT_TRUE(view.tips().isShown());
    }
}

TEST(RuvoChatView, TheChipsSubmitRefreshAndFitTheRowOnlyToANewWidth) {
    Screen screen;
    screen.showEmptyChat();
    auto& view = *screen.view;
    waitOnMainThread([&] { return !view.tips().page().get().empty(); });
    const double width = view.tips().width();
    EXPECT_EQ(width, view.chips()->width());

    // Another height leaves the row as it is; a narrower window fits it anew.
    TestSupport::ChangeCounter pages([&] { (void)view.tips().page().get(); });
    view.resize(1000, 600);
    OffscreenApplication::drain();
    EXPECT_EQ(pages.count(), 0);
    view.resize(400, 600);
    OffscreenApplication::drain();
    EXPECT_EQ(view.tips().width(), 400 - 80);
    EXPECT_EQ(pages.count(), 1);

    view.resize(1000, 700);
    OffscreenApplication::drain();
    ASSERT_FALSE(view.chips()->chips().empty());
    const std::string request = view.tips().page().get().front().request;
    OffscreenApplication::click(*view.chips()->chips().front());
    EXPECT_EQ(screen.stores.recording->actionNames(), std::vector<std::string>{"submit " + request});
    const auto submitted = screen.stores.recording->actions<RuvoApplication::UserInputAction::SubmitQuery>();
    ASSERT_EQ(submitted.size(), 1U);
    EXPECT_EQ(submitted.front().chatID, screen.chat());
    EXPECT_EQ(submitted.front().input.source, RuvoDomain::ChatRequestSource::tip);
    EXPECT_FALSE(submitted.front().input.workflow);
    EXPECT_TRUE(screen.session().isSending().get());
    EXPECT_EQ(screen.picks->picks.size(), 1U);

    // Sending engages the input; once the send window closes, the tips are back and can be refreshed.
    screen.clock->waitForSleeperUntil(screen.clock->now() +
                                      Duration::seconds(DynamicInputViewModel::sendingTimeoutSeconds));
    screen.clock->advance(Duration::seconds(DynamicInputViewModel::sendingTimeoutSeconds));
    waitOnMainThread([&] { return !view.footer()->state().showsDisclaimer(); });
    ASSERT_TRUE(view.tips().canRefresh().get());
    OffscreenApplication::click(*view.chips()->refreshButton());
    EXPECT_EQ(view.tips().refreshedPages().get(), 1);
}

TEST(RuvoChatView, RefreshesTheReplyFeedbackSwitchOnShowOnActivationAndEveryMinuteWhileShown) {
    QWidget window; // shown throughout, so that the screen's own showing changes no application state
    Screen screen;
    auto& view = *screen.view;
    view.setParent(&window);
    view.hide();
    window.resize(1000, 700);
    OffscreenApplication::show(window);
    OffscreenApplication::drain();
    const int made = screen.setting->reads;
    view.show();
    EXPECT_EQ(screen.setting->reads, made + 1) << "on show";

    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(screen.setting->reads, made + 1);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(screen.setting->reads, made + 2) << "on activation";

    // The host turns feedback on; the minute's refresh passes it to the transcript's environment.
    screen.setting->showsFeedback = true;
    const Platform::Concurrency::Clock::Instant minute{Duration::seconds(std::int64_t{60})};
    screen.clock->waitForSleeperUntil(minute);
    screen.clock->advance(Duration::seconds(std::int64_t{60}));
    waitOnMainThread([&] { return screen.setting->reads == made + 3; });
    EXPECT_TRUE(screen.availability->showsReplyFeedback().get());
    waitOnMainThread(
        [&] { return Platform::Views::environment(*view.content()).get(RuvoComponents::ShowsReplyFeedbackKey::key); });
    screen.clock->waitForSleeperUntil(minute + Duration::seconds(std::int64_t{60}));

    // Hidden, the screen stops counting minutes.
    view.hide();
    EXPECT_EQ(screen.clock->sleeperCount(), 0U);
    screen.clock->advance(Duration::seconds(std::int64_t{600}));
    OffscreenApplication::drain();
    EXPECT_EQ(screen.setting->reads, made + 3);
}

// MARK: - The keyboard

using Card = RuvoDomain::ConfirmationCard;

/// A pending cleanup card of two rows with its own look: Review asks the host to review it, Clean Up answers it.
Card pendingCaseCard() {
    const auto row = [](std::string id, std::string title) {
        return Card::Row{std::move(id),    0,
                         std::move(title), Card::Mark::selected,
                         "1 MB",           true,
                         std::nullopt,     std::nullopt,
                         std::nullopt,     std::nullopt,
                         std::nullopt};
    };
    const Card::Presentation look{"heapView", "Junk",     "Clear caches", "They rebuild", "Clearing",
                                  "Cleared",  "Clean Up", std::nullopt,   std::nullopt};
    return Card(RuvoDomain::Phantom<Card, UUID>(*UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678")), "2 GB", "Caches",
                Card::State::pending(), {row("a", "Browser cache"), row("b", "Logs")}, {}, true, std::nullopt, look, 0,
                Card::Kind::cleanup, true, "details", {}, {});
}

/// The screen showing a finished exchange of `reply`, then a request and a pending card under it (after a finished
/// tool row, with `withToolRow`), the composer holding the focus.
void showCard(Screen& screen, bool withToolRow = false, const std::string& reply = "Your caches hold 2 GB.") {
    screen.setting->showsFeedback = true;
    screen.availability->refresh();
    screen.showEmptyChat();
    const ChatScript::TurnID first{UUID::random()};
    screen.service->emit(screen.script.user(first, "How big are my caches?"));
    screen.service->emit(screen.script.assistant(first, reply));
    screen.service->emit(screen.script.event(first, TurnEvent::Kind::turnCompleted()));
    screen.service->emit(screen.script.user(screen.turn, "Free up some space"));
    if (withToolRow) {
        screen.service->emit(
            screen.script.progress(screen.turn, "scan", RuvoDomain::ToolCallExecutionState::executing()));
        screen.service->emit(
            screen.script.finished(screen.turn, "scan", RuvoDomain::ToolCallResult::ExecutionStatus::success));
    }
    screen.service->emit(
        screen.script.system(screen.turn, RuvoDomain::SystemMessageContent::Kind::confirmationCard(pendingCaseCard())));
    // The card's turn runs on: the composer offers its stop button.
    screen.select({screen.script.user(screen.turn, "Free up some space")});
    waitOnMainThread([&] { return screen.session().hasActiveTurn().get(); });
    waitOnMainThread([&] {
        return OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.ConfirmationCard.review"));
    });
    screen.finishIntroFade();
    // The card has slid in once it lies whole in the transcript's view.
    waitOnMainThread([&] {
        QWidget* card = OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.CleanupCaseCard"));
        QWidget* transcript = card;
        while (transcript && !qobject_cast<QScrollArea*>(transcript)) {
            transcript = transcript->parentWidget();
        }
        QWidget* viewport = transcript ? static_cast<QScrollArea*>(transcript)->viewport() : nullptr;
        return viewport && viewport->rect().contains(QRect(card->mapTo(viewport, QPoint(0, 0)), card->size()));
    });
    OffscreenApplication::drain();
    waitOnMainThread([&] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });
}

QWidget& focused() {
    QWidget* widget = QApplication::focusWidget();
    if (!widget) {
        throw std::logic_error("nothing holds the focus");
    }
    return *widget;
}

/// Presses `key` on whatever holds the focus and lets the screen follow.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    OffscreenApplication::keyClick(focused(), key, modifiers);
    OffscreenApplication::drain();
    Platform::Views::OffscreenApplication::executor().runPendingJobs();
    OffscreenApplication::drain();
}

/// Tabs forward until the control of `identifier` holds the focus, at most `limit` times; false when it never does.
bool tabTo(const QString& identifier, int limit = 30) {
    for (int step = 0; step < limit; ++step) {
        press(Qt::Key_Tab);
        if (focused().objectName() == identifier) {
            return true;
        }
    }
    return false;
}

/// What the screen told the store about its cards: reviews asked and answers given, then every action by name.
std::vector<std::string> cardTrace(const Screen& screen) {
    namespace Cards = RuvoApplication::ConfirmationCardAction;
    std::vector<std::string> trace;
    for (const auto& review : screen.stores.recording->actions<Cards::Review>()) {
        trace.push_back("review " + review.cardID.value().uuidString() + (review.cardFrame ? " framed" : ""));
    }
    for (const auto& answer : screen.stores.recording->actions<Cards::Answer>()) {
        trace.push_back("answer " + answer.cardID.value().uuidString() + (answer.confirmed ? " yes" : " no"));
    }
    for (const auto& name : screen.stores.recording->actionNames()) {
        trace.push_back(name);
    }
    return trace;
}

// One key on the header's clear button would delete every message of the chat: it asks first, by click and by key
// alike, and only its Clear clears.
TEST(RuvoChatView, ClearChatAsksFirstAndClearsOnlyOnItsClear) {
    struct Case {
        const char* name;
        bool byKeys;
        /// Answers the open question.
        std::function<void(QMessageBox&)> answer;
        bool clears;
    };
    const auto button = [](QMessageBox& question, const std::string& text) {
        for (auto* each : question.buttons()) {
            if (each->text() == QString::fromStdString(text)) {
                return each;
            }
        }
        throw std::logic_error("no button " + text);
    };
    const auto click = [button](const std::string& text) {
        return [button, text](QMessageBox& question) { OffscreenApplication::click(*button(question, text)); };
    };
    const auto& clear = RuvoComponents::RuvoComponentsStrings::Chat::ClearQuestion::clear;
    const auto& cancel = RuvoComponents::RuvoComponentsStrings::Chat::ClearQuestion::cancel;
    const std::vector<Case> cases{
        {"clicked, then Cancel", false, click(cancel()), false},
        {"clicked, then Clear", false, click(clear()), true},
        {"by Space, then Escape", true, [](QMessageBox&) { press(Qt::Key_Escape); }, false},
        {"by Space, then Return on the default", true, [](QMessageBox&) { press(Qt::Key_Return); }, false},
        {"by Space, then Tab to Clear and Space", true,
         [](QMessageBox&) {
             press(Qt::Key_Tab);
             press(Qt::Key_Space);
         },
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Screen screen;
        screen.showEmptyChat();
        const std::vector<TurnEvent> exchange{screen.script.user(screen.turn, "How big are my caches?"),
                                              screen.script.assistant(screen.turn, "Your caches hold 2 GB."),
                                              screen.script.event(screen.turn, TurnEvent::Kind::turnCompleted())};
        for (const auto& event : exchange) {
            screen.service->emit(event);
        }
        screen.select(exchange);
        RuvoPoweredByHeader& header = *screen.view->header();
        waitOnMainThread([&] { return header.clearButton()->isEnabled(); });
        screen.finishIntroFade();
        OffscreenApplication::drain();

        waitOnMainThread([] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });
        QWidget* composer = &focused();
        if (test.byKeys) {
            ASSERT_TRUE(tabTo(QStringLiteral("ruvo-header-clear-chat"))) << "Tab never reaches Clear chat";
            press(Qt::Key_Space);
        } else {
            OffscreenApplication::click(*header.clearButton());
            OffscreenApplication::drain();
        }
        QPointer<QMessageBox> question = header.clearQuestion();
        ASSERT_TRUE(question) << "the button asks before it clears";
        EXPECT_TRUE(question->isVisible());
        EXPECT_EQ(question->text(), "Clear this chat?");
        EXPECT_EQ(question->informativeText(), "Its 2 messages will be deleted. This can't be undone.");
        EXPECT_EQ(static_cast<QAbstractButton*>(question->defaultButton()), button(*question, cancel()));
        EXPECT_EQ(question->escapeButton(), button(*question, cancel()));
        EXPECT_TRUE(screen.stores.recording->actions<RuvoApplication::ChatActions::ClearChat>().empty());

        test.answer(*question);
        OffscreenApplication::drain();
        EXPECT_FALSE(question) << "the answer closes the question";
        EXPECT_EQ(screen.stores.recording->actions<RuvoApplication::ChatActions::ClearChat>().size(),
                  test.clears ? 1U : 0U);
        if (test.clears) {
            continue;
        }
        // The focus is back where it was when the question was asked, in a window that has the keys again: on the
        // button a key pressed, ringed, else on the composer a click left it in.
        EXPECT_EQ(QApplication::activeWindow(), screen.view->window());
        EXPECT_EQ(QApplication::focusWidget(), test.byKeys ? header.clearButton() : composer);
        if (test.byKeys) {
            (void)header.clearButton()->grab();
            EXPECT_TRUE(RuvoDesignKit::FocusRing::of(*header.clearButton())->drawn()) << "the focus shows no ring";
        }
    }
}

TEST(RuvoChatView, TheCardIsAnsweredWithTheKeysAloneAsWithThePointer) {
    const QString review = QStringLiteral("Ruvo.ConfirmationCard.review");
    const QString confirm = QStringLiteral("Ruvo.ConfirmationCard.confirm");
    std::vector<std::string> byPointer;
    {
        Screen screen;
        showCard(screen);
        OffscreenApplication::click(*OffscreenApplication::findByIdentifier(*screen.view, review));
        waitOnMainThread([&] { return OffscreenApplication::findByIdentifier(*screen.view, confirm) != nullptr; });
        OffscreenApplication::drain();
        OffscreenApplication::click(*OffscreenApplication::findByIdentifier(*screen.view, confirm));
        OffscreenApplication::drain();
        byPointer = cardTrace(screen);
    }
    ASSERT_EQ(std::ranges::count(byPointer, "answer A1B2C3D4-E5F6-4789-8ABC-DEF012345678 yes"), 1)
        << "the pointer's answer reached no one";

    Screen screen;
    showCard(screen);
    OffscreenApplication::keyClicks(focused(), QStringLiteral("thanks"));
    OffscreenApplication::drain();
    // Tab leaves the composer and types nothing into it; Shift+Tab comes back.
    press(Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QTextEdit*>(&focused()), nullptr);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_NE(qobject_cast<QTextEdit*>(&focused()), nullptr);
    ASSERT_TRUE(tabTo(review)) << "Tab never reaches Review";
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo(confirm)) << "Tab never reaches Clean Up after Review";
    press(Qt::Key_Return);
    EXPECT_EQ(cardTrace(screen), byPointer);
    // The answered card has no control left: it keeps the focus itself, and Escape hands it to the composer.
    waitOnMainThread([] {
        return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "Ruvo.CleanupCaseCard";
    });
    press(Qt::Key_Escape);
    EXPECT_NE(qobject_cast<QTextEdit*>(&focused()), nullptr);
    EXPECT_EQ(screen.session().queryInputState()->text(), "thanks") << "a key reached the composer";
}

TEST(RuvoChatView, AControlDrawnAnewKeepsTheFocusAndAnAnsweredCardKeepsItTillEscapeHandsItToTheComposer) {
    Screen screen;
    showCard(screen, true);
    const QString toolRow = QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::Chat::toolCallCard));
    const QString form = QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::FeedbackForm::view));

    // The tool row toggled by Space is drawn anew, and the focus stays on it.
    ASSERT_TRUE(tabTo(toolRow)) << "Tab never reaches the tool row";
    press(Qt::Key_Space);
    OffscreenApplication::drain();
    EXPECT_EQ(focused().objectName(), toolRow);
    press(Qt::Key_Space);
    OffscreenApplication::drain();
    EXPECT_EQ(focused().objectName(), toolRow);

    // A vote down by Space opens the reason form and hands it the focus, on its question; Tab goes on in the order of
    // the screen, to the Close beside the question and then the first reason, and Space picks it.
    const QString close = QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::FeedbackForm::close));
    ASSERT_TRUE(tabTo(QStringLiteral("Ruvo.MessageActionBar.dislike")));
    press(Qt::Key_Space);
    OffscreenApplication::drain();
    QWidget* formView = OffscreenApplication::findByIdentifier(*screen.view, form);
    ASSERT_NE(formView, nullptr);
    ASSERT_TRUE(formView->isAncestorOf(&focused())) << focused().objectName().toStdString();
    const auto* question = qobject_cast<QLabel*>(&focused());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "What could be better?");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused().objectName(), close);
    press(Qt::Key_Tab);
    auto* firstReason = qobject_cast<QAbstractButton*>(&focused());
    ASSERT_NE(firstReason, nullptr);
    const auto reasons = formView->findChildren<QAbstractButton*>();
    EXPECT_EQ(firstReason->text().toStdString(), reasons.front()->text().toStdString());
    press(Qt::Key_Space);
    // Picked, the form shows its thanks without the close button, and the thanks holds the focus.
    waitOnMainThread([&] {
        QWidget* button = OffscreenApplication::findByIdentifier(*screen.view, close);
        return !button || !button->isVisible();
    });
    ASSERT_NE(qobject_cast<QLabel*>(&focused()), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(&focused())->text(), "Thank you for your feedback!");

    // Answered by keys, the card keeps the focus on itself; Escape hands it to the composer, which takes what is
    // typed next.
    ASSERT_TRUE(tabTo(QStringLiteral("Ruvo.ConfirmationCard.confirm")));
    press(Qt::Key_Space);
    waitOnMainThread([] {
        return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "Ruvo.CleanupCaseCard";
    });
    press(Qt::Key_Escape);
    waitOnMainThread([] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });
    OffscreenApplication::keyClicks(focused(), QStringLiteral("more"));
    OffscreenApplication::drain();
    EXPECT_EQ(screen.session().queryInputState()->text(), "more");

    // The composer's Stop, pressed by a key, hands the focus to the button that takes its place once the turn
    // ends.
    press(Qt::Key_Tab);
    ASSERT_EQ(focused().objectName().toStdString(), "Ruvo.Input.stop");
    press(Qt::Key_Space);
    screen.select({screen.script.user(screen.turn, "Free up some space"),
                   screen.script.event(screen.turn, TurnEvent::Kind::turnCompleted())});
    waitOnMainThread([&] { return !screen.session().hasActiveTurn().get(); });
    OffscreenApplication::drain();
    EXPECT_EQ(focused().objectName().toStdString(), "Ruvo.Input.send");
}

/// The control that holds the window's focus, or gets it back on the window's return; none when nothing does.
QWidget* windowFocus(const Screen& screen) {
    return screen.view->window()->focusWidget();
}

TEST(RuvoChatView, AControlDrawnAnewOrReplacedKeepsTheWindowsFocusWhetherTheWindowIsActiveOrNot) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        Screen screen;
        showCard(screen, true);
        QWidget* window = screen.view->window();
        const auto settle = [] {
            OffscreenApplication::drain();
            Platform::Views::OffscreenApplication::executor().runPendingJobs();
            OffscreenApplication::drain();
        };
        const auto leave = [&] {
            if (!active) {
                QApplication::setActiveWindow(nullptr);
                settle();
                ASSERT_EQ(QApplication::focusWidget(), nullptr);
            }
        };
        const QString toolRow = QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::Chat::toolCallCard));

        // A progress step draws the tool row anew while it holds the focus.
        ASSERT_TRUE(tabTo(toolRow)) << "Tab never reaches the tool row";
        const QPointer<QWidget> before = &focused();
        leave();
        screen.service->emit(
            screen.script.progress(screen.turn, "clean", RuvoDomain::ToolCallExecutionState::executing()));
        waitOnMainThread(
            [&] { return OffscreenApplication::findByIdentifier(*screen.view, toolRow) != nullptr && !before; });
        settle();
        ASSERT_NE(windowFocus(screen), nullptr) << "the focus went with the row drawn anew";
        EXPECT_EQ(windowFocus(screen)->objectName(), toolRow);
        if (!active) {
            QApplication::setActiveWindow(window);
            settle();
        }

        // The turn ends while its Stop holds the focus: the composer's button that takes its place gets it, on the
        // control a reader names.
        ASSERT_TRUE(tabTo(QStringLiteral("Ruvo.Input.stop")));
        // Held weakly: the button may be gone, and another control made in its place at its address.
        const QPointer<QWidget> stop = &focused();
        leave();
        screen.select({screen.script.user(screen.turn, "Free up some space"),
                       screen.script.event(screen.turn, TurnEvent::Kind::turnCompleted())});
        waitOnMainThread([&] { return !screen.session().hasActiveTurn().get(); });
        settle();
        QWidget* mic = OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.Input.mic"));
        ASSERT_NE(mic, nullptr);
        QWidget* held = windowFocus(screen);
        ASSERT_NE(held, nullptr) << "the focus went with Stop";
        EXPECT_NE(held, stop.data());
        EXPECT_TRUE(held == mic || mic->isAncestorOf(held)) << held->metaObject()->className();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(held)->text(QAccessible::Name).isEmpty())
            << "the focus is on an unnamed holder";
        if (!active) {
            QApplication::setActiveWindow(window);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), held);
        }
    }
}

TEST(RuvoChatView, TheFocusStaysWhereItWasAcrossAnotherWindowsTurn) {
    Screen screen;
    showCard(screen);
    const QString review = QStringLiteral("Ruvo.ConfirmationCard.review");
    ASSERT_TRUE(tabTo(review));
    QWidget* window = screen.view->window();
    const auto settle = [] {
        OffscreenApplication::drain();
        Platform::Views::OffscreenApplication::executor().runPendingJobs();
        OffscreenApplication::drain();
    };
    // Away, the window keeps Review as the control to give the focus back to.
    QApplication::setActiveWindow(nullptr);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    ASSERT_NE(window->focusWidget(), nullptr);
    EXPECT_EQ(window->focusWidget()->objectName(), review);
    QApplication::setActiveWindow(window);
    settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(focused().objectName(), review);
}

/// The identifiers of the stops Tab visits once round from the composer, the composer shown as "composer".
std::vector<std::string> tabRound() {
    const auto name = [](QWidget& widget) {
        return qobject_cast<QTextEdit*>(&widget) ? std::string("composer") : widget.objectName().toStdString();
    };
    QWidget* start = &focused();
    std::vector<std::string> names{name(*start)};
    for (int step = 0; step < 60; ++step) {
        press(Qt::Key_Tab);
        if (&focused() == start) {
            return names;
        }
        names.push_back(name(focused()));
    }
    ADD_FAILURE() << "Tab never comes back to the composer";
    return names;
}

TEST(RuvoChatView, TabVisitsTheStopsInTheOrderOfTheScreenAfterEveryRebuild) {
    Screen screen;
    // A reply capped at its height, opened at its top: its code block lies scrolled away under its actions.
    std::string reply;
    for (int line = 0; line < 40; ++line) {
        reply += "Line " + std::to_string(line) + " of a long answer.\n\n";
    }
    showCard(screen, true, reply + "```\ndu -sh ~/.cache\n```\n\nClear them when you like.");
    // Its reader goes back to its top: the code block's copy control lies scrolled away below.
    QWidget* codeCopy = nullptr;
    QScrollArea* bubble = nullptr;
    for (QWidget* copy : screen.view->findChildren<QWidget*>(QStringLiteral("Copy Content Button"))) {
        for (QWidget* holder = copy->parentWidget(); holder && !bubble; holder = holder->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(holder->parentWidget());
            if (area && area->viewport() == holder && area != screen.view->content()) {
                codeCopy = copy;
                bubble = area;
            }
        }
    }
    ASSERT_NE(bubble, nullptr) << "the reply has no code block";
    bubble->verticalScrollBar()->setValue(0);
    OffscreenApplication::drain();
    ASSERT_FALSE(bubble->viewport()->rect().intersects(
        QRect(codeCopy->mapTo(bubble->viewport(), QPoint(0, 0)), codeCopy->size())))
        << "the reply is not capped";
    const std::string toolRow(RuvoDesignKit::RuvoAXID::Chat::toolCallCard);
    const std::vector<std::string> expected{
        "composer",
        "Ruvo.Input.stop",
        "Copy Content Button", // the first request's, below its bubble
        "Copy Content Button", // the code block's, above the reply's actions
        "Ruvo.MessageActionBar.like",
        "Ruvo.MessageActionBar.dislike",
        "Copy Content Button", // the reply's
        "Copy Content Button", // the second request's
        toolRow,
        "Ruvo.ConfirmationCard.review",
        "Ruvo.ConfirmationCard.confirm",
    };
    EXPECT_EQ(tabRound(), expected);

    // Shift+Tab from the composer reaches the card's last control first.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused().objectName().toStdString(), "Ruvo.ConfirmationCard.confirm");
    press(Qt::Key_Tab);

    // The tool row and the reply drawn anew keep their places.
    ASSERT_TRUE(tabTo(QString::fromStdString(toolRow)));
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo(QStringLiteral("Ruvo.MessageActionBar.like")));
    press(Qt::Key_Space);
    for (int step = 0; step < 30 && !qobject_cast<QTextEdit*>(&focused()); ++step) {
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(tabRound(), expected);
}

/// Builds every row of the transcript, the far ones too, until the next look at them.
void buildEveryRow(RuvoComponents::ChatView* transcript) {
    if (transcript) {
        transcript->attachRowsWithin(0, transcript->column()->height());
    }
}

/// The request views of the transcript's rows, top to bottom, the far ones built for it.
std::vector<RuvoComponents::UserMessageView*> requestViews(const Screen& screen) {
    std::vector<RuvoComponents::UserMessageView*> requests;
    auto* transcript = dynamic_cast<RuvoComponents::ChatView*>(screen.view->content());
    buildEveryRow(transcript);
    for (QWidget* row : transcript ? transcript->rowWidgets() : std::vector<QWidget*>()) {
        // Found by type: the view declares no meta-object of its own.
        for (QWidget* widget : row->findChildren<QWidget*>()) {
            if (auto* request = dynamic_cast<RuvoComponents::UserMessageView*>(widget)) {
                requests.push_back(request);
            }
        }
    }
    return requests;
}

TEST(RuvoChatView, InALongChatShiftTabFromTheComposerReachesTheNewestRequestsCopyAfterItsReply) {
    Screen screen;
    screen.setting->showsFeedback = true;
    screen.availability->refresh();
    screen.showEmptyChat();
    const auto exchange = [&](const std::string& request, const std::string& answer) {
        const ChatScript::TurnID turn{UUID::random()};
        screen.service->emit(screen.script.user(turn, request));
        screen.service->emit(screen.script.assistant(turn, answer));
        screen.service->emit(screen.script.event(turn, TurnEvent::Kind::turnCompleted()));
    };
    for (int index = 0; index < 40; ++index) {
        exchange("Question " + std::to_string(index), "Answer " + std::to_string(index));
    }
    auto* transcript = qobject_cast<QScrollArea*>(screen.view->content());
    ASSERT_NE(transcript, nullptr);
    QScrollBar* bar = transcript->verticalScrollBar();
    waitOnMainThread([&] { return bar->maximum() > 2 * bar->pageStep() && bar->value() == bar->maximum(); });
    dynamic_cast<RuvoComponents::ChatView&>(*transcript).finishTransitions();
    // The newest request first stands alone at the end, its control hanging past the rows; then its reply comes.
    const ChatScript::TurnID last{UUID::random()};
    screen.service->emit(screen.script.user(last, "Where is my largest folder?"));
    waitOnMainThread([&] { return requestViews(screen).size() == 41; });
    dynamic_cast<RuvoComponents::ChatView&>(*transcript).finishTransitions();
    OffscreenApplication::drain();
    screen.service->emit(screen.script.assistant(last, "Your Downloads folder, at 12 GB."));
    screen.service->emit(screen.script.event(last, TurnEvent::Kind::turnCompleted()));
    // Every reply, the newest too, has its votes and copy (the far ones built for it).
    auto& chat = dynamic_cast<RuvoComponents::ChatView&>(*transcript);
    waitOnMainThread([&] {
        buildEveryRow(&chat);
        std::size_t bars = 0;
        for (QWidget* row : chat.rowWidgets()) {
            for (QWidget* each : row->findChildren<QWidget*>(QStringLiteral("Ruvo.MessageActionBar"))) {
                bars += each->isVisibleTo(row) ? 1 : 0;
            }
        }
        return bars == 41;
    });
    // The reply's row has come in and the transcript rests at its end.
    dynamic_cast<RuvoComponents::ChatView&>(*transcript).finishTransitions();
    screen.finishIntroFade();
    OffscreenApplication::drain();
    waitOnMainThread([&] { return bar->value() == bar->maximum(); });
    waitOnMainThread([&] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });

    const auto requests = requestViews(screen);
    ASSERT_EQ(requests.size(), 41U);
    QWidget* newestCopy = requests.back()->copyButton();
    ASSERT_NE(newestCopy, nullptr);
    // Back from the composer: the reply's copy, its votes, then the request's copy.
    std::vector<std::string> visited;
    for (int step = 0; step < 4; ++step) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        visited.push_back(focused().objectName().toStdString());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Copy Content Button", "Ruvo.MessageActionBar.dislike",
                                                 "Ruvo.MessageActionBar.like", "Copy Content Button"}));
    EXPECT_EQ(&focused(), newestCopy) << "Shift+Tab skips the newest request's copy control";
}

/// The code block whose copy holds the focus, by the number its language ends in; -1 when none does.
int focusedCodeBlock() {
    for (QWidget* holder = QApplication::focusWidget(); holder; holder = holder->parentWidget()) {
        if (auto* header = dynamic_cast<RuvoDesignKit::MarkdownCodeBlockHeader*>(holder)) {
            return header->languageLabel().text().mid(1).toInt();
        }
    }
    return -1;
}

TEST(RuvoChatView, TabAndShiftTabReachEveryCodeBlockOfALongReplyInOrderFromOutside) {
    Screen screen;
    screen.showEmptyChat();
    // More blocks than have headers at once, each named by its number.
    constexpr int count = 200;
    std::string reply;
    for (int block = 0; block < count; ++block) {
        reply += "Step " + std::to_string(block) + ".\n\n```b" + std::to_string(block) + "\nls ~/" +
                 std::to_string(block) + "\n```\n\n";
    }
    const ChatScript::TurnID turn{UUID::random()};
    screen.service->emit(screen.script.user(turn, "Show me the steps"));
    screen.service->emit(screen.script.assistant(turn, reply));
    screen.service->emit(screen.script.event(turn, TurnEvent::Kind::turnCompleted()));
    auto* transcript = dynamic_cast<RuvoComponents::ChatView*>(screen.view->content());
    ASSERT_NE(transcript, nullptr);
    waitOnMainThread([&] {
        const auto chromes = screen.view->findChildren<RuvoDesignKit::MarkdownContentChrome*>();
        return std::ranges::any_of(chromes, [](const auto* chrome) { return chrome->headers().size() == count; });
    });
    transcript->finishTransitions();
    screen.finishIntroFade();
    OffscreenApplication::drain();
    waitOnMainThread([&] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });

    // Back from the composer, past the reply's own controls, to its last block, then block by block to the first.
    for (int step = 0; step < 10 && focusedCodeBlock() < 0; ++step) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
    }
    std::vector<int> visited{focusedCodeBlock()};
    for (int step = 1; step < count; ++step) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        visited.push_back(focusedCodeBlock());
    }
    std::vector<int> expected(count);
    std::ranges::generate(expected, [next = count]() mutable { return --next; });
    EXPECT_EQ(visited, expected);
    // Out of the blocks above the first, and in again at the first with Tab, then down to the last and out.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedCodeBlock(), -1);
    visited.clear();
    for (int step = 0; step <= count; ++step) {
        press(Qt::Key_Tab);
        visited.push_back(focusedCodeBlock());
    }
    std::ranges::reverse(expected);
    expected.push_back(-1);
    EXPECT_EQ(visited, expected);
}

TEST(RuvoChatView, PageKeysInTheComposerPageTheTranscript) {
    Screen screen;
    screen.showEmptyChat();
    for (int index = 0; index < 12; ++index) {
        const ChatScript::TurnID turn{UUID::random()};
        screen.service->emit(screen.script.user(turn, "Question " + std::to_string(index)));
        screen.service->emit(
            screen.script.assistant(turn, "Answer " + std::to_string(index) + "\n\nwith a second line"));
        screen.service->emit(screen.script.event(turn, TurnEvent::Kind::turnCompleted()));
    }
    auto* transcript = qobject_cast<QScrollArea*>(screen.view->content());
    ASSERT_NE(transcript, nullptr);
    QScrollBar* bar = transcript->verticalScrollBar();
    waitOnMainThread([&] { return bar->maximum() > 2 * bar->pageStep() && bar->value() == bar->maximum(); });
    screen.finishIntroFade();
    OffscreenApplication::drain();
    waitOnMainThread([&] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });
    OffscreenApplication::keyClicks(focused(), QStringLiteral("draft"));
    OffscreenApplication::drain();
    QWidget* composer = &focused();

    const int end = bar->value();
    press(Qt::Key_PageUp);
    EXPECT_EQ(&focused(), composer);
    EXPECT_NEAR(end - bar->value(), transcript->viewport()->height(), transcript->viewport()->height() / 5);
    press(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), end);
    EXPECT_EQ(&focused(), composer);
    EXPECT_EQ(screen.session().queryInputState()->text(), "draft");
}

TEST(RuvoChatView, EscapeOnAControlFarBackInTheTranscriptGivesTheComposerTheFocusUnlessTheControlTakesTheKey) {
    Screen screen;
    screen.setting->showsFeedback = true;
    screen.availability->refresh();
    screen.showEmptyChat();
    for (int index = 0; index < 41; ++index) {
        const ChatScript::TurnID turn{UUID::random()};
        screen.service->emit(screen.script.user(turn, "Question " + std::to_string(index)));
        screen.service->emit(screen.script.assistant(turn, "Answer " + std::to_string(index)));
        screen.service->emit(screen.script.event(turn, TurnEvent::Kind::turnCompleted()));
    }
    auto& chat = dynamic_cast<RuvoComponents::ChatView&>(*screen.view->content());
    QScrollBar* bar = chat.verticalScrollBar();
    waitOnMainThread([&] {
        return chat.pendingRowCount() == 0 && bar->maximum() > 2 * bar->pageStep() && bar->value() == bar->maximum();
    });
    chat.finishTransitions();
    screen.finishIntroFade();
    OffscreenApplication::drain();
    waitOnMainThread([&] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });
    OffscreenApplication::keyClicks(focused(), QStringLiteral("draft"));
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    const QPointer<QTextEdit> composer = qobject_cast<QTextEdit*>(&focused());
    ASSERT_NE(composer, nullptr);
    ASSERT_EQ(composer->textCursor().position(), 3);

    // The first reply's like, forty turns back, its far row built as a key coming near it builds it.
    std::vector<QWidget*> likes;
    waitOnMainThread([&] {
        buildEveryRow(&chat);
        likes.clear();
        for (QWidget* row : chat.rowWidgets()) {
            for (QWidget* like : row->findChildren<QWidget*>(QStringLiteral("Ruvo.MessageActionBar.like"))) {
                if (like->isVisibleTo(row)) {
                    likes.push_back(like);
                }
            }
        }
        return likes.size() == 41;
    });
    const QPointer<QAbstractButton> vote = qobject_cast<QAbstractButton*>(likes.front());
    ASSERT_NE(vote, nullptr);
    chat.ensureWidgetVisible(vote);
    vote->setFocus(Qt::BacktabFocusReason);
    OffscreenApplication::drain();
    ASSERT_EQ(&focused(), vote.data());

    // Held down by Space, the vote takes Escape to let go without voting, and keeps the focus.
    QTest::keyPress(vote, Qt::Key_Space);
    ASSERT_TRUE(vote->isDown());
    press(Qt::Key_Escape);
    ASSERT_NE(vote, nullptr);
    EXPECT_FALSE(vote->isDown());
    EXPECT_EQ(&focused(), vote.data());
    QTest::keyRelease(vote, Qt::Key_Space);
    OffscreenApplication::drain();
    ASSERT_NE(vote, nullptr);
    EXPECT_FALSE(dynamic_cast<RuvoComponents::ReplyVoteButton&>(*vote).isChosen());

    // Escape, which the vote lets pass now, gives the composer the focus with its text and caret as they were.
    press(Qt::Key_Escape);
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(&focused(), composer.data());
    EXPECT_EQ(composer->textCursor().position(), 3);
    EXPECT_EQ(screen.session().queryInputState()->text(), "draft");
}

// Tab looks the rows up around the focus only; the stops it visits, both ways round, are still those of the whole
// screen in its order, through a transcript many viewports long.
TEST(RuvoChatView, TabAndShiftTabVisitEveryStopOfALongTranscriptInTheOrderOfTheScreen) {
    Screen screen(QSize(1000, 500));
    screen.setting->showsFeedback = true;
    screen.availability->refresh();
    screen.showEmptyChat();
    for (int index = 0; index < 10; ++index) {
        const ChatScript::TurnID turn{UUID::random()};
        screen.service->emit(screen.script.user(turn, "Question " + std::to_string(index)));
        screen.service->emit(screen.script.assistant(turn, "Answer " + std::to_string(index) +
                                                               "\n\n```\ndu -sh ~/.cache\n```\n\nwith a last line"));
        screen.service->emit(screen.script.event(turn, TurnEvent::Kind::turnCompleted()));
    }
    auto* transcript = qobject_cast<QScrollArea*>(screen.view->content());
    ASSERT_NE(transcript, nullptr);
    QScrollBar* bar = transcript->verticalScrollBar();
    waitOnMainThread([&] { return bar->maximum() > 4 * bar->pageStep() && bar->value() == bar->maximum(); });
    screen.finishIntroFade();
    OffscreenApplication::drain();
    waitOnMainThread([&] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; });
    QWidget* composer = &focused();

    // Every row built, the far ones too, to read the whole screen's stops. A far row's widgets go and are built
    // again as Tab comes near, so a stop in the transcript is known by its row and its name there.
    auto& chat = dynamic_cast<RuvoComponents::ChatView&>(*transcript);
    const auto key = [&](QWidget* stop) {
        const auto named = [&](const QWidget& row, const std::string& id) {
            const auto same = row.findChildren<QWidget*>(stop->objectName());
            return id + " " + stop->objectName().toStdString() + " " +
                   std::to_string(std::ranges::find(same, stop) - same.begin());
        };
        for (QWidget* row : chat.rowWidgets()) {
            const auto* wrapper = dynamic_cast<RuvoComponents::ChatMessageWrapperView*>(row);
            if (!wrapper) {
                continue;
            }
            if (row->isAncestorOf(stop)) {
                return named(*row, wrapper->viewModel()->id());
            }
            // A request's copy control hangs in the column below its row.
            for (QWidget* widget : row->findChildren<QWidget*>()) {
                if (auto* request = dynamic_cast<RuvoComponents::UserMessageView*>(widget);
                    request && request->copyButton() == stop) {
                    return wrapper->viewModel()->id() + " request's copy";
                }
            }
        }
        return stop->objectName().toStdString() + " " + std::to_string(reinterpret_cast<std::uintptr_t>(stop));
    };
    buildEveryRow(&chat);
    std::vector<std::string> expected;
    for (QWidget* stop : screen.view->tabStops()) {
        if (stop->isEnabled() && (stop->focusPolicy() & Qt::TabFocus) && stop->isVisibleTo(screen.view.get())) {
            expected.push_back(key(stop));
        }
    }
    const auto at = std::ranges::find(expected, key(composer));
    ASSERT_NE(at, expected.end());
    std::ranges::rotate(expected, at);
    ASSERT_GT(expected.size(), 40U);
    const auto round = [&](Qt::KeyboardModifiers modifiers) {
        std::vector<std::string> visited{key(composer)};
        for (std::size_t step = 0; step < 2 * expected.size(); ++step) {
            press(Qt::Key_Tab, modifiers);
            if (&focused() == composer) {
                break;
            }
            visited.push_back(key(&focused()));
        }
        return visited;
    };
    EXPECT_EQ(round(Qt::NoModifier), expected);
    std::reverse(expected.begin() + 1, expected.end());
    EXPECT_EQ(round(Qt::ShiftModifier), expected);
}

/// The least opacity an effect gives `widget` or what holds it.
double shownOpacity(const QWidget& widget) {
    double opacity = 1;
    for (const QWidget* holder = &widget; holder; holder = holder->parentWidget()) {
        if (const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(holder->graphicsEffect())) {
            opacity = std::min(opacity, effect->opacity());
        }
    }
    return opacity;
}

/// Whether the two looks of a control differ within two pixels of its edge, where its ring runs.
bool differsAtTheEdge(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return true;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool edge = x < 2 || y < 2 || x >= a.width() - 2 || y >= a.height() - 2;
            if (edge && a.pixel(x, y) != b.pixel(x, y)) {
                return true;
            }
        }
    }
    return false;
}

/// What the ring of `stop` goes round: the control, or the box of a text field; the stop itself when it has none.
QWidget& ringedBy(QWidget& stop) {
    auto* ring = RuvoDesignKit::FocusRing::of(stop);
    return ring ? ring->ringed() : stop;
}

/// A focus stop holding the focus shows its ring: drawn whole inside the bounds of what it goes round, none of it
/// cut by what holds that, and the control itself shown.
void expectRingShown(QWidget& stop) {
    auto* ring = RuvoDesignKit::FocusRing::of(stop);
    ASSERT_NE(ring, nullptr) << "a focus stop that shows no focus";
    QWidget& ringed = ring->ringed();
    (void)ringed.grab();
    ASSERT_TRUE(ring->drawn().has_value()) << "the ring was never drawn";
    const QRectF line = ring->drawn()->bounds;
    EXPECT_FALSE(line.isEmpty());
    EXPECT_TRUE(QRectF(ringed.rect()).contains(line)) << "the ring reaches outside its control";
    for (const QWidget* holder = ringed.parentWidget(); holder; holder = holder->parentWidget()) {
        const QRectF there(QPointF(ringed.mapTo(holder, QPoint(0, 0))) + line.topLeft(), line.size());
        EXPECT_TRUE(QRectF(holder->rect()).contains(there))
            << "the ring is cut by " << holder->metaObject()->className() << " " << holder->objectName().toStdString();
    }
    waitOnMainThread([&] { return shownOpacity(stop) > 0.5; });
}

/// Tabs from the text field that holds the focus once round the screen, back to it, checking each stop on the way;
/// the stops in order.
std::vector<QWidget*> walkRound(Screen& screen) {
    QWidget* start = &focused();
    EXPECT_NE(qobject_cast<QTextEdit*>(start), nullptr);
    std::vector<QWidget*> stops;
    for (int step = 0; step < 60; ++step) {
        const QImage focusedLook = ringedBy(focused()).grab().toImage();
        QWidget* left = &focused();
        press(Qt::Key_Tab);
        // Drawn over the control's children too: nothing of it hides the ring.
        EXPECT_TRUE(differsAtTheEdge(focusedLook, ringedBy(*left).grab().toImage()))
            << left->objectName().toStdString() << " looks the same with and without the focus";
        if (&focused() == start) {
            return stops;
        }
        stops.push_back(&focused());
        SCOPED_TRACE(focused().metaObject()->className() + std::string(" ") + focused().objectName().toStdString());
        EXPECT_TRUE(screen.view->isAncestorOf(&focused())) << "the focus left the screen";
        EXPECT_TRUE(focused().isVisible());
        expectRingShown(focused());
    }
    ADD_FAILURE() << "Tab never comes back to where it started";
    return stops;
}

std::ptrdiff_t countNamed(const std::vector<QWidget*>& stops, const QString& identifier) {
    return std::ranges::count_if(stops, [&](QWidget* stop) { return stop->objectName() == identifier; });
}

TEST(RuvoChatView, EveryFocusStopIsAControlThatShowsItsRingInBothSchemes) {
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == Platform::Views::ColorScheme::dark ? "dark" : "light");
        Screen screen;
        Platform::Views::setEnvironmentValue(*screen.view, Platform::Views::BuiltInEnvironment::colorScheme, scheme);
        showCard(screen);
        const std::vector<QWidget*> forward = walkRound(screen);
        EXPECT_EQ(countNamed(forward, QStringLiteral("Ruvo.ConfirmationCard.review")), 1);
        EXPECT_EQ(countNamed(forward, QStringLiteral("Ruvo.MessageActionBar.dislike")), 1);

        // Shift+Tab runs the same stops backwards.
        std::vector<QWidget*> backward;
        for (std::size_t step = 0; step < forward.size(); ++step) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            backward.insert(backward.begin(), &focused());
        }
        EXPECT_EQ(backward, forward);

        // A vote down by Space opens the reason form, whose chips and close button are stops as well.
        ASSERT_TRUE(tabTo(QStringLiteral("Ruvo.MessageActionBar.dislike")));
        press(Qt::Key_Space);
        const QString form = QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::FeedbackForm::view));
        const QString close = QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::FeedbackForm::close));
        ASSERT_TRUE(tabTo(close, 40)) << "Tab never reaches the form's close button";
        QWidget* formView = OffscreenApplication::findByIdentifier(*screen.view, form);
        ASSERT_NE(formView, nullptr);
        expectRingShown(focused());
        // The close button stands first, at the form's top; the reasons follow it.
        int formStops = 0;
        for (int step = 0; step < 40 && formView->isAncestorOf(&focused()); ++step) {
            ++formStops;
            press(Qt::Key_Tab);
        }
        EXPECT_GE(formStops, 3) << "the form's reasons are no stops";
    }
}

/// Whether `widget` is a control a user can press or type into and sees: a button, a focus stop or a text field,
/// shown, enabled and not faded out.
bool isShownControl(const QWidget& widget) {
    const bool control = qobject_cast<const QAbstractButton*>(&widget) || RuvoDesignKit::FocusRing::of(widget) ||
                         qobject_cast<const QTextEdit*>(&widget);
    return control && widget.isVisible() && widget.isEnabled() && shownOpacity(widget) > 0.5;
}

TEST(RuvoChatView, EachStopsRingStandsOutAroundItInThePictureOfBothSchemes) {
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == Platform::Views::ColorScheme::dark ? "dark" : "light");
        Screen screen;
        Platform::Views::setEnvironmentValue(*screen.view, Platform::Views::BuiltInEnvironment::colorScheme, scheme);
        // The host's window the screen stands on: dark, as the screen is drawn for, whatever the scheme.
        screen.view->setPalette(Platform::Views::colorSchemePalette(Platform::Views::ColorScheme::dark));
        screen.view->setAutoFillBackground(true);
        showCard(screen);
        // From the composer, which holds the focus, once round and back to it.
        QWidget* start = &focused();
        std::vector<QWidget*> stops;
        for (int step = 0; step < 40 && (stops.empty() || &focused() != start); ++step) {
            QWidget& stop = focused();
            stops.push_back(&stop);
            SCOPED_TRACE(stop.metaObject()->className() + std::string(" ") + stop.objectName().toStdString());
            // A request's copy control fades in as it takes the focus.
            waitOnMainThread([&] { return shownOpacity(stop) >= 0.99; });
            // A text field's ring goes round its box, the composer's panel.
            const QWidget& ringed = ringedBy(stop);
            const auto ring = RuvoDesignKit::Testing::ringPicture(stop);
            EXPECT_GE(ring.weakestSide(), 0.9) << ring.describe();
            EXPECT_TRUE(ringed.rect().adjusted(-1, -1, 1, 1).contains(ring.bounds)) << ring.describe();
            // Fitted: the control draws its look out to within a few points of the ring on every side.
            EXPECT_TRUE(ring.look.adjusted(-6, -6, 6, 6).contains(ringed.rect())) << ring.describe();
            press(Qt::Key_Tab);
        }
        EXPECT_EQ(&focused(), start) << "Tab never comes back to the composer";
        // Besides the controls in sight, each request's copy control, faded out until the pointer or the focus
        // comes to it.
        const auto controls = screen.view->findChildren<QWidget*>();
        std::vector<QWidget*> requestCopies;
        for (QWidget* widget : controls) {
            const auto* request = dynamic_cast<const RuvoComponents::UserMessageView*>(widget);
            if (request && request->copyButton() && request->copyControl()) {
                requestCopies.push_back(request->copyButton());
            }
        }
        EXPECT_EQ(requestCopies.size(), 2U);
        EXPECT_EQ(stops.size(), static_cast<std::size_t>(std::ranges::count_if(controls, [&](QWidget* widget) {
                      return isShownControl(*widget) || std::ranges::find(requestCopies, widget) != requestCopies.end();
                  })));
    }
}

} // namespace

// MARK: - What assistive tools read

/// Every element a reader reaches by walking down from `root`'s interface, by the object it stands for.
std::map<QObject*, QAccessibleInterface*> reachable(QWidget& root) {
    std::map<QObject*, QAccessibleInterface*> reached;
    std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(&root)};
    while (!pending.empty()) {
        QAccessibleInterface* element = pending.back();
        pending.pop_back();
        if (!element || !element->isValid() || reached.contains(element->object())) {
            continue;
        }
        reached.emplace(element->object(), element);
        for (int index = 0; index < element->childCount(); ++index) {
            pending.push_back(element->child(index));
        }
    }
    return reached;
}

/// The controls on screen below `root` that a person can press or type into.
std::vector<QWidget*> pressableControls(QWidget& root) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (widget->isVisible() && (qobject_cast<QAbstractButton*>(widget) || (widget->focusPolicy() & Qt::TabFocus))) {
            controls.push_back(widget);
        }
    }
    return controls;
}

TEST(RuvoChatView, TheReplysVotesAndCopyAreInTheTreeInsideItsActionBar) {
    // As under a screen reader, whose interfaces are made while the screen is built.
    const Platform::Views::AccessibilityRecorder reader;
    Screen screen;
    showCard(screen);
    QWidget* bar = OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.MessageActionBar"));
    ASSERT_NE(bar, nullptr);
    const auto reached = reachable(*screen.view);
    ASSERT_TRUE(reached.contains(bar)) << "the action bar hangs outside the tree";
    QAccessibleInterface* element = reached.at(bar);
    EXPECT_GE(element->parent()->indexOfChild(element), 0);
    std::vector<std::string> children;
    for (int index = 0; index < element->childCount(); ++index) {
        QAccessibleInterface* child = element->child(index);
        EXPECT_EQ(child->parent()->object(), bar);
        ASSERT_NE(child->actionInterface(), nullptr);
        EXPECT_TRUE(child->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << "a reader cannot press " << child->text(QAccessible::Name).toStdString();
        children.push_back(child->object()->objectName().toStdString() + " " +
                           child->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(children,
              (std::vector<std::string>{"Ruvo.MessageActionBar.like Good response",
                                        "Ruvo.MessageActionBar.dislike Bad response", "Copy Content Button Copy"}));

    // A reader votes by the button's press action.
    QWidget* like = OffscreenApplication::findByIdentifier(*bar, QStringLiteral("Ruvo.MessageActionBar.like"));
    QAccessible::queryAccessibleInterface(like)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    OffscreenApplication::drain();
    bar = OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.MessageActionBar"));
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> values;
    for (const auto& [object, reachedElement] : reachable(*screen.view)) {
        const QAccessible::Role role = reachedElement->role();
        if (object->parent() == bar && (role == QAccessible::Button || role == QAccessible::CheckBox)) {
            values.push_back(object->objectName().toStdString() + "=" +
                             reachedElement->text(QAccessible::Value).toStdString() +
                             (reachedElement->state().selected ? " selected" : "") +
                             (reachedElement->state().checked ? " checked" : ""));
        }
    }
    std::ranges::sort(values);
    EXPECT_EQ(values, (std::vector<std::string>{"Copy Content Button=", "Ruvo.MessageActionBar.dislike=",
                                                "Ruvo.MessageActionBar.like=chosen selected checked"}));
}

// The transcript runs under the header: whatever its size, the fade hides it wholly down past the header's texts, and
// a reader reviewing the screen meets none of its lines there.
TEST(RuvoChatView, NothingOfTheTranscriptIsDrawnOrReadUnderTheHeadersTextsAtAnySize) {
    const Platform::Views::AccessibilityRecorder reader;
    Screen screen;
    screen.showEmptyChat();
    for (int turn = 0; turn < 8; ++turn) {
        const ChatScript::TurnID id{UUID::random()};
        screen.service->emit(screen.script.user(id, "Request " + std::to_string(turn)));
        screen.service->emit(screen.script.assistant(
            id, "Paragraph " + std::to_string(turn) + ": plain words that keep coming so the reader can follow."));
        screen.service->emit(screen.script.event(id, TurnEvent::Kind::turnCompleted()));
    }
    waitOnMainThread([&] { return !screen.view->isChatEmpty(); });
    screen.finishIntroFade();
    RuvoComponents::ChatView* transcript = nullptr;
    for (auto* widget : screen.view->findChildren<QWidget*>()) {
        transcript = transcript ? transcript : dynamic_cast<RuvoComponents::ChatView*>(widget);
    }
    ASSERT_NE(transcript, nullptr);
    waitOnMainThread([&] { return transcript->pendingRowCount() == 0 && transcript->rowWidgets().size() > 8; });

    for (const QSize size : {QSize(640, 400), QSize(920, 665), QSize(1100, 760), QSize(1920, 1080)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width(), size.height()));
        screen.view->resize(size);
        OffscreenApplication::drain();
        QWidget* stage = screen.view->topFade()->parentWidget();
        int textBottom = 0;
        for (const auto* label : screen.view->header()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) {
                textBottom = std::max(textBottom, label->mapTo(stage, QPoint(0, label->height())).y());
            }
        }
        ASSERT_GT(textBottom, 40) << "the subtitle under the powered-by line";
        EXPECT_EQ(screen.view->topFade()->geometry().top(), 0);
        EXPECT_GE(screen.view->topFade()->geometry().bottom() + 1, textBottom);
        for (int y = 0; y <= textBottom; ++y) {
            ASSERT_EQ(RuvoChatView::topCover(y), 1.0) << y;
        }

        // Scrolled a step at a time, the lines that go under the header leave what a reader meets.
        QScrollBar* bar = transcript->verticalScrollBar();
        for (int value = bar->maximum(); value >= 0; value -= 37) {
            bar->setValue(value);
            OffscreenApplication::drain();
            for (auto* text : transcript->findChildren<QWidget*>()) {
                QAccessibleInterface* element = QAccessible::queryAccessibleInterface(text);
                QAccessibleTextInterface* characters = element ? element->textInterface() : nullptr;
                for (int index = 0; characters && index < characters->characterCount(); ++index) {
                    const QRect rect = characters->characterRect(index);
                    ASSERT_TRUE(rect.isNull() || stage->mapFromGlobal(rect.center()).y() >= RuvoChatView::fadeClear)
                        << "a character under the header, scrolled to " << value;
                }
            }
        }
    }
}

// Nor does a reader meet a control of the transcript there: a reply's votes and Copy that scroll under the header are
// nowhere on the screen, and placed again where they show once they scroll back, also those of a reply that came in
// below the view. Their states stay those of shown controls all the while, since a reader keeps the states it first
// reads of an object.
TEST(RuvoChatView, NoControlOfTheTranscriptIsPlacedUnderTheHeaderAndOneScrolledBackIsPlacedAgain) {
    const Platform::Views::AccessibilityRecorder reader;
    Screen screen;
    screen.setting->showsFeedback = true;
    screen.availability->refresh();
    screen.showEmptyChat();
    const auto exchange = [&](int turn) {
        const ChatScript::TurnID id{UUID::random()};
        screen.service->emit(screen.script.user(id, "Request " + std::to_string(turn)));
        screen.service->emit(screen.script.assistant(id, "Paragraph " + std::to_string(turn) + ": plain words."));
        screen.service->emit(screen.script.event(id, TurnEvent::Kind::turnCompleted()));
    };
    for (int turn = 0; turn < 8; ++turn) {
        exchange(turn);
    }
    waitOnMainThread([&] { return !screen.view->isChatEmpty(); });
    screen.finishIntroFade();
    RuvoComponents::ChatView* transcript = screen.view->findChild<RuvoComponents::ChatView*>();
    ASSERT_NE(transcript, nullptr);
    waitOnMainThread([&] { return transcript->pendingRowCount() == 0 && transcript->rowWidgets().size() > 8; });
    screen.view->resize(920, 665);
    OffscreenApplication::drain();
    QWidget* stage = screen.view->topFade()->parentWidget();
    const QRect shown(stage->mapToGlobal(QPoint(0, RuvoChatView::fadeClear)),
                      stage->mapToGlobal(QPoint(stage->width() - 1, stage->height() - 1)));
    const auto votes = [&] { return transcript->findChildren<QWidget*>(QStringLiteral("Ruvo.MessageActionBar.like")); };
    std::set<QObject*> hidden;
    std::set<QObject*> placed;
    const auto check = [&](int value) {
        for (const auto& [object, element] : reachable(*transcript)) {
            const auto* widget = qobject_cast<const QWidget*>(object);
            // What a review presents: the controls and the texts, not the unnamed parts that hold them.
            const bool presented = !element->text(QAccessible::Name).isEmpty() || element->textInterface() != nullptr;
            if (!widget || !widget->isVisible() || !presented) {
                continue;
            }
            const std::string name = widget->metaObject()->className() + std::string(" ") +
                                     element->text(QAccessible::Name).left(40).toStdString();
            EXPECT_FALSE(element->state().invisible || element->state().offscreen) << name << " at " << value;
            const QRect place = element->rect();
            if (place.isEmpty()) {
                hidden.insert(object);
                continue;
            }
            placed.insert(object);
            ASSERT_TRUE(shown.contains(place)) << name << " placed under the header or outside, scrolled to " << value;
        }
    };
    QScrollBar* bar = transcript->verticalScrollBar();
    for (int value = bar->maximum(); value >= 0; value -= 23) {
        bar->setValue(value);
        OffscreenApplication::drain();
        check(value);
    }
    const auto both = [&](QWidget* vote) { return hidden.contains(vote) && placed.contains(vote); };
    EXPECT_TRUE(std::ranges::any_of(votes(), both)) << "no vote went under the header and came out of it";

    // A reply that comes in while the reader is up the chat is placed once it scrolls into view.
    bar->setValue(0);
    OffscreenApplication::drain();
    const auto newest = [&]() -> QWidget* {
        QWidget* lowest = nullptr;
        for (QWidget* vote : votes()) {
            if (!lowest || vote->mapTo(transcript, QPoint()).y() > lowest->mapTo(transcript, QPoint()).y()) {
                lowest = vote;
            }
        }
        return lowest;
    };
    const QWidget* last = newest();
    exchange(8);
    waitOnMainThread([&] { return transcript->pendingRowCount() == 0 && newest() != last; });
    bar->setValue(0);
    OffscreenApplication::drain();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(newest())->rect().isEmpty()) << "drawn below the view";
    // The rows that come near are measured as they come, and the end moves with them; a row that has just come in
    // fades in from nothing drawn.
    waitOnMainThread([&] {
        bar->setValue(bar->maximum());
        return transcript->pendingRowCount() == 0 &&
               transcript->viewport()->rect().contains(
                   QRect(newest()->mapTo(transcript->viewport(), QPoint()), newest()->size())) &&
               !Platform::Views::drawnRegion(*newest()).isEmpty();
    });
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(newest());
    EXPECT_TRUE(shown.contains(element->rect()));
    EXPECT_FALSE(element->state().invisible || element->state().offscreen);
}

TEST(RuvoChatView, EveryControlOnTheScreenIsInTheTreeWithAName) {
    // As under a screen reader, whose interfaces are made while the screen is built.
    const Platform::Views::AccessibilityRecorder reader;
    Screen screen;
    showCard(screen);
    std::set<std::string> kinds;
    const auto check = [&] {
        const auto reached = reachable(*screen.view);
        for (QWidget* control : pressableControls(*screen.view)) {
            std::string where;
            for (QWidget* holder = control; holder; holder = holder->parentWidget()) {
                where += std::string(" < ") + typeid(*holder).name() + " " + holder->objectName().toStdString();
            }
            SCOPED_TRACE(where);
            if (!reached.contains(control)) {
                ADD_FAILURE() << "outside the tree";
                continue;
            }
            const QString name = reached.at(control)->text(QAccessible::Name);
            EXPECT_FALSE(name.trimmed().isEmpty()) << "no name";
            kinds.insert(control->objectName().toStdString() + " " + name.toStdString());
        }
    };
    check();
    // Then a reply with a code block, the turn over: the voice button, then the send button once text is typed.
    const ChatScript::TurnID code{UUID::random()};
    screen.service->emit(screen.script.assistant(code, "Run this:\n\n```sh\ndu -sh ~/Library/Caches\n```"));
    screen.select({});
    waitOnMainThread([&] { return !screen.session().hasActiveTurn().get(); });
    waitOnMainThread(
        [&] { return OffscreenApplication::findByIdentifier(*screen.view, QStringLiteral("Ruvo.CodeBlock")); });
    OffscreenApplication::drain();
    check();
    screen.session().queryInputState()->setText("Clean my Downloads");
    OffscreenApplication::drain();
    check();
    const std::string kindsShown = fmt::format("{}", fmt::join(kinds, "\n"));
    for (const char* shown : {"Ruvo.Input.field Ask Ruvo anything", " Voice input", "Ruvo.Input.send Send",
                              "Ruvo.Input.stop Stop", "Ruvo.MessageActionBar.like Good response",
                              "Ruvo.ConfirmationCard.review Review", "Copy Content Button Copy sh code"}) {
        EXPECT_NE(kindsShown.find(shown), std::string::npos) << shown << " never came on screen in\n" << kindsShown;
    }
}
