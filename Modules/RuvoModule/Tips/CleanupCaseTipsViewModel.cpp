/*
 * Keeps the full tip order and derives from it the page that fits the row. Every reordering,
 * whether from a refresh or a reply, starts from the page shown at that moment, writes the new
 * order and then refits the page. Picks are stored at once when a request is submitted, but the
 * sent cases wait in a list until a reply moves them last. A reply that comes while the row is
 * hidden stays pending until the row is shown.
 */
#include <RuvoModule/Tips/CleanupCaseTipsViewModel.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Concurrency/MainActor.hpp>

#include <algorithm>

namespace RuvoModule {

using Platform::Concurrency::MainActor;
using RuvoUIExtensions::setNewValueIfChanged;

namespace {

constexpr std::size_t mostTipsInARow = 4;

bool contains(const std::vector<CleanupCaseTips::CaseID>& cases, CleanupCaseTips::CaseID id) {
    return std::find(cases.begin(), cases.end(), id) != cases.end();
}

} // namespace

// `tips_` reads through the member `store_`, since the parameter has been moved from by then; this
// relies on `store_` being declared before `tips_`.
CleanupCaseTipsViewModel::CleanupCaseTipsViewModel(std::shared_ptr<PickedCleanupCasesStore> store,
                                                   CleanupCaseTipsLine line)
    : store_(std::move(store)), line_(std::move(line)), tips_(CleanupCaseTips::tips(store_->pickedCases())) {}

void CleanupCaseTipsViewModel::setWidth(double width) {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::setWidth");
    width_ = width;
}

void CleanupCaseTipsViewModel::setIsShown(bool isShown) {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::setIsShown");
    isShown_ = isShown;
}

void CleanupCaseTipsViewModel::setReplyPending(bool replyPending) {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::setReplyPending");
    replyPending_ = replyPending;
}

void CleanupCaseTipsViewModel::updatePage() {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::updatePage");
    const auto tips = tips_.get();
    std::vector<Tip> page;
    // Without a width the page is empty, yet `canRefresh_` still becomes true when there are tips.
    if (width_ > 0) {
        double running = line_.leading;
        for (const Tip& tip : tips) {
            if (page.size() == mostTipsInARow) {
                break;
            }
            // With leading 40, spacing 8, row width 260 and tips 100, 200 and 60 wide, the first
            // ends at 148, the second would end at 356 and is skipped, and the third ends at 216
            // and is taken.
            const double candidate = running + line_.spacing + line_.tipWidth(tip);
            // A tip too wide is passed over; a narrower one further on may still fit.
            if (candidate <= width_) {
                page.push_back(tip);
                running = candidate;
            }
        }
    }
    // Compared before `page` is moved from on the next line.
    const bool more = page.size() < tips.size();
    setNewValueIfChanged(std::move(page), page_);
    setNewValueIfChanged(more, canRefresh_);
}

// Both groups keep their relative order: with tips A B C D E and page A C the result is B D E A C.
std::vector<CleanupCaseTipsViewModel::Tip> CleanupCaseTipsViewModel::rotated() const {
    const auto tips = tips_.get();
    const auto page = page_.get();
    std::vector<CaseID> shown;
    for (const Tip& tip : page) {
        shown.push_back(tip.id);
    }
    // With an empty page the first tip counts as shown, so the order still advances.
    if (shown.empty() && !tips.empty()) {
        shown.push_back(tips.front().id);
    }
    std::vector<Tip> result;
    std::copy_if(tips.begin(), tips.end(), std::back_inserter(result),
                 [&](const Tip& tip) { return !contains(shown, tip.id); });
    std::copy_if(tips.begin(), tips.end(), std::back_inserter(result),
                 [&](const Tip& tip) { return contains(shown, tip.id); });
    return result;
}

void CleanupCaseTipsViewModel::refresh() {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::refresh");
    if (tips_.get().empty()) {
        return;
    }
    setNewValueIfChanged(rotated(), tips_);
    updatePage();
    // Raised last, when the order and the page already hold their new values. Reorderings caused
    // by a reply do not count here.
    refreshedPages_.set(refreshedPages_.get() + 1);
}

void CleanupCaseTipsViewModel::submit(std::string_view request) {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::submit");
    const auto tip = CleanupCaseTips::tip(request);
    if (!tip) {
        return;
    }
    store_->recordPick(tip->id);
    // A case sent twice moves to the end, which keeps the list free of duplicates and ordered by
    // latest sending.
    std::erase(sentSinceReply_, tip->id);
    sentSinceReply_.push_back(tip->id);
}

void CleanupCaseTipsViewModel::replyArrived() {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::replyArrived");
    replyPending_ = false;
    if (tips_.get().empty()) {
        return;
    }
    // Must run before `updatePage` replaces the page it reads. With tips A B C D E, page A B C and
    // B sent, the rotation is D E A B C and the final order D E A C B.
    const auto rotation = rotated();
    // Emptying the list here means the next reply moves only what is sent from now on.
    const auto sent = std::exchange(sentSinceReply_, {});
    std::vector<Tip> reordered;
    std::copy_if(rotation.begin(), rotation.end(), std::back_inserter(reordered),
                 [&](const Tip& tip) { return !contains(sent, tip.id); });
    for (const CaseID id : sent) {
        const auto found = std::find_if(rotation.begin(), rotation.end(), [&](const Tip& tip) { return tip.id == id; });
        if (found != rotation.end()) {
            reordered.push_back(*found);
        }
    }
    setNewValueIfChanged(std::move(reordered), tips_);
    updatePage();
}

void CleanupCaseTipsViewModel::widthMeasured(double width) {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::widthMeasured");
    if (width > 0 && width != width_) {
        width_ = width;
        updatePage();
    }
}

void CleanupCaseTipsViewModel::replyReceived() {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::replyReceived");
    // Stays set while the row is hidden, so several replies in that time lead to a single
    // reordering.
    replyPending_ = true;
    if (isShown_) {
        replyArrived();
    }
}

void CleanupCaseTipsViewModel::visibilityChanged(bool isShown) {
    MainActor::assertIsolated("CleanupCaseTipsViewModel::visibilityChanged");
    // Needs the old `isShown_`, so it is worked out before the overwrite.
    const bool becameVisible = isShown && !isShown_;
    isShown_ = isShown;
    if (becameVisible && replyPending_) {
        replyArrived();
    }
}

} // namespace RuvoModule
