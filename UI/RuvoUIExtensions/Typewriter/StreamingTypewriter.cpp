#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace RuvoUIExtensions {

using Platform::Concurrency::Clock;
using Platform::Concurrency::Duration;
using Platform::Concurrency::MainActor;

/// A strong reference to the typewriter that is always let go on the main thread: off it, the reference is handed
/// to a main-thread job that drops it.
class StreamingTypewriter::Reference {
public:
    Reference() = default;
    explicit Reference(std::shared_ptr<StreamingTypewriter> typewriter) : typewriter_(std::move(typewriter)) {}
    Reference(const Reference&) = default;
    Reference(Reference&& other) noexcept = default;
    Reference& operator=(Reference other) noexcept {
        std::swap(typewriter_, other.typewriter_);
        return *this;
    }
    ~Reference() { reset(); }

    void reset() {
        if (!typewriter_) {
            return;
        }
        if (MainActor::isCurrent()) {
            typewriter_.reset();
        } else {
            MainActor::enqueue([typewriter = std::move(typewriter_)] {});
        }
    }

    [[nodiscard]] std::weak_ptr<StreamingTypewriter> weak() const { return typewriter_; }
    explicit operator bool() const { return bool(typewriter_); }
    StreamingTypewriter* operator->() const { return typewriter_.get(); }

private:
    std::shared_ptr<StreamingTypewriter> typewriter_;
};

namespace {

/// True when `prefix` is `text`'s first characters: its bytes begin `text` and end on a character boundary of it.
bool beginsWith(std::string_view text, const std::vector<std::size_t>& boundaries, std::string_view prefix) {
    return text.starts_with(prefix) && std::binary_search(boundaries.begin(), boundaries.end(), prefix.size());
}

double catchUpTicksFor(Duration tickInterval) {
    // In attoseconds, so that a tick that divides 0.6 s gives a whole count exactly.
    const double ratio =
        double(Duration::milliseconds(600).totalAttoseconds()) / double(tickInterval.totalAttoseconds());
    return std::max(ratio, 1.0);
}

} // namespace

std::shared_ptr<StreamingTypewriter> StreamingTypewriter::make(Duration tickInterval,
                                                               std::shared_ptr<const Clock> clock) {
    return std::shared_ptr<StreamingTypewriter>(new StreamingTypewriter(tickInterval, std::move(clock)));
}

StreamingTypewriter::StreamingTypewriter(Duration tickInterval, std::shared_ptr<const Clock> clock)
    : tickInterval_(tickInterval), catchUpTicks_(catchUpTicksFor(tickInterval)), clock_(std::move(clock)) {}

StreamingTypewriter::~StreamingTypewriter() = default;

double StreamingTypewriter::catchUpRate() const {
    return std::max(double(characterCount() - displayedCharacters_) / catchUpTicks_, 1.0);
}

// Observers run inside `setNewValueIfChanged` and may let the last owner go: the operations that write on after it
// keep the typewriter alive for the call.

void StreamingTypewriter::stream(std::string text) {
    const auto self = shared_from_this();
    setNewValueIfChanged(true, isActive_);
    onDrained_ = nullptr;
    retarget(std::move(text));
    startRevealIfNeeded();
}

void StreamingTypewriter::seed(std::string text) {
    const auto self = shared_from_this();
    setNewValueIfChanged(true, isActive_);
    onDrained_ = nullptr;
    setTarget(std::move(text));
    displayedCharacters_ = characterCount();
    setNewValueIfChanged(targetText_, displayedText_);
}

void StreamingTypewriter::finish(std::string text, Completion then) {
    if (!isActive_.get()) {
        if (then) {
            then();
        }
        return;
    }
    retarget(std::move(text));
    onDrained_ = std::move(then);
    startRevealIfNeeded();
}

void StreamingTypewriter::stop() {
    const auto self = shared_from_this();
    if (revealTask_) {
        revealTask_->cancel();
        revealTask_.reset();
    }
    setNewValueIfChanged(false, isActive_);
    onDrained_ = nullptr;
    charactersPerTick_ = 1.0;
    lastChunkLength_ = 0;
    setTarget(std::string());
    displayedCharacters_ = 0;
    setNewValueIfChanged(std::string(), displayedText_);
}

void StreamingTypewriter::freeze() {
    const auto self = shared_from_this();
    if (revealTask_) {
        revealTask_->cancel();
        revealTask_.reset();
    }
    setNewValueIfChanged(false, isActive_);
    onDrained_ = nullptr;
}

void StreamingTypewriter::setTarget(std::string text) {
    characters_ = TypewriterCharacters::grown(text, targetText_, std::move(characters_));
    targetText_ = std::move(text);
}

void StreamingTypewriter::retarget(std::string text) {
    // The same target again: what is shown stays, and a long text's characters are not counted again.
    if (text == targetText_) {
        return;
    }
    const std::string_view shown = std::string_view(targetText_).substr(0, displayedIndex());
    // Whether `text` cuts back what is shown, told by the old target's characters before they grow in place.
    const bool cutBack = text != shown && beginsWith(shown, characters_.boundaries, text);
    TypewriterCharacters next = TypewriterCharacters::grown(text, targetText_, std::move(characters_));
    const std::size_t nextCount = next.count();
    std::size_t shownCharacters = 0;
    bool displayChanges = false;
    if (text == shown) {
        shownCharacters = nextCount;
    } else if (cutBack) {
        // Cut back to a strict prefix at once, without a tick.
        shownCharacters = nextCount;
        displayChanges = true;
    } else if (beginsWith(text, next.boundaries, shown)) {
        shownCharacters = std::size_t(std::lower_bound(next.boundaries.begin(), next.boundaries.end(), shown.size()) -
                                      next.boundaries.begin());
    } else {
        // Diverged: start over from nothing, slowly.
        displayChanges = true;
        charactersPerTick_ = 1.0;
        lastChunkLength_ = 0;
    }
    targetText_ = std::move(text);
    characters_ = std::move(next);
    displayedCharacters_ = shownCharacters;
    if (displayChanges) {
        setNewValueIfChanged(targetText_.substr(0, displayedIndex()), displayedText_);
    }
}

void StreamingTypewriter::startRevealIfNeeded() {
    if (revealTask_) {
        return;
    }
    if (isCaughtUp()) {
        if (Completion drained = std::exchange(onDrained_, nullptr)) {
            drained();
        }
        return;
    }
    charactersPerTick_ = std::min(charactersPerTick_, catchUpRate());
    // Nothing is left to check before the first sleep: this call has just seen a backlog.
    revealTask_.emplace([reference = Reference(shared_from_this()), clock = clock_, tick = tickInterval_]() mutable {
        reveal(std::move(reference), std::move(clock), tick);
    });
}

void StreamingTypewriter::reveal(Reference reference, std::shared_ptr<const Clock> clock, Duration tickInterval) {
    const Platform::Concurrency::TaskContext self = Platform::Concurrency::TaskContext::current();
    const std::weak_ptr<StreamingTypewriter> weak = reference.weak();
    try {
        while (reference) {
            clock->sleepUntil(clock->now() + tickInterval, Duration::zero());
            // The tick, the letting go of the reference and the next caught-up check form one main-thread step. The
            // job owns the reference, so it is let go on the main thread also when this wait is cancelled: the body
            // then either never runs or finds the task cancelled and touches nothing.
            reference = MainActor::run([self, weak, typewriter = std::move(reference)]() mutable -> Reference {
                if (self.isCancelled()) {
                    return {};
                }
                typewriter->revealTick();
                typewriter.reset(); // frees the typewriter here when its owners have let it go
                const std::shared_ptr<StreamingTypewriter> again = weak.lock();
                if (!again) {
                    return {};
                }
                if (again->isCaughtUp()) {
                    again->revealEnded();
                    return {};
                }
                return Reference(again);
            });
        }
    } catch (const Platform::Concurrency::CancellationError&) {
        // Stopped or frozen: the state belongs to whatever runs next.
    }
}

void StreamingTypewriter::revealEnded() {
    revealTask_.reset();
    if (Completion drained = std::exchange(onDrained_, nullptr)) {
        drained();
    }
}

void StreamingTypewriter::revealTick() {
    if (isCaughtUp()) {
        return;
    }
    const double target = catchUpRate();
    const double current = charactersPerTick_;
    double next = 0;
    if (target > current) {
        next = std::min(std::max(current, double(lastChunkLength_)) * 1.6, current + (target - current) * 0.5);
    } else {
        next = current + (target - current) * 0.05;
    }
    charactersPerTick_ = std::max(next, 1.0);
    const auto wanted = std::min(std::size_t(std::ceil(charactersPerTick_)), maxCharactersPerTick);

    std::size_t end = displayedCharacters_;
    const std::size_t limit = std::min(characterCount(), displayedCharacters_ + maxCharactersPerTick);
    while (end - displayedCharacters_ < wanted && end < limit) {
        end = tokenEnd(end, limit);
    }
    if (end > displayedCharacters_) {
        lastChunkLength_ = end - displayedCharacters_;
        displayedCharacters_ = end;
        displayedText_.set(targetText_.substr(0, displayedIndex()));
    }
}

std::size_t StreamingTypewriter::tokenEnd(std::size_t after, std::size_t limit) const {
    std::size_t position = after;
    if (!characters_.whitespace[position]) {
        while (position < limit && !characters_.whitespace[position]) {
            ++position;
        }
    }
    while (position < limit && characters_.whitespace[position]) {
        ++position;
    }
    return position;
}

} // namespace RuvoUIExtensions
