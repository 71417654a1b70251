/*
 * Builds and paints the install offer: a fixed-width dark card whose height follows from its
 * content, with the button that starts the install. Heading, message and button sit in a column
 * layout, while the title and icon stay outside it and are placed by hand on resize. The window
 * form decides the width, the width decides the height, and both are worked out again when the
 * environment or the layout changes. The model's installing state flows to the button, and clicks
 * go back to the model through weak pointers.
 */
#include <RuvoComponents/Transcript/Widgets/RuvoInstallAppCardView.hpp>

#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardGlow.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Strings/RuvoComponentsAsset.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/ToolProgress/Widgets/ToolCallProgressView.hpp>
#include <RuvoComponents/Transcript/RuvoInstallAppCardViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>
#include <RuvoComponents/Widgets/Strings/ComponentImages.hpp>

#include <RuvoDesignKit/Feedback/Widgets/QuickActionsOverlay.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace RuvoComponents {

namespace {

namespace Strings = RuvoComponentsStrings::Chat::InstallRuvoCard;

constexpr double cardRadius = 16;
constexpr int cardMinimumHeight = 290;
constexpr int headingWidth = 330;
constexpr double iconSide = 104;
constexpr double buttonRadius = 12;
constexpr int buttonHeight = 40;

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QColor white(double opacity) {
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QFont tracked(double size, QFont::Weight weight, double tracking) {
    QFont font = cardSystemFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

/// A gradient between two unit points of `rect`.
QLinearGradient unitGradient(const QRectF& rect, QPointF from, QPointF to) {
    // Maps a unit point to the rectangle: on a 480 by 290 card, {0.24, 0} becomes (115.2, 0) and
    // {0.71, 1} becomes (340.8, 290), so the gradient's slant follows the card's size.
    const auto at = [&](QPointF unit) {
        return QPointF(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height());
    };
    return QLinearGradient(at(from), at(to));
}

/// The 533 × 400 ellipse from white at 0.1 at its top to the magenta accent at its bottom, blurred by 100. The
/// shared painter blurs one colour, so its blurred coverage is coloured with the gradient: the same picture, since
/// the gradient changes little across the blur's reach. Made once.
const QImage& installGlow() {
    static const QImage glow = [] {
        constexpr double blur = 100;
        QImage image = blurredGlow(Qt::white, 1, QSizeF(533, 400), blur);
        const double margin = glowMargin(blur);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const double ratio = image.devicePixelRatio();
        QLinearGradient fill(QPointF(0, margin * ratio), QPointF(0, (margin + 400) * ratio));
        fill.setColorAt(0, white(0.1));
        fill.setColorAt(1, QColor::fromRgbF(237 / 255.0F, 31 / 255.0F, 176 / 255.0F, 1));
        painter.fillRect(image.rect(), fill);
        return image;
    }();
    return glow;
}

/// The app's icon, clipped round, with its soft shadow; hidden from assistive tools.
class AppIconView final : public QWidget {
public:
    AppIconView() : icon_(image(RuvoComponentsAsset::ruvoAppIcon)) {
        setFixedSize(int(iconSide), int(iconSide));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.14F));
        shadow->setBlurRadius(5.6 * 2);
        shadow->setOffset(0, 2);
        setGraphicsEffect(shadow);
        setElementTraits(*this, {QAccessible::NoRole, {}, false, false});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipPath(rounded(QRectF(rect()), 27));
        painter.drawPixmap(rect(), icon_.pixmap(size(), devicePixelRatioF()));
    }

private:
    QIcon icon_;
};

/// Lays out as its child does and draws it `offset` points lower: a drawing offset that moves nothing else.
class LoweredBox final : public QWidget {
public:
    LoweredBox(QWidget* child, int offset) : child_(child), offset_(offset) {
        child_->setParent(this);
        // The policy is taken once, here; a later change of the child's policy is not carried
        // over, while the size hints below ask the child afresh.
        QSizePolicy policy = child_->sizePolicy();
        policy.setHeightForWidth(child_->hasHeightForWidth());
        setSizePolicy(policy);
    }

    [[nodiscard]] QSize sizeHint() const override { return child_->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return child_->minimumSizeHint(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return child_->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override { return child_->heightForWidth(width); }

protected:
    // The child keeps the box's full size and starts `offset_` lower, so its last rows fall
    // outside the box and are clipped: with an offset of 1, the last row is not drawn.
    void resizeEvent(QResizeEvent*) override { child_->setGeometry(0, offset_, width(), height()); }

private:
    QWidget* child_;
    int offset_;
};

} // namespace

GetRuvoButton::GetRuvoButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QPushButton(title, parent) {
    setFont(tracked(14, QFont::DemiBold, 0.15));
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // With an empty action no connection is made, and a click has no effect of its own.
    if (action) {
        QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
    QObject::connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    QObject::connect(this, &QAbstractButton::released, this, [this] { update(); });
}

void GetRuvoButton::setLoading(bool isLoading) {
    // The pointer to the spinner is also the loading flag. Without this return, a second `true`
    // would lay another spinner over the first and lose track of the first until the button is
    // destroyed.
    if (isLoading == this->isLoading()) {
        return;
    }
    if (!isLoading) {
        delete spinner_;
        // Must be cleared along with the delete: left dangling, the button would still count as
        // loading, keep its label hidden and move a dead widget on the next resize.
        spinner_ = nullptr;
    } else {
        // The spinner of the light scheme, on the light fill of a dark card.
        spinner_ = new ActivitySpinner(
            16,
            RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::secondary(), Platform::Views::ColorScheme::light),
            this);
        // The spinner covers the middle of the button, so mouse events must pass through it to the
        // button.
        spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child made after its parent is on screen stays hidden until it is shown explicitly.
        spinner_->show();
        // Centres the new spinner. Loading does not change the button's size, so no resize event
        // would come to do it; the handler ignores its argument, which makes null fine here.
        resizeEvent(nullptr);
    }
    update();
}

QSize GetRuvoButton::sizeHint() const {
    // The 32 is the label's inset of 16 on both sides, as in paintEvent. Rounding up keeps the
    // label from being elided at this width: a text 80.3 wide asks for 81 + 32 = 113.
    return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 32, buttonHeight};
}

QSize GetRuvoButton::minimumSizeHint() const {
    // Room for the insets alone, so a narrow layout can shrink the button below its label, which
    // is then elided.
    return {32, buttonHeight};
}

bool GetRuvoButton::hitButton(const QPoint& position) const {
    // Clicks count inside the rounded shape, not in the whole rectangle: the point (1, 1) lies
    // beyond the corner's arc of 12 and does not press the button.
    return rounded(QRectF(rect()), buttonRadius).contains(position);
}

void GetRuvoButton::resizeEvent(QResizeEvent*) {
    if (spinner_) {
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    }
}

void GetRuvoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.85 : 1.0);
    const QRectF frame(rect());
    painter.fillPath(rounded(frame, buttonRadius), white(0.9));
    QLinearGradient border(frame.topLeft(), frame.bottomLeft());
    border.setColorAt(0, white(0.4));
    border.setColorAt(1, white(0));
    QPen pen(QBrush(border), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    // The pen is 1 wide and centred on its path, so the path is moved in by half of that to keep
    // the whole stroke inside the widget; the radius shrinks by the same half to stay parallel to
    // the fill's edge.
    painter.drawPath(rounded(frame.adjusted(0.5, 0.5, -0.5, -0.5), buttonRadius - 0.5));
    if (!isLoading()) {
        painter.setFont(font());
        painter.setPen(Qt::black);
        const QRectF label = frame.adjusted(16, 0, -16, 0);
        painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, label.width()));
    }
}

RuvoInstallAppCardView::RuvoInstallAppCardView(std::shared_ptr<RuvoInstallAppCardViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    Platform::Views::setAccessibilityIdentifier(*this, "Ruvo.InstallAppCard");
    setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    // Setting the environment value can bring an environment change back to event() during this
    // call. The flag keeps it from followForm(), which would measure a layout that does not exist
    // yet.
    isFollowing_ = true;
    Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                         Platform::Views::ColorScheme::dark);
    isFollowing_ = false;

    auto* column = new QVBoxLayout(this);
    // The large top margin leaves room for the title and icon, which are not part of this column.
    column->setContentsMargins(20, 116, 20, 20);
    column->setSpacing(0);
    // Takes the height left over when the content is shorter than the card's minimum, and so
    // pushes everything after it to the bottom.
    column->addStretch(1);
    auto* heading = new LineHeightLabel(qtext(Strings::heading()), tracked(32, QFont::DemiBold, -0.4), white(1), 40);
    heading->setFixedWidth(headingWidth);
    heading_ = heading;
    // In a row of its own, so that its height is asked at its own 330 points rather than at the column's width.
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(heading);
    headingRow->addStretch();
    column->addLayout(headingRow);
    column->addSpacing(6);
    column->addWidget(new LoweredBox(
        new LineHeightLabel(qtext(Strings::message()), tracked(16, QFont::Normal, 0.31), white(0.72), 20), 1));
    column->addSpacing(24);
    // The callbacks hold the model weakly, so they do not keep it alive, and a click after it is
    // gone does nothing.
    const std::weak_ptr<RuvoInstallAppCardViewModel> weak = viewModel_;
    install_ = new GetRuvoButton(qtext(Strings::installButton()), [weak] {
        if (const auto model = weak.lock()) {
            model->install();
        }
    });
    Platform::Views::setAccessibilityIdentifier(*install_, "Ruvo.InstallAppCard.install");
    column->addWidget(install_);

    title_ = new LineHeightLabel(qtext(Strings::title()), tracked(16, QFont::DemiBold, 0.31), white(0.72), 20, 1, this);
    icon_ = new AppIconView;
    icon_->setParent(this);

    RuvoDesignKit::attachCloseButton(*this, false, [weak] {
        Platform::Views::withAnimation(Platform::Views::Animation::spring(0.5, 0.9, 0.1), [&] {
            // `onClose` may be unset, so it is tested along with the model. The locked pointer
            // keeps the model alive until the call returns, even if closing drops its last other
            // owner.
            if (const auto model = weak.lock(); model && model->onClose) {
                model->onClose();
            }
        });
    });

    // These come last because they need the finished parts: the first measures the layout and can
    // resize the card, which moves the title and icon, and the second writes to the button.
    followForm();
    followInstalling();
    Platform::Views::observeChanges(
        *this, [this] { (void)viewModel_->isInstalling().get(); }, [this] { followInstalling(); });
}

RuvoInstallAppCardView::~RuvoInstallAppCardView() = default;

QSize RuvoInstallAppCardView::sizeHint() const {
    // followForm() fixes the width, so the maximum width is the card's actual width, 380 or 480.
    return {maximumWidth(), heightForWidth(maximumWidth())};
}

int RuvoInstallAppCardView::heightForWidth(int width) const {
    // At least 290; a taller content grows the card.
    const int content = layout()->totalHeightForWidth(width);
    // The layout answers -1 when none of its items has a height that depends on width; its plain
    // size hint serves then. A content height of 250 gives 290, and one of 320 gives 320.
    return std::max(cardMinimumHeight, content >= 0 ? content : layout()->totalSizeHint().height());
}

bool RuvoInstallAppCardView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType() && !isFollowing_) {
        followForm();
    }
    const bool handled = QWidget::event(event);
    // A layout request can mean that a part now needs another height, and polishing can change
    // fonts, so the height is measured again once the base class has handled the event.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Polish) {
        fitHeight();
    }
    return handled;
}

void RuvoInstallAppCardView::fitHeight() {
    // The width is fixed, so the height follows from it; fixing it keeps any enclosing layout from giving less.
    const int height = heightForWidth(maximumWidth());
    // This runs on layout requests, and a new fixed height can itself cause another one; setting
    // it on a real change alone lets that settle.
    if (minimumHeight() != height || maximumHeight() != height) {
        setFixedHeight(height);
    }
}

void RuvoInstallAppCardView::followForm() {
    const int width = RuvoDesignKit::windowForm(*this).isCompanion() ? 380 : 480;
    if (maximumWidth() != width) {
        setFixedWidth(width);
        // The height has to be taken anew at the new width: going from 480 to 380 narrows the
        // column from 440 to 340, where the texts may wrap into more lines.
        fitHeight();
    }
}

void RuvoInstallAppCardView::followInstalling() {
    const bool installing = viewModel_->isInstalling().get();
    install_->setLoading(installing);
    // Disabled as well as loading, so that a second click cannot call install() while one is
    // running.
    install_->setEnabled(!installing);
}

void RuvoInstallAppCardView::resizeEvent(QResizeEvent*) {
    // Neither part is in the layout, so both are placed on each resize. At a width of 480 the
    // title is 480 - 32 - 104 = 344 wide and the icon's left edge is at 480 - 24 - 104 = 352.
    title_->setGeometry(16, 18, width() - 32 - int(iconSide), title_->sizeHint().height());
    icon_->move(width() - 24 - int(iconSide), 20);
}

void RuvoInstallAppCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.setClipPath(rounded(frame, cardRadius));
    QLinearGradient base = unitGradient(frame, {0.24, 0}, {0.71, 1});
    base.setColorAt(0, white(0.12));
    base.setColorAt(1, white(0.07));
    painter.fillRect(frame, base);
    // The ellipse's 533 × 400 frame sits at the top-leading corner, then moves 142 towards the trailing edge and
    // 134 up.
    const QImage& glow = installGlow();
    // Must use the same blur, 100, as installGlow(). The image has this margin around the ellipse,
    // and taking it off puts the ellipse itself at (142, -134). Its frame reaches x = 675, past
    // either card width, so the clip set above cuts it at the card's rounded edge.
    const double margin = glowMargin(100);
    painter.drawImage(QPointF(142 - margin, -134 - margin), glow);
    painter.setClipping(false);
    QLinearGradient border = unitGradient(frame, {0.16, 0}, {0.5, 1});
    border.setColorAt(0, white(0.15));
    border.setColorAt(1, white(0.05));
    QPen pen(QBrush(border), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded(frame.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius - 0.5));
}

} // namespace RuvoComponents
