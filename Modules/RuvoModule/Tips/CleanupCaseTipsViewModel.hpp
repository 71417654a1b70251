#pragma once

#include <RuvoModule/Tips/CleanupCaseTips.hpp>
#include <RuvoModule/Tips/CleanupCaseTipsLine.hpp>
#include <RuvoModule/Tips/PickedCleanupCasesStore.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace RuvoModule {

/// The row of clean-up tips under the chat input: which tips are offered in which order, which of them fit the
/// row now, paging through them, and moving the ones just sent behind the others once the reply has come. Main
/// thread only. The observed values notify only when they change.
class CleanupCaseTipsViewModel {
public:
    using Tip = CleanupCaseTips::Tip;
    using CaseID = CleanupCaseTips::CaseID;

    /// `tips` starts from the stored picks; the page stays empty until a width is known.
    CleanupCaseTipsViewModel(std::shared_ptr<PickedCleanupCasesStore> store, CleanupCaseTipsLine line);
    CleanupCaseTipsViewModel(const CleanupCaseTipsViewModel&) = delete;
    CleanupCaseTipsViewModel& operator=(const CleanupCaseTipsViewModel&) = delete;

    /// Every offered tip in the current order.
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<Tip>>& tips() const { return tips_; }
    /// The tips the row shows now: at most four, in the order of `tips`.
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<Tip>>& page() const { return page_; }
    /// How often the user asked for other tips; the row animates on each change.
    [[nodiscard]] const Platform::Concurrency::Observed<std::int64_t>& refreshedPages() const {
        return refreshedPages_;
    }
    /// More tips exist than the row shows.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& canRefresh() const { return canRefresh_; }

    [[nodiscard]] const std::shared_ptr<PickedCleanupCasesStore>& store() const { return store_; }
    [[nodiscard]] const CleanupCaseTipsLine& line() const { return line_; }
    [[nodiscard]] double width() const { return width_; }
    /// Oldest first, each once.
    [[nodiscard]] const std::vector<CaseID>& sentSinceReply() const { return sentSinceReply_; }
    [[nodiscard]] bool isShown() const { return isShown_; }
    [[nodiscard]] bool replyPending() const { return replyPending_; }

    // Set by the screen as it sees the row; nothing else follows from these writes.
    void setWidth(double width);
    void setIsShown(bool isShown);
    void setReplyPending(bool replyPending);

    /// Fits the row to `width`: tips in order, each taken when it still fits and skipped otherwise, at most four.
    void updatePage();
    /// Shows the next tips.
    void refresh();
    /// Records the pick of the tip whose request this is; `tips` keeps its order until the reply.
    void submit(std::string_view request);
    /// Moves the shown tips and then the ones sent since the last reply to the end, and refits.
    void replyArrived();

    // The screen's side, for the row that draws this model.

    /// A positive width other than the current one refits the row.
    void widthMeasured(double width);
    /// Reorders now when the row is shown, else when it is shown again.
    void replyReceived();
    void visibilityChanged(bool isShown);

private:
    /// The shown cases (the first tip's when nothing is shown) go to the end.
    [[nodiscard]] std::vector<Tip> rotated() const;

    const std::shared_ptr<PickedCleanupCasesStore> store_;
    const CleanupCaseTipsLine line_;
    Platform::Concurrency::Observed<std::vector<Tip>> tips_;
    Platform::Concurrency::Observed<std::vector<Tip>> page_;
    Platform::Concurrency::Observed<std::int64_t> refreshedPages_{0};
    Platform::Concurrency::Observed<bool> canRefresh_{false};
    double width_ = 0;
    std::vector<CaseID> sentSinceReply_;
    bool isShown_ = true;
    bool replyPending_ = false;
};

} // namespace RuvoModule
