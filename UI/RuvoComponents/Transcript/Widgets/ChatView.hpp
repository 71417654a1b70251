#pragma once

#include <RuvoComponents/Transcript/TranscriptLayout.hpp>

#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>

#include <Platform/Views/Animation.hpp>

#include <QPoint>
#include <QPointer>
#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QVariantAnimation;

namespace RuvoComponents {

class ChatGradientMask;
class ChatViewModel;
class ClearChatButton;

/// The live transcript of one chat: the rows of `TranscriptLayout` stacked top to bottom in a scroll view that
/// rests at its bottom, keeps its distance from the bottom as the content grows, and scrolls to the newest row when
/// the view model asks. Rows enter and leave with an offset and a fade when the view model changes them inside an
/// animation. Loads the history when shown. Reads the window form from its environment. Rows far outside the
/// viewport keep no painted surfaces, and message rows farther still keep no widgets at all, only their place and
/// measured height: they are built again from their view models when they come near. A message of a text laid out at
/// one width only keeps none as soon as it is far, as its layout holds a hundred megabytes or more. So what the toolkit
/// does over the whole window (each graphics effect's drawing, each event every row watches) and the memory the rows
/// hold go with the rows near the viewport, not with the chat's length. A long history is built from its newest rows
/// up, a few rows per pass of the event loop, so the newest rows show and input is answered at once; the column's
/// measured height is the whole transcript's once every row is in.
class ChatView final : public QScrollArea {
public:
    using EmptyStateContent = std::function<QWidget*()>;
    using ReportContentLayout =
        std::function<void(const RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout&)>;

    static constexpr double minimalVisibleHeight = 250;
    static constexpr double scrollSeconds = 0.3;
    /// Rows built in one pass of the event loop beyond those that fill the viewport.
    static constexpr int rowsPerPass = 6;

    /// `emptyStateContent`, when given, builds the empty-state row each time it appears; `topContentInset` is
    /// extra scrollable room above the first row.
    ChatView(std::shared_ptr<ChatViewModel> viewModel, EmptyStateContent emptyStateContent, double topContentInset,
             ReportContentLayout reportContentLayout, QWidget* parent = nullptr);
    ~ChatView() override;

    [[nodiscard]] const std::shared_ptr<ChatViewModel>& viewModel() const { return viewModel_; }
    /// The widgets of the rows that have one, top to bottom, leaving ones excluded.
    [[nodiscard]] std::vector<QWidget*> rowWidgets() const;
    /// The rows built so far, with a widget or without.
    [[nodiscard]] std::size_t rowCount() const { return placed_.size(); }
    /// Scrolls a page up or down, as the reader's own scroll: a running scroll to the bottom stops.
    void scrollByPage(bool up);
    /// None while the row lies far from the viewport.
    [[nodiscard]] QWidget* rowWidget(const std::string& id) const;
    /// The companion clear button; none in the classic form.
    [[nodiscard]] ClearChatButton* clearButton() const { return clearButton_; }
    /// The companion fade over the transcript; hidden in the classic form.
    [[nodiscard]] ChatGradientMask* gradientMask() const { return mask_; }
    [[nodiscard]] QWidget* column() const { return widget(); }
    /// Ends every running row transition and scroll at its end state.
    void finishTransitions();
    /// Rows of the transcript not built yet: a long history comes in over several passes of the event loop.
    [[nodiscard]] std::size_t pendingRowCount() const { return pendingRows_; }
    /// Builds the widgets of the rows that reach between `top` and `bottom` of the column again, for a key that moves
    /// the focus there; those that stay far from the viewport and the focus let them go again at the next look.
    void attachRowsWithin(int top, int bottom);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        std::string id;
        /// None while the row is far: it is built again from `kind` and `viewModel` when it comes near.
        QWidget* widget = nullptr;
        TranscriptRow::Kind kind = TranscriptRow::Kind::message;
        std::shared_ptr<ChatMessageViewModel> viewModel;
        double removalOffset = 0;
        /// Visual offset and opacity of a running transition.
        double offset = 0;
        QPointer<QVariantAnimation> transition;
        /// The row lies far outside the viewport and its surfaces let their paint go.
        bool isFar = false;
        /// Its content changed size since it was last measured.
        bool needsMeasure = true;
        /// The width it was given and the height it took, and its top in the column with no transition offset.
        int width = 0;
        int height = 0;
        double top = 0;
        double gapAbove = 0;
        double gapBelow = 0;
        /// Its place in `placed_`, the last read that found it in the list, and whether a new view model under its
        /// identity replaces it.
        std::size_t index = 0;
        std::uint64_t seen = 0;
        bool isReplaced = false;
        /// Where the reader was in each capped part of it (a long message's bubble) when its widget went, in the order
        /// of its children: the widget built again keeps them as its content comes to its size.
        std::vector<RuvoDesignKit::ScrollPlace> places;
        /// Its widget was built again as it came near: what it does below the viewport leaves the screen as it is.
        bool isRestored = false;
        /// Looked at in the current pass over the rows near the viewport.
        bool isInBand = false;
        /// Where the stack last moved its widget; only the stack moves it.
        std::optional<QPoint> placedAt;
    };

    /// Reads the rows (tracking them for the next change) and follows them.
    void refresh(std::optional<Platform::Views::Animation> animation);
    /// Lets every row go and builds them again, for a new form.
    void rebuildRows();
    /// Builds the newest rows not built yet: at least `limit` of them (when there are so many) and as many as fill
    /// `fillHeight`; the rest follow on later passes of the event loop.
    void buildPending(std::size_t limit, double fillHeight, const std::optional<Platform::Views::Animation>& animation);
    void buildPendingLater();
    Row& build(const TranscriptRow& row, const std::optional<Platform::Views::Animation>& animation);
    /// Gives the row the column's width (or the more it needs) and the height it takes at that width.
    void measure(Row& row, int columnWidth);
    void forget(const Row& row);
    [[nodiscard]] QWidget* makeRowWidget(TranscriptRow::Kind kind, const std::shared_ptr<ChatMessageViewModel>& model);
    /// Makes the row's widget and puts it in the column, on top of the stack: the caller stacks it in list order. It
    /// tells assistive tools nothing until it is revealed.
    void attach(Row& row);
    [[nodiscard]] QWidget* makeEmptyState();
    void enter(const std::string& id, Row& row, double listOffset, const Platform::Views::Animation& animation);
    void leave(const Row& row, const Platform::Views::Animation& animation);
    void layoutRows();
    void layoutRowsLater();
    /// Measures the rows that need it, gives each its place in the column and sizes the column; the stack's height.
    double stackRows(const RuvoDesignKit::WindowForm& form, const TranscriptColumnFrame& frame);
    /// The range of `placed_` whose rows reach into the band from `top` to `bottom` of the column, found by their
    /// places rather than by visiting every row.
    [[nodiscard]] std::pair<std::size_t, std::size_t> rowsWithin(double top, double bottom) const;
    /// Rows more than a viewport's height away let their surfaces' paint and their graphics effects' images go, and
    /// their texts the layouts of widths they do not show: a long chat would otherwise keep an image of every bubble,
    /// tool row and card it ever drew, and a layout of every reply at each width it was measured at as it was made.
    /// They paint again when they come near.
    void releaseFarPaint();
    static void releasePaint(QWidget& row);
    /// One look over the rows near the viewport, as `releaseFarPaint` describes.
    void lookAtRows();
    /// Lets a far message row's widget go, unless it lies near the focus or is moving; whether it has none now.
    bool release(Row& row, const QRect& nearFocus);
    /// Tells assistive tools of a row that came near (or took the focus) for the first time since it was built.
    static void reveal(const Row& row);
    /// The row whose widget holds `widget`.
    [[nodiscard]] Row* rowHolding(const QWidget* widget) const;
    /// Builds a released row's widget again where the row lies; a height it takes at a width it was not measured at
    /// moves what lies above it, never what is on screen.
    void restore(Row& row);
    /// Keeps what is on screen in place when a row at `top` of the column changes its height by `change`.
    void keepInView(int top, int change);
    /// Where the row lies in the column, from its place in the stack.
    [[nodiscard]] QRect placeOf(const Row& row) const;
    void scrollToBottom();
    void applyForm();

    std::shared_ptr<ChatViewModel> viewModel_;
    EmptyStateContent emptyStateContent_;
    double topContentInset_;
    ReportContentLayout reportContentLayout_;
    std::vector<TranscriptRow> layout_;
    /// The built row of each entry of `layout_`, none for one not built yet.
    std::vector<Row*> resolved_;
    /// Node-based: a row keeps its address while others come and go.
    std::unordered_map<std::string, Row> rows_;
    /// The built rows in the order of `layout_`; rows not built yet are left out.
    std::vector<Row*> placed_;
    /// The rows by their widgets, for the size changes their widgets report.
    std::unordered_map<const QObject*, Row*> byWidget_;
    /// The rows that were near the viewport at the last look, and rows built since, whose distance is not known yet.
    std::vector<Row*> near_;
    std::vector<Row*> unplaced_;
    /// The column width the rows were measured at, and where the top of the stack lies in the column.
    int measuredWidth_ = -1;
    double base_ = 0;
    /// Counts the reads of the rows: a change seen by an older read than the last is one the last read saw too.
    std::uint64_t readCount_ = 0;
    std::size_t pendingRows_ = 0;
    bool buildQueued_ = false;
    std::vector<Row> leaving_;
    /// The places inside the rows that a rebuild let go, taken by each row as it is built again.
    std::unordered_map<std::string, std::vector<RuvoDesignKit::ScrollPlace>> rebuiltPlaces_;

    ClearChatButton* clearButton_ = nullptr;
    ChatGradientMask* mask_ = nullptr;
    std::uint64_t lastTrigger_ = 0;
    std::optional<RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout> reported_;
    QPointer<QVariantAnimation> scroll_;
    QMetaObject::Connection focusWatch_;
    /// Whether `scroll_` itself is moving the bar.
    bool isGliding_ = false;
    bool isCompanion_ = true;
    bool relayoutPending_ = false;
    /// A row built again took another height than the one it was stacked with.
    bool restoredResized_ = false;
    /// How far above the bottom the reader is. Only a scroll moves it: a viewport that gets shorter widens the range
    /// under an unchanged offset, which would hide the bottom rows if it were read from the bar.
    int fromBottom_ = 0;
    /// Set while the stack is laid out, whose own moves of the offset keep `fromBottom_`.
    bool isLayingOut_ = false;
    /// Rows are being built, let go or looked at. What their widgets do meanwhile (a row's hiding moves the focus,
    /// whose control scrolls into view) may ask for another look or a refresh: they run once the change is done,
    /// never inside it, so no row is let go or built twice over and no list is changed under a loop over it.
    int changingRows_ = 0;
    bool lookAgain_ = false;
};

} // namespace RuvoComponents
