/*
 * Turns a provider's chat history and live batches into the rows a chat screen draws, together
 * with the flags derived from them. Live messages go from the stream through `enqueueNewMessages`
 * into `queue_`, and `processInsertionQueue` posts one `runInsertionStep` at a time, which updates
 * a shown row or inserts a new one. The queue stays closed until the history has been applied and
 * marked complete. Changes to the list go through `setMessages`, so the lookup and the flags
 * follow it. Turn activity takes its own path: it switches folder scans on and off and, after a
 * delay, raises the flag that `showsTypingIndicator` reads.
 */
#include <RuvoComponents/Transcript/ChatViewModel.hpp>

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>
#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>
#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>
#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoFileOutputMessageViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoInstallAppCardViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/SystemMessageViewModel.hpp>
#include <RuvoComponents/Transcript/UserMessageViewModel.hpp>

#include <RuvoFoundationExtensions/SequenceObservation.hpp>
#include <RuvoUIExtensions/Streams/AssignOnMainActor.hpp>
#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>
#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/AsyncStreamAlgorithms.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <algorithm>
#include <utility>

namespace RuvoComponents {

namespace {

namespace pc = Platform::Concurrency;
namespace pv = Platform::Views;
using Case = ChatMessageContents::Case;
using RuvoUIExtensions::setNewValueIfChanged;

// Shared by the empty-state flag and the turn-activity flag, so both change at the same pace.
constexpr double flagAnimationSeconds = 0.15;
constexpr pc::Duration typewriterTick = pc::Duration::milliseconds(75);

// Compares the dynamic type exactly, so an object of a class derived from T gives null, unlike
// with `dynamic_cast`. The equal type is what makes the unchecked `static_cast` valid. The pointer
// must not be null, as it is dereferenced without a check.
template <typename T> [[nodiscard]] const T* exactly(const std::shared_ptr<ChatMessageViewModel>& model) {
    return typeid(*model) == typeid(T) ? static_cast<const T*>(model.get()) : nullptr;
}

// Two messages with the identifiers a and b give `Providing 2 new messages ["a", "b"]`; an empty
// batch gives `Providing 0 new messages []`.
std::string batchLine(const std::vector<ChatUIMessage>& batch) {
    std::string line = "Providing " + std::to_string(batch.size()) + " new messages [";
    for (std::size_t index = 0; index < batch.size(); ++index) {
        if (index > 0) {
            line += ", ";
        }
        line += '"';
        line += batch[index].id();
        line += '"';
    }
    line += ']';
    return line;
}

bool isUserMessage(const ChatMessageViewModel& model) {
    return model.message().contents().kind() == Case::userMessage;
}

} // namespace

std::shared_ptr<ChatViewModel>
ChatViewModel::make(ChatID chatID, std::shared_ptr<ChatHistoryProviderType> provider,
                    std::shared_ptr<ChatTrackerType> eventsTracker, pc::AsyncStream<bool> canClearChat,
                    std::function<void()> onClearChat, std::optional<pc::AsyncStream<bool>> isScrollingDisabled,
                    std::optional<pc::AsyncStream<bool>> isTurnActive, pc::Duration typingIndicatorDelay,
                    Callbacks callbacks, std::shared_ptr<const pc::Clock> clock) {
    auto model = std::make_shared<ChatViewModel>(Token{}, std::move(chatID), std::move(provider),
                                                 std::move(eventsTracker), std::move(onClearChat), typingIndicatorDelay,
                                                 std::move(callbacks), std::move(clock));
    // Observation is a second step because `weak_from_this` yields an empty pointer until a
    // `shared_ptr` owns the object. Started in the constructor, the observers would hold a weak
    // reference that can never be locked.
    model->startObserving(std::move(canClearChat), std::move(isScrollingDisabled), std::move(isTurnActive));
    return model;
}

ChatViewModel::ChatViewModel(Token, ChatID chatID, std::shared_ptr<ChatHistoryProviderType> provider,
                             std::shared_ptr<ChatTrackerType> eventsTracker, std::function<void()> onClearChat,
                             pc::Duration typingIndicatorDelay, Callbacks callbacks,
                             std::shared_ptr<const pc::Clock> clock)
    : historyProvider_(std::move(provider)), eventsTracker_(std::move(eventsTracker)),
      logger_(RuvoLoggingCore::Logger::root().subLogger("ChatViewModel", {}, true)),
      typingIndicatorDelay_(typingIndicatorDelay), chatID_(std::move(chatID)), onClearChat_(std::move(onClearChat)),
      callbacks_(std::move(callbacks)), clock_(std::move(clock)) {}

ChatViewModel::~ChatViewModel() {
    // This task is kept outside `taskBag_`, so it is cancelled by hand. Its closure holds the view
    // model weakly, so a pending delay does not put off this destructor.
    if (typingIndicatorTask_) {
        typingIndicatorTask_->cancel();
    }
}

void ChatViewModel::startObserving(pc::AsyncStream<bool> canClearChat,
                                   std::optional<pc::AsyncStream<bool>> isScrollingDisabled,
                                   std::optional<pc::AsyncStream<bool>> isTurnActive) {
    const std::weak_ptr<ChatViewModel> weak = weak_from_this();
    auto batches = pc::removeDuplicates(historyProvider_->newMessages());
    taskBag_.add(RuvoFoundationExtensions::observeOnMain(
        std::move(batches),
        std::function<void(std::vector<ChatUIMessage>)>(
            [weak, tracker = eventsTracker_, chatID = chatID_](std::vector<ChatUIMessage> batch) {
                if (const auto model = weak.lock()) {
                    model->logger_.log(RuvoLoggingCore::LogLevel::info, batchLine(batch));
                    model->enqueueNewMessages(batch);
                }
                // Uses the captured tracker and chat ID, not the view model, so a batch that
                // arrives after the view model is gone is still reported. Each version of a
                // message is reported, even one that merely replaces a waiting version in the
                // queue.
                for (const auto& message : batch) {
                    tracker->trackChatMessageCreated(chatID, message);
                }
            }),
        {}, {}));

    using Accessors = RuvoUIExtensions::PropertyAccessors<ChatViewModel, bool>;
    // Kept in the bag: the streams may never end (a store's state lives on), so the view model's end cancels them.
    taskBag_.add(RuvoUIExtensions::assignOnMainActor(
        std::move(canClearChat),
        Accessors{[](const ChatViewModel& model) { return model.canClearChat_; },
                  [](ChatViewModel& model, bool value) { model.setCanClearChat(value); }},
        weak, std::nullopt, true));
    if (isScrollingDisabled) {
        taskBag_.add(RuvoUIExtensions::assignOnMainActor(
            std::move(*isScrollingDisabled),
            Accessors{[](const ChatViewModel& model) { return model.isScrollingDisabled_.get(); },
                      [](ChatViewModel& model, bool value) { model.setIsScrollingDisabled(value); }},
            weak, std::nullopt, true));
    }
    // Without this stream `isTurnActive_` stays false, so folder cards keep their scan enabled and
    // the typing indicator does not appear.
    if (isTurnActive) {
        taskBag_.add(RuvoFoundationExtensions::observeOnMain(pc::removeDuplicates(std::move(*isTurnActive)),
                                                             std::function<void(bool)>([weak](bool active) {
                                                                 if (const auto model = weak.lock()) {
                                                                     model->handleTurnActivity(active);
                                                                 }
                                                             }),
                                                             {}, {}));
    }
}

void ChatViewModel::setCanClearChat(bool value) {
    // A plain field that notifies nobody, so the observed button flag derived from it has to be
    // recomputed here.
    canClearChat_ = value;
    updateShowClearButton();
}

void ChatViewModel::setIsScrollingDisabled(bool value) {
    setNewValueIfChanged(value, isScrollingDisabled_);
}

void ChatViewModel::loadInitialMessages() {
    pc::MainActor::assertIsolated("ChatViewModel::loadInitialMessages");
    // Stops only calls made after a load has been applied. Two calls before that both start a
    // load, and the check on arrival lets the first result win.
    if (initialLoadCompleted_.get()) {
        return;
    }
    // The load blocks its task, so it runs off the main thread; the strong reference goes back to the main thread
    // with the result, so the view model is never released elsewhere.
    pc::Task<void>([provider = historyProvider_, self = shared_from_this()]() mutable {
        auto loaded = provider->loadMessages();
        pc::MainActor::enqueue([self = std::move(self), loaded = std::move(loaded)]() mutable {
            if (self->initialLoadCompleted_.get()) {
                return;
            }
            // The order matters. While the completed flag is still false, applying the history
            // cannot raise the empty state; setting the flag first would show it briefly ahead of
            // a history that has messages. The queue comes last because it does nothing until the
            // flag is set.
            self->applyInitialLoad(std::move(loaded));
            self->completeInitialLoad();
            self->processInsertionQueue();
        });
    });
}

void ChatViewModel::applyInitialLoad(std::vector<ChatUIMessage> loaded) {
    if (!messages_.get().empty()) {
        logger_.log(RuvoLoggingCore::LogLevel::warning,
                    "⚠️Received initial load when messages are not empty. This is an error, and can lead to issues "
                    "with animations and data consistency. Overwriting existing messages.");
    }
    const auto arranged = orderedWithinTurns(std::move(loaded));
    Messages models;
    models.reserve(arranged.size());
    // Walked backwards because the rows are stored newest first: m1, m2, m3 in order of age become
    // the rows m3, m2, m1.
    for (auto message = arranged.rbegin(); message != arranged.rend(); ++message) {
        models.push_back(makeViewModel(*message));
    }
    setMessages(std::move(models));
}

void ChatViewModel::completeInitialLoad() {
    // Set before the empty state is worked out, since that reads this flag. With an empty history
    // this is the point where the empty state appears.
    setNewValueIfChanged(true, initialLoadCompleted_);
    updateShowsEmptyState(true);
}

void ChatViewModel::clearChat() {
    eventsTracker_->trackClearChatClicked(chatID_);
    if (onClearChat_) {
        onClearChat_();
    }
}

// A finished text does not count as updatable, so it is queued as an entry of its own and goes
// through `insertNewMessage`, where an empty final text takes its row away.
bool ChatViewModel::isUpdatable(const ChatUIMessage& message) {
    switch (message.contents().kind()) {
    case Case::toolCallProgress:
    case Case::confirmationCard:
        return true;
    case Case::ruvoTextMessage:
        return message.contents().ruvoTextMessage()->status().kind() ==
               RuvoTextMessageContents::Status::Case::streaming;
    default:
        return false;
    }
}

void ChatViewModel::enqueueNewMessages(const std::vector<ChatUIMessage>& batch) {
    for (const auto& message : batch) {
        if (isUpdatable(message)) {
            // Searches from the back to find the latest waiting version. With A "He" and B queued,
            // a streaming A "Hello" overwrites the first entry and keeps its place ahead of B. If
            // the latest waiting version of A is a finished text, it is left alone and the new one
            // is queued behind it.
            const auto waiting = std::find_if(queue_.rbegin(), queue_.rend(),
                                              [&](const ChatUIMessage& queued) { return queued.id() == message.id(); });
            if (waiting != queue_.rend() && isUpdatable(*waiting)) {
                *waiting = message;
                processInsertionQueue();
                continue;
            }
        }
        queue_.push_back(message);
        // Called once per message, but a whole batch posts a single step: after the first call the
        // others return because `insertingMessageTask_` is set.
        processInsertionQueue();
    }
}

void ChatViewModel::processInsertionQueue() {
    // Messages that arrive before the history is applied simply wait in `queue_`;
    // `loadInitialMessages` calls this again once the flag is set.
    if (!initialLoadCompleted_.get() || insertingMessageTask_ || queue_.empty()) {
        return;
    }
    // Set at posting time, not when the step runs, so that calls made in between cannot post a
    // second step.
    insertingMessageTask_ = true;
    pc::MainActor::enqueue([weak = weak_from_this()] {
        if (const auto model = weak.lock()) {
            model->runInsertionStep();
        }
    });
}

void ChatViewModel::runInsertionStep() {
    if (queue_.empty()) {
        insertingMessageTask_ = false;
        return;
    }
    // Copied rather than referenced, because the erase below shifts the queue and a reference to
    // the front would then name the next message.
    const ChatUIMessage message = queue_.front();
    queue_.erase(queue_.begin());
    logger_.log(RuvoLoggingCore::LogLevel::info, "Inserting new message: " + message.id());
    const auto shown = messageLookup_.find(message.id());
    // An update to a shown row is neither animated nor followed by a scroll request here. When a
    // streaming text grows, its size callback from `makeViewModel` asks for the scroll instead.
    if (isUpdatable(message) && shown != messageLookup_.end()) {
        shown->second->setMessage(message);
    } else {
        pv::withAnimation(pv::Animation::defaultAnimation(), [&] { insertNewMessage(message); });
    }
    // Cleared before the next call, which would otherwise return early and leave the rest of the
    // queue stuck.
    insertingMessageTask_ = false;
    processInsertionQueue();
}

void ChatViewModel::insertNewMessage(const ChatUIMessage& message) {
    // A text that finishes empty removes the row its streaming version had. If no such row was
    // shown, the list is assigned again unchanged.
    const auto text = message.contents().ruvoTextMessage();
    if (text && text->status().kind() == RuvoTextMessageContents::Status::Case::finished && text->text().empty()) {
        removeMessages(message.id());
    } else if (const auto shown = messageLookup_.find(message.id()); shown != messageLookup_.end()) {
        // Reached by messages that are not updatable but already have a row, such as the finished
        // version of a streaming text. The row and its view model stay, and only the message is
        // exchanged.
        shown->second->setMessage(message);
    } else {
        auto model = makeViewModel(message);
        // Computed on the same list that is copied on the next line. The index may equal the size,
        // which `insert` accepts as appending below the oldest row.
        const std::size_t index = insertionIndex(message);
        Messages models = messages_.get();
        models.insert(models.begin() + static_cast<std::ptrdiff_t>(index), std::move(model));
        setMessages(std::move(models));
    }
    // Runs for all three outcomes above, so a removal or an exchanged message also requests a
    // scroll.
    incrementScrollTrigger();
}

void ChatViewModel::removeMessages(const std::string& id) {
    Messages models = messages_.get();
    // Removes each row with this identifier. An unknown identifier removes nothing, yet the list
    // is still assigned and its readers are notified.
    std::erase_if(models, [&](const auto& model) { return model->id() == id; });
    setMessages(std::move(models));
}

std::size_t ChatViewModel::insertionIndex(const ChatUIMessage& message) const {
    const auto rank = message.orderRank();
    const Messages& models = messages_.get();
    // Take row 0 from turn U and rows 1 and 2 from turn T with ranks 3 and 1. A new T message of
    // rank 2 skips row 0 and row 1 and gets index 2, between the two. One of rank 3 gets index 1,
    // above the row of equal rank, so equal ranks keep their order of arrival.
    for (std::size_t index = 0; index < models.size(); ++index) {
        const ChatUIMessage& shown = models[index]->message();
        if (shown.turnID() == message.turnID() && shown.orderRank() <= rank) {
            return index;
        }
    }
    // Reached when the turn has no row of lower or equal rank. In the example above, rank 0 finds
    // the turn's oldest row at 2 and returns 3, just below it. A turn without rows, or an empty
    // list, falls through to 0.
    for (std::size_t index = models.size(); index > 0; --index) {
        if (models[index - 1]->message().turnID() == message.turnID()) {
            return index;
        }
    }
    return 0;
}

std::shared_ptr<ChatMessageViewModel> ChatViewModel::makeViewModel(const ChatUIMessage& message) {
    // The row models are owned by `messages_`, so a strong reference in their callbacks would form
    // a cycle and keep both sides alive.
    const std::weak_ptr<ChatViewModel> weak = weak_from_this();
    switch (message.contents().kind()) {
    case Case::userMessage:
        return std::make_shared<UserMessageViewModel>(message);
    case Case::ruvoTextMessage: {
        auto text = RuvoTextMessageViewModel::make(message,
                                                   RuvoUIExtensions::StreamingTypewriter::make(typewriterTick, clock_));
        text->setOnSizeChanged([weak, id = message.id()] {
            const auto model = weak.lock();
            if (!model) {
                return;
            }
            const Messages& models = model->messages_.get();
            // Only growth of the newest row requests a scroll; a text that changes size further up
            // leaves the position alone. The emptiness check is needed because `front` on an empty
            // vector is undefined.
            if (!models.empty() && models.front()->id() == id) {
                model->incrementScrollTrigger();
            }
        });
        // The vote handler copies the callback and the turn ID instead of capturing the view
        // model, so it does not depend on the view model's lifetime.
        if (message.isRuvoReply() && callbacks_.onReplyFeedback) {
            text->setFeedback(std::make_shared<ReplyFeedbackViewModel>(
                message.contents().ruvoTextMessage()->storedVote(),
                [onReplyFeedback = callbacks_.onReplyFeedback, turnID = message.turnID()](
                    const RuvoDomain::ReplyFeedback& feedback) { onReplyFeedback(turnID, feedback); },
                clock_));
        }
        return text;
    }
    case Case::toolCallProgress:
        return ToolCallProgressViewModel::make(message, clock_);
    case Case::ruvoFileMessage:
        return std::make_shared<RuvoFileOutputMessageViewModel>(message, chatID_);
    case Case::ruvoInstallAppCard: {
        auto card = RuvoInstallAppCardViewModel::make(message);
        const auto capability = std::get<RuvoInstallAppCardContents>(message.contents()).requestedCapability();
        card->onInstall = [weak, capability] {
            // Runs off the main thread; the view model is locked and let go on the main thread only.
            const auto getRuvo = pc::MainActor::run([weak, capability]() -> std::function<bool()> {
                const auto model = weak.lock();
                if (!model) {
                    return {};
                }
                model->eventsTracker_->trackInstallRuvoAppTapped(model->chatID_, capability);
                return model->callbacks_.onGetRuvo;
            });
            // An empty function means that the view model is gone or no callback was given, and
            // both count as not installed. The call is made here, after the main-thread part has
            // returned, so waiting for it does not block that thread.
            return getRuvo && getRuvo();
        };
        card->onClose = [weak, id = message.id()] {
            if (const auto model = weak.lock()) {
                pv::withAnimation(pv::Animation::defaultAnimation(), [&] { model->removeMessages(id); });
            }
        };
        return card;
    }
    case Case::confirmationCard: {
        auto card = ConfirmationCardViewModel::make(message);
        card->onAnswer = [weak](const CardID& id, bool confirmed) {
            if (const auto model = weak.lock(); model && model->callbacks_.onConfirmationCardAnswer) {
                model->callbacks_.onConfirmationCardAnswer(id, confirmed);
            }
        };
        card->onToggle = [weak](const CardID& id, const std::string& nodeID, bool on) {
            if (const auto model = weak.lock(); model && model->callbacks_.onConfirmationCardToggle) {
                model->callbacks_.onConfirmationCardToggle(id, nodeID, on);
            }
        };
        card->onAllowAccess = [weak] {
            if (const auto model = weak.lock(); model && model->callbacks_.onAllowFullDiskAccess) {
                model->callbacks_.onAllowFullDiskAccess();
            }
        };
        card->onPick = [weak](const std::string& title,
                              std::optional<RuvoDomain::ConfirmationCard::Row::Action> action) {
            if (const auto model = weak.lock(); model && model->callbacks_.onOptionsCardPick) {
                model->callbacks_.onOptionsCardPick(title, std::move(action));
            }
        };
        // Because the callback is checked here, the closure calls it without the test its
        // neighbours make. Code that clears or replaces `callbacks_` later would have to add that
        // test.
        if (callbacks_.onConfirmationCardReview) {
            card->onReview = [weak](const CardID& id, std::optional<pv::Rect> frame) {
                if (const auto model = weak.lock()) {
                    model->callbacks_.onConfirmationCardReview(id, frame);
                }
            };
            // `make` ran before `onReview` was assigned, so the card is refreshed once the handler
            // is in place.
            card->refresh();
        }
        return card;
    }
    case Case::folderCard: {
        auto card = std::make_shared<FolderCardViewModel>(message);
        card->onScan = [weak](const std::optional<std::string>& caseID, const std::optional<std::string>& request) {
            if (const auto model = weak.lock(); model && model->callbacks_.onFolderCardScan) {
                model->callbacks_.onFolderCardScan(caseID, request);
            }
        };
        card->onDescribeFolder = [weak](const std::string& request) {
            if (const auto model = weak.lock(); model && model->callbacks_.onFolderCardDescribe) {
                model->callbacks_.onFolderCardDescribe(request);
            }
        };
        card->onShowInFinder = [weak](const Platform::Foundation::URL& url) {
            if (const auto model = weak.lock(); model && model->callbacks_.onFolderCardShowInFinder) {
                model->callbacks_.onFolderCardShowInFinder(url);
            }
        };
        // A card made in the middle of a turn starts with its scan disabled. Later changes reach
        // it through `handleTurnActivity`, which visits only rows already in the lookup.
        card->setIsScanEnabled(!isTurnActive_.get());
        return card;
    }
    case Case::systemMessage:
        return std::make_shared<SystemMessageViewModel>(message);
    }
    // The switch has no default, so a kind without a case of its own ends here and is shown as a
    // system message.
    return std::make_shared<SystemMessageViewModel>(message);
}

void ChatViewModel::handleTurnActivity(bool active) {
    setNewValueIfChanged(active, isTurnActive_);
    for (const auto& [id, model] : messageLookup_) {
        if (typeid(*model) == typeid(FolderCardViewModel)) {
            static_cast<FolderCardViewModel&>(*model).setIsScanEnabled(!active);
        }
    }
    // A new value ends the pending delay, so the flag rises only after activity that lasted the
    // whole delay. A turn that stops earlier leaves no trace of an indicator.
    if (typingIndicatorTask_) {
        typingIndicatorTask_->cancel();
        typingIndicatorTask_.reset();
    }
    // Raised on stops as well as starts. Suppose the delay of generation 1 ends and posts its
    // block just before the turn stops: the stop raises the count to 2, and `typingDelayEnded(1)`
    // then does nothing.
    const std::uint64_t generation = ++typingGeneration_;
    if (active) {
        typingIndicatorTask_ =
            pc::Task<void>([weak = weak_from_this(), delay = typingIndicatorDelay_, clock = clock_, generation] {
                try {
                    clock->sleepFor(delay);
                } catch (...) {
                    return; // cancelled: a newer value took over
                }
                pc::MainActor::enqueue([weak, generation] {
                    if (const auto model = weak.lock()) {
                        model->typingDelayEnded(generation);
                    }
                });
            });
    } else if (isTurnActiveForAWhile_.get()) {
        // Lowering the flag needs no delay. It is skipped when the turn was too short to raise it,
        // so no animation starts without a change.
        pv::withAnimation(pv::Animation::easeInOut(flagAnimationSeconds), [&] { isTurnActiveForAWhile_.set(false); });
    }
}

void ChatViewModel::typingDelayEnded(std::uint64_t generation) {
    // A delay cancelled after its sleep had ended still gets here; only the current one counts.
    if (generation != typingGeneration_) {
        return;
    }
    // The delay has run out, so its handle is dropped and the next change of activity finds
    // nothing to cancel.
    typingIndicatorTask_.reset();
    if (!isTurnActiveForAWhile_.get()) {
        pv::withAnimation(pv::Animation::easeInOut(flagAnimationSeconds), [&] { isTurnActiveForAWhile_.set(true); });
    }
}

void ChatViewModel::setMessages(Messages models) {
    std::unordered_map<std::string, std::shared_ptr<ChatMessageViewModel>> lookup;
    lookup.reserve(models.size());
    for (const auto& model : models) {
        // If two rows share an identifier, the later one in the list, which is the older message,
        // wins the lookup entry, while both rows stay in the list.
        lookup[model->id()] = model;
    }
    messageLookup_ = std::move(lookup);
    // Read before `models` is moved from on the next line. The lookup and this identifier are
    // assigned ahead of `messages_`, so a reader notified by that assignment finds them up to
    // date.
    lastMessageID_ = models.empty() ? std::nullopt : std::optional<std::string>(models.back()->id());
    messages_.set(std::move(models));
    // Both updates read `messages_` and so must follow its assignment. The empty state is animated
    // only once the history has been applied.
    updateShowClearButton();
    updateShowsEmptyState(initialLoadCompleted_.get());
}

void ChatViewModel::updateShowClearButton() {
    setNewValueIfChanged(canClearChat_ && !messages_.get().empty(), showClearButton_);
}

void ChatViewModel::updateShowsEmptyState(bool animated) {
    const bool value = initialLoadCompleted_.get() && messages_.get().empty();
    // Returns before `withAnimation`, so an unchanged value starts no animation.
    if (value == showsEmptyState_.get()) {
        return;
    }
    if (animated) {
        pv::withAnimation(pv::Animation::easeInOut(flagAnimationSeconds), [&] { showsEmptyState_.set(value); });
    } else {
        showsEmptyState_.set(value);
    }
}

void ChatViewModel::incrementScrollTrigger() {
    scrollToBottomTrigger_.set(scrollToBottomTrigger_.get() + 1);
}

std::set<std::string> ChatViewModel::hiddenMessageIDs() const {
    std::set<std::string> hidden;
    // Per turn: whether every confirmation card with a case card is hidden.
    std::map<std::string, bool> caseCardsHidden;
    const Messages models = messages_.get();
    for (const auto& model : models) {
        if (model->isHidden()) {
            hidden.insert(model->id());
        }
        if (const auto* card = exactly<ConfirmationCardViewModel>(model); card && card->caseCard().get()) {
            // The key is the text of the turn's UUID because an intro's identifier is that same
            // text followed by `.intro`, which is how the second pass finds it.
            const std::string turn = model->message().turnID().value().uuidString();
            const auto [entry, inserted] = caseCardsHidden.try_emplace(turn, true);
            // Starts at true and is combined with each card in turn: hidden then hidden stays
            // true, while hidden then shown gives false and keeps the intro. A turn without case
            // cards gets no entry, so its intro is not hidden by this rule.
            entry->second = entry->second && card->isHidden();
        }
    }
    // The intros of those turns that are there; a second pass only when there are any, as they are few.
    std::set<std::string> intros;
    for (const auto& [turn, allHidden] : caseCardsHidden) {
        if (allHidden) {
            intros.insert(turn + ".intro");
        }
    }
    if (!intros.empty()) {
        for (const auto& model : models) {
            if (intros.contains(model->id())) {
                hidden.insert(model->id());
            }
        }
    }
    return hidden;
}

std::unordered_map<std::string, bool> ChatViewModel::followsNonUserMessage(const std::set<std::string>& hidden) const {
    // Read in place: a long chat's list is long, and this runs on every read of the transcript.
    return messages_.read([&](const Messages& models) {
        std::unordered_map<std::string, bool> follows;
        follows.reserve(models.size());
        const ChatMessageViewModel* above = nullptr;
        // Walks from the oldest row to the newest, which is top to bottom on screen. For a user
        // message U, a reply R1, a hidden row and a reply R2, R1 maps to false because U is above
        // it, and R2 maps to true because the hidden row is skipped and R1 counts. U is topmost
        // and gets no entry.
        for (auto model = models.rbegin(); model != models.rend(); ++model) {
            if (hidden.contains((*model)->id())) {
                continue;
            }
            if (above) {
                follows.insert_or_assign((*model)->id(), !isUserMessage(*above));
            }
            above = model->get();
        }
        return follows;
    });
}

std::optional<std::string> ChatViewModel::newestVisibleMessageID(const std::set<std::string>& hidden) const {
    return messages_.read([&](const Messages& models) -> std::optional<std::string> {
        // The list is newest first, so the first row that is not hidden is the answer. An empty
        // list, or one with all rows hidden, gives no identifier.
        for (const auto& model : models) {
            if (!hidden.contains(model->id())) {
                return model->id();
            }
        }
        return std::nullopt;
    });
}

bool ChatViewModel::showsTypingIndicator() const {
    if (!isTurnActiveForAWhile_.get() || showsEmptyState_.get()) {
        return false;
    }
    const Messages& models = messages_.get();
    for (const auto& model : models) {
        // The newest tool-progress row decides, whatever its turn. If it is unfinished and has
        // rows, it already shows activity and the indicator stays away; otherwise the search stops
        // and older progress rows are not consulted.
        if (const auto* progress = exactly<ToolCallProgressViewModel>(model)) {
            if (!progress->isTurnFinished().get() && !progress->rows().get().empty()) {
                return false;
            }
            break;
        }
    }
    if (models.empty()) {
        return true;
    }
    const TurnID newestTurn = models.front()->message().turnID();
    for (const auto& model : models) {
        if (model->message().turnID() != newestTurn) {
            continue;
        }
        // The newest text row of the newest turn decides here. Visible text replaces the
        // indicator, while a text still empty leaves the decision to the cards below.
        if (const auto* text = exactly<RuvoTextMessageViewModel>(model)) {
            if (text->hasText().get()) {
                return false;
            }
            break;
        }
    }
    // A card of the newest turn that is waiting or cleaning suppresses the indicator; cards of
    // older turns have no say.
    return std::none_of(models.begin(), models.end(), [&](const auto& model) {
        const auto* card = exactly<ConfirmationCardViewModel>(model);
        return card && model->message().turnID() == newestTurn &&
               (card->isWaiting().get() ||
                card->footer().get().kind == ConfirmationCardViewModel::Footer::Case::cleaning);
    });
}

} // namespace RuvoComponents
