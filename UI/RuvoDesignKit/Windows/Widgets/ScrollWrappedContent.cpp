#include <RuvoDesignKit/Windows/Widgets/ScrollWrappedContent.hpp>

#include <Platform/Views/Widgets/DrawnAccessibleWidget.hpp>

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace RuvoDesignKit {

namespace {

// The indicator's margins: they move only the indicator, never the content.
constexpr int indicatorTop = 10;
constexpr int indicatorBottom = 10;
constexpr int indicatorTrailing = 3;

/// The visible indicator: a bar of its own, laid inside the margins and kept in step with the area's hidden one.
QScrollBar* makeIndicator(QScrollArea& area) {
    auto* indicator = new QScrollBar(Qt::Vertical, &area);
    indicator->setObjectName(QStringLiteral("ScrollWrappedContentIndicator"));
    // An overlay indicator: a thin rounded thumb on no track, without the platform bar's arrows.
    indicator->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 7px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 150); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    auto* inner = area.verticalScrollBar();
    // From the range the area already has, not a bar's default one, which would cut a value set before the next
    // change of the range as it passes back.
    indicator->setRange(inner->minimum(), inner->maximum());
    indicator->setPageStep(inner->pageStep());
    indicator->setValue(inner->value());
    QObject::connect(inner, &QScrollBar::rangeChanged, indicator, &QScrollBar::setRange);
    // The area may move its bar from a handler of the range's change that runs before the indicator takes the new
    // range, which would cut the value and hand the cut one back: the range goes along with each value.
    QObject::connect(inner, &QScrollBar::valueChanged, indicator, [inner, indicator](int value) {
        indicator->setRange(inner->minimum(), inner->maximum());
        indicator->setValue(value);
    });
    QObject::connect(indicator, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    return indicator;
}

QScrollBar* indicatorOf(const QScrollArea& area) {
    return area.findChild<QScrollBar*>(QStringLiteral("ScrollWrappedContentIndicator"), Qt::FindDirectChildrenOnly);
}

/// The area as readers meet it: the viewport and the accessory laid over it. The toolkit's scroll area lists only
/// its viewport and bars, which would leave the accessory (a reply's action bar) hanging outside the tree.
class ScrollWrappedAccessible final : public Platform::Views::DrawnAccessibleWidget {
public:
    explicit ScrollWrappedAccessible(ScrollWrappedContent* area) : DrawnAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto shown = parts();
        return index >= 0 && index < int(shown.size()) ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto shown = parts();
        const auto found = child ? std::ranges::find(shown, child->object()) : shown.end();
        return found == shown.end() ? -1 : int(found - shown.begin());
    }

private:
    [[nodiscard]] std::vector<QWidget*> parts() const {
        const auto* area = static_cast<const ScrollWrappedContent*>(widget());
        std::vector<QWidget*> shown{area->viewport()};
        if (area->bottomContent()) {
            shown.push_back(area->bottomContent());
        }
        return shown;
    }
};

QAccessibleInterface* scrollWrappedFactory(const QString&, QObject* object) {
    auto* area = dynamic_cast<ScrollWrappedContent*>(object);
    return area ? new ScrollWrappedAccessible(area) : nullptr; // the accessibility cache owns it
}

} // namespace

ScrollWrappedContent::ScrollWrappedContent(double maxAllowedHeight, Platform::Views::Binding<bool> isScrollable,
                                           QWidget* content, QWidget* bottomContent, QWidget* parent)
    : QScrollArea(parent), state_(maxAllowedHeight), isScrollable_(std::move(isScrollable)), content_(content),
      holder_(new QWidget), bottomContent_(bottomContent) {
    static const bool installed = [] {
        QAccessible::installFactory(scrollWrappedFactory);
        return true;
    }();
    (void)installed;
    // No focus stop: it draws no focus, and the controls inside it scroll into view when Tab reaches them.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyHeightLimit();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    viewport()->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(holder_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
    layout->addStretch();
    setWidget(holder_);
    // `setWidget` turns the holder's background fill on; the surface behind must show through.
    holder_->setAutoFillBackground(false);
    holder_->installEventFilter(this);
    content_->installEventFilter(this);

    auto* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (!isPlacing_) {
            state_.readerMoved(value, bar->maximum());
        }
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (const auto target = state_.rangeChanged(bar->value(), maximum)) {
            showOffset(*target);
        }
    });

    if (bottomContent_) {
        bottomContent_->setParent(this);
        bottomContent_->installEventFilter(this);
        bottomContent_->show();
        accessoryMeasured();
    }
}

ScrollPlace ScrollWrappedContent::place() const {
    return state_.place(verticalScrollBar()->value(), verticalScrollBar()->maximum());
}

void ScrollWrappedContent::restorePlace(ScrollPlace place) {
    state_.restore(place);
    if (const auto target = state_.rangeChanged(verticalScrollBar()->value(), verticalScrollBar()->maximum())) {
        showOffset(*target);
    }
}

void ScrollWrappedContent::showOffset(double offset) {
    isPlacing_ = true;
    verticalScrollBar()->setValue(int(std::lround(offset)));
    isPlacing_ = false;
}

int ScrollWrappedContent::bottomPadding() const {
    return int(std::lround(state_.bottomPadding()));
}

QSize ScrollWrappedContent::sizeHint() const {
    // The holder's layout counts the content's own bounds and the padding under it.
    const QSize natural = holder_->sizeHint();
    return {natural.width(), std::min(natural.height(), maximumHeight())};
}

bool ScrollWrappedContent::hasHeightForWidth() const {
    return holder_->hasHeightForWidth();
}

int ScrollWrappedContent::heightForWidth(int width) const {
    const QMargins frame = contentsMargins() + viewportMargins();
    const int natural = holder_->heightForWidth(width - frame.left() - frame.right());
    if (natural < 0) {
        return QScrollArea::heightForWidth(width);
    }
    return std::min(natural + frame.top() + frame.bottom(), maximumHeight());
}

QSize ScrollWrappedContent::minimumSizeHint() const {
    return {0, 0};
}

bool ScrollWrappedContent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == holder_ && event->type() == QEvent::LayoutRequest) {
        // The content asks for another size (a reply growing as it streams): the holder sits in the viewport, which
        // has no layout to pass that on, so the area asks its own parent for the height it now needs.
        updateGeometry();
    } else if (watched == content_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        contentMeasured();
    } else if (watched == content_ && event->type() == QEvent::Paint && !isScrollable_.get() && !wholeAtWidth_) {
        wholeAtWidth_ = width();
    } else if (watched == bottomContent_ && (event->type() == QEvent::LayoutRequest ||
                                             event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        accessoryMeasured();
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollWrappedContent::contentMeasured() {
    // Measured on the content alone, before the accessory's padding.
    const bool wasScrollable = isScrollable_.get();
    if (const auto flipped = state_.contentMeasured(content_->height(), isScrollable_.get())) {
        isScrollable_.set(*flipped);
    }
    const bool scrollable = isScrollable_.get();
    applyHeightLimit();
    // Content the reader saw whole, end included, that another width makes overflow keeps its last line in sight;
    // content laid out anew before it was drawn (a reply loaded with its chat) opens at its top.
    const bool rewrapped = scrollable && !wasScrollable && wholeAtWidth_ && *wholeAtWidth_ != width();
    if (scrollable) {
        wholeAtWidth_.reset();
    }
    if (rewrapped) {
        restorePlace({0, true});
    }
    auto* indicator = indicatorOf(*this);
    // Made once the content first scrolls: a bar styled by its own sheet costs tens of kilobytes, and most messages
    // of a chat never scroll.
    const bool isNew = !indicator && scrollable;
    if (isNew) {
        indicator = makeIndicator(*this);
    }
    if (indicator) {
        indicator->setEnabled(scrollable);
        indicator->setVisible(scrollable);
    }
    placeAccessory();
    if (!scrollable) {
        showOffset(0);
    }
}

void ScrollWrappedContent::accessoryMeasured() {
    // The accessory's own height, as its layout asks for it.
    const int height =
        bottomContent_->isHidden() ? 0 : std::max(bottomContent_->minimumHeight(), bottomContent_->sizeHint().height());
    if (state_.bottomContentMeasured(height)) {
        holder_->layout()->setContentsMargins(0, 0, 0, bottomPadding());
        applyHeightLimit();
        updateGeometry();
    }
    placeAccessory();
}

void ScrollWrappedContent::applyHeightLimit() {
    // Set only when the rule's own limit moves, so an owner's narrower cap (a request cut on a whole line) stays.
    const int limit = int(std::floor(state_.heightLimit(isScrollable_.get())));
    if (limit != appliedLimit_) {
        appliedLimit_ = limit;
        setMaximumHeight(limit);
        updateGeometry();
    }
}

void ScrollWrappedContent::placeAccessory() {
    if (auto* indicator = indicatorOf(*this)) {
        // The handle's length is the shown part of the content: the area sets its bar's page step with no signal,
        // after the range, each time its viewport changes size.
        indicator->setPageStep(verticalScrollBar()->pageStep());
        const int width = indicator->sizeHint().width();
        indicator->setGeometry(this->width() - indicatorTrailing - width, indicatorTop, width,
                               std::max(0, this->height() - indicatorTop - indicatorBottom));
        indicator->raise();
    }
    if (bottomContent_) {
        const int height = int(std::lround(state_.bottomContentHeight()));
        const QRect area = viewport()->geometry();
        bottomContent_->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
        bottomContent_->raise();
    }
    clipUnderAccessory();
}

void ScrollWrappedContent::clipUnderAccessory() {
    // Scrolled content is drawn only above the accessory, which has no fill of its own: no line shows under it,
    // whatever the offset. An owner's own cut (a request ended on a whole line) is left as it is.
    QWidget* shown = viewport();
    const int accessory = bottomContent_ && !bottomContent_->isHidden() ? bottomContent_->height() : 0;
    const QRegion clip = isScrollable_.get() && accessory > 0
                             ? QRegion(0, 0, shown->width(), std::max(0, shown->height() - accessory))
                             : QRegion();
    if ((!shown->mask().isEmpty() && shown->mask() != appliedClip_) || clip == appliedClip_) {
        return;
    }
    appliedClip_ = clip;
    if (clip.isEmpty()) {
        shown->clearMask();
    } else {
        shown->setMask(clip);
    }
}

void ScrollWrappedContent::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeAccessory();
}

void ScrollWrappedContent::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    const bool paging = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool toEdge = key == Qt::Key_Home || key == Qt::Key_End;
    if (!plain || !(paging || toEdge)) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    if (!isScrollable_.get()) {
        event->ignore();
        return;
    }
    auto* bar = verticalScrollBar();
    if (toEdge) {
        bar->triggerAction(key == Qt::Key_Home ? QAbstractSlider::SliderToMinimum : QAbstractSlider::SliderToMaximum);
    } else {
        bar->triggerAction(key == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                 : QAbstractSlider::SliderPageStepAdd);
    }
    event->accept();
}

void ScrollWrappedContent::wheelEvent(QWheelEvent* event) {
    if (!isScrollable_.get()) {
        event->ignore();
        return;
    }
    QScrollArea::wheelEvent(event);
}

} // namespace RuvoDesignKit
