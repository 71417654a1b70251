/*
 * Turns the contents of a tool-call message into observed rows, flags and a header phrase, and
 * paces how fast the phrase on screen follows that header. A message change updates the rows and
 * header at once, while the shown phrase goes through swaps_, and a timed hold starts when the
 * swap is accepted. The end of a hold comes back to the main thread and offers the waiting phrase,
 * which may start the next hold.
 */
#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <algorithm>
#include <atomic>

namespace RuvoComponents {

using RuvoUIExtensions::setNewValueIfChanged;

namespace {
// Shared by the holds of all models in the process, so it outlives any one of them.
std::atomic<std::size_t> inFlight{0};
} // namespace

std::size_t ToolCallProgressViewModel::holdsInFlight() {
    return inFlight.load();
}

ToolCallProgressViewModel::ToolCallProgressViewModel(Token, ChatUIMessage message,
                                                     std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : ChatMessageViewModel(std::move(message)), clock_(std::move(clock)) {}

std::shared_ptr<ToolCallProgressViewModel>
ToolCallProgressViewModel::make(ChatUIMessage message, std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    Platform::Concurrency::MainActor::assertIsolated("ToolCallProgressViewModel::make");
    auto model = std::make_shared<ToolCallProgressViewModel>(Token{}, std::move(message), std::move(clock));
    model->messageDidChange(true);
    return model;
}

void ToolCallProgressViewModel::setIsExpanded(bool isExpanded) {
    setNewValueIfChanged(isExpanded, isExpanded_);
}

bool ToolCallProgressViewModel::spins() const {
    // Stays true after the turn ends while the shown phrase still lags the header, so the spinner
    // outlasts the last pending swap.
    return (!isTurnFinished_.get() && !waitsOnCard_.get()) || !(shownHeader_.get() == header_.get());
}

void ToolCallProgressViewModel::toggleFailure(const ID& id) {
    const auto rows = rows_.get();
    const bool found =
        std::ranges::any_of(rows, [&](const ToolCallRow& row) { return row.id == id && row.failure.has_value(); });
    if (!found) {
        return;
    }
    auto open = expandedFailureIDs_.get();
    if (const auto at = std::ranges::find(open, id); at != open.end()) {
        open.erase(at);
    } else {
        open.push_back(id);
    }
    // One id has just been added or removed, so the list differs from the stored one and needs no
    // comparison.
    expandedFailureIDs_.set(std::move(open));
}

void ToolCallProgressViewModel::messageDidChange(bool isInitial) {
    const auto* contents = std::get_if<ToolCallProgressContents>(&message().contents());
    if (!contents) {
        return;
    }
    auto newRows = makeRows(contents->items());
    const bool running = std::ranges::any_of(
        newRows, [](const ToolCallRow& row) { return row.status == ToolCallRow::Status::inProgress; });
    // Must run before newRows is moved from on the next line.
    const auto fresh = ToolCallHeader::phrase(newRows, contents->isTurnFinished());
    setNewValueIfChanged(std::move(newRows), rows_);
    setNewValueIfChanged(contents->isTurnFinished(), isTurnFinished_);
    setNewValueIfChanged(contents->waitsOnCard(), waitsOnCard_);

    // Between tool calls of a running turn the header stays as it was.
    const bool between = !isInitial && !contents->isTurnFinished() && !contents->waitsOnCard() && !running;
    const ToolCallHeader::Phrase next = between ? header_.get() : fresh;
    setNewValueIfChanged(next, header_);
    if (isInitial) {
        // The first phrase appears unpaced and starts no hold.
        swaps_ = {next, std::nullopt, false};
        setNewValueIfChanged(next, shownHeader_);
        return;
    }
    if (swaps_.offer(next)) {
        setNewValueIfChanged(swaps_.shown, shownHeader_);
        startHold();
    }
}

void ToolCallProgressViewModel::startHold() {
    std::weak_ptr<ToolCallProgressViewModel> weak = weak_from_this();
    ++inFlight;
    // Unstructured: nothing keeps the handle or cancels it.
    Platform::Concurrency::Task<void>([weak, clock = clock_] {
        try {
            // Were an exception to escape, the enqueue below would be skipped, leaving the count
            // raised and isSwapping set.
            clock->sleepFor(Platform::Concurrency::Duration::seconds(holdSeconds));
        } catch (...) {
            // An interrupted sleep counts as finished.
        }
        Platform::Concurrency::MainActor::enqueue([weak] {
            // Lowered even when the model is gone; a follow-up hold raises it again within this
            // same callback.
            --inFlight;
            if (const auto model = weak.lock()) {
                model->holdEnded();
            }
        });
    });
}

void ToolCallProgressViewModel::holdEnded() {
    // Cleared before the waiting phrase is offered, so that offer finds no hold running.
    swaps_.isSwapping = false;
    if (!swaps_.waiting) {
        return;
    }
    const auto waiting = *std::exchange(swaps_.waiting, std::nullopt);
    if (swaps_.offer(waiting)) {
        setNewValueIfChanged(swaps_.shown, shownHeader_);
        startHold();
    }
}

} // namespace RuvoComponents
