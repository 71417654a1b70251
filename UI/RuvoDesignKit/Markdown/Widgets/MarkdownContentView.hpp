#pragma once

#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>
#include <RuvoDesignKit/Markdown/MarkdownSelection.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <Platform/Views/ColorScheme.hpp>

#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoDesignKit {

class MarkdownContentHostView;
class MarkdownContentViewState;
class MarkdownLayoutCoordinator;
class MarkdownLayoutMaker;
class MarkdownLoadingPlaceholder;

/// What a content view shows and how. Two configurations are equal when the text, the style's layout identity,
/// `fillsWidth`, `synchronousLimit`, `cachesLayouts` and `showsStartFirst` are; the callbacks take no part.
struct MarkdownContentViewConfiguration {
    std::string content;
    MarkdownStyle style = MarkdownStyle::defaultStyle();
    bool fillsWidth = false;
    /// Texts with fewer characters are laid out on the main thread.
    std::size_t synchronousLimit = 4000;
    bool cachesLayouts = true;
    std::function<void(const std::optional<MarkdownSelection>&)> onSelection = nullptr;
    /// Called whenever the text on screen becomes the current one.
    std::function<void()> onRendered = nullptr;
    /// Code-block headers only for the blocks in sight or near it, however few: for a stream's blocks, which come
    /// by the hundred and go at its end.
    bool headersInSightOnly = false;
    /// A long text shows its first part while the whole is laid out.
    bool showsStartFirst = false;

    friend bool operator==(const MarkdownContentViewConfiguration& a, const MarkdownContentViewConfiguration& b) {
        return a.content == b.content && a.style.layoutIdentity() == b.style.layoutIdentity() &&
               a.fillsWidth == b.fillsWidth && a.synchronousLimit == b.synchronousLimit &&
               a.cachesLayouts == b.cachesLayouts && a.showsStartFirst == b.showsStartFirst;
    }
};

/// What a content view's tests and still pictures replace; none takes the continuous clock, the toolkit's layout
/// maker and the window's resizes.
struct MarkdownContentViewDependencies {
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
    std::shared_ptr<MarkdownLayoutMaker> maker;
    std::function<bool()> liveResizeProbe;
    /// False switches the placeholder's fade off, for still pictures.
    bool animates = true;
};

/// Shows one finished markdown text at the height its width needs: a host view filled by a layout coordinator,
/// and, while a long text is still being laid out and nothing of it is on screen after 0.18 s, a
/// loading placeholder in its place. Main thread only.
class MarkdownContentView final : public QWidget {
public:
    using Dependencies = MarkdownContentViewDependencies;

    /// `fillsWidth` is fixed here; later configurations do not change it.
    explicit MarkdownContentView(MarkdownContentViewConfiguration configuration, QWidget* parent = nullptr,
                                 Dependencies dependencies = {});
    ~MarkdownContentView() override;

    [[nodiscard]] const MarkdownContentViewConfiguration& configuration() const noexcept { return configuration_; }
    /// An update: configures the coordinator, applies the enabled flag and the colour scheme, installs.
    void setConfiguration(MarkdownContentViewConfiguration configuration);

    [[nodiscard]] MarkdownContentHostView& host() const noexcept { return *host_; }
    [[nodiscard]] MarkdownLayoutCoordinator& coordinator() const noexcept { return *coordinator_; }
    [[nodiscard]] const MarkdownContentViewState& state() const noexcept { return *state_; }
    [[nodiscard]] bool showsPlaceholder() const;
    /// The placeholder over the host while it shows (also while it fades out).
    [[nodiscard]] MarkdownLoadingPlaceholder* placeholder() const noexcept { return placeholder_; }
    /// How often the colour scheme was handed to the coordinator.
    [[nodiscard]] int colorSchemeAssignments() const noexcept { return colorSchemeAssignments_; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void configure() const;
    void update();
    void scheduleUpdate();
    void stateChanged();
    void showPlaceholder(bool shows);
    /// The host takes the size answered for the view's width, as the layout it shows was chosen for.
    void sizeHost();

    MarkdownContentViewConfiguration configuration_;
    std::shared_ptr<MarkdownLayoutCoordinator> coordinator_;
    std::unique_ptr<MarkdownContentViewState> state_;
    MarkdownContentHostView* host_;
    MarkdownLoadingPlaceholder* placeholder_ = nullptr;
    QGraphicsOpacityEffect* hostOpacity_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    bool placeholderShown_ = false;
    bool animates_ = true;
    std::optional<Platform::Views::ColorScheme> assignedScheme_;
    int colorSchemeAssignments_ = 0;
    /// The coordinator has the current configuration and environment; sizing then skips configuring again.
    mutable bool configured_ = false;
    bool updateScheduled_ = false;
};

} // namespace RuvoDesignKit
