#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>
#include <RuvoDesignKit/Markdown/MarkdownSelection.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/Size.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {

/// Renders a markdown source and lays it out at a width: the toolkit's text system in the program, a fake in tests.
/// A preparation that gets none leaves the text at its estimate.
class MarkdownLayoutMaker {
public:
    virtual ~MarkdownLayoutMaker() = default;
    /// Called on the main thread for a short text, and for a long one on `preparationExecutor()` when there is one.
    /// A make that sees its task cancelled may stop and give none.
    [[nodiscard]] virtual std::shared_ptr<MarkdownContentLayout> makeLayout(const std::string& content,
                                                                            const MarkdownStyle& style, double width,
                                                                            bool isIdealProbe,
                                                                            Platform::Views::ColorScheme scheme) = 0;
    /// Where long texts are laid out, off the main thread; none lays them out on a later main-thread turn.
    [[nodiscard]] virtual Platform::Concurrency::Executor* preparationExecutor() { return nullptr; }

    using FirstPart = std::function<void(std::shared_ptr<MarkdownContentLayout>)>;
    /// `makeLayout` that may first hand `firstPart`, on the same thread, a layout of the text's first part alone
    /// (`MarkdownContentLayout::isFirstPart()`), made in a fraction of the whole's time, which the view shows until
    /// the whole is laid out. Gives none by default.
    [[nodiscard]] virtual std::shared_ptr<MarkdownContentLayout>
    makeLayoutShowingStart(const std::string& content, const MarkdownStyle& style, double width, bool isIdealProbe,
                         Platform::Views::ColorScheme scheme, const FirstPart& firstPart) {
        (void)firstPart;
        return makeLayout(content, style, width, isIdealProbe, scheme);
    }
};

/// Decides, for one shown markdown text, which layout of it is measured, shown and kept: short texts are laid out
/// inside the size question, long ones by preparations off the main thread (on a later main-thread turn for a maker
/// without an executor) while the answer is an estimate or the layout on screen. Keeps layouts per width, shares them
/// through the process-wide caches (a layout's adopter names the one host that may show it), installs the best into the
/// host and pushes each installed or prepared layout to its owner on a later main-thread turn. The text view's
/// delegate. Main thread only; made as a shared object.
class MarkdownLayoutCoordinator final : public MarkdownTextDelegate,
                                        public std::enable_shared_from_this<MarkdownLayoutCoordinator> {
public:
    using SelectionCallback = std::function<void(const std::optional<MarkdownSelection>&)>;
    using Push = std::function<void(const std::shared_ptr<MarkdownContentLayout>&)>;

    static constexpr double probeWidth = 2000;
    static constexpr double liveResizeDebounceSeconds = 0.15;
    static constexpr std::size_t rememberedWidthLimit = 6;
    /// A long text that grows while a layout of it is on screen (a streaming reply's live tail) is laid out again
    /// only once this many times the last layout's time has passed, so its layouts take at most a third of the main
    /// thread however fast its pieces come; the layout then takes the text as it is by then.
    static constexpr int relayoutPauseFactor = 2;

    /// `liveResizeProbe` answers whether a live resize is going on; none asks the host.
    MarkdownLayoutCoordinator(bool fillsWidth, std::function<bool()> liveResizeProbe,
                              std::shared_ptr<const Platform::Concurrency::Clock> clock,
                              std::shared_ptr<MarkdownLayoutMaker> maker);
    ~MarkdownLayoutCoordinator() override;
    MarkdownLayoutCoordinator(const MarkdownLayoutCoordinator&) = delete;
    MarkdownLayoutCoordinator& operator=(const MarkdownLayoutCoordinator&) = delete;

    // Set by the owner on every update.
    MarkdownOpenURL openURL;
    Push push;
    std::size_t synchronousLimit = 4000;
    std::size_t liveResizeHoldLimit = 4000;
    /// Texts with at least this many characters (and laid out off the main thread) are laid out at one width only:
    /// the view's once it has told it, else the one last asked. They keep only that layout and the one on screen,
    /// and none at the probe width: each layout of such a text takes seconds and holds a hundred megabytes or more.
    std::size_t singleLayoutLimit = 64 * 1024;
    bool cachesLayouts = true;
    /// A single-layout text with nothing of it on screen shows its first part while the whole is laid out: for a
    /// view that shows a new text from its start (a transcript's reply read back).
    bool showsStartFirst = false;

    /// The host served; it must outlive the coordinator's use of it or be cleared first.
    void setHost(MarkdownContentHost* host);
    [[nodiscard]] MarkdownContentHost* host() const;
    /// Hands the host its layout, window and selection callbacks, each holding the coordinator weakly.
    void connectHost();

    void setOnSelection(SelectionCallback onSelection);
    /// A new text or style discards the layouts and preparations; the installed layout stays until replaced.
    void setContent(const std::string& content, const MarkdownStyle& style);
    /// Layouts hold resolved colours: a new scheme discards them as new content does.
    void setColorScheme(Platform::Views::ColorScheme scheme);

    /// The size for a proposed width (none: the natural size).
    [[nodiscard]] Platform::Views::Size sizeThatFits(std::optional<double> proposedWidth);
    /// The width the view has and sizes the host at, as opposed to the widths the toolkit asks about while it
    /// measures: its layout is made ahead of those.
    void setViewWidth(double width);
    /// Until the view tells its width, a layout prepared in the background is kept but not installed: for a view
    /// that is made before its owner sizes it.
    void awaitViewWidth() { awaitsViewWidth_ = true; }
    /// Installs the held layout that fits the host's bounds best.
    void installBestLayout();
    void cancelPreparations();
    /// From now on keeps the installed layout, even of an earlier text: every size asked is its size and nothing is
    /// laid out, what was under way cancelled. For a text kept on screen as it is until another view replaces it.
    void holdInstalledLayout();
    /// Window loss: every held layout this host adopted becomes free for others.
    void releaseAdoptions();
    /// Window gain: free layouts are taken back, those another host took are forgotten.
    void reclaimLayouts();
    /// Lets go of the layouts made for other widths than the one on screen, kept for a resize that comes back to
    /// them: a text out of sight keeps only the layout it draws and its natural one. Nothing while none is on screen.
    void releaseUnshownLayouts();

    // MarkdownTextDelegate
    [[nodiscard]] std::vector<MarkdownTextRange>
    willChangeSelection(const std::vector<MarkdownTextRange>& old,
                        const std::vector<MarkdownTextRange>& proposed) override;
    bool clickedOnLink(std::string_view link, std::size_t index) override;

    // For tests and the owner.
    [[nodiscard]] const std::string& content() const noexcept { return content_; }
    [[nodiscard]] const MarkdownStyle& style() const noexcept { return style_; }
    [[nodiscard]] std::size_t identity() const noexcept { return identity_; }
    [[nodiscard]] bool fillsWidth() const noexcept { return fillsWidth_; }
    [[nodiscard]] const std::shared_ptr<MarkdownContentLayout>& ideal() const noexcept { return ideal_; }
    [[nodiscard]] const std::map<double, std::shared_ptr<MarkdownContentLayout>>& fittedByWidth() const noexcept {
        return fittedByWidth_;
    }
    [[nodiscard]] const std::shared_ptr<MarkdownContentLayout>& lastReportedLayout() const noexcept {
        return lastReportedLayout_;
    }
    [[nodiscard]] const std::shared_ptr<MarkdownContentLayout>& installedLayout() const noexcept {
        return installedLayout_;
    }
    /// The widths being prepared.
    [[nodiscard]] std::vector<double> preparingWidths() const;
    [[nodiscard]] std::optional<double> lastProposedWidth() const noexcept { return lastProposedWidth_; }

private:
    struct Preparation {
        /// The wait before the layout is made: a live resize's debounce, or the pause of a text that keeps changing.
        std::optional<Platform::Concurrency::Task<void>> wait;
        std::uint64_t number;
        /// Paused: lays out the text current when it runs, so a new text keeps it instead of discarding it.
        bool followsContent = false;
        /// The make on the maker's executor, of the text current when it started.
        std::optional<Platform::Concurrency::Task<void>> making;

        void cancel() const;
    };

    [[nodiscard]] std::shared_ptr<void> hostIdentity() const;
    [[nodiscard]] bool isUsable(const MarkdownContentLayout& layout) const;
    [[nodiscard]] bool isAdoptedByHost(const MarkdownContentLayout& layout) const;
    [[nodiscard]] std::vector<std::shared_ptr<MarkdownContentLayout>> heldLayouts() const;
    [[nodiscard]] bool isHeld(const MarkdownContentLayout& layout) const;
    [[nodiscard]] bool isLiveResizing() const;
    [[nodiscard]] bool isSingleLayout() const;
    /// Whether a layout is prepared at `width`: a single-layout text is only at the view's width.
    [[nodiscard]] bool preparesAt(double width) const;
    /// A single-layout text lets go of every layout but the one on screen.
    void keepOnlyInstalled();
    [[nodiscard]] std::string cacheKey(double width) const;
    void adopt(MarkdownContentLayout& layout) const;
    /// `grew`: the new text is the old one with more after it, in the same style.
    void discardLayouts(bool grew);

    [[nodiscard]] Platform::Views::Size heldSize(double width);
    [[nodiscard]] Platform::Views::Size idealSize();
    [[nodiscard]] Platform::Views::Size layoutNow(double width);
    [[nodiscard]] std::shared_ptr<MarkdownContentLayout> makeLayout(double width);
    [[nodiscard]] std::shared_ptr<MarkdownContentLayout> cachedLayout(double width);
    void remember(const std::shared_ptr<MarkdownContentLayout>& layout, double width);
    Platform::Views::Size report(const std::shared_ptr<MarkdownContentLayout>& layout, double proposedWidth,
                                 bool holding);
    void prepareLayout(double width);
    void runPreparation(double width, std::uint64_t number);
    void finishPreparation(double width, std::uint64_t number, std::size_t identity,
                           const std::shared_ptr<MarkdownContentLayout>& layout, Platform::Concurrency::Duration took);
    void takePrepared(const std::shared_ptr<MarkdownContentLayout>& layout, double width);
    void takeFirstPart(double width, std::uint64_t number, std::size_t identity,
                     const std::shared_ptr<MarkdownContentLayout>& layout);
    void install(const std::shared_ptr<MarkdownContentLayout>& layout);
    void pushIfCurrent(const std::shared_ptr<MarkdownContentLayout>& layout);
    void releaseIfUnheld(const std::shared_ptr<MarkdownContentLayout>& layout);

    MarkdownContentHost* host_ = nullptr;
    std::weak_ptr<void> hostAlive_;
    SelectionCallback onSelection_;
    const bool fillsWidth_;
    const std::function<bool()> liveResizeProbe_;
    const std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    const std::shared_ptr<MarkdownLayoutMaker> maker_;
    std::string content_;
    std::size_t characterCount_ = 0;
    /// Of `content_`, for the cache keys of every size question.
    std::size_t contentHash_ = MarkdownContentLayout::contentHash({});
    MarkdownStyle style_;
    Platform::Views::ColorScheme colorScheme_ = Platform::Views::ColorScheme::light;
    std::size_t identity_ = 0;
    std::shared_ptr<MarkdownContentLayout> ideal_;
    std::map<double, std::shared_ptr<MarkdownContentLayout>> fittedByWidth_;
    std::shared_ptr<MarkdownContentLayout> lastReportedLayout_;
    std::shared_ptr<MarkdownContentLayout> installedLayout_;
    std::map<double, Preparation> preparations_;
    std::uint64_t nextPreparation_ = 0;
    std::optional<double> lastProposedWidth_;
    std::optional<double> viewWidth_;
    bool awaitsViewWidth_ = false;
    bool holdsInstalled_ = false;
    /// How long the last preparation took to lay out, on `clock_`.
    Platform::Concurrency::Duration lastLayoutTime_ = Platform::Concurrency::Duration::zero();
};

} // namespace RuvoDesignKit
