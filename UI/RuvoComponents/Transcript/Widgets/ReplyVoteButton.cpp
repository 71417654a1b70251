/*
 * Draws one vote button and keeps its picture, colour and accessible state in step with two flags,
 * chosen and hovered. A click runs the stored action and does not touch the chosen flag itself;
 * that changes through setChosen, so the owner decides whether the click counted. Hover arrives
 * through event(). Painting works out the symbol and colour from the flags afresh, so a change of
 * either flag needs no more than a repaint.
 */
#include <RuvoComponents/Transcript/Widgets/ReplyVoteButton.hpp>

#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QEvent>
#include <QPainter>

namespace RuvoComponents {

namespace {

using RuvoDesignKit::SFSymbol;
using RuvoDomain::ReplyVote;

// A 13-point symbol glyph; the bundled images pad their glyph, so the image box is a little larger.
constexpr double symbolPoints = 16;

QString qtext(std::string_view value) {
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

QString helpText(ReplyVote kind) {
    namespace Strings = RuvoDesignKit::RuvoDesignKitStrings::Feedback;
    return QString::fromStdString(kind == ReplyVote::up ? Strings::LikeButton::tooltip()
                                                        : Strings::DislikeButton::tooltip());
}

} // namespace

ReplyVoteButton::ReplyVoteButton(ReplyVote kind, bool isChosen, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), isChosen_(isChosen), action_(std::move(action)) {
    // Before anything that makes the toolkit's own interface for the button.
    applyAccessibility();
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    RuvoDesignKit::makeFocusStop(*this, RuvoDesignKit::FocusRing::capsule);
    setFixedSize(sizeHint());
    setToolTip(helpText(kind_));
    setAccessibleName(helpText(kind_));
    Platform::Views::setAccessibilityIdentifier(*this, qtext(kind_ == ReplyVote::up
                                                                 ? RuvoDesignKit::RuvoAXID::Chat::likeButton
                                                                 : RuvoDesignKit::RuvoAXID::Chat::dislikeButton));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The action may be empty, and calling an empty std::function would throw, so such a
        // button takes clicks and does nothing.
        if (action_) {
            action_();
        }
    });
}

void ReplyVoteButton::setChosen(bool isChosen) {
    // A caller can pass the current vote again and again: an unchanged value causes neither a
    // repaint nor a new accessible state.
    if (isChosen == isChosen_) {
        return;
    }
    isChosen_ = isChosen;
    applyAccessibility();
    update();
}

SFSymbol ReplyVoteButton::symbol() const {
    if (kind_ == ReplyVote::up) {
        return isChosen_ ? SFSymbol::handThumbsUpFill : SFSymbol::handThumbsUp;
    }
    return isChosen_ ? SFSymbol::handThumbsDownFill : SFSymbol::handThumbsDown;
}

QColor ReplyVoteButton::foregroundColor() const {
    namespace AppColor = RuvoDesignKit::AppColor;
    return RuvoDesignKit::toQColor(isHovered_ ? AppColor::Text::primary() : AppColor::Text::secondary(), *this);
}

void ReplyVoteButton::applyAccessibility() {
    // A check box, checked while chosen: the desktop's screen reader speaks no state of a push button, and the
    // toolkit's bridge has no toggle-button role to offer it.
    setElementTraits(*this,
                     {QAccessible::CheckBox,
                      isChosen_ ? qtext(RuvoDesignKit::RuvoAXID::Chat::chosenVoteValue) : QString(), isChosen_, false});
    setElementChecked(*this, isChosen_);
}

bool ReplyVoteButton::event(QEvent* event) {
    // These two events come because the constructor sets WA_Hover. They still go on to the base
    // class, which has its own handling of them.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        isHovered_ = event->type() == QEvent::HoverEnter;
        update();
    }
    return QAbstractButton::event(event);
}

void ReplyVoteButton::paintEvent(QPaintEvent*) {
    const auto icon = RuvoDesignKit::symbolImage(symbol());
    if (!icon) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF frame(symbolPoints, symbolPoints);
    // The size asked for is in device pixels, so the symbol stays sharp on a dense screen: at a
    // ratio of 1.5, 16 points ask for 24 pixels.
    QPixmap pixmap = icon->pixmap((frame * devicePixelRatioF()).toSize());
    QPainter tint(&pixmap);
    // SourceIn keeps the pixmap's alpha and replaces its colour: a half-covered edge pixel becomes
    // the text colour at half strength, whatever colour the image came in.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), foregroundColor());
    tint.end();
    // The symbol keeps its proportions inside the 16-point box and is centred: a 32 by 24 pixmap
    // is drawn 16 by 12, with its origin at (4, 6) in the 24-point button.
    const QSizeF fitted = QSizeF(pixmap.size()).scaled(frame, Qt::KeepAspectRatio);
    const QPointF origin = QRectF(rect()).center() - QPointF(fitted.width() / 2, fitted.height() / 2);
    painter.drawPixmap(QRectF(origin, fitted), pixmap, pixmap.rect());
}

} // namespace RuvoComponents
