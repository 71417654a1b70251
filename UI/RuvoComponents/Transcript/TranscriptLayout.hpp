#pragma once

#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoComponents {

class ChatViewModel;

/// One visual row of the transcript column, with the space the column leaves above and below it.
struct TranscriptRow {
    enum class Kind { message, emptyState, typing, bottomAnchor };

    Kind kind = Kind::message;
    /// The message identifier; the fixed identities below for the other kinds.
    std::string id;
    /// Message rows only.
    std::shared_ptr<ChatMessageViewModel> viewModel;
    double gapAbove = 0;
    double gapBelow = 0;
    /// Vertical offsets, in points, that a row enters from and leaves to, with a fade.
    double insertionOffset = 0;
    double removalOffset = 0;

    friend bool operator==(const TranscriptRow&, const TranscriptRow&) = default;
};

/// The horizontal place of the column inside the view.
struct TranscriptColumnFrame {
    double x = 0;
    double width = 0;

    friend bool operator==(const TranscriptColumnFrame&, const TranscriptColumnFrame&) = default;
};

/// Turns the chat view model's state and the window form into the transcript's rows, top to bottom: oldest message
/// first, the empty state, the typing row, then the bottom anchor the view scrolls to.
class TranscriptLayout {
public:
    /// The length the paddings and the companion fade derive from.
    static constexpr double fadeDistance = 25;
    /// The least height of the transcript its host should leave visible.
    static constexpr double minimalVisibleHeight = 250;
    static constexpr std::string_view bottomAnchorID = "bottomAnchor";
    static constexpr std::string_view typingRowID = "typingIndicator";
    static constexpr std::string_view emptyStateRowID = "emptyState";
    static constexpr double bottomAnchorHeight = 1;
    static constexpr double classicMaxColumnWidth = 728;
    static constexpr double classicSideMargin = 40;
    /// The trailing room beside an assistant bubble in the classic form, and the leading room before a user bubble.
    [[nodiscard]] static double bubbleSpacer(RuvoDesignKit::WindowForm form) { return form.isClassic() ? 90 : 0; }

    /// Computes the hidden set once and derives every row from it.
    [[nodiscard]] static std::vector<TranscriptRow> rows(const ChatViewModel& model, RuvoDesignKit::WindowForm form);

    /// Space inside the column above its first row.
    [[nodiscard]] static double columnTopPadding(RuvoDesignKit::WindowForm form);
    /// Space inside the column below its last row.
    [[nodiscard]] static double columnBottomPadding(RuvoDesignKit::WindowForm form);
    /// Companion: exactly 380 wide at the leading edge; classic: at most 728, 40 from each side, centred.
    [[nodiscard]] static TranscriptColumnFrame columnFrame(RuvoDesignKit::WindowForm form, double viewWidth);
    /// The least width of the view: the companion input width; none in the classic form.
    [[nodiscard]] static double minimumViewWidth(RuvoDesignKit::WindowForm form);
    /// The least view width whose column holds a confirmation card whole: the card's fixed width, and in the
    /// classic form the side margins beside it. A host that keeps its view at least this wide cuts no card.
    [[nodiscard]] static double cardHoldingViewWidth(RuvoDesignKit::WindowForm form);

    /// The fade mask's four stop locations, from the visual bottom (0) to the visual top (1): the fade over
    /// `fade` points (at most 16 % of `height`) at the bottom and over twice that at the top.
    [[nodiscard]] static std::array<double, 4> maskStops(double height, double fade = fadeDistance);
};

} // namespace RuvoComponents
