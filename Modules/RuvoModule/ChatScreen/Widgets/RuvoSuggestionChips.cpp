/*
 * Draws a row of tip chips after a refresh control and animates from one page of tips to the next.
 * update stores the new page and calls layOut, which reuses chips by position and records a start
 * and end frame and opacity for each. One shared 0.1 s animation drives step, which interpolates
 * those records and the refresh control's opacity; settle applies the end state and deletes the
 * chips that left. A chip is a button that draws nothing itself: its TipPillLabel child paints the
 * pill and blinks the text when the refresh count changes.
 */
#include <RuvoModule/ChatScreen/Widgets/RuvoSuggestionChips.hpp>

#include <RuvoModule/ChatScreen/TipChipMetrics.hpp>
#include <RuvoModule/ChatScreen/Widgets/TipChipMeasure.hpp>
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoModule {

namespace {

constexpr double pillRadius = 12;
constexpr int labelInset = 16;

QFont chipFont() {
    return RuvoDesignKit::toQFont(
        *RuvoDesignKit::markdownFontSystem().systemFont(14, Platform::RichText::FontWeight::regular));
}

/// The tertiary pill: a white 8 % fill lit at its top-left and shaded at its bottom-right, and a 1-point white
/// 10 % border inside its edge.
void paintTertiaryBackground(QPainter& painter, const QRectF& bounds) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(bounds, pillRadius, pillRadius);
    painter.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.08));
    painter.save();
    // Clipping to the pill cuts away the outer parts of the two strokes below. The light one, 2
    // wide and shifted by 1, covers 0 to 2 points inside the top and left edges and falls outside
    // the shape at the bottom and right; the dark one does the reverse.
    painter.setClipPath(shape);
    QPen light(QColor::fromRgbF(1, 1, 1, 0.25), 2);
    painter.setPen(light);
    painter.drawPath(shape.translated(1, 1));
    QPen shade(QColor::fromRgbF(0, 0, 0, 0.1), 2);
    painter.setPen(shade);
    painter.drawPath(shape.translated(-1, -1));
    painter.restore();
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width, the line fills the outermost point without spilling over; the
    // radius of 11.5 keeps its corners concentric with the pill's 12.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), pillRadius - 0.5, pillRadius - 0.5);
}

QRect between(const QRect& from, const QRect& to, double progress) {
    // Each component is rounded on its own: a width going from 100 to 140 is 110 at progress 0.25.
    // Progress 0 and 1 give exactly the two rectangles.
    const auto at = [progress](int a, int b) { return int(std::lround(a + (b - a) * progress)); };
    return {at(from.x(), to.x()), at(from.y(), to.y()), at(from.width(), to.width()), at(from.height(), to.height())};
}

/// A plain button drawing `paint` and nothing else.
class PlainButton final : public QAbstractButton {
public:
    PlainButton(std::function<void(QPainter&, const QRect&)> paint, QWidget* parent = nullptr)
        : QAbstractButton(parent), paint_(std::move(paint)) {
        setCursor(Qt::PointingHandCursor);
        RuvoDesignKit::makeFocusStop(*this, RuvoDesignKit::FocusRing::capsule);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> paint_;
};

} // namespace

TipPillLabel::TipPillLabel(std::string text, std::int64_t refreshedPages, RuvoInputMotion, QWidget* parent)
    : QWidget(parent), text_(QString::fromStdString(text)), refreshedPages_(refreshedPages) {
    // Mouse events pass through to the button that holds the label, which takes the click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

double TipPillLabel::width(std::string_view text) {
    return measuredTipWidth(text);
}

QSize TipPillLabel::sizeHint() const {
    return {int(width(text_.toStdString())), RuvoSuggestionChips::rowHeight};
}

void TipPillLabel::setText(std::string text) {
    text_ = QString::fromStdString(text);
    setFixedSize(sizeHint());
    update();
}

void TipPillLabel::setRefreshedPages(std::int64_t refreshedPages, RuvoInputMotion motion) {
    if (refreshedPages == refreshedPages_) {
        return;
    }
    // The count is recorded before the motion check, so a refresh taken in without a blink is not
    // blinked later.
    refreshedPages_ = refreshedPages;
    if (motion.reduceMotion) {
        return; // the keyframes stay at 1
    }
    // Out at once, held for 0.06 s, back in 0.07 s easing out: 0.13 s in all.
    opacity_ = 0;
    update();
    animations_.animate("blink", 0.0, 1.0, Platform::Views::Animation::linear(0.13), [this](const QVariant& value) {
        // The linear value stands for time: 0.4 is 0.052 s, when the text is still out, and 0.5 is
        // 0.065 s, which is 0.005 s into the 0.07 s easing.
        const double elapsed = value.toDouble() * 0.13;
        opacity_ = elapsed < 0.06 ? 0 : Platform::Views::Animation::easeOut(0.07).progress(elapsed - 0.06);
        update();
    });
}

void TipPillLabel::setPresence(double presence) {
    presence_ = presence;
    update();
}

void TipPillLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(presence_);
    paintTertiaryBackground(painter, QRectF(rect()));
    // The text combines the chip's fade with the blink, while the pill above uses the fade alone
    // and so stays steady through a blink.
    painter.setOpacity(presence_ * opacity_);
    painter.setFont(chipFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.72));
    painter.drawText(rect().adjusted(labelInset, 0, -labelInset, 0), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

RuvoSuggestionChips::RuvoSuggestionChips(std::vector<CleanupCaseTips::Tip> page, std::int64_t refreshedPages,
                                         bool canRefresh, Actions actions, QWidget* parent)
    : QWidget(parent), page_(std::move(page)), refreshedPages_(refreshedPages), canRefresh_(canRefresh),
      actions_(std::move(actions)), refreshOpacity_(canRefresh ? 1 : 0), stack_(new QVariantAnimation(this)) {
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Linear steps of the 0.1 s; the ease-out is applied to each of them.
    stack_->setStartValue(0.0);
    stack_->setEndValue(1.0);
    stack_->setDuration(100);
    connect(stack_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        step(Platform::Views::Animation::easeOut(0.1).progress(value.toDouble() * 0.1));
    });
    // finished is emitted when the run reaches its end, not on stop(), so an easing that layOut
    // interrupts does not settle.
    connect(stack_, &QAbstractAnimation::finished, this, [this] { settle(); });
    const QIcon reload = image(RuvoModuleAsset::tipsReload);
    refresh_ = new PlainButton(
        [this, reload](QPainter& painter, const QRect& bounds) {
            painter.setOpacity(refreshOpacity_);
            paintTertiaryBackground(painter, QRectF(bounds));
            // QRect::center() rounds down: for a side of 32 it gives 15, and 15 - 7 starts the
            // 16-point icon at 8, which is centred.
            const QRect icon(bounds.center() - QPoint(7, 7), QSize(16, 16));
            QPixmap pixmap = reload.pixmap(icon.size() * painter.device()->devicePixelRatioF());
            QPainter tint(&pixmap);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(pixmap.rect(), QColor::fromRgbF(1, 1, 1, 0.72));
            tint.end();
            painter.drawPixmap(icon, pixmap);
        },
        this);
    refresh_->setFixedSize(refreshSide, refreshSide);
    const auto tooltip = QString::fromStdString(RuvoComponents::RuvoComponentsStrings::RefreshTipsButton::tooltip());
    refresh_->setToolTip(tooltip);
    refresh_->setAccessibleName(tooltip);
    Platform::Views::setAccessibilityIdentifier(*refresh_, QStringLiteral("Ruvo.Tips.refresh"));
    connect(refresh_, &QAbstractButton::clicked, this, [this] {
        // Copies: the host may give the row new actions or a new page from inside the handler.
        if (const auto refresh = actions_.onRefresh) {
            refresh();
        }
    });
    layOut(false);
}

QVariantAnimation* RuvoSuggestionChips::stackAnimation() const {
    return stack_->state() == QAbstractAnimation::Running ? stack_ : nullptr;
}

RuvoInputMotion RuvoSuggestionChips::motion() const {
    return {RuvoDesignKit::accessibilityReduceMotion(Platform::Views::environment(*this))};
}

void RuvoSuggestionChips::update(std::vector<CleanupCaseTips::Tip> page, std::int64_t refreshedPages, bool canRefresh) {
    page_ = std::move(page);
    canRefresh_ = canRefresh;
    // This must be compared before the stored count is overwritten. layOut then builds new chips
    // with the new count already in place, so the loop below blinks only the chips that were there
    // before.
    const bool refreshed = refreshedPages != refreshedPages_;
    refreshedPages_ = refreshedPages;
    layOut(refreshed && !motion().reduceMotion);
    if (refreshed) {
        for (auto* chip : chips_) {
            chip->findChild<TipPillLabel*>()->setRefreshedPages(refreshedPages_, motion());
        }
    }
}

namespace {

/// A chip and its label at `frame`.
void place(QWidget& chip, const QRect& frame) {
    chip.setFixedSize(frame.size());
    chip.move(frame.topLeft());
    if (auto* label = chip.findChild<TipPillLabel*>()) {
        label->setFixedSize(frame.size());
    }
}

} // namespace

void RuvoSuggestionChips::layOut(bool animated) {
    // A running easing stops where it is; a new one starts from there.
    stack_->stop();
    motions_.clear();
    // In an animated pass leaving_ is kept: chips still fading out from an interrupted easing are
    // deleted by the next settle.
    if (!animated) {
        for (const auto& chip : leaving_) {
            delete chip.data();
        }
        leaving_.clear();
    }
    // Hidden, the control keeps its room: the chips never move sideways because of it.
    refresh_->setEnabled(canRefresh_);
    refresh_->move(0, 0);
    refreshFrom_ = refreshOpacity_;
    refreshTo_ = canRefresh_ ? 1 : 0;
    // Chips are identified by position: the one at a position stays and takes the new tip.
    while (chips_.size() > page_.size()) {
        // Surplus chips go from the back: with 4 chips and a page of 2, those at positions 3 and 2
        // leave, and 0 and 1 stay.
        QAbstractButton* chip = chips_.back();
        chips_.pop_back();
        if (!animated) {
            delete chip;
            continue;
        }
        // A leaving chip's index lies past the end of the page, so it is closed to clicks while it
        // fades in place.
        chip->setEnabled(false);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        motions_.push_back({chip, chip->geometry(), chip->geometry(), chip->findChild<TipPillLabel*>()->presence(), 0});
        leaving_.emplace_back(chip);
    }
    int x = refreshSide + spacing;
    for (std::size_t index = 0; index < page_.size(); ++index) {
        const auto& tip = page_[index];
        // Chips are appended one per index, so chips_[index] exists after this block. With 2 chips
        // and a page of 3, only index 2 is an insertion.
        const bool inserted = index == chips_.size();
        if (inserted) {
            auto* chip = new PlainButton([](QPainter&, const QRect&) {}, this);
            // The handler captures the position, not the tip, and reads page_ at the click, so a
            // reused chip submits the tip it has now.
            connect(chip, &QAbstractButton::clicked, this, [this, index] {
                if (index < page_.size() && actions_.onSubmit) {
                    // Handler and request are both copied, because the call may lead to update,
                    // which replaces page_.
                    const auto submit = actions_.onSubmit;
                    const std::string request = page_[index].request;
                    submit(request);
                }
            });
            chips_.push_back(chip);
        }
        auto* chip = chips_[index];
        auto* label = chip->findChild<TipPillLabel*>();
        if (!label) {
            label = new TipPillLabel(tip.request, refreshedPages_, motion(), chip);
            label->show();
        } else if (label->text().toStdString() != tip.request) {
            label->setText(tip.request);
        }
        const QRect frame(x, 0, label->sizeHint().width(), rowHeight);
        if (animated) {
            // A new chip fades in at its final place; a kept one slides from where it is now, even
            // in mid-easing, and goes from its present opacity to 1.
            motions_.push_back(
                {chip, inserted ? frame : chip->geometry(), frame, inserted ? 0.0 : label->presence(), 1});
        } else {
            place(*chip, frame);
            label->setPresence(1);
        }
        chip->setText(QString::fromStdString(tip.request));
        chip->setAccessibleName(QString::fromStdString(tip.request));
        const auto raw = Platform::Foundation::rawValue(tip.id);
        Platform::Views::setAccessibilityIdentifier(*chip, QStringLiteral("Ruvo.Tips.") +
                                                               QString::fromUtf8(raw.data(), qsizetype(raw.size())));
        chip->show();
        // Positions follow the final widths, not the animated ones: after a chip 100 wide, the
        // next starts 100 plus the spacing further right.
        x += frame.width() + spacing;
    }
    if (!animated) {
        settle();
        return;
    }
    // A control that fades out stays shown until the easing ends.
    refresh_->show();
    // The starting frames are applied before the first tick, since setText has already given
    // changed labels their final size.
    step(0);
    stack_->start();
}

void RuvoSuggestionChips::step(double progress) {
    for (const auto& moving : motions_) {
        if (!moving.item) {
            continue;
        }
        place(*moving.item, between(moving.from, moving.to, progress));
        if (auto* label = moving.item->findChild<TipPillLabel*>()) {
            label->setPresence(moving.fromOpacity + (moving.toOpacity - moving.fromOpacity) * progress);
        }
    }
    refreshOpacity_ = refreshFrom_ + (refreshTo_ - refreshFrom_) * progress;
    refresh_->update();
}

// The end values are applied while motions_ still holds them; only then are the leaving chips
// deleted and the records cleared. layOut calls this directly when nothing is animated.
void RuvoSuggestionChips::settle() {
    step(1);
    for (const auto& chip : leaving_) {
        delete chip.data();
    }
    leaving_.clear();
    motions_.clear();
    refresh_->setVisible(canRefresh_);
}

void RuvoSuggestionChips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (reportedWidth_ != width()) {
        // Stored before the handler runs, so a resize to the same width from inside it is not
        // reported again.
        reportedWidth_ = width();
        if (const auto widthChanged = actions_.onWidth) {
            widthChanged(width());
        }
    }
}

} // namespace RuvoModule
