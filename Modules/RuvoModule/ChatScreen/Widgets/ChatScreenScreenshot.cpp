/*
 * Renders the real chat screen twice on one page, over an empty chat and over a short exchange,
 * with fixed answers in place of a live assistant. Each screen stands on a store, a factory and a
 * service of its own, so what happens in one does not reach the other. The page starts both
 * history loads while it is built; the entry's closure then sizes it, runs the event loop until
 * the loads are done or the time limit is reached, and hands it over. The wait comes last because
 * an earlier picture could miss the rows or catch the intro half faded.
 */
#include <RuvoModule/ChatScreen/Widgets/ChatScreenScreenshot.hpp>

#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoChatView.hpp>
#include <RuvoModule/Tips/PickedCleanupCasesStore.hpp>

#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>

#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>

#include <DXRedux/Store.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Links/Testing/RecordingWorkspace.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPalette>

#include <algorithm>

namespace RuvoModule {

namespace {

using RuvoApplication::AssistantState;
using RuvoApplication::ChatID;
using RuvoDomain::UUID;

/// A chat service that answers one fixed history and no live events.
class FixedHistoryService final : public RuvoApplication::ChatApplicationServiceType {
public:
    explicit FixedHistoryService(std::vector<RuvoDomain::AnyChatMessage> history) : history_(std::move(history)) {}

    // The stream is finished before it is handed out, so a reader reaches its end at once instead
    // of waiting for events that never come.
    Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent> events() override {
        auto parts = Platform::Concurrency::AsyncStream<RuvoDomain::TurnEvent>::makeStream();
        parts.continuation.finish();
        return std::move(parts.stream);
    }
    RuvoDomain::Chat createNewChat() override { return RuvoDomain::Chat(ChatID(UUID::random())); }
    void startChat(const ChatID&) override {}
    void send(const RuvoDomain::ChatInputQuery&, const ChatID&) override {}
    void cancelTurn(const ChatID&) override {}
    void deleteChat(const ChatID&) override {}
    // The chat asked for is not looked at: each screen has its own service, filled for its one
    // chat.
    std::vector<RuvoDomain::AnyChatMessage> loadHistory(const ChatID&) override { return history_; }
    void setActiveChat(const ChatID&) override {}
    std::optional<RuvoDomain::Chat> restoreActiveChat() override { return std::nullopt; }
    void publish(const RuvoDomain::HostCard&, const ChatID&, const RuvoApplication::TurnID&) override {}

private:
    std::vector<RuvoDomain::AnyChatMessage> history_;
};

// Reports no picked cases and drops what is recorded, so a picture does not depend on picks made
// earlier.
class NoPicks final : public PickedCleanupCasesStore {
public:
    [[nodiscard]] std::vector<CaseID> pickedCases() const override { return {}; }
    void recordPick(CaseID) override {}
};

// Gives one question and its reply. Both carry the same chat and turn, which ties the reply to its
// question, while each message gets a random ID of its own.
std::vector<RuvoDomain::AnyChatMessage> exchange(const ChatID& chat) {
    using RuvoDomain::ChatMessage;
    using MessageID = RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, UUID>;
    // Parsed from a literal, so the result is dereferenced without a check; another literal must
    // stay a well-formed UUID.
    const RuvoDomain::Phantom<RuvoDomain::TurnEvent, UUID> turn(*UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    return {
        ChatMessage<RuvoDomain::UserQuery>(
            MessageID(UUID::random()), chat, turn,
            {"What takes up the most space in my Downloads?", {}, std::nullopt, RuvoDomain::ChatRequestSource::typed}),
        ChatMessage<RuvoDomain::AssistantReply>(
            MessageID(UUID::random()), chat, turn,
            {"Your **Downloads** folder holds 14.2 GB. The largest items are three disk images from last year "
             "(9.8 GB together) and an old installer archive (2.1 GB).",
             {}}),
    };
}

/// Two chat screens side by side, keeping what they are built from.
class ChatScreenPage final : public QWidget {
public:
    ChatScreenPage() {
        // The companion window's dark glass the screen stands on.
        setAutoFillBackground(true);
        // The palette passes down to the screens. Their top fade paints with its Window colour, so
        // the fade blends into this background only while both come from here.
        QPalette glass = palette();
        glass.setColor(QPalette::Window, QColor(0x2a, 0x2c, 0x34));
        setPalette(glass);
        Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                             Platform::Views::ColorScheme::dark);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(screen(false));
        row->addWidget(screen(true));
    }

    /// The stores select their chats and the transcripts load off the main thread; the picture waits for both
    /// (at most two seconds).
    void waitForChats() {
        QElapsedTimer timer;
        timer.start();
        // The constructor has already filled the list with both models; over an empty list this
        // would be true at once.
        const auto loaded = [&] {
            return std::all_of(models_.begin(), models_.end(),
                               [](const auto& model) { return model->initialLoadCompleted().get(); });
        };
        // Running the event loop lets work queued for the main thread arrive, which a plain sleep
        // would hold back. When the limit passes, the loop ends without an error and the picture
        // shows whatever has loaded.
        while (!loaded() && timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Lets the intro's fade and the rows' entrances end.
        const qint64 settled = timer.elapsed() + 500;
        // The half second counts from the end of the first loop, not from the start: chats loaded
        // after 300 ms are pictured at about 800 ms, and after a full wait of 2000 ms at about
        // 2500 ms.
        while (timer.elapsed() < settled) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

private:
    // Builds one screen with its chat already selected. Without the exchange the history is empty,
    // which is what brings up the intro. The view is returned without a parent; adding it to the
    // page's row gives it to the page.
    RuvoChatView* screen(bool withExchange) {
        const ChatID chat(UUID::random());
        AssistantState state;
        state.selectedDestination = RuvoApplication::SelectedDestination::chat(chat);
        state.chatStates.emplace(chat, RuvoDomain::Chat(chat));
        // The reducer returns the state it was given, so whatever the view dispatches, the chat
        // selected above stays selected.
        auto redux = std::make_shared<DXRedux::Store<AssistantState>>(
            std::move(state), [](AssistantState current, const DXRedux::ActionType&) { return current; },
            std::vector<DXRedux::MiddlewareFunction<AssistantState>>{});
        auto store = std::make_shared<RuvoApplication::AssistantStore>(std::move(redux));
        auto factory = std::make_shared<ChatViewModelFactory>(
            store,
            std::make_shared<FixedHistoryService>(withExchange ? exchange(chat)
                                                               : std::vector<RuvoDomain::AnyChatMessage>{}),
            [] {}, [] { return false; }, std::vector<AgentAbilitiesCore::CapabilityCatalog>{},
            std::make_shared<RuvoApplication::ReplyFeedbackService>(
                std::make_shared<RuvoDomain::InMemoryAppStorage>(), [](const ChatID&) { return std::nullopt; }, nullptr,
                [] { return Platform::Foundation::Date(0); }),
            std::make_shared<RuvoComponents::ChatTrackerTypeMock>(),
            std::make_shared<Platform::Links::Testing::RecordingWorkspace>(),
            Platform::Concurrency::ContinuousClock::shared());
        factories_.push_back(factory);
        // Taken from the same factory, and for the same chat, that the view is given below, so
        // that the wait watches the model behind the transcript.
        models_.push_back(factory->viewModel(chat));
        models_.back()->loadInitialMessages();
        auto* view = new RuvoChatView(store, factory, std::make_shared<NoPicks>(),
                                      std::make_shared<RuvoChatAvailability>([] { return true; }));
        return view;
    }

    // These members are destroyed before the base class deletes the child views. That order holds
    // because each view keeps its own shared reference to its factory.
    std::vector<std::shared_ptr<ChatViewModelFactory>> factories_;
    std::vector<std::shared_ptr<RuvoComponents::ChatViewModel>> models_;
};

} // namespace

Platform::Views::ScreenshotEntry chatScreenScreenshot() {
    return {"chat-screen", QSize(1280, 760), [] {
                auto page = std::make_unique<ChatScreenPage>();
                page->resize(1280, 760);
                page->waitForChats();
                return page;
            }};
}

} // namespace RuvoModule
