/*
 * Fades text in by painting temporary colours over it, step by step. Each reveal records its range
 * as a piece, paints it at the lowest alpha and starts a task that sleeps between steps and queues
 * each one on the main actor, where the piece moves on, is repainted and finally loses its paint.
 * Pieces and tasks share an id, and a step takes effect only while its task is still listed, so
 * removing the entry also disarms steps already queued. The tasks hold the shared state weakly, so
 * they do not keep it alive.
 */
#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>

#include <RuvoDesignKit/Markdown/MarkdownUTF16Index.hpp>
#include <RuvoDesignKit/Tokens/ColorCatalog.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoDesignKit {

using Platform::RichText::Color;
namespace Unicode = Platform::Foundation::Unicode;

struct MarkdownRevealFade::State {
    std::map<int, Platform::Concurrency::Task<void>> tasks;
    // Keeps counting across resets, so a step queued before a reset can never match a piece made
    // after it.
    int nextPieceID = 0;
    // Held weakly, so a fade does not keep its target alive; once the target is gone there is no
    // paint left to remove.
    std::weak_ptr<MarkdownFadeTarget> fadedTarget;
    std::vector<Piece> pieces;
    Color defaultColor = Color::system(Platform::RichText::SystemColor::textColor);
    Platform::Views::ColorScheme appearance = Platform::Views::ColorScheme::light;
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
};

MarkdownRevealFade::MarkdownRevealFade(std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : state_(std::make_shared<State>()) {
    state_->clock = std::move(clock);
}

// Pending steps end on their own without effect: they hold the state weakly.
MarkdownRevealFade::~MarkdownRevealFade() = default;

const std::vector<MarkdownRevealFade::Piece>& MarkdownRevealFade::pieces() const {
    return state_->pieces;
}
int MarkdownRevealFade::nextPieceID() const {
    return state_->nextPieceID;
}
std::size_t MarkdownRevealFade::taskCount() const {
    return state_->tasks.size();
}

// Compares whole characters by canonical equivalence, after dropping the old text's trailing white
// space. From "Hi\n" to "Hi you" the old text trims to "Hi", both characters match, and the range
// is location 2, length 4, in UTF-16 units.
std::optional<MarkdownTextRange> MarkdownRevealFade::appendedRange(std::string_view oldText, std::string_view newText) {
    if (oldText.empty()) {
        return std::nullopt;
    }
    auto oldCharacters = Unicode::graphemes(oldText);
    const auto newCharacters = Unicode::graphemes(newText);
    // The new text must have more characters than the untrimmed old one, which also keeps every
    // index in the comparison below within bounds.
    if (newCharacters.size() <= oldCharacters.size()) {
        return std::nullopt;
    }
    while (!oldCharacters.empty()) {
        std::size_t offset = 0;
        if (!Unicode::isWhitespaceOrNewline(Unicode::detail::decodeScalar(oldCharacters.back(), offset))) {
            break;
        }
        oldCharacters.pop_back();
    }
    // Old text of white space alone gives nothing to match, and last below needs at least one
    // character.
    if (oldCharacters.empty()) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < oldCharacters.size(); ++index) {
        if (!Unicode::equivalent(oldCharacters[index], newCharacters[index])) {
            return std::nullopt;
        }
    }
    const auto& last = oldCharacters.back();
    // The characters are views into oldText, so the end of the last one gives the trimmed length
    // in bytes. It is then converted, since a character of four bytes can take two UTF-16 units.
    const std::size_t trimmedBytes = static_cast<std::size_t>(last.data() + last.size() - oldText.data());
    const std::size_t location = MarkdownUTF16Index::length(oldText.substr(0, trimmedBytes));
    return MarkdownTextRange{location, MarkdownUTF16Index::length(newText) - location};
}

void MarkdownRevealFade::reveal(MarkdownTextRange range, const std::shared_ptr<MarkdownFadeTarget>& target,
                                const Color& defaultColor, Platform::Views::ColorScheme scheme) {
    auto& state = *state_;
    if (!target || target->textLength() < range.end()) {
        reset();
        return;
    }
    // Only the paint leaves the old target. The pieces stay, and those that fit within the new
    // target's text go on fading there.
    if (const auto faded = state.fadedTarget.lock(); faded && faded != target) {
        removeFade(state.pieces, *faded);
    }
    state.fadedTarget = target;
    state.defaultColor = defaultColor;
    state.appearance = scheme;

    const std::size_t length = target->textLength();
    // The text may have become shorter since these pieces were made. With a length of 10, a piece
    // ending at 13 is dropped and one ending at 10 stays. Its task goes first, while the id is
    // still at hand.
    for (const auto& piece : state.pieces) {
        if (piece.range.end() > length) {
            if (const auto found = state.tasks.find(piece.id); found != state.tasks.end()) {
                found->second.cancel();
                state.tasks.erase(found);
            }
        }
    }
    std::erase_if(state.pieces, [length](const Piece& piece) { return piece.range.end() > length; });

    const int id = state.nextPieceID++;
    state.pieces.push_back({id, range, 0});
    // Painted before the first sleep, so the new text starts at the first alpha instead of showing
    // in full colour until the first step.
    paintAll(state, *target);
    scheduleSteps(state_, id);
}

// The paint is removed before the pieces are cleared, because their ranges say where it lies.
void MarkdownRevealFade::reset() {
    auto& state = *state_;
    for (auto& [id, task] : state.tasks) {
        task.cancel();
    }
    state.tasks.clear();
    if (const auto faded = state.fadedTarget.lock()) {
        removeFade(state.pieces, *faded);
    }
    state.fadedTarget.reset();
    state.pieces.clear();
}

// The task sleeps three times: after about 40 ms the piece moves to alpha 0.55, after 80 ms to
// 0.8, and after 120 ms its paint is removed.
void MarkdownRevealFade::scheduleSteps(const std::shared_ptr<State>& state, int pieceID) {
    std::weak_ptr<State> weak = state;
    // Captured on its own, so that the task can sleep without holding the state.
    auto clock = state->clock;
    state->tasks.insert_or_assign(pieceID, Platform::Concurrency::Task<void>([weak, clock, pieceID] {
                                      for (std::size_t step = 0; step < stepAlphas.size(); ++step) {
                                          // A cancelled sleep throws and ends the task.
                                          clock->sleepFor(Platform::Concurrency::Duration::milliseconds(40));
                                          if (Platform::Concurrency::isCancelled() || weak.expired()) {
                                              return;
                                          }
                                          // The state is read and changed only on the main actor;
                                          // the task's own thread does no more than check whether
                                          // it has expired.
                                          Platform::Concurrency::MainActor::enqueue([weak, pieceID] {
                                              const auto state = weak.lock();
                                              // A reset since the sleep cancelled the step.
                                              if (state && state->tasks.contains(pieceID)) {
                                                  advance(*state, pieceID);
                                              }
                                          });
                                      }
                                  }));
}

// Moves one piece a step on. Steps 1 and 2 repaint; step 3 is past the last alpha and ends the
// piece.
void MarkdownRevealFade::advance(State& state, int pieceID) {
    const auto found = std::ranges::find(state.pieces, pieceID, &Piece::id);
    if (found == state.pieces.end()) {
        state.tasks.erase(pieceID);
        return;
    }
    ++found->step;
    const auto faded = state.fadedTarget.lock();
    if (found->step < static_cast<int>(stepAlphas.size())) {
        if (faded && !state.pieces.empty()) {
            paintAll(state, *faded);
        }
        return;
    }
    // Copied, because erasing the piece invalidates found while its range is still needed.
    const Piece done = *found;
    state.pieces.erase(found);
    state.tasks.erase(pieceID);
    if (faded) {
        removeFade({done}, *faded);
        // Removal clears the whole range, including any part shared with a piece still fading, so
        // the remaining pieces are painted again.
        if (!state.pieces.empty()) {
            paintAll(state, *faded);
        }
    }
}

void MarkdownRevealFade::paintAll(State& state, MarkdownFadeTarget& target) {
    for (const auto& piece : state.pieces) {
        // The step is a valid index here: advance() erases a piece that reaches 3 before it
        // paints.
        applyFade(state, piece.range, stepAlphas[static_cast<std::size_t>(piece.step)], target);
    }
}

// Paints run by run, so that differently coloured text keeps its own hues as it fades.
void MarkdownRevealFade::applyFade(State& state, MarkdownTextRange range, double alpha, MarkdownFadeTarget& target) {
    for (const auto& run : target.foregroundRuns(range)) {
        // Resolved for the appearance first, since the fade needs actual components. The alphas
        // multiply: a colour at 0.5 in the 0.55 step is painted at 0.275.
        const Color resolved = ColorCatalog::resolve(run.color.value_or(state.defaultColor), state.appearance);
        target.setTemporaryForeground(
            run.range, Color::sRGB(resolved.red(), resolved.green(), resolved.blue(), resolved.alpha() * alpha));
    }
}

// Clamps each range to the current text, which may have shrunk since it was painted. With a length
// of 10, a piece from 8 to 13 clears 8 to 10, and one starting at 12 is skipped.
void MarkdownRevealFade::removeFade(const std::vector<Piece>& pieces, MarkdownFadeTarget& target) {
    const std::size_t length = target.textLength();
    for (const auto& piece : pieces) {
        const std::size_t start = std::min(piece.range.location, length);
        const std::size_t end = std::min(piece.range.end(), length);
        if (end > start) {
            target.removeTemporaryForeground({start, end - start});
        }
    }
}

} // namespace RuvoDesignKit
