#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>

#include <RuvoDesignKit/Markdown/MarkdownContentViewState.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/OpenURLAction.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownLoadingPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMetaObject>
#include <QVariantAnimation>

#include <cmath>

namespace RuvoDesignKit {

namespace {

constexpr int fadeMilliseconds = 200;
/// The tallest view that fades between its text and the placeholder. The fade draws the whole host and placeholder
/// into a picture on every frame, which for the hundreds of thousands of points of a long reply takes seconds and
/// gigabytes; a taller view switches at once.
constexpr int fadeHeightLimit = 2048;

int ceiling(double value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace

MarkdownContentView::MarkdownContentView(MarkdownContentViewConfiguration configuration, QWidget* parent,
                                         Dependencies dependencies)
    : QWidget(parent), configuration_(std::move(configuration)), animates_(dependencies.animates) {
    auto clock = dependencies.clock ? dependencies.clock : Platform::Concurrency::ContinuousClock::shared();
    auto maker = dependencies.maker ? dependencies.maker : MarkdownQtLayoutMaker::shared();
    coordinator_ = std::make_shared<MarkdownLayoutCoordinator>(configuration_.fillsWidth,
                                                               std::move(dependencies.liveResizeProbe), clock, maker);
    state_ = std::make_unique<MarkdownContentViewState>(clock);
    host_ = new MarkdownContentHostView(this);
    host_->setGeometry(0, 0, 0, 0);
    coordinator_->setHost(host_);
    coordinator_->connectHost();

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    state_->setOnChange([this] { stateChanged(); });
    // The default width a new widget has is not its own: its owner has not sized it yet, and a long text prepared at
    // that width would be drawn in it until the layout of its real width followed.
    coordinator_->awaitViewWidth();
    update();
}

MarkdownContentView::~MarkdownContentView() {
    coordinator_->cancelPreparations();
    state_->setOnChange(nullptr);
    state_->setOnRendered(nullptr);
    coordinator_->setHost(nullptr);
    delete host_;
}

void MarkdownContentView::setConfiguration(MarkdownContentViewConfiguration configuration) {
    configuration.fillsWidth = configuration_.fillsWidth;
    configuration_ = std::move(configuration);
    update();
}

bool MarkdownContentView::showsPlaceholder() const {
    return state_->showsPlaceholder();
}

void MarkdownContentView::configure() const {
    if (configured_) {
        return;
    }
    configured_ = true;
    auto& coordinator = *coordinator_;
    coordinator.openURL = Platform::Views::environment(*this).get(openURL);
    coordinator.push = [state = state_.get()](const std::shared_ptr<MarkdownContentLayout>& layout) {
        state->setDisplayed(layout);
    };
    coordinator.synchronousLimit = configuration_.synchronousLimit;
    coordinator.cachesLayouts = configuration_.cachesLayouts;
    coordinator.showsStartFirst = configuration_.showsStartFirst;
    coordinator.setOnSelection(configuration_.onSelection);
    coordinator.setContent(configuration_.content, configuration_.style);
}

void MarkdownContentView::update() {
    configured_ = false;
    configure();
    state_->setOnRendered(configuration_.onRendered);
    state_->setContent(configuration_.content, configuration_.synchronousLimit);
    const auto environment = Platform::Views::environment(*this);
    host_->setSelectionEnabled(environment.get(Platform::Views::BuiltInEnvironment::isEnabled) && isEnabled());
    host_->setHeadersInSightOnly(configuration_.headersInSightOnly);
    const auto scheme = environment.get(Platform::Views::BuiltInEnvironment::colorScheme);
    if (assignedScheme_ != scheme) {
        assignedScheme_ = scheme;
        ++colorSchemeAssignments_;
        coordinator_->setColorScheme(scheme);
    }
    sizeHost();
    coordinator_->installBestLayout();
    updateGeometry();
}

void MarkdownContentView::sizeHost() {
    if (width() <= 0) {
        return;
    }
    if (testAttribute(Qt::WA_Resized) || !testAttribute(Qt::WA_PendingResizeEvent)) {
        coordinator_->setViewWidth(width());
    }
    const auto size = coordinator_->sizeThatFits(static_cast<double>(width()));
    host_->setGeometry(0, 0, ceiling(size.width), ceiling(size.height));
}

void MarkdownContentView::scheduleUpdate() {
    // These changes reach every widget of a tree in one pass; an update now could replace the text view that the
    // pass is about to reach.
    if (updateScheduled_) {
        return;
    }
    updateScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateScheduled_ = false;
            update();
        },
        Qt::QueuedConnection);
}

int MarkdownContentView::heightForWidth(int width) const {
    configure();
    return ceiling(coordinator_->sizeThatFits(static_cast<double>(width)).height);
}

QSize MarkdownContentView::sizeHint() const {
    configure();
    const auto size = coordinator_->sizeThatFits(std::nullopt);
    // Without the layout at the probe width, a long text's natural width is not known: the answer is then the
    // layout on screen, made for the width the view had. An owner that sizes the view from it would hand that width
    // back, and a view made narrow would stay narrow after its window widens; it asks for all the room there is.
    const double width = coordinator_->ideal() ? size.width : MarkdownLayoutCoordinator::probeWidth;
    return {ceiling(width), ceiling(size.height)};
}

void MarkdownContentView::stateChanged() {
    showPlaceholder(state_->showsPlaceholder());
    sizeHost();
    updateGeometry();
}

void MarkdownContentView::showPlaceholder(bool shows) {
    if (shows == placeholderShown_) {
        return;
    }
    placeholderShown_ = shows;
    if (!fade_) {
        hostOpacity_ = new QGraphicsOpacityEffect(host_);
        hostOpacity_->setOpacity(1);
        host_->setGraphicsEffect(hostOpacity_);
        placeholder_ = new MarkdownLoadingPlaceholder(configuration_.style, this);
        placeholder_->setGeometry(rect());
        auto* placeholderOpacity = new QGraphicsOpacityEffect(placeholder_);
        placeholderOpacity->setOpacity(0);
        placeholder_->setGraphicsEffect(placeholderOpacity);
        placeholder_->show();
        fade_ = new QVariantAnimation(this);
        fade_->setEasingCurve(QEasingCurve::OutCubic);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this, placeholderOpacity](const QVariant& value) {
            // Only fully shown or fully hidden is drawn without the picture.
            const double shown = height() > fadeHeightLimit ? fade_->endValue().toDouble() : value.toDouble();
            hostOpacity_->setOpacity(1 - shown);
            placeholderOpacity->setOpacity(shown);
        });
        connect(fade_, &QVariantAnimation::finished, this, [this] {
            if (placeholderShown_) {
                return;
            }
            // Back to the plain text: no effect and no placeholder left behind.
            fade_->deleteLater();
            fade_ = nullptr;
            host_->setGraphicsEffect(nullptr);
            hostOpacity_ = nullptr;
            placeholder_->deleteLater();
            placeholder_ = nullptr;
        });
    }
    fade_->stop();
    fade_->setStartValue(1 - hostOpacity_->opacity());
    fade_->setEndValue(shows ? 1.0 : 0.0);
    fade_->setDuration(animates_ && height() <= fadeHeightLimit ? fadeMilliseconds : 0);
    fade_->start();
}

bool MarkdownContentView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        state_->appear();
        break;
    case QEvent::Hide:
        state_->disappear();
        break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        scheduleUpdate();
        break;
    default:
        if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
            scheduleUpdate();
        }
        break;
    }
    return QWidget::event(event);
}

void MarkdownContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizeHost();
    if (placeholder_) {
        placeholder_->setGeometry(rect());
    }
}

} // namespace RuvoDesignKit
