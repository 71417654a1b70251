/*
 * Runs one chat's input field by joining two flows on the main thread. Store states arrive on a
 * background task, are enqueued to the main thread and update the mirrored flags in `apply`; user
 * actions such as `send` and `stop` read those flags and dispatch actions back to the store.
 * Between a submit and the first state showing its turn, a timed sending window stands in for the
 * turn. The observation, timer and text callbacks hold the session weakly, so none of them keeps
 * it alive.
 */
#include <RuvoModule/Input/DynamicInputViewModel.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Store/AssistantStore.hpp>
#include <RuvoApplication/Store/ChatStateProjection.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>
#include <RuvoApplication/Store/VoiceInput.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Foundation/Unicode.hpp>

namespace RuvoModule {

namespace {

using Platform::Concurrency::MainActor;
using Platform::Concurrency::Task;
using RuvoApplication::VoiceInputAction;
using RuvoUIExtensions::setNewValueIfChanged;

bool isBlank(std::string_view text) {
    return Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(text).empty();
}

/// Sleeps `span` on `clock` on a task of its own, then runs `then` on the main thread unless the task was cancelled
/// first. An interrupted sleep counts as finished: only the cancellation decides.
Task<void> afterDelay(std::shared_ptr<const Platform::Concurrency::Clock> clock, Platform::Concurrency::Duration span,
                      std::function<void()> then) {
    return Task<void>([clock = std::move(clock), span, then = std::move(then)] {
        try {
            // The clock is a parameter, so the sending window and the border glow follow whichever
            // clock the session was given.
            clock->sleepFor(span);
        } catch (...) {
        }
        if (Platform::Concurrency::isCancelled()) {
            return;
        }
        MainActor::enqueue(then);
    });
}

} // namespace

const std::set<SuggestionAcceptKey> DynamicInputViewModel::suggestionAcceptKeys{SuggestionAcceptKey::rightArrow,
                                                                                SuggestionAcceptKey::tab};

DynamicInputViewModel::DynamicInputViewModel(Token, std::shared_ptr<RuvoApplication::AssistantStore> store,
                                             ChatID chatID, Platform::Concurrency::Duration borderAnimationDelay,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : queryInputState_(std::make_shared<QueryInputState>()), equalizerData_(RuvoApplication::silentEqualizer),
      borderAnimationDelay_(borderAnimationDelay), chatID_(std::move(chatID)), store_(std::move(store)),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()) {}

std::shared_ptr<DynamicInputViewModel>
DynamicInputViewModel::make(std::shared_ptr<RuvoApplication::AssistantStore> store, ChatID chatID,
                            Platform::Concurrency::Duration borderAnimationDelay,
                            std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    MainActor::assertIsolated("DynamicInputViewModel::make");
    auto model = std::make_shared<DynamicInputViewModel>(Token{}, std::move(store), std::move(chatID),
                                                         borderAnimationDelay, std::move(clock));
    // The model owns the input state that stores this callback, so a strong pointer here would
    // form a cycle and the session would never be destroyed.
    std::weak_ptr<DynamicInputViewModel> weak = model;
    model->queryInputState_->onTextChange = [weak](const std::string& text, const std::string&) {
        if (const auto self = weak.lock()) {
            self->textChanged(text);
        }
    };
    // Must follow `make_shared`: `weak_from_this` is still empty inside the constructor, and every
    // observed state would then be dropped.
    model->startObserving();
    return model;
}

DynamicInputViewModel::~DynamicInputViewModel() {
    for (auto* task : {&observationTask_, &sendingTimeout_, &borderAnimationTask_}) {
        if (*task) {
            (*task)->cancel();
        }
    }
}

void DynamicInputViewModel::startObserving() {
    std::weak_ptr<DynamicInputViewModel> weak = weak_from_this();
    observationTask_ = Task<void>([weak, states = store_->state()] {
        auto iterator = states.makeIterator();
        while (auto state = iterator.next()) {
            // Each state is applied on the main thread, in order; a session gone by then ends the observation.
            MainActor::enqueue([weak, state = *std::move(state)] {
                if (const auto self = weak.lock()) {
                    self->apply(state);
                }
            });
            if (weak.expired()) {
                return;
            }
        }
    });
}

DynamicInputViewModel::ActionButton DynamicInputViewModel::actionButton() const {
    // Stop gives way to text that can be submitted. With a turn running and an empty field the
    // button is stop; once a card awaits confirmation and text is typed, it becomes send, or
    // listening while the microphone runs.
    if ((hasActiveTurn_.get() || isSending_.get()) && !canSubmit()) {
        return ActionButton::stop;
    }
    if (isListening_.get()) {
        return ActionButton::listening;
    }
    return hasQueryText_.get() ? ActionButton::send : ActionButton::mic;
}

bool DynamicInputViewModel::canSubmit() const {
    return hasQueryText_.get() && (!hasActiveTurn_.get() || awaitsConfirmation_.get() || acceptsQueuedRequest_.get());
}

bool DynamicInputViewModel::isEngaged() const {
    return hasQueryText_.get() || hasActiveTurn_.get() || isSending_.get();
}

std::string DynamicInputViewModel::prompt() const {
    if (awaitsConfirmation_.get()) {
        return RuvoModuleStrings::Home::Input::awaitingCard();
    }
    if (const auto suggestion = suggestedReply_.get()) {
        return *suggestion;
    }
    return RuvoDesignKit::RuvoDesignKitStrings::InputField::prompt();
}

std::optional<std::string> DynamicInputViewModel::suggestionAccessibilityHint() const {
    const auto suggestion = suggestedReply_.get();
    // While a card waits, `prompt` shows the card's text instead of the suggestion, so the
    // suggestion is not announced either.
    if (awaitsConfirmation_.get() || !suggestion) {
        return std::nullopt;
    }
    return RuvoModuleStrings::Home::Input::Suggestion::accessibility(*suggestion);
}

void DynamicInputViewModel::textChanged(const std::string& text) {
    setNewValueIfChanged(isComposing_ || !isBlank(text), hasQueryText_);
}

void DynamicInputViewModel::setComposing(bool composing) {
    isComposing_ = composing;
    // Re-evaluates the current text, because starting or ending a composition changes the answer
    // without a text change.
    textChanged(queryInputState_->text());
}

void DynamicInputViewModel::replaceText(std::string text) {
    queryInputState_->setText(std::move(text));
    // Raised even when the new text equals the old one, as it counts replacements, not
    // differences.
    textRevision_.set(textRevision_.get() + 1);
}

void DynamicInputViewModel::send() {
    if (!canSubmit()) {
        return;
    }
    if (isListening_.get()) {
        // Later states may still carry the transcription just sent. This flag stops `apply` from
        // putting it back into the cleared field, until a state shows the voice input stopped.
        heardTextSent_ = true;
        store_->dispatch(VoiceInputAction(VoiceInputAction::Case::stopRecognitionIfNeeded));
    }
    std::string text = queryInputState_->text();
    queryInputState_->setText("");
    // Only the shown text is cleared. `lastOfferedSuggestion_` stays, so a following state with
    // the same offer does not bring it back.
    setNewValueIfChanged(std::nullopt, suggestedReply_);
    // The window opens before the query is dispatched, so it is already in place when the turn
    // appears.
    beginSending();
    textRevision_.set(textRevision_.get() + 1);
    RuvoApplication::UserInputFields fields;
    fields.text = std::move(text);
    store_->dispatch(RuvoApplication::UserInputAction::SubmitQuery(chatID_, std::move(fields)));
}

void DynamicInputViewModel::stop() {
    // No turn exists yet to cancel, so the wish is remembered and `apply` cancels the turn when it
    // shows. If the window times out first, the wish is dropped.
    if (!hasActiveTurn_.get() && isSending_.get()) {
        cancelsTurnOnStart_ = true;
        return;
    }
    if (isCleaning_) {
        store_->dispatch(RuvoApplication::ConfirmationCardAction::StopCleaning(chatID_));
    } else {
        store_->dispatch(RuvoApplication::UserInputAction::CancelTurn(chatID_));
    }
}

void DynamicInputViewModel::toggleListening() {
    store_->dispatch(VoiceInputAction(isListening_.get() ? VoiceInputAction::Case::stopRecognitionIfNeeded
                                                         : VoiceInputAction::Case::start));
}

bool DynamicInputViewModel::acceptSuggestion(KeyModifiers modifiers) {
    const auto suggestion = suggestedReply_.get();
    if (!suggestion || awaitsConfirmation_.get() || !queryInputState_->text().empty() || isComposing_ ||
        modifiers.any()) {
        return false;
    }
    replaceText(*suggestion);
    return true;
}

void DynamicInputViewModel::beginSending() {
    setNewValueIfChanged(true, isSending_);
    if (sendingTimeout_) {
        // Each submit gets its full five seconds: with submits at 0 s and 3 s, the first timer
        // would otherwise close the window at 5 s instead of 8 s.
        sendingTimeout_->cancel();
    }
    std::weak_ptr<DynamicInputViewModel> weak = weak_from_this();
    sendingTimeout_ = afterDelay(clock_, Platform::Concurrency::Duration::seconds(sendingTimeoutSeconds), [weak] {
        if (const auto self = weak.lock()) {
            setNewValueIfChanged(false, self->isSending_);
            self->cancelsTurnOnStart_ = false;
        }
    });
}

void DynamicInputViewModel::playBorderAnimation() {
    if (borderAnimationTask_) {
        borderAnimationTask_->cancel();
    }
    std::weak_ptr<DynamicInputViewModel> weak = weak_from_this();
    borderAnimationTask_ = afterDelay(clock_, borderAnimationDelay_, [weak] {
        const auto self = weak.lock();
        // Checked after the delay, not when the glow was requested, so a submit made during the
        // wait suppresses it.
        if (self && !self->hasActiveTurn_.get() && !self->isSending_.get()) {
            self->borderAnimationTrigger_.set(self->borderAnimationTrigger_.get() + 1);
        }
    });
}

void DynamicInputViewModel::apply(const RuvoApplication::AssistantState& state) {
    ++appliedStates_;
    const auto found = state.chatStates.find(chatID_);
    // A chat missing from the state counts as idle: every chat flag below becomes false and no
    // suggestion is offered.
    const RuvoDomain::Chat* chat = found == state.chatStates.end() ? nullptr : &found->second;

    const bool active = chat && RuvoApplication::chatStateProjection(*chat).hasActiveTurn();
    // Has to be computed before `hasActiveTurn_` is overwritten, or a start could never be
    // detected.
    const bool turnStarted = active && !hasActiveTurn_.get();
    setNewValueIfChanged(active, hasActiveTurn_);

    // The turn has shown, so it takes over from the sending window, and the timer is dropped with
    // it.
    if (active && isSending_.get()) {
        setNewValueIfChanged(false, isSending_);
        if (sendingTimeout_) {
            sendingTimeout_->cancel();
            sendingTimeout_.reset();
        }
        if (cancelsTurnOnStart_) {
            cancelsTurnOnStart_ = false;
            store_->dispatch(RuvoApplication::UserInputAction::CancelTurn(chatID_));
        }
    }
    // Acts only on the state where the turn starts, so dictation begun later during the same turn
    // keeps running.
    if (turnStarted && state.voiceInput.isRunning) {
        store_->dispatch(VoiceInputAction(VoiceInputAction::Case::stopRecognitionIfNeeded));
    }

    setNewValueIfChanged(chat && chat->awaitsConfirmation(), awaitsConfirmation_);
    setNewValueIfChanged(chat && chat->acceptsQueuedRequest(), acceptsQueuedRequest_);
    isCleaning_ = chat && chat->isCleaning();

    const auto offered = chat ? chat->offeredSuggestion() : std::nullopt;
    // Compares with the last offer rather than the shown text, so a suggestion cleared by `send`
    // returns only when the offer itself changes.
    if (offered != lastOfferedSuggestion_) {
        lastOfferedSuggestion_ = offered;
        setNewValueIfChanged(offered ? std::optional(offered->text()) : std::nullopt, suggestedReply_);
    }

    const auto& voice = state.voiceInput;
    if (voice.isRunning != isListening_.get()) {
        if (voice.isRunning) {
            playBorderAnimation();
        }
        isListening_.set(voice.isRunning);
    }
    if (voice.isRunning) {
        setNewValueIfChanged(voice.equalizerData, equalizerData_);
        // An empty transcription must not wipe typed text, and an equal one would raise
        // `textRevision_` for nothing.
        if (!heardTextSent_ && !voice.transcription.empty() && voice.transcription != queryInputState_->text()) {
            replaceText(voice.transcription);
        }
    } else {
        // Dictation has ended, so the next one may fill the field again.
        heardTextSent_ = false;
        setNewValueIfChanged(RuvoApplication::silentEqualizer, equalizerData_);
    }
}

} // namespace RuvoModule
