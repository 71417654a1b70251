#pragma once

#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/Rect.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace RuvoComponents {

/// Asks the user to agree to one alert before a card is confirmed; the program installs one at start-up.
class ModalAlertPresenting {
public:
    virtual ~ModalAlertPresenting() = default;
    /// True only when the user chose the alert's confirm button.
    [[nodiscard]] virtual bool present(const RuvoDomain::ConfirmationCard::Alert& alert) = 0;

protected:
    ModalAlertPresenting() = default;
    ModalAlertPresenting(const ModalAlertPresenting&) = default;
    ModalAlertPresenting& operator=(const ModalAlertPresenting&) = default;
};

/// Replaces the presenter `presentModalAlert` uses; none removes it.
void installModalAlertPresenter(std::shared_ptr<ModalAlertPresenting> presenter);
/// The installed presenter's answer; false, with one warning logged, when none is installed, so nothing is
/// confirmed unseen.
[[nodiscard]] bool presentModalAlert(const RuvoDomain::ConfirmationCard::Alert& alert);

/// What a confirmation card (cleanup, Full Disk Access or options) draws, derived from the card of its message and
/// the user's local state, and the user's gestures sent back through its actions. Main thread only; made through
/// `make`. Every observed property is written only when its value changes.
class ConfirmationCardViewModel final : public ChatMessageViewModel,
                                        public std::enable_shared_from_this<ConfirmationCardViewModel> {
public:
    using Card = RuvoDomain::ConfirmationCard;
    using CardID = RuvoDomain::Phantom<Card, UUID>;

    struct Row {
        std::string id;
        std::int64_t indent = 0;
        std::string title;
        Card::Mark mark = Card::Mark::deselected;
        std::string size;
        bool isToggleable = false;
        std::optional<std::string> location;
        std::optional<Card::Row::Copies> copies;
        std::optional<Platform::Foundation::Data> icon;
        std::optional<Card::Row::Action> action;
        bool isPartlyCleaned = false;

        friend bool operator==(const Row&, const Row&) = default;
    };

    /// The staged presentation of a cleanup card that carries one.
    struct CaseCard {
        struct Finish {
            std::string status;
            bool isFailed = false;
            std::set<std::string> failed;
            std::set<std::string> stopped;
            bool hasLog = false;
            friend bool operator==(const Finish&, const Finish&) = default;
        };
        /// `running` carries a progress, `finished` a `Finish`; the other cases nothing.
        struct Stage {
            enum class Case { running, finished, ask, cancelled, skipped, ended };
            Case kind = Case::ask;
            std::optional<double> progress;
            std::optional<Finish> finish;

            [[nodiscard]] static Stage running(std::optional<double> progress) {
                return {Case::running, progress, std::nullopt};
            }
            [[nodiscard]] static Stage finished(Finish finish) { return {Case::finished, std::nullopt, finish}; }
            [[nodiscard]] static Stage of(Case kind) { return {kind, std::nullopt, std::nullopt}; }
            friend bool operator==(const Stage&, const Stage&) = default;
        };

        std::string module;
        std::string label;
        std::string title;
        std::string subtitle;
        std::string confirm;
        Stage stage;
        std::optional<std::string> viewLog;
        std::optional<std::string> stoppedMark;
        std::optional<std::string> failureDetails;
        std::optional<std::string> stoppedDetails;

        friend bool operator==(const CaseCard&, const CaseCard&) = default;
    };

    /// What the card's bottom shows. Fields a case does not carry keep their defaults.
    struct Footer {
        enum class Case { buttons, pick, cleaning, cleaned, cancelled, failed, none };
        Case kind = Case::none;
        bool isEnabled = false;
        bool canReview = false;
        bool canConfirm = false;
        bool canSkip = false;
        std::optional<double> progress;
        std::string text;

        [[nodiscard]] static Footer buttons(bool isEnabled, bool canReview, bool canConfirm, bool canSkip) {
            return {Case::buttons, isEnabled, canReview, canConfirm, canSkip, std::nullopt, {}};
        }
        [[nodiscard]] static Footer pick(bool isEnabled, bool canReview, bool canSkip) {
            return {Case::pick, isEnabled, canReview, false, canSkip, std::nullopt, {}};
        }
        [[nodiscard]] static Footer cleaning(std::optional<double> progress) {
            return {Case::cleaning, false, false, false, false, progress, {}};
        }
        [[nodiscard]] static Footer result(Case kind, std::string text) {
            return {kind, false, false, false, false, std::nullopt, std::move(text)};
        }
        [[nodiscard]] static Footer none() { return {}; }
        friend bool operator==(const Footer&, const Footer&) = default;
    };

    using AnswerAction = std::function<void(const CardID&, bool confirmed)>;
    using ToggleAction = std::function<void(const CardID&, const std::string& nodeID, bool on)>;
    using ReviewAction = std::function<void(const CardID&, std::optional<Platform::Views::Rect> cardFrame)>;
    using PickAction = std::function<void(const std::string& title, std::optional<Card::Row::Action> action)>;
    using ConfirmAlert = std::function<bool(const Card::Alert&)>;

    /// Applies the message's card, when it has one.
    [[nodiscard]] static std::shared_ptr<ConfirmationCardViewModel> make(ChatUIMessage message);

    // Observed state, in the order the views read it.
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& title() const { return title_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::string>& text() const { return text_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isWaiting() const { return isWaiting_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isDisabled() const { return isDisabled_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<Row>>& rows() const { return rows_; }
    [[nodiscard]] const Platform::Concurrency::Observed<Footer>& footer() const { return footer_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isReviewing() const { return isReviewing_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::optional<CaseCard>>& caseCard() const { return caseCard_; }
    [[nodiscard]] const Platform::Concurrency::Observed<Card::Kind>& kind() const { return kind_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isLogOpen() const { return isLogOpen_; }

    // Actions, set by the chat view model; call `refresh()` after setting `onReview`.
    AnswerAction onAnswer;
    std::function<void()> onAllowAccess;
    ToggleAction onToggle;
    ReviewAction onReview;
    PickAction onPick;
    /// Asks before confirming; the installed modal alert unless replaced.
    ConfirmAlert confirmAlert = presentModalAlert;

    [[nodiscard]] const std::optional<Card>& card() const { return card_; }
    [[nodiscard]] const std::map<std::string, Card::Mark>& pendingMarks() const { return pendingMarks_; }
    [[nodiscard]] bool isAnswered() const { return isAnswered_; }
    [[nodiscard]] bool confirmsOnRedraw() const { return confirmsOnRedraw_; }
    [[nodiscard]] std::int64_t redrawsBeforeConfirm() const { return redrawsBeforeConfirm_; }
    [[nodiscard]] const std::vector<Card::Alert>& agreedWarnings() const { return agreedWarnings_; }

    /// Full Disk Access: not while waiting, then when not disabled; options: once no longer waiting; cleanup: when
    /// the case card is cancelled.
    [[nodiscard]] bool isDismissed() const;
    [[nodiscard]] bool isHidden() const override { return isDismissed(); }

    /// Sends the answer of a pending, unanswered card; a confirmation also needs the card's `canConfirm`.
    void answer(bool confirmed);
    /// Asks for Full Disk Access on a pending, unanswered access card; leaves the card unanswered.
    void allowAccess();
    /// Sends the picked option of a pending, unanswered options card.
    void pick(const Row& row);
    /// Confirms after the card's alerts; overridden in tests through `onConfirm`.
    void confirm();
    /// Ticks or unticks a toggleable row of an unanswered card: a duplicates row (with `copies`) turns on only
    /// from `deselected`, any other row turns off only from `selected`. The mark stays pending until the next
    /// card; `onToggle` hears of it.
    void toggle(const Row& row);
    /// Declines a guided cleanup step; nothing on any other card.
    void skip();
    /// Asks for a review of a pending, unanswered card: through `onReview` (cleanup cards only, an empty frame
    /// reported as none), else by listing its rows for ticking in place when it has any.
    void review(std::optional<Platform::Views::Rect> cardFrame);
    /// Opens the log of a finished case that has one, a view-log label and rows.
    void openLog();

    /// Opens or closes the rows for ticking in place, then refreshes.
    void setIsReviewing(bool isReviewing);

    /// Recomputes the derived state from the card and the local state.
    void refresh();
    /// The decline of an alert that names rows to untick.
    void declineAlert(const Card::Alert& alert, const Card& card, std::vector<Card::Alert> agreed);
    [[nodiscard]] static CaseCard makeCaseCard(const Card& card, const Card::Presentation& presentation);

    /// Test seam: runs in place of `confirm()` when the deferred confirm fires; none runs `confirm()`.
    std::function<void()> onDeferredConfirm;

protected:
    void messageDidChange(bool isInitial) override;

private:
    struct Token {};

public:
    ConfirmationCardViewModel(Token, ChatUIMessage message);

private:
    void apply();
    [[nodiscard]] bool isGuidedStep() const;

    Platform::Concurrency::Observed<std::string> title_;
    Platform::Concurrency::Observed<std::string> text_;
    Platform::Concurrency::Observed<bool> isWaiting_{false};
    Platform::Concurrency::Observed<bool> isDisabled_{false};
    Platform::Concurrency::Observed<std::vector<Row>> rows_;
    Platform::Concurrency::Observed<Footer> footer_;
    Platform::Concurrency::Observed<bool> isReviewing_{false};
    Platform::Concurrency::Observed<std::optional<CaseCard>> caseCard_;
    Platform::Concurrency::Observed<Card::Kind> kind_{Card::Kind::cleanup};
    Platform::Concurrency::Observed<bool> isLogOpen_{false};

    std::optional<Card> card_;
    std::map<std::string, Card::Mark> pendingMarks_;
    bool isAnswered_ = false;
    bool confirmsOnRedraw_ = false;
    std::int64_t redrawsBeforeConfirm_ = 0;
    std::vector<Card::Alert> agreedWarnings_;
};

} // namespace RuvoComponents
