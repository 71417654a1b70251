#pragma once

#include <RuvoComponents/ToolProgress/ToolCallHeader.hpp>
#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoComponents {

/// The tool-call progress group of a turn: merged rows, the header phrase, and the phrase on screen, which changes
/// at most once per hold of 0.8 s. Main thread only; made through `make`, since a hold holds it weakly. Observed
/// fields notify only on a change of value.
class ToolCallProgressViewModel final : public ChatMessageViewModel,
                                        public std::enable_shared_from_this<ToolCallProgressViewModel> {
public:
    using ID = ToolCallRow::ID;

    /// How long each shown phrase stays before a waiting one replaces it.
    static constexpr double holdSeconds = 0.8;

    /// Holds sleep on `clock`: the continuous clock in programs.
    [[nodiscard]] static std::shared_ptr<ToolCallProgressViewModel>
    make(ChatUIMessage message, std::shared_ptr<const Platform::Concurrency::Clock> clock);

    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<ToolCallRow>>& rows() const { return rows_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isTurnFinished() const { return isTurnFinished_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& waitsOnCard() const { return waitsOnCard_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isExpanded() const { return isExpanded_; }
    void setIsExpanded(bool isExpanded);
    /// What the rows say now; assistive technologies read it at once.
    [[nodiscard]] const Platform::Concurrency::Observed<ToolCallHeader::Phrase>& header() const { return header_; }
    /// What the screen shows; lags `header` by the pacing.
    [[nodiscard]] const Platform::Concurrency::Observed<ToolCallHeader::Phrase>& shownHeader() const {
        return shownHeader_;
    }
    [[nodiscard]] const ToolCallHeaderSwaps& swaps() const { return swaps_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<ID>>& expandedFailureIDs() const {
        return expandedFailureIDs_;
    }

    /// The turn runs and waits on no card, or a header change is still being paced.
    [[nodiscard]] bool spins() const;
    /// Holds of every group whose end has not yet run on the main thread, for tests to wait on.
    [[nodiscard]] static std::size_t holdsInFlight();

    /// Opens or closes the failure text of the first row with `id` that has one; nothing for any other id.
    void toggleFailure(const ID& id);

protected:
    void messageDidChange(bool isInitial) override;

private:
    struct Token {};

public:
    ToolCallProgressViewModel(Token, ChatUIMessage message, std::shared_ptr<const Platform::Concurrency::Clock> clock);

private:
    void startHold();
    void holdEnded();

    Platform::Concurrency::Observed<std::vector<ToolCallRow>> rows_;
    Platform::Concurrency::Observed<bool> isTurnFinished_{false};
    Platform::Concurrency::Observed<bool> waitsOnCard_{false};
    Platform::Concurrency::Observed<bool> isExpanded_{false};
    Platform::Concurrency::Observed<ToolCallHeader::Phrase> header_;
    Platform::Concurrency::Observed<ToolCallHeader::Phrase> shownHeader_;
    ToolCallHeaderSwaps swaps_;
    Platform::Concurrency::Observed<std::vector<ID>> expandedFailureIDs_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
};

} // namespace RuvoComponents
