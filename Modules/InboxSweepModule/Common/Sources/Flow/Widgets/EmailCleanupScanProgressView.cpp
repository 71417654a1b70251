#include <InboxSweepModule/Common/Sources/Flow/Widgets/EmailCleanupScanProgressView.hpp>

#include <InboxSweepModule/Common/Sources/Flow/DisplayStep.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/ModuleKit/Texts/ScanProgressStyle.hpp>
#include <Platform/ViewKit/ColorPalette.hpp>
#include <Platform/ViewKit/FontStyle.hpp>
#include <Platform/ViewKit/Style.hpp>
#include <Platform/Views/Transaction.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace InboxSweepModule {

namespace {

using Strings = InboxSweepModuleStrings;
using Platform::ViewKit::AwesomeButtonStyle;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

const Platform::ViewKit::Style& digitsStyle() {
    static const auto style = Platform::ViewKit::StyleBuilder(Platform::ModuleKit::ScanProgressStyle::subtitleLabel())
                                  .monospacedDigits(Platform::ModuleKit::ScanProgressStyle::subtitleFontStyle())
                                  .build();
    return style;
}

using Platform::Views::Animation;

const QString lineKey = QStringLiteral("line");

// Runs a running animation's last step: its completion hold goes now, not at its logical end.
void finish(QVariantAnimation* running) {
    if (running) {
        running->setCurrentTime(running->duration());
    }
}

void setOpacity(QWidget& widget, double opacity) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

void EmailCleanupScanReviewCardView::setupAppearance() {
    BorderedMaterialView::setupAppearance();
    setCornerRadius(12);
}

void EmailCleanupScanReviewCardView::buildUI() {
    BorderedMaterialView::buildUI();
    contentView = new QWidget(this);
    guidanceLabel = new Platform::ViewKit::TextLabel(qt(Strings::text(Strings::emailCleanupScanReviewGuidance)));
    guidanceLabel->applyStyle(Platform::ViewKit::StyleBuilder(Platform::ViewKit::Style{})
                                  .multiline(Platform::ViewKit::TextAlignment::center, 3)
                                  .text(Platform::ViewKit::FontStyle::regular18())
                                  .textColor(Platform::ViewKit::ColorPalette::Text::secondaryOnDark(), 1.0)
                                  .build());
    guidanceLabel->setMaximumWidth(484);
    guidanceLabel->setObjectName("EmailCleanupScan.reviewGuidanceLabel");
    reviewButton = new Platform::ViewKit::AwesomeButton;
    const auto cta = qt(Strings::text(Strings::emailCleanupScanReviewCta));
    reviewButton->setTitle(cta);
    reviewButton->setAccessibleName(cta);
    reviewButton->setKind(AwesomeButtonStyle::Kind::translucent);
    reviewButton->setLayoutConfiguration(AwesomeButtonStyle::LayoutConfiguration::large());
    reviewButton->setObjectName("EmailCleanupScan.reviewButton");
}

void EmailCleanupScanReviewCardView::buildLayout() {
    BorderedMaterialView::buildLayout();
    setFixedWidth(cardWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 16, 18, 16);
    outer->addWidget(contentView);
    auto* inner = new QVBoxLayout(contentView);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(16);
    inner->addWidget(guidanceLabel);
    inner->addWidget(reviewButton, 0, Qt::AlignHCenter);
}

void EmailCleanupScanProgressView::setupAppearance() {}

void EmailCleanupScanProgressView::buildUI() {
    contentView = new Platform::ViewKit::UnclippableView;
    contentView->setParent(this);
    moduleIconGlowView = new Platform::ModuleKit::BlurredFlare;
    moduleIconGlowView->setParent(contentView);
    moduleIconOrbitView = new Platform::ViewKit::OrbitingContainerView;
    moduleIconOrbitView->setParent(contentView);
    moduleIconView = new QLabel;
    moduleIconView->setScaledContents(true);
    moduleIconView->setObjectName("ScanProgressViewIconImage");
    moduleIconOrbitView->setContentView(moduleIconView);

    titleLabel = new Platform::ViewKit::TextLabel;
    titleLabel->applyStyle(Platform::ModuleKit::ScanProgressStyle::titleLabel());
    titleLabel->setObjectName("ScanProgressTitleLabel");
    lineLabel = new Platform::ViewKit::TextLabel;
    lineLabel->applyStyle(digitsStyle());
    lineLabel->setObjectName("ScanProgressSubtitleLabel");
    timeRemainingLabel = new Platform::ViewKit::TextLabel;
    timeRemainingLabel->applyStyle(digitsStyle());
    timeRemainingLabel->setObjectName("ScanProgressTimeRemainingLabel");
    for (auto* label : {titleLabel, lineLabel, timeRemainingLabel}) {
        label->setParent(contentView);
        label->setAlignment(Qt::AlignCenter);
    }
    lineFadeView_ = new QLabel(contentView);
    lineFadeView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lineFadeView_->hide();

    reviewCardView = Platform::ViewKit::NiblessView::create<EmailCleanupScanReviewCardView>().release();
    reviewCardView->setParent(contentView);
    reviewCardView->hide();

    errorActionButton = new Platform::ViewKit::AwesomeButton;
    errorActionButton->setParent(contentView);
    errorActionButton->setKind(AwesomeButtonStyle::Kind::translucent);
    errorActionButton->setLayoutConfiguration(AwesomeButtonStyle::LayoutConfiguration::medium());
    errorActionButton->setObjectName("EmailCleanupScan.errorActionButton");
    errorActionButton->hide();
    applyOpacities();
}

void EmailCleanupScanProgressView::buildLayout() {
    updateCentring();
}

void EmailCleanupScanProgressView::setModuleIcon(const QImage& image) {
    moduleIconView->setPixmap(
        QPixmap::fromImage(image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void EmailCleanupScanProgressView::setShowsLine(bool shows) {
    if (std::exchange(showsLine_, shows) != shows) {
        updateCentring();
    }
}

void EmailCleanupScanProgressView::setShowsTimeRemaining(bool shows) {
    if (std::exchange(showsTimeRemaining_, shows) != shows) {
        updateCentring();
    }
}

void EmailCleanupScanProgressView::setShowsReviewCard(bool shows) {
    if (std::exchange(showsReviewCard_, shows) == shows) {
        return;
    }
    reviewCardView->setVisible(shows);
    if (!shows) {
        setAlpha(QStringLiteral("card"), cardAlpha_, 0, false);
    }
    updateCentring();
}

void EmailCleanupScanProgressView::showError(const QString& title, const QString& message,
                                             const std::optional<QString>& actionTitle) {
    finish(animations_.running(lineKey));
    setShowsReviewCard(false);
    titleLabel->setStringValue(title);
    lineLabel->setStringValue(message);
    setShowsLine(true);
    setAlpha(QStringLiteral("lineAlpha"), lineAlpha_, 1, false);
    setShowsTimeRemaining(false);
    setAlpha(QStringLiteral("timeRemaining"), timeRemainingAlpha_, 0, false);
    if (actionTitle) {
        errorActionButton->setTitle(*actionTitle);
        errorActionButton->setAccessibleName(*actionTitle);
        errorActionButton->show();
    } else {
        errorActionButton->hide();
    }
    updateCentring();
}

void EmailCleanupScanProgressView::hideErrorButton() {
    errorActionButton->hide();
    updateCentring();
}

void EmailCleanupScanProgressView::applyVisibility(bool animated) {
    setAlpha(QStringLiteral("lineAlpha"), lineAlpha_, showsLine_ ? 1 : 0, animated);
    setAlpha(QStringLiteral("timeRemaining"), timeRemainingAlpha_, showsTimeRemaining_ ? 1 : 0, animated);
    setAlpha(QStringLiteral("card"), cardAlpha_, showsReviewCard_ ? 1 : 0, animated);
}

void EmailCleanupScanProgressView::animateStep(const std::function<void()>& changes, std::function<void()> completion) {
    Platform::Views::withAnimation(
        Animation::easeInOut(stepDuration),
        [&] {
            collectsLayout_ = true;
            changes();
            collectsLayout_ = false;
            if (auto frame = std::exchange(collectedFrame_, std::nullopt)) {
                placeContent(*frame);
            }
        },
        std::move(completion));
}

void EmailCleanupScanProgressView::placeContent(const QRect& frame) {
    if (collectsLayout_) {
        collectedFrame_ = frame;
        return;
    }
    if (!Platform::Views::Transaction::current().animation) {
        finish(animations_.running(*contentView, "geometry"));
    }
    animations_.setValue(*contentView, "geometry", frame);
}

void EmailCleanupScanProgressView::fadeLine() {
    lineFadeView_->setPixmap(lineLabel->grab());
    lineFadeView_->setGeometry(lineLabel->geometry());
    lineFadeView_->show();
    lineFadeView_->raise();
    lineFade_ = 0;
    applyOpacities();
    animations_.animate(lineKey, 0.0, 1.0, Animation::linear(stepDuration), [this](const QVariant& value) {
        lineFade_ = value.toDouble();
        if (lineFade_ >= 1) {
            lineFadeView_->hide();
        }
        applyOpacities();
    });
}

double EmailCleanupScanProgressView::lineOpacity() const {
    return lineAlpha_ * lineFade_;
}

void EmailCleanupScanProgressView::setAlpha(const QString& name, double& alpha, double target, bool animated) {
    if (animated) {
        animations_.animate(name, alpha, target, Animation::easeInOut(stepDuration), [this, &alpha](const QVariant& v) {
            alpha = v.toDouble();
            applyOpacities();
        });
        return;
    }
    finish(animations_.running(name));
    alpha = target;
    applyOpacities();
}

void EmailCleanupScanProgressView::applyOpacities() {
    setOpacity(*lineLabel, lineAlpha_ * lineFade_);
    setOpacity(*lineFadeView_, lineAlpha_ * (1 - lineFade_));
    setOpacity(*timeRemainingLabel, timeRemainingAlpha_);
    setOpacity(*reviewCardView, cardAlpha_);
}

void EmailCleanupScanProgressView::updateCentring() {
    centringOffset_ = InboxSweepModule::centringOffset(
        {showsLine_, showsTimeRemaining_, showsReviewCard_, static_cast<double>(reviewCardView->sizeHint().height()),
         !errorActionButton->isHidden(), static_cast<double>(errorActionButton->sizeHint().height())});
    layoutContent();
}

void EmailCleanupScanProgressView::resizeEvent(QResizeEvent* event) {
    UnclippableView::resizeEvent(event);
    layoutContent();
}

void EmailCleanupScanProgressView::layoutContent() {
    constexpr int side = 12;
    const int labelWidth = contentWidth - 2 * side;
    // Orbit 200 × 264 at the top; the icon fills the orbit's content.
    const int orbitX = (contentWidth - 200) / 2;
    moduleIconOrbitView->setGeometry(orbitX, 0, 200, 264);
    const QRect icon(orbitX + 0, 32, 200, 200);
    moduleIconGlowView->setGeometry(icon.center().x() + 10 - 200, icon.center().y() + 16 - 130, 400, 260);
    const int titleHeight = std::max(titleLabel->sizeHint().height(), 1);
    const int titleTop = 264;
    titleLabel->setGeometry(side, titleTop, labelWidth, titleHeight);
    const int lineTop = titleTop + titleHeight + 12;
    lineLabel->setGeometry(side, lineTop, labelWidth, 24);
    timeRemainingLabel->setGeometry(side, lineTop + 24, labelWidth, 24);
    const QSize card = reviewCardView->sizeHint();
    const int cardTop = lineTop + 48 + 32;
    reviewCardView->setGeometry((contentWidth - EmailCleanupScanReviewCardView::cardWidth) / 2, cardTop,
                                EmailCleanupScanReviewCardView::cardWidth, card.height());
    const QSize button = errorActionButton->sizeHint();
    errorActionButton->setGeometry((contentWidth - button.width()) / 2, lineTop + 24 + 32, button.width(),
                                   button.height());
    lineFadeView_->setGeometry(lineLabel->geometry());
    const int contentHeight = cardTop + card.height();
    const int centreY = height() / 2 + static_cast<int>(std::lround(centringOffset_));
    placeContent(QRect((width() - contentWidth) / 2, centreY - contentHeight / 2, contentWidth, contentHeight));
}

} // namespace InboxSweepModule
