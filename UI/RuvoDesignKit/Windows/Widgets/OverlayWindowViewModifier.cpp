#include <RuvoDesignKit/Windows/Widgets/OverlayWindowViewModifier.hpp>

#include <RuvoDesignKit/Tokens/CompactForm.hpp>
#include <RuvoDesignKit/Windows/Widgets/EventMonitorModifier.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindow.hpp>
#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <RuvoUIExtensions/Widgets/Displays/QtDisplayList.hpp>
#include <RuvoUIExtensions/Widgets/FrameReaders/ScreenFrameReaderHook.hpp>
#include <RuvoUIExtensions/Widgets/Hosting/CommandShortcutHostingView.hpp>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace RuvoDesignKit {

using Platform::Views::Binding;
using Platform::Views::BuiltInEnvironment;
using Platform::Views::EnvironmentValues;
using Platform::Views::Rect;
using RuvoUIExtensions::Display;

namespace {

/// What the panel's content reads from its presenter. A top-level widget's environment does not reach past it,
/// so the values are copied.
EnvironmentValues presenterEnvironment(const QWidget& presenter) {
    const EnvironmentValues seen = Platform::Views::environment(presenter);
    EnvironmentValues copied;
    copied.set(WindowFormKey::key, seen.get(WindowFormKey::key));
    copied.set(BuiltInEnvironment::colorScheme, seen.get(BuiltInEnvironment::colorScheme));
    copied.set(isInCompactForm, seen.get(isInCompactForm));
    return copied;
}

} // namespace

OverlayWindowViewModifier::OverlayWindowViewModifier(QWidget& presenter, Binding<bool> isPresenting,
                                                     OverlayWindowOptions options, ContentBuilder content,
                                                     std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QObject(&presenter), presenter_(presenter), isPresenting_(std::move(isPresenting)), options_(std::move(options)),
      content_(std::move(content)), viewModel_(clock), lastPresenting_(isPresenting_.get()) {
    RuvoUIExtensions::readGlobalScreenFrame(presenter,
                                            Binding<Rect>([this] { return viewModel_.parentFrame(); },
                                                          [this](Rect frame) {
                                                              const Rect old = viewModel_.parentFrame();
                                                              viewModel_.setParentFrame(frame);
                                                              parentFrameChanged(old, frame);
                                                          }),
                                            Binding<std::optional<Display>>([this] { return parentScreen_; },
                                                                            [this](std::optional<Display> screen) {
                                                                                const bool changed =
                                                                                    screen != parentScreen_;
                                                                                parentScreen_ = std::move(screen);
                                                                                if (changed) {
                                                                                    parentScreenChanged();
                                                                                }
                                                                            }),
                                            std::move(clock));
    onKeyDown(presenter, ControlKey::escape, [this](ModifierFlags) {
        if (!isPresenting_.get()) {
            return KeyPressResult::ignored;
        }
        endPresenting();
        return KeyPressResult::handled;
    });
    presenter.installEventFilter(this);
    if (presenter.isVisible()) {
        appear();
    }
}

OverlayWindowViewModifier::~OverlayWindowViewModifier() {
    viewModel_.onDebouncedFrameChange = nullptr;
}

bool OverlayWindowViewModifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &presenter_) {
        if (event->type() == QEvent::Show) {
            appear();
        } else if (event->type() == QEvent::Hide) {
            // The binding stays as it is: the panel comes back only when it changes.
            viewModel_.onDebouncedFrameChange = nullptr;
            if (window_) {
                window_->hide();
                window_->close();
            }
            window_.reset();
        }
    }
    return false;
}

void OverlayWindowViewModifier::appear() {
    if (!hasAppeared_) {
        // The handlers compare with what the presenter shows at its first appearance.
        hasAppeared_ = true;
        lastPresenting_ = isPresenting_.get();
    }
    viewModel_.onDebouncedFrameChange = [this] { handleDebouncedFrameChange(); };
}

void OverlayWindowViewModifier::presentingChanged() {
    const bool presenting = isPresenting_.get();
    if (!hasAppeared_ || presenting == lastPresenting_) {
        return;
    }
    lastPresenting_ = presenting;
    if (presenting) {
        present();
    } else {
        dismiss();
    }
}

void OverlayWindowViewModifier::compactFormChanged(bool isCompact) {
    if (hasAppeared_ && isCompact && isPresenting_.get()) {
        endPresenting();
    }
}

void OverlayWindowViewModifier::refreshKeyChanged() {
    if (hasAppeared_ && isPresenting_.get()) {
        replaceContentView();
        updateWindowPosition();
    }
}

void OverlayWindowViewModifier::present() {
    if (window_) {
        replaceContentView();
    } else {
        window_ = std::make_unique<OverlayWindow>([this] { endPresenting(); });
        window_->setLevel(options_.level);
        window_->setHasShadow(options_.hasShadow);
        replaceContentView();
        if (options_.canBecomeKey) {
            QTimer::singleShot(0, window_.get(), [window = window_.get()] {
                window->show();
                window->activateWindow();
            });
        }
    }
    setOverlayWindowID(*window_, options_.identifier);
    updateWindowPosition();
}

void OverlayWindowViewModifier::endPresenting() {
    // The host may drop the presenter, and this with it, once told: a copy of the binding, and nothing after it
    // when this went.
    const QPointer<OverlayWindowViewModifier> self(this);
    const auto presenting = isPresenting_;
    presenting.set(false);
    if (self) {
        presentingChanged();
    }
}

void OverlayWindowViewModifier::dismiss() {
    if (window_) {
        window_->hide();
        window_->close();
    }
    // Dismissing may run from the panel's own close callback: let that call finish before the panel goes.
    if (window_) {
        window_.release()->deleteLater();
    }
}

void OverlayWindowViewModifier::replaceContentView() {
    if (!window_) {
        return;
    }
    delete window_->layout();
    qDeleteAll(window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* content = content_ ? content_() : nullptr;
    if (!content) {
        return;
    }
    auto* root = new RuvoUIExtensions::CommandShortcutHostingView(content);
    root->setObjectName(QStringLiteral("overlayRoot"));
    Platform::Views::setOwnEnvironment(*root, presenterEnvironment(presenter_));
    layout->addWidget(root);
}

RuvoUIExtensions::CommandShortcutHostingView* OverlayWindowViewModifier::rootView() const {
    return window_ ? window_->findChild<RuvoUIExtensions::CommandShortcutHostingView*>(QStringLiteral("overlayRoot"),
                                                                                       Qt::FindDirectChildrenOnly)
                   : nullptr;
}

void OverlayWindowViewModifier::updateWindowPosition() {
    const Rect frame = viewModel_.parentFrame();
    if (isEmpty(frame) || !parentScreen_) {
        return;
    }
    if (window_) {
        window_->setIgnoredOutsideClickFrames(options_.ignorePresenterClicksForOutsideClose ? std::vector{frame}
                                                                                            : std::vector<Rect>{});
    }
    if (updateWindowFrame(*parentScreen_)) {
        window_->show();
        window_->raise();
        if (options_.canBecomeKey) {
            window_->activateWindow();
        }
    }
}

bool OverlayWindowViewModifier::updateWindowFrame(const Display& screen) {
    if (!window_ || !window_->layout() || window_->layout()->isEmpty()) {
        return false;
    }
    window_->layout()->activate();
    const QSize hint = window_->layout()->sizeHint();
    OverlayPlacementRequest request;
    request.presenterFrame = viewModel_.parentFrame();
    request.visibleFrame = screen.visibleFrame;
    request.contentSize = {static_cast<double>(hint.width()), static_cast<double>(hint.height())};
    request.anchor = options_.anchor;
    request.secondaryAnchor = options_.secondaryAnchor;
    request.offset = options_.offset;
    request.minHeight = options_.minHeight;
    request.maxHeight = options_.maxHeight;
    const auto placement = placeOverlayWindow(request);
    viewModel_.contentSize = placement.frame.size;
    const Rect geometry = qtWindowFrame(RuvoUIExtensions::QtDisplayList(), placement.frame);
    window_->setGeometry(static_cast<int>(geometry.minX()), static_cast<int>(geometry.minY()),
                         static_cast<int>(geometry.width()), static_cast<int>(geometry.height()));
    return true;
}

void OverlayWindowViewModifier::parentFrameChanged(Rect oldFrame, Rect newFrame) {
    if (hasAppeared_ && isPresenting_.get() && window_ && movesOverlayImmediately(oldFrame, newFrame)) {
        updateWindowPosition();
    }
}

void OverlayWindowViewModifier::parentScreenChanged() {
    if (hasAppeared_ && isPresenting_.get() && parentScreen_ && window_) {
        updateWindowPosition();
    }
}

void OverlayWindowViewModifier::handleDebouncedFrameChange() {
    if (isPresenting_.get() && !isEmpty(viewModel_.parentFrame()) &&
        (viewModel_.contentSize.width != 0 || viewModel_.contentSize.height != 0)) {
        updateWindowPosition();
    }
}

} // namespace RuvoDesignKit
