/*
 * Ties a feedback view model to a row of quick actions over a host and to a panel that hangs from
 * that row. The model's visibility flag drives both: a change first pins the row, then opens or
 * closes the panel. Opening waits until the row is visible, and the event filter on the row tries
 * again when it shows. When the window itself changes the presented state, its binding writes the
 * new value back to the model.
 */
#include <RuvoComponents/Feedback/Widgets/FeedbackContainerModifier.hpp>

#include <RuvoComponents/Feedback/Widgets/FeedbackFormView.hpp>

#include <RuvoDesignKit/Feedback/Widgets/QuickActionsOverlay.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindowViewModifier.hpp>

#include <RuvoUIExtensions/Hosting/CommandShortcuts.hpp>
#include <RuvoUIExtensions/InputTracking/InputFocusTrackable.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace RuvoComponents {

namespace {

RuvoDesignKit::OverlayWindowOptions feedbackWindowOptions() {
    RuvoDesignKit::OverlayWindowOptions options;
    options.identifier = RuvoDesignKit::OverlayWindowIdentifier::feedback();
    options.offset = Platform::Views::Point{5, 3};
    options.anchor = RuvoDesignKit::OverlayWindowAnchor::bottomLeft;
    options.secondaryAnchor = std::nullopt;
    options.level = RuvoUIExtensions::childWindowLevel;
    // The form can hold a text row, which needs a window able to take the keyboard.
    options.canBecomeKey = true;
    options.ignorePresenterClicksForOutsideClose = false;
    options.minHeight = 60;
    options.maxHeight = std::nullopt;
    options.hasShadow = true;
    return options;
}

} // namespace

FeedbackContainerModifier::FeedbackContainerModifier(QWidget& host, std::shared_ptr<FeedbackViewModel> viewModel,
                                                     std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QObject(&host), viewModel_(std::move(viewModel)),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()) {
    // From here on the body uses `clock_` and `viewModel_`, because the parameters have been moved
    // from. A null clock has become the shared continuous one.
    RuvoDesignKit::QuickActionsConfiguration configuration;
    configuration.quickActions = viewModel_->actions();
    configuration.showOnHover = true;
    configuration.debounceHoverEvents = false;
    // Seeded with the present value, so that a form already visible at this point keeps the row
    // shown.
    configuration.forceShow = viewModel_->isFeedbackFormVisible();
    configuration.alignment = Qt::AlignTrailing;
    configuration.backgroundStyle = RuvoDesignKit::QuickActionsBackgroundStyle::groupedContainer;
    QPointer<QWidget> presenter(&host);
    configuration.customizeContainer = [this, presenter](QWidget* row) {
        const std::weak_ptr<FeedbackViewModel> weak = viewModel_;
        row_ = row;
        window_ = new RuvoDesignKit::OverlayWindowViewModifier(
            *row,
            Platform::Views::Binding<bool>([this] { return presenting_; },
                                           [this, weak](bool visible) {
                                               // Set before the model is written: the change that
                                               // follows reaches `updatePresenting`, which finds
                                               // both values equal and does not notify the window a
                                               // second time.
                                               presenting_ = visible;
                                               if (auto model = weak.lock()) {
                                                   model->setIsFeedbackFormVisible(visible);
                                               }
                                           }),
            feedbackWindowOptions(),
            [weak, presenter]() -> QWidget* {
                // The factory does not keep the model alive; without a model there is no panel to
                // build.
                auto model = weak.lock();
                if (!model) {
                    return nullptr;
                }
                auto* content = new QWidget;
                content->setMinimumSize(FeedbackFormView::contentWidth, 300);
                auto* column = new QVBoxLayout(content);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(0);
                auto* line = new QHBoxLayout;
                line->setContentsMargins(0, 0, 0, 0);
                // The form's state lives in the shared form model, so a newly built view picks up
                // where that model stands. The stretches after the card take the spare room and
                // keep it at the top leading corner while its size changes.
                line->addWidget(new FeedbackFormView(model->sharedFeedbackFormViewModel()), 0, Qt::AlignVCenter);
                line->addStretch();
                column->addLayout(line);
                column->addStretch();
                // The panel is a window of its own: the presenter's tracker is handed on to it.
                if (presenter) {
                    Platform::Views::setEnvironmentValue(
                        *content, RuvoUIExtensions::inputFocusTracker,
                        Platform::Views::environment(*presenter).get(RuvoUIExtensions::inputFocusTracker));
                }
                return content;
            },
            clock_);
        return row;
    };
    overlay_ = &RuvoDesignKit::attachQuickActions(host, std::move(configuration), clock_);
    // `row_` is set by the container callback above, so there is nothing to watch until that has
    // run. Qt calls the filter installed last first, so this one sees an event before any filter
    // put on the row earlier.
    if (row_) {
        row_->installEventFilter(this);
    }
    observe();
}

FeedbackContainerModifier::~FeedbackContainerModifier() = default;

void FeedbackContainerModifier::observe() {
    // Reading the flag in the first function is what ties the observation to it; the value itself
    // is not needed there.
    Platform::Views::observeChanges(
        *this, [this] { (void)viewModel_->isFeedbackFormVisible(); }, [this] { visibilityChanged(); });
}

void FeedbackContainerModifier::visibilityChanged() {
    if (overlay_) {
        // Comes before `updatePresenting`, because the panel can open only from a visible row and
        // this is what asks the row to show.
        overlay_->setForceShow(viewModel_->isFeedbackFormVisible());
    }
    updatePresenting();
}

void FeedbackContainerModifier::updatePresenting() {
    // Only opening waits for the row; a false value passes the check below and closes the panel
    // even when the row is hidden.
    const bool visible = viewModel_->isFeedbackFormVisible();
    // A row fading in is shown from its first step; the panel follows then (see `eventFilter`).
    if (visible && !(row_ && row_->isVisible())) {
        return;
    }
    if (presenting_ != visible && window_) {
        // The binding's getter returns this member, so it must hold the new value before the
        // window is told to look. The comparison above makes repeated calls harmless.
        presenting_ = visible;
        window_->presentingChanged();
    }
}

bool FeedbackContainerModifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == row_.data() && event->type() == QEvent::Show) {
        // After the panel's own handler has taken note of the appearance.
        QPointer<FeedbackContainerModifier> self(this);
        // Queued, so it runs once the current event has been handled; by then the model may have
        // changed, and `updatePresenting` reads it afresh.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self) {
                    self->updatePresenting();
                }
            },
            Qt::QueuedConnection);
    }
    // The base filter returns false: the show event is only observed and still reaches the row.
    return QObject::eventFilter(watched, event);
}

FeedbackContainerModifier& feedbackContainer(QWidget& host, std::vector<std::string> negativeFeedbackSuggestions,
                                             FeedbackViewModel::ActionHandler onAction,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    auto model = FeedbackViewModel::make(std::move(negativeFeedbackSuggestions), nullptr, std::move(onAction), clock);
    // The host owns the modifier through its QObject parent, so the returned reference is good
    // only as long as the host lives. The model got a copy of the clock above, which leaves this
    // last use free to move it.
    return *new FeedbackContainerModifier(host, std::move(model), std::move(clock));
}

FeedbackContainerModifier& closableFeedbackContainer(QWidget& host,
                                                     std::vector<std::string> negativeFeedbackSuggestions,
                                                     std::function<void()> onClose,
                                                     FeedbackViewModel::ActionHandler onAction,
                                                     std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    auto model =
        FeedbackViewModel::make(std::move(negativeFeedbackSuggestions), std::move(onClose), std::move(onAction), clock);
    return *new FeedbackContainerModifier(host, std::move(model), std::move(clock));
}

} // namespace RuvoComponents
