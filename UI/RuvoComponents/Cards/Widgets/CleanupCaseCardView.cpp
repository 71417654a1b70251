#include <RuvoComponents/Cards/Widgets/CleanupCaseCardView.hpp>

#include <RuvoComponents/Cards/CardLayout.hpp>
#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardGlow.hpp>
#include <RuvoComponents/Cards/Widgets/CardGlyphs.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Cards/Widgets/CardSurfaces.hpp>
#include <RuvoComponents/Cards/Widgets/CaseRowView.hpp>
#include <RuvoComponents/Cards/Widgets/HostCardModuleIcon.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Tokens/PlaySound.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace RuvoComponents {

namespace {

using StageCase = ConfirmationCardViewModel::CaseCard::Stage::Case;

constexpr double cornerRadius = 16;
constexpr int rowHeight = 64;
constexpr int scrollHeight = 192;
constexpr QSizeF glowSize(533, 400);
constexpr double glowBlur = 100;

/// The status line's 20-point icon: the warning triangle, or the green tick in a circle.
class StatusIcon final : public QWidget {
public:
    explicit StatusIcon(bool isFailed) : isFailed_(isFailed) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF frame = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (isFailed_) {
            paintWarningTriangle(painter, frame);
        } else {
            paintCheckmarkCircle(painter, frame, successGreen());
        }
    }

private:
    bool isFailed_;
};

/// A plain button whose look is its child widgets; the whole rectangle takes the click.
class PlainButton final : public QAbstractButton {
public:
    PlainButton() {
        RuvoDesignKit::makeFocusStop(*this, 4);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

/// What the card's buttons act on, as their descriptions name it: the card's list of what it works on, else its
/// title.
std::string subjectOf(const ConfirmationCardViewModel& model, const ConfirmationCardViewModel::CaseCard& caseCard) {
    const auto& card = model.card();
    return card && !card->list().empty() ? card->list() : caseCard.title;
}

/// A group for a line that the card's description says already: a text named like the group it lies in is one a
/// reader entering the card does not read again, while a review of the screen still reads it where it is drawn.
QWidget* describedLineGroup(const QString& line) {
    auto* group = new QWidget;
    setElementTraits(*group, {QAccessible::Grouping, {}, false, false});
    group->setAccessibleName(line);
    return group;
}

} // namespace

CleanupCaseCardView::CleanupCaseCardView(std::shared_ptr<ConfirmationCardViewModel> viewModel, QWidget* parent)
    : RebuiltCardView(QStringLiteral("Ruvo.CleanupCaseCard"), parent), viewModel_(std::move(viewModel)) {
    startRebuilding([this] {
        (void)viewModel_->caseCard().get();
        (void)viewModel_->rows().get();
        (void)viewModel_->footer().get();
        (void)viewModel_->isWaiting().get();
        (void)viewModel_->isDisabled().get();
        (void)viewModel_->isReviewing().get();
        (void)viewModel_->isLogOpen().get();
    });
}

CleanupCaseCardView::~CleanupCaseCardView() = default;

void CleanupCaseCardView::rebuild() {
    const auto caseCard = viewModel_->caseCard().get();
    if (!caseCard) {
        return;
    }
    isRebuilding_ = true;
    std::optional<int> previousOffset;
    if (scroll_) {
        previousOffset = scroll_->verticalScrollBar()->value();
    }
    if (content_) {
        Platform::Views::announceRemoved(*content_);
    }
    delete content_;
    rows_.clear();
    scroll_ = nullptr;
    footer_ = nullptr;

    layout_ = CleanupCaseCardLayout::make(*caseCard, viewModel_->rows().get(), viewModel_->isReviewing().get(),
                                          viewModel_->isLogOpen().get(), viewModel_->footer().get());
    module_ = caseCard->module;
    icon_ = hostCardModuleIcon(*this)(caseCard->module);
    // A reader entering the card hears its title and the line under it: before answering what it will do, after
    // it its outcome. Told only when they change, as a reader speaks each change of the focused card.
    const QString name = cardText(caseCard->title);
    const QString line = cardText(layout_.showsSummary ? caseCard->stage.finish->status : caseCard->subtitle);
    if (accessibleName() != name) {
        setAccessibleName(name);
    }
    if (accessibleDescription() != line) {
        setAccessibleDescription(line);
    }
    // Answered, the card has no control left to press: it is a stop itself, which the focus of the control that
    // answered it moves to, so a reader there hears the card run and then its outcome.
    if (viewModel_->isWaiting().get()) {
        setFocusPolicy(Qt::NoFocus);
    } else {
        RuvoDesignKit::makeFocusStop(*this, cornerRadius);
    }
    setFixedWidth(static_cast<int>(confirmationCardWidth(RuvoDesignKit::windowForm(*this))));

    content_ = new QWidget;
    // The label sits 4 points left of the column; everything else keeps to it.
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 0, 20, static_cast<int>(layout_.bottomPadding));
    column->setSpacing(0);
    column->addSpacing(17);
    column->addWidget(cardLabel(cardText(caseCard->label), cardSystemFont(16, QFont::DemiBold), whiteAt(0.72)));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(4, 0, 0, 0);
    body->setSpacing(0);
    body->addSpacing(static_cast<int>(layout_.spacerHeight));

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(6);
    auto* title = new LineHeightLabel(cardText(caseCard->title), cardSystemFont(32, QFont::DemiBold), Qt::white, 40, 2);
    title->setMaximumWidth(330);
    titleBlock->addWidget(title, 0, Qt::AlignLeft);
    if (layout_.showsSummary) {
        titleBlock->addSpacing(8);
        titleBlock->addWidget(buildStatusLine(*caseCard));
    } else if (!caseCard->subtitle.empty()) {
        auto* subtitle = new LineHeightLabel(cardText(caseCard->subtitle), cardSystemFont(16), whiteAt(0.72), 20);
        if (viewModel_->isWaiting().get()) {
            // Entered by its buttons, the card is told as where they lie: by its title and this text, not by its
            // description.
            titleBlock->addWidget(subtitle);
        } else {
            auto* group = describedLineGroup(cardText(caseCard->subtitle));
            auto* holder = new QVBoxLayout(group);
            holder->setContentsMargins(0, 0, 0, 0);
            holder->addWidget(subtitle);
            titleBlock->addWidget(group);
        }
    }
    body->addLayout(titleBlock);
    if (layout_.showsRows) {
        body->addSpacing(static_cast<int>(layout_.rowsTopPadding));
        body->addWidget(buildRows(*caseCard));
    }
    if (layout_.footerButtons) {
        body->addSpacing(24);
        body->addWidget(buildFooter(*caseCard));
    }
    column->addLayout(body);
    layout()->addWidget(content_);
    Platform::Views::announceAdded(*content_);
    screenFrame_.setReporting(viewModel_->isWaiting().get());
    followRunningRow(previousOffset);
    update();
    isRebuilding_ = false;
}

QWidget* CleanupCaseCardView::buildStatusLine(const ConfirmationCardViewModel::CaseCard& caseCard) {
    const auto& finish = *caseCard.stage.finish;
    auto* line = describedLineGroup(cardText(finish.status));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new StatusIcon(finish.isFailed), 0, Qt::AlignVCenter);
    auto* status =
        cardLabel(cardText(finish.status), cardSystemFont(16), finish.isFailed ? warningYellow() : successGreen());
    status->setWordWrap(true);
    Platform::Views::setAccessibilityIdentifier(*status, QStringLiteral("Ruvo.CleanupCaseCard.status"));
    row->addWidget(status, 1, Qt::AlignVCenter);
    row->addSpacing(12);
    if (layout_.showsViewLog) {
        auto* button = new PlainButton;
        auto* label = new QHBoxLayout(button);
        label->setContentsMargins(0, 0, 0, 0);
        label->setSpacing(6);
        if (layout_.viewLogWarns) {
            label->addWidget(new WarningTriangle, 0, Qt::AlignVCenter);
        }
        auto* text = cardLabel(cardText(*caseCard.viewLog), cardSystemFont(14, QFont::DemiBold), Qt::white);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(text, 0, Qt::AlignVCenter);
        button->setAccessibleName(text->text());
        Platform::Views::setAccessibilityIdentifier(*button, QStringLiteral("Ruvo.ConfirmationCard.viewLog"));
        const std::weak_ptr<ConfirmationCardViewModel> weak = viewModel_;
        QObject::connect(button, &QAbstractButton::clicked, button, [weak] {
            if (const auto model = weak.lock()) {
                model->openLog();
            }
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    return line;
}

QWidget* CleanupCaseCardView::buildRows(const ConfirmationCardViewModel::CaseCard& caseCard) {
    auto* list = new QWidget;
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const auto& shown = layout_.displayedRows;
    const std::weak_ptr<ConfirmationCardViewModel> weak = viewModel_;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const auto status = CleanupCaseCardLayout::rowStatus(shown[index], index, shown.size(), caseCard.stage);
        auto* view = new CaseRowView(shown[index], status, caseCard, [weak, row = shown[index]] {
            if (const auto model = weak.lock()) {
                model->toggle(row);
            }
        });
        view->setFixedHeight(rowHeight);
        rows_.push_back(view);
        stack->addWidget(view);
    }
    if (!layout_.scrolls) {
        return list;
    }
    list->setFixedHeight(rowHeight * static_cast<int>(shown.size()));
    list->setAttribute(Qt::WA_TranslucentBackground);
    scroll_ = new QScrollArea;
    // No focus stop of its own: the rows' boxes are, and Tab scrolls the one it reaches into view.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list scrolls by wheel and follows the running row; a drawn bar would cover the rows' status column.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFixedHeight(scrollHeight);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(list);
    list->setAutoFillBackground(false);
    // The last fifth fades out.
    auto* fade = new QGraphicsOpacityEffect(scroll_);
    QLinearGradient mask(0, 0, 0, scrollHeight);
    mask.setColorAt(0, Qt::black);
    mask.setColorAt(0.79, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    fade->setOpacityMask(mask);
    scroll_->setGraphicsEffect(fade);
    return scroll_;
}

QWidget* CleanupCaseCardView::buildFooter(const ConfirmationCardViewModel::CaseCard& caseCard) {
    const auto& buttons = *layout_.footerButtons;
    footer_ = new QWidget;
    footer_->setFixedHeight(ActionCardButtonStyle::height);
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const std::weak_ptr<ConfirmationCardViewModel> weak = viewModel_;
    namespace Strings = RuvoComponentsStrings::Chat::CleanupConfirmationCard;
    // Each button is described by what it does to what, which its label alone does not say.
    const std::string subject = subjectOf(*viewModel_, caseCard);
    if (buttons.skip) {
        auto* skip = new ActionCardButton(cardText(Strings::skip()), ActionCardButtonStyle(false), [weak] {
            if (const auto model = weak.lock()) {
                model->skip();
            }
        });
        Platform::Views::setAccessibilityIdentifier(*skip, QStringLiteral("Ruvo.ConfirmationCard.skip"));
        skip->setAccessibleDescription(cardText(Strings::Accessibility::skipHint(subject)));
        row->addWidget(skip);
    }
    if (buttons.review) {
        const QString identifier = QStringLiteral("Ruvo.ConfirmationCard.review");
        auto* review = new ActionCardButton(cardText(Strings::review()), ActionCardButtonStyle(buttons.reviewIsPrimary),
                                            [this, weak, identifier] {
                                                // The card the review changes hands the focus on from it.
                                                movesFocusOnFrom(identifier);
                                                if (const auto model = weak.lock()) {
                                                    model->review(screenFrame_.frame());
                                                }
                                            });
        Platform::Views::setAccessibilityIdentifier(*review, identifier);
        review->setAccessibleDescription(cardText(Strings::Accessibility::reviewHint(subject)));
        row->addWidget(review);
    }
    if (buttons.confirm) {
        auto* confirm = new ActionCardButton(cardText(caseCard.confirm), ActionCardButtonStyle(true), [this, weak] {
            // The cue plays whether or not the confirmation then goes ahead.
            Platform::Views::environment(*this).get(RuvoDesignKit::playSound)(RuvoDesignKit::SoundEffect::confirmation);
            if (const auto model = weak.lock()) {
                model->confirm();
            }
        });
        confirm->setEnabled(buttons.confirmIsEnabled);
        Platform::Views::setAccessibilityIdentifier(*confirm, QStringLiteral("Ruvo.ConfirmationCard.confirm"));
        const auto& card = viewModel_->card();
        confirm->setAccessibleDescription(
            cardText(Strings::Accessibility::confirmHint(subject, card ? card->totalSize() : std::string())));
        row->addWidget(confirm);
    }
    footer_->setEnabled(buttons.isEnabled);
    if (viewModel_->isDisabled().get()) {
        auto* dim = new QGraphicsOpacityEffect(footer_);
        dim->setOpacity(0.4);
        footer_->setGraphicsEffect(dim);
    }
    return footer_;
}

void CleanupCaseCardView::followRunningRow(std::optional<int> previousOffset) {
    const auto target = layout_.runningRowID;
    // A list that just appeared, or the same running row again, scrolls at once; a new running row animates.
    const bool animated = previousOffset.has_value() && followedRowID_ != target;
    followedRowID_ = target;
    if (!scroll_ || !target) {
        return;
    }
    const auto found = std::ranges::find_if(layout_.displayedRows, [&](const auto& row) { return row.id == *target; });
    const int index = static_cast<int>(found - layout_.displayedRows.begin());
    const int total = rowHeight * static_cast<int>(layout_.displayedRows.size());
    // The running row's centre at the view's centre, as far as the list allows.
    const int offset = std::clamp(index * rowHeight + rowHeight / 2 - scrollHeight / 2, 0, total - scrollHeight);
    QPointer<QScrollArea> scroll = scroll_;
    if (scrolling_) {
        scrolling_->stop();
    }
    const int from = previousOffset.value_or(0);
    // The scroll bar takes its range once laid out.
    QTimer::singleShot(0, scroll, [this, scroll, offset, from, animated] {
        if (!scroll) {
            return;
        }
        auto* bar = scroll->verticalScrollBar();
        if (!animated) {
            bar->setValue(offset);
            return;
        }
        bar->setValue(from);
        auto* animation = new QVariantAnimation(scroll);
        animation->setStartValue(from);
        animation->setEndValue(offset);
        animation->setDuration(300);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        QObject::connect(animation, &QVariantAnimation::valueChanged, bar,
                         [bar](const QVariant& value) { bar->setValue(value.toInt()); });
        scrolling_ = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void CleanupCaseCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.setClipPath(shape);
    paintCardGradient(painter, frame);

    const auto accent = glowColor(module_);
    const QImage& glow =
        blurredGlow(QColor(accent.red, accent.green, accent.blue), layout_.isDimmed ? 0.3 : 0.6, glowSize, glowBlur);
    const QPointF glowCentre = frame.center() + QPointF(142, -135);
    painter.drawImage(QPointF(glowCentre.x() - glow.width() / 2.0, glowCentre.y() - glow.height() / 2.0), glow);

    if (icon_) {
        const QRectF iconFrame(349, -41, 200, 200);
        painter.save();
        painter.setClipRect(iconFrame, Qt::IntersectClip);
        painter.setOpacity(layout_.isDimmed ? 0.5 : 1);
        const QSizeF filled = QSizeF(icon_->size()).scaled(iconFrame.size(), Qt::KeepAspectRatioByExpanding);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(iconFrame.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                          *icon_);
        painter.restore();
    }
    painter.setClipping(false);
    paintInnerBorder(painter, frame, cornerRadius, whiteAt(0.15));
}

} // namespace RuvoComponents
