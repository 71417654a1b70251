#pragma once

#include <RuvoDesignKit/Markdown/MarkdownFadeTarget.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextRange.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/RichText/Color.hpp>
#include <Platform/Views/ColorScheme.hpp>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

/// Fades newly appended text in: each revealed range is painted with faded copies of its own colours and brought to
/// full colour in three steps 40 ms apart. The paint lives on the target's overlays; the text is never changed.
/// Main thread only; the step tasks sleep on their own threads and land their steps on the main actor.
class MarkdownRevealFade {
public:
    struct Piece {
        int id = 0;
        MarkdownTextRange range;
        /// 0 to 2 while the piece lives.
        int step = 0;

        friend bool operator==(const Piece&, const Piece&) = default;
    };

    static constexpr std::array<double, 3> stepAlphas{0.25, 0.55, 0.8};
    static constexpr double stepInterval = 0.04;

    explicit MarkdownRevealFade(std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~MarkdownRevealFade();
    MarkdownRevealFade(const MarkdownRevealFade&) = delete;
    MarkdownRevealFade& operator=(const MarkdownRevealFade&) = delete;

    /// Starts fading `range` of `target`, whose uncoloured text takes `defaultColor`; colours resolve for `scheme`.
    /// A range beyond the target's text resets the fade instead.
    void reveal(MarkdownTextRange range, const std::shared_ptr<MarkdownFadeTarget>& target,
                const Platform::RichText::Color& defaultColor, Platform::Views::ColorScheme scheme);
    /// Stops every step and removes all paint.
    void reset();

    /// The range of `newText` appended to `oldText`, which may have replaced the old text's trailing white space;
    /// none when the new text does not continue the old one.
    [[nodiscard]] static std::optional<MarkdownTextRange> appendedRange(std::string_view oldText,
                                                                        std::string_view newText);

    /// The pieces still fading, oldest first.
    [[nodiscard]] const std::vector<Piece>& pieces() const;
    [[nodiscard]] int nextPieceID() const;
    /// Step tasks not yet finished.
    [[nodiscard]] std::size_t taskCount() const;

private:
    struct State;
    static void advance(State& state, int pieceID);
    static void scheduleSteps(const std::shared_ptr<State>& state, int pieceID);
    static void applyFade(State& state, MarkdownTextRange range, double alpha, MarkdownFadeTarget& target);
    static void removeFade(const std::vector<Piece>& pieces, MarkdownFadeTarget& target);
    static void paintAll(State& state, MarkdownFadeTarget& target);

    // Shared with the step tasks, which hold it weakly.
    std::shared_ptr<State> state_;
};

} // namespace RuvoDesignKit
