/*
 * Answers a view's size questions for a markdown text and chooses the layout its host shows.
 * sizeThatFits() answers from a layout that is held, remembered, cached or made on the spot; a
 * long text is instead given to prepareLayout(), and its layout comes back on the main thread to
 * be remembered and installed. Layouts are shared through a cache, and the adopter set on each
 * says whose host uses it: it is set before use and cleared once no field here holds the layout.
 * Queued work keeps a weak reference, so the object has to be owned by a shared_ptr.
 */
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>

#include <RuvoDesignKit/Markdown/MarkdownShownPart.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuvoDesignKit {

using Platform::Views::Size;

namespace {

Size sizeOf(const MarkdownContentLayout& layout) {
    return {layout.usedWidth(), layout.height()};
}

} // namespace

MarkdownLayoutCoordinator::MarkdownLayoutCoordinator(bool fillsWidth, std::function<bool()> liveResizeProbe,
                                                     std::shared_ptr<const Platform::Concurrency::Clock> clock,
                                                     std::shared_ptr<MarkdownLayoutMaker> maker)
    : fillsWidth_(fillsWidth), liveResizeProbe_(std::move(liveResizeProbe)), clock_(std::move(clock)),
      maker_(std::move(maker)), style_(MarkdownStyle::defaultStyle()) {}

MarkdownLayoutCoordinator::~MarkdownLayoutCoordinator() {
    cancelPreparations();
}

void MarkdownLayoutCoordinator::setHost(MarkdownContentHost* host) {
    host_ = host;
    hostAlive_ = host ? host->adopterIdentity() : nullptr;
}

// The raw pointer is given out just while the identity taken in setHost() is alive, so callers
// test for null and never touch host_ themselves. Without a host the identity is empty, which
// counts as expired too.
MarkdownContentHost* MarkdownLayoutCoordinator::host() const {
    return hostAlive_.expired() ? nullptr : host_;
}

std::shared_ptr<void> MarkdownLayoutCoordinator::hostIdentity() const {
    return hostAlive_.lock();
}

// Needs setHost() first; without a living host nothing is connected. The callbacks hold weak
// references, so a host that outlives the coordinator calls into nothing. Losing the window frees
// the layouts for other hosts, and gaining one takes back those still free.
void MarkdownLayoutCoordinator::connectHost() {
    auto* host = this->host();
    if (!host) {
        return;
    }
    std::weak_ptr<MarkdownLayoutCoordinator> weak = weak_from_this();
    host->setOnLayout([weak] {
        if (const auto self = weak.lock()) {
            self->installBestLayout();
        }
    });
    host->setOnWindowLoss([weak] {
        if (const auto self = weak.lock()) {
            self->releaseAdoptions();
        }
    });
    host->setOnWindowGain([weak] {
        if (const auto self = weak.lock()) {
            self->reclaimLayouts();
        }
    });
    host->setOnSelection(onSelection_);
}

void MarkdownLayoutCoordinator::setOnSelection(SelectionCallback onSelection) {
    onSelection_ = std::move(onSelection);
    if (auto* host = this->host()) {
        host->setOnSelection(onSelection_);
    }
}

void MarkdownLayoutCoordinator::setContent(const std::string& content, const MarkdownStyle& style) {
    if (content == content_ && style.layoutIdentity() == style_.layoutIdentity()) {
        return;
    }
    // Worked out before content_ is replaced. Going from "Hel" to "Hello" in the same style counts
    // as growth, from "Help" to "Hello" does not, and anything has grown from an empty text.
    const bool grew = style.layoutIdentity() == style_.layoutIdentity() && content.starts_with(content_);
    content_ = content;
    contentHash_ = MarkdownContentLayout::contentHash(content_);
    characterCount_ = markdownLimitLength(content_);
    style_ = style;
    discardLayouts(grew);
}

void MarkdownLayoutCoordinator::setColorScheme(Platform::Views::ColorScheme scheme) {
    if (scheme == colorScheme_) {
        return;
    }
    colorScheme_ = scheme;
    discardLayouts(false);
}

// Drops what was laid out for the former text, style or colours. The installed layout is left
// alone, so the view keeps showing it until a new one is ready.
void MarkdownLayoutCoordinator::discardLayouts(bool grew) {
    Platform::Foundation::Hasher hasher;
    hasher.combine(contentHash_).combine(style_.layoutIdentity()).combine(static_cast<int>(colorScheme_));
    // Work under way carries the identity it was started with; comparing that with this value
    // later shows whether its result is still of the current text, style and colours.
    identity_ = hasher.finalize();

    std::vector<std::shared_ptr<MarkdownContentLayout>> discarded;
    for (auto* layout : {&ideal_, &lastReportedLayout_}) {
        if (*layout) {
            discarded.push_back(std::move(*layout));
            layout->reset();
        }
    }
    for (auto& [width, layout] : fittedByWidth_) {
        discarded.push_back(std::move(layout));
    }
    fittedByWidth_.clear();
    // Released once the fields are empty, because releaseIfUnheld() looks through them. A layout
    // that is also the installed one is still held and keeps its adopter.
    for (const auto& layout : discarded) {
        releaseIfUnheld(layout);
    }
    std::erase_if(preparations_, [grew](auto& entry) {
        auto& preparation = entry.second;
        // A paused one lays out the text current when it runs. One being made of a text that has only grown since
        // goes on: a text that grows faster than it is laid out would otherwise never be laid out at all.
        if ((preparation.followsContent && !preparation.making) || (grew && preparation.making)) {
            return false;
        }
        preparation.cancel();
        return true;
    });
}

// Stops the wait and the make, but not a run already queued on the main actor. The caller has to
// take the entry out of the table as well, so that the run finds no matching number and returns.
void MarkdownLayoutCoordinator::Preparation::cancel() const {
    if (wait) {
        wait->cancel();
    }
    if (making) {
        making->cancel();
    }
}

// Two nulls compare equal, so this is also true of an unadopted layout while there is no living
// host.
bool MarkdownLayoutCoordinator::isAdoptedByHost(const MarkdownContentLayout& layout) const {
    return layout.adopter() == hostIdentity();
}

// A layout that nobody has adopted may be taken; one in use by another host may not.
bool MarkdownLayoutCoordinator::isUsable(const MarkdownContentLayout& layout) const {
    const auto adopter = layout.adopter();
    return !adopter || adopter == hostIdentity();
}

void MarkdownLayoutCoordinator::adopt(MarkdownContentLayout& layout) const {
    if (const auto identity = hostIdentity()) {
        layout.setAdopter(identity);
    } else {
        layout.clearAdopter();
    }
}

// The same layout may be listed more than once, for example as both remembered and installed. The
// list shares ownership, so callers may reset the fields while they walk it.
std::vector<std::shared_ptr<MarkdownContentLayout>> MarkdownLayoutCoordinator::heldLayouts() const {
    std::vector<std::shared_ptr<MarkdownContentLayout>> held;
    for (const auto& [width, layout] : fittedByWidth_) {
        held.push_back(layout);
    }
    for (const auto* layout : {&ideal_, &lastReportedLayout_, &installedLayout_}) {
        if (*layout) {
            held.push_back(*layout);
        }
    }
    return held;
}

bool MarkdownLayoutCoordinator::isHeld(const MarkdownContentLayout& layout) const {
    const auto held = heldLayouts();
    return std::ranges::any_of(held, [&](const auto& each) { return each.get() == &layout; });
}

// Call it after the field that held the layout was cleared or replaced; before that the layout
// still counts as held and keeps its adopter.
void MarkdownLayoutCoordinator::releaseIfUnheld(const std::shared_ptr<MarkdownContentLayout>& layout) {
    if (layout && isAdoptedByHost(*layout) && !isHeld(*layout)) {
        layout->clearAdopter();
    }
}

// A probe given at construction decides alone; the host is asked just when there is none.
bool MarkdownLayoutCoordinator::isLiveResizing() const {
    if (liveResizeProbe_) {
        return liveResizeProbe_();
    }
    const auto* host = this->host();
    return host && host->isInLiveResize();
}

std::string MarkdownLayoutCoordinator::cacheKey(double width) const {
    return MarkdownContentLayout::cacheKey(contentHash_, width, style_, colorScheme_);
}

std::vector<double> MarkdownLayoutCoordinator::preparingWidths() const {
    std::vector<double> widths;
    for (const auto& [width, preparation] : preparations_) {
        widths.push_back(width);
    }
    return widths;
}

void MarkdownLayoutCoordinator::cancelPreparations() {
    for (auto& [width, preparation] : preparations_) {
        preparation.cancel();
    }
    preparations_.clear();
}

// From here on sizes are answered from the installed layout and installBestLayout() does nothing.
// Preparations are cancelled because their results would not be shown.
void MarkdownLayoutCoordinator::holdInstalledLayout() {
    holdsInstalled_ = true;
    cancelPreparations();
}

// Needs an installed layout, which the callers check. For a used width of 300, a proposal of 500
// gives 300, or 500 when the view fills its width, and a proposal of 200 gives 200. The height is
// that of the installed layout in each case, although it was not laid out for that width.
Size MarkdownLayoutCoordinator::heldSize(double width) {
    lastReportedLayout_ = installedLayout_;
    return {fillsWidth_ ? width : std::min(width, installedLayout_->usedWidth()), installedLayout_->height()};
}

void MarkdownLayoutCoordinator::setViewWidth(double width) {
    // Floored like the proposals in sizeThatFits(), so that the two can be compared for equality
    // and used as keys of the same table: 480.6 becomes 480.
    viewWidth_ = std::floor(width);
    awaitsViewWidth_ = false;
}

Size MarkdownLayoutCoordinator::sizeThatFits(std::optional<double> proposedWidth) {
    // No proposal, an infinite one, NaN or a width of 50 or less is not taken as a real width and
    // gets the ideal size.
    if (!proposedWidth || !std::isfinite(*proposedWidth) || *proposedWidth <= 50) {
        return idealSize();
    }
    // Proposals within the same whole unit share a layout: 320.2 and 320.9 are both answered for
    // 320.
    const double w = std::floor(*proposedWidth);
    lastProposedWidth_ = w;
    if (holdsInstalled_) {
        return installedLayout_
                   ? heldSize(w)
                   : MarkdownContentLayout::estimatedSize(contentHash_, characterCount_, w, style_, colorScheme_);
    }
    // A long text keeps its layout on screen during a live resize, even if another is at hand, and
    // the new width is prepared meanwhile.
    if (installedLayout_ && isLiveResizing() && characterCount_ >= liveResizeHoldLimit) {
        if (preparesAt(w)) {
            prepareLayout(w);
        }
        return heldSize(w);
    }
    // The ideal layout serves every width it fits in: with a used width of 200 it answers for 350
    // without another layout. A view that fills its width needs one made for that width, so it is
    // excluded.
    if (!fillsWidth_ && ideal_ && w >= ideal_->usedWidth()) {
        return report(ideal_, w, false);
    }
    if (const auto found = fittedByWidth_.find(w); found != fittedByWidth_.end()) {
        return report(found->second, w, false);
    }
    if (auto cached = cachedLayout(w)) {
        remember(cached, w);
        return report(cached, w, false);
    }
    // The layout of this width is already on its way, so the one on screen answers until it comes.
    if (installedLayout_ && preparations_.contains(w)) {
        return heldSize(w);
    }
    // Short texts are laid out within the question. Longer ones are never made here: they are
    // prepared, and the answer is the held size or, with nothing installed, an estimate.
    if (characterCount_ < synchronousLimit) {
        return layoutNow(w);
    }
    if (preparesAt(w)) {
        prepareLayout(w);
    }
    if (installedLayout_) {
        return heldSize(w);
    }
    return MarkdownContentLayout::estimatedSize(contentHash_, characterCount_, w, style_, colorScheme_);
}

Size MarkdownLayoutCoordinator::idealSize() {
    if (holdsInstalled_) {
        return installedLayout_ ? report(installedLayout_, probeWidth, true)
                                : MarkdownContentLayout::estimatedSize(contentHash_, characterCount_, probeWidth,
                                                                       style_, colorScheme_);
    }
    if (ideal_) {
        return report(ideal_, probeWidth, false);
    }
    if (characterCount_ < synchronousLimit) {
        ideal_ = cachedLayout(probeWidth);
        if (!ideal_) {
            ideal_ = makeLayout(probeWidth);
        }
        return report(ideal_, probeWidth, false);
    }
    // Reported as holding, because this layout was made for another width and its size must not be
    // cached as that of the probe width.
    if (installedLayout_) {
        return report(installedLayout_, probeWidth, true);
    }
    // The ideal layout of a long text is prepared just when no other width is on its way, and
    // preparesAt() refuses it altogether for a single-layout text.
    if (preparations_.empty() && preparesAt(probeWidth)) {
        prepareLayout(probeWidth);
    }
    return MarkdownContentLayout::estimatedSize(contentHash_, characterCount_, probeWidth, style_, colorScheme_);
}

Size MarkdownLayoutCoordinator::layoutNow(double width) {
    std::shared_ptr<MarkdownContentLayout> taken;
    if (fillsWidth_) {
        taken = makeLayout(width);
        remember(taken, width);
    } else {
        // The ideal layout comes first because it may do for the asked width too. If its used
        // width is 180, a question for 300 takes it as it is, while one for 120 has a layout made
        // and remembered for 120.
        if (!ideal_) {
            ideal_ = cachedLayout(probeWidth);
            if (!ideal_) {
                ideal_ = makeLayout(probeWidth);
            }
        }
        if (width >= ideal_->usedWidth()) {
            taken = ideal_;
        } else {
            taken = makeLayout(width);
            remember(taken, width);
        }
    }
    return report(taken, width, false);
}

std::shared_ptr<MarkdownContentLayout> MarkdownLayoutCoordinator::makeLayout(double width) {
    auto layout = maker_->makeLayout(content_, style_, width, width == probeWidth, colorScheme_);
    // Adopted before it goes into the shared cache, so another coordinator that finds it there
    // sees it as taken.
    adopt(*layout);
    if (cachesLayouts) {
        MarkdownContentLayout::layoutCache().insert(cacheKey(width), layout, characterCount_);
    }
    return layout;
}

std::shared_ptr<MarkdownContentLayout> MarkdownLayoutCoordinator::cachedLayout(double width) {
    const auto cached = MarkdownContentLayout::layoutCache().value(cacheKey(width));
    // The key carries only a hash of the text, so the text itself is compared as well. A layout
    // adopted by another host counts as a miss, and the caller makes its own.
    if (!cached || !*cached || (*cached)->content() != content_ || !isUsable(**cached)) {
        return nullptr;
    }
    adopt(**cached);
    return *cached;
}

bool MarkdownLayoutCoordinator::isSingleLayout() const {
    // Both limits must be reached, so a single-layout text is never one that is laid out within
    // the size question.
    return characterCount_ >= singleLayoutLimit && characterCount_ >= synchronousLimit;
}

bool MarkdownLayoutCoordinator::preparesAt(double width) const {
    if (!isSingleLayout()) {
        return true;
    }
    // Until the view's width is known, any width but the probe width will do. Once it is 600, a
    // question for 400 starts no layout and is answered with the held or estimated size.
    return width != probeWidth && (!viewWidth_ || *viewWidth_ == width);
}

// Brings a single-layout text down to the layout on screen. The others are collected first and
// released after the fields have let go of them, or they would still count as held.
void MarkdownLayoutCoordinator::keepOnlyInstalled() {
    if (!isSingleLayout() || !installedLayout_) {
        return;
    }
    std::vector<std::shared_ptr<MarkdownContentLayout>> released;
    std::erase_if(fittedByWidth_, [&](auto& entry) {
        if (entry.second == installedLayout_) {
            return false;
        }
        released.push_back(std::move(entry.second));
        return true;
    });
    for (auto* field : {&ideal_, &lastReportedLayout_}) {
        if (*field && *field != installedLayout_) {
            released.push_back(std::exchange(*field, nullptr));
        }
    }
    for (const auto& layout : released) {
        releaseIfUnheld(layout);
    }
}

void MarkdownLayoutCoordinator::remember(const std::shared_ptr<MarkdownContentLayout>& layout, double width) {
    fittedByWidth_[width] = layout;
    // Going over the limit drops all remembered widths but the new one and those of the installed
    // layout, not just the oldest.
    if (fittedByWidth_.size() <= (isSingleLayout() ? 1 : rememberedWidthLimit)) {
        return;
    }
    // These copies keep the dropped layouts alive until their adopter is cleared; the ones still
    // held are passed over by releaseIfUnheld().
    std::vector<std::shared_ptr<MarkdownContentLayout>> before;
    for (const auto& [each, held] : fittedByWidth_) {
        before.push_back(held);
    }
    std::erase_if(fittedByWidth_,
                  [&](const auto& entry) { return entry.first != width && entry.second != installedLayout_; });
    for (const auto& each : before) {
        releaseIfUnheld(each);
    }
}

Size MarkdownLayoutCoordinator::report(const std::shared_ptr<MarkdownContentLayout>& layout, double proposedWidth,
                                       bool holding) {
    lastReportedLayout_ = layout;
    // The host's layout pass calls installBestLayout(), which can then put the reported layout on
    // screen.
    if (layout != installedLayout_) {
        if (auto* host = this->host()) {
            host->setNeedsLayout();
        }
    }
    const Size answer = sizeOf(*layout);
    // A held layout's size belongs to another width, so storing it under this key would give a
    // wrong answer later.
    if (!holding && characterCount_ >= synchronousLimit) {
        MarkdownContentLayout::sizeCache().insert(cacheKey(proposedWidth), answer);
    }
    return answer;
}

void MarkdownLayoutCoordinator::prepareLayout(double width) {
    if (preparations_.contains(width)) {
        return;
    }
    // One layout of a single-layout text at a time: one of another width would only be thrown away.
    if (isLiveResizing() || isSingleLayout()) {
        cancelPreparations();
    }
    const bool debounce = isLiveResizing() && installedLayout_;
    // The number tells this preparation from an earlier one at the same width whose run may still
    // be queued.
    const std::uint64_t number = nextPreparation_++;
    std::weak_ptr<MarkdownLayoutCoordinator> weak = weak_from_this();
    // The size question answers at once: the layout is made on the maker's executor, or on a later main-thread
    // turn. The waits before it, a live resize's debounce and a growing text's pause, run on a thread of their own.
    auto run = [weak, width, number] {
        if (const auto self = weak.lock()) {
            self->runPreparation(width, number);
        }
    };
    Preparation preparation{std::nullopt, number, false, std::nullopt};
    auto wait = Platform::Concurrency::Duration::zero();
    if (debounce) {
        wait =
            Platform::Concurrency::Duration::milliseconds(static_cast<std::int64_t>(liveResizeDebounceSeconds * 1000));
    } else if (installedLayout_ && lastLayoutTime_ > Platform::Concurrency::Duration::zero() &&
               installedLayout_->width() == width && content_ != installedLayout_->content() &&
               content_.starts_with(installedLayout_->content())) {
        // Only the text grew: the layout on screen still fits the view until the pause is over. A new width (or
        // the same text) is laid out at once, as the layout on screen was made for another frame.
        wait = lastLayoutTime_ * relayoutPauseFactor;
        // Lets discardLayouts() keep the entry when the text changes during the pause. The run
        // reads content_ when it starts, so "Hello" arriving in the pause begun for "Hel" is laid
        // out without a new wait.
        preparation.followsContent = true;
    }
    if (wait > Platform::Concurrency::Duration::zero()) {
        // The clock is captured by value because the sleep may outlast the coordinator. After it,
        // the thread just queues the run; the table is read on the main thread alone.
        preparation.wait = Platform::Concurrency::Task<void>::detached([run, clock = clock_, wait] {
            clock->sleepFor(wait);
            if (!Platform::Concurrency::isCancelled()) {
                Platform::Concurrency::MainActor::enqueue(run);
            }
        });
    } else {
        Platform::Concurrency::MainActor::enqueue(run);
    }
    // Stored after the run was queued, which works because the run starts on a later main-thread
    // turn and so finds its entry here.
    preparations_.insert_or_assign(width, std::move(preparation));
}

void MarkdownLayoutCoordinator::runPreparation(double width, std::uint64_t number) {
    // A cancelled preparation has left the table, and a later one at the width has another number.
    if (const auto found = preparations_.find(width); found == preparations_.end() || found->second.number != number) {
        return;
    }
    // The view's own width goes first. A new view is asked at a widget's default width before its owner sizes it,
    // and a long text is prepared in the order asked: the first layout in would be drawn in a view several times
    // wider until the one of its width followed. One that waits (a debounce, a pause) keeps its wait.
    if (viewWidth_ && *viewWidth_ != width) {
        if (const auto own = preparations_.find(*viewWidth_); own != preparations_.end() && !own->second.wait) {
            // Goes one level deep at most, since the inner call runs with the view's own width and
            // skips this branch.
            runPreparation(*viewWidth_, own->second.number);
        }
    }
    // Looked up again because the inner call may have erased entries or cancelled this one.
    const auto found = preparations_.find(width);
    if (found == preparations_.end() || found->second.number != number) {
        return;
    }
    // Made whatever widths were asked since: the toolkit asks heights at widths the view never has while it
    // measures hints, and the host keeps the held size until a layout is pushed, so neither tells which width the
    // view will have.
    if (auto* executor = maker_->preparationExecutor()) {
        // Another width's turn may have started this one through the call above; its own queued
        // turn must not submit it again.
        if (found->second.making) {
            return;
        }
        // The entry stays while the make runs: the size question keeps answering the held size, and a new text or
        // width cancels it. Its result is taken only if the text is still the one it was made of.
        std::weak_ptr<MarkdownLayoutCoordinator> weak = weak_from_this();
        // The start is shown ahead just for a single-layout text at a real width, and just when
        // the screen has nothing of the current text yet.
        const bool startFirst = showsStartFirst && isSingleLayout() && width != probeWidth &&
                              (!installedLayout_ || installedLayout_->content() != content_);
        // All the make needs is captured by value, so it never reads the coordinator's fields from
        // another thread, and the text may change while it runs.
        found->second.making =
            executor->submitDetached([weak, maker = maker_, clock = clock_, content = content_, style = style_,
                                      scheme = colorScheme_, identity = identity_, width, number, startFirst] {
                const auto started = clock->now();
                MarkdownLayoutMaker::FirstPart firstPart;
                if (startFirst) {
                    firstPart = [weak, width, number, identity](std::shared_ptr<MarkdownContentLayout> part) {
                        if (!part) {
                            return;
                        }
                        Platform::Concurrency::MainActor::enqueue([weak, part = std::move(part), width, number,
                                                                   identity] {
                            if (const auto self = weak.lock()) {
                                self->takeFirstPart(width, number, identity, part);
                            }
                        });
                    };
                }
                auto layout = maker->makeLayoutShowingStart(content, style, width, width == probeWidth, scheme, firstPart);
                // Even a cancelled make's layout goes back: it belongs to the main thread now and must go there.
                if (!layout) {
                    return;
                }
                Platform::Concurrency::MainActor::enqueue(
                    [weak, layout = std::move(layout), took = clock->now() - started, width, number, identity] {
                        if (const auto self = weak.lock()) {
                            self->finishPreparation(width, number, identity, layout, took);
                        }
                    });
            });
        return;
    }
    // Without an executor the layout is made right here. The entry goes first, as
    // installBestLayout() may hold back while the view width's preparation is in the table.
    preparations_.erase(found);
    const auto started = clock_->now();
    auto layout = maker_->makeLayout(content_, style_, width, width == probeWidth, colorScheme_);
    lastLayoutTime_ = clock_->now() - started;
    if (layout) {
        takePrepared(layout, width);
    }
}

void MarkdownLayoutCoordinator::finishPreparation(double width, std::uint64_t number, std::size_t identity,
                                                  const std::shared_ptr<MarkdownContentLayout>& layout,
                                                  Platform::Concurrency::Duration took) {
    // A cancelled preparation ends here, and its layout is let go on the main thread.
    const auto found = preparations_.find(width);
    if (found == preparations_.end() || found->second.number != number) {
        return;
    }
    preparations_.erase(found);
    // Sets the length of the next pause: the longer a layout took, the longer a growing text waits
    // for its next one.
    lastLayoutTime_ = took;
    if (identity != identity_) {
        // Of a text that has grown since: it shows until the current text's layout, which follows after the pause,
        // unless a later one is on screen already.
        if (!awaitsViewWidth_ && (!installedLayout_ || layout->content().starts_with(installedLayout_->content()))) {
            install(layout);
        }
        // Asked after the install, so that prepareLayout() finds a layout of this width and of a
        // shorter text on screen and applies the pause.
        prepareLayout(width);
        return;
    }
    takePrepared(layout, width);
}

void MarkdownLayoutCoordinator::takePrepared(const std::shared_ptr<MarkdownContentLayout>& layout, double width) {
    adopt(*layout);
    if (width != probeWidth) {
        remember(layout, width);
    } else {
        ideal_ = layout;
    }
    if (cachesLayouts) {
        MarkdownContentLayout::layoutCache().insert(cacheKey(width), layout, characterCount_);
    }
    // Remembered and cached, but not shown until setViewWidth() has been called.
    if (awaitsViewWidth_) {
        return;
    }
    installBestLayout();
    // Queued even if the layout on screen stayed, as it does for a long text during a live resize.
    pushIfCurrent(layout);
}

void MarkdownLayoutCoordinator::takeFirstPart(double width, std::uint64_t number, std::size_t identity,
                                            const std::shared_ptr<MarkdownContentLayout>& layout) {
    // Only while its whole is still being made, and while nothing of the current text is on screen.
    const auto found = preparations_.find(width);
    if (found == preparations_.end() || found->second.number != number || identity != identity_ ||
        awaitsViewWidth_ || (installedLayout_ && installedLayout_->content() == content_)) {
        return;
    }
    // A first part goes straight to the screen without being remembered or cached here. Its
    // preparation stays in the table, so the whole can still follow.
    install(layout);
}

// Picks among the held layouts that no other host uses: first by text, then wholes over first
// parts, then by size.
void MarkdownLayoutCoordinator::installBestLayout() {
    auto* host = this->host();
    if (!host || holdsInstalled_) {
        return;
    }
    if (installedLayout_ && isLiveResizing() && characterCount_ >= liveResizeHoldLimit) {
        return;
    }
    const Size bounds = host->bounds();
    std::vector<std::shared_ptr<MarkdownContentLayout>> candidates;
    for (auto& layout : heldLayouts()) {
        if (isUsable(*layout)) {
            candidates.push_back(std::move(layout));
        }
    }
    // A layout of the current text beats the one of an older text still on screen, even while the host keeps the
    // older one's size: that size is only held until the new layout is in.
    if (std::ranges::any_of(candidates, [&](const auto& each) { return each->content() == content_; })) {
        std::erase_if(candidates, [&](const auto& each) { return each->content() != content_; });
    }
    // A first part only stands in for its whole.
    if (std::ranges::any_of(candidates, [](const auto& each) { return !each->isFirstPart(); })) {
        std::erase_if(candidates, [](const auto& each) { return each->isFirstPart(); });
    }
    std::shared_ptr<MarkdownContentLayout> chosen;
    for (const auto& candidate : candidates) {
        // Both sides may differ by up to 1, so a host 320 wide matches a layout that uses 319.4,
        // given a like height.
        if (std::abs(candidate->usedWidth() - bounds.width) <= 1 &&
            std::abs(candidate->height() - bounds.height) <= 1) {
            chosen = candidate;
            break;
        }
    }
    // The layout of the view's own width is on its way: another width's would be drawn in it until then.
    if (!chosen && viewWidth_ && preparations_.contains(*viewWidth_)) {
        return;
    }
    if (!chosen) {
        // Otherwise the widest layout that fits is taken. For a host 400 wide and used widths of
        // 250, 380 and 420 that is 380, as 420 is over 401. If none fits, the screen stays as it
        // is.
        for (const auto& candidate : candidates) {
            if (candidate->usedWidth() <= bounds.width + 1 &&
                (!chosen || candidate->usedWidth() > chosen->usedWidth())) {
                chosen = candidate;
            }
        }
    }
    if (chosen) {
        install(chosen);
    }
}

void MarkdownLayoutCoordinator::install(const std::shared_ptr<MarkdownContentLayout>& layout) {
    if (layout == installedLayout_) {
        return;
    }
    adopt(*layout);
    // The field is replaced before the old layout is released, as it would otherwise still count
    // as held. An old layout that is also remembered for some width keeps its adopter.
    auto previous = std::exchange(installedLayout_, layout);
    releaseIfUnheld(previous);
    if (auto* host = this->host()) {
        place(layout, *host, style_, this);
    }
    keepOnlyInstalled();
    pushIfCurrent(layout);
}

// Calls push on a later main-actor turn, not in the middle of a size question or layout pass. The
// identity is the coordinator's at the time of queuing, so the call is dropped if the text, style
// or colours change before its turn.
void MarkdownLayoutCoordinator::pushIfCurrent(const std::shared_ptr<MarkdownContentLayout>& layout) {
    std::weak_ptr<MarkdownLayoutCoordinator> weak = weak_from_this();
    Platform::Concurrency::MainActor::enqueue([weak, layout, identity = identity_] {
        const auto self = weak.lock();
        if (self && self->identity_ == identity && self->push) {
            self->push(layout);
        }
    });
}

// Clears just the adopter marks; the fields keep the layouts, so reclaimLayouts() can take back
// those no other host has adopted meanwhile.
void MarkdownLayoutCoordinator::releaseAdoptions() {
    for (const auto& layout : heldLayouts()) {
        if (isAdoptedByHost(*layout)) {
            layout->clearAdopter();
        }
    }
}

// Free layouts are adopted again, and those another host has taken are forgotten in every field.
// With neither an adopter nor a living host a layout is kept as it is.
void MarkdownLayoutCoordinator::reclaimLayouts() {
    const auto identity = hostIdentity();
    bool forgotten = false;
    for (const auto& layout : heldLayouts()) {
        const auto adopter = layout->adopter();
        if (!adopter && identity) {
            layout->setAdopter(identity);
        } else if (adopter != identity || !identity) {
            if (!adopter && !identity) {
                continue;
            }
            forgotten = true;
            for (auto* field : {&ideal_, &lastReportedLayout_, &installedLayout_}) {
                if (*field == layout) {
                    field->reset();
                }
            }
            std::erase_if(fittedByWidth_, [&](const auto& entry) { return entry.second == layout; });
        }
    }
    auto* host = this->host();
    // The last asked width, or the host's own if there was none, is asked again so that a
    // replacement is found, made or prepared; the layout pass then installs what is ready.
    if (forgotten && host) {
        (void)sizeThatFits(lastProposedWidth_.value_or(host->bounds().width));
        host->setNeedsLayout();
    }
}

// Gives up the layouts remembered for widths that are not on screen, but keeps the ideal one. With
// nothing installed it releases nothing.
void MarkdownLayoutCoordinator::releaseUnshownLayouts() {
    if (!installedLayout_) {
        return;
    }
    std::vector<std::shared_ptr<MarkdownContentLayout>> released;
    std::erase_if(fittedByWidth_, [&](auto& entry) {
        if (entry.second == installedLayout_) {
            return false;
        }
        released.push_back(std::move(entry.second));
        return true;
    });
    if (lastReportedLayout_ != installedLayout_ && lastReportedLayout_ != ideal_) {
        // The installed layout takes the place of the last reported one, so the field does not go
        // on holding the released layout.
        released.push_back(std::exchange(lastReportedLayout_, installedLayout_));
    }
    for (const auto& layout : released) {
        releaseIfUnheld(layout);
    }
}

std::vector<MarkdownTextRange>
MarkdownLayoutCoordinator::willChangeSelection(const std::vector<MarkdownTextRange>& /*old*/,
                                               const std::vector<MarkdownTextRange>& proposed) {
    // Works on the layout on screen, which may be null, and not on the last reported one. The
    // qualified name reaches the free function; unqualified, it would find this method.
    return RuvoDesignKit::willChangeSelection(installedLayout_.get(), proposed);
}

bool MarkdownLayoutCoordinator::clickedOnLink(std::string_view link, std::size_t index) {
    // An unset openURL is passed as a null pointer, so the free function can tell that there is no
    // handler.
    return RuvoDesignKit::clickedOnLink(openURL ? &openURL : nullptr, link, index);
}

} // namespace RuvoDesignKit
