#include <PulseSurvey/Widgets/SurveyView.hpp>

#include <PulseSurvey/BundleFinder.hpp>
#include <PulseSurvey/Resources/SurveyResourceNames.hpp>
#include <PulseSurvey/SurveyCardStyle.hpp>
#include <PulseSurvey/Widgets/FeedbackTextView.hpp>
#include <PulseSurvey/Widgets/SurveyWidgetStyle.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace PulseSurvey {

namespace Style = SurveyCardStyle;
using Platform::RichText::FontWeight;
using Rating = SurveyCardContent::Rating;

namespace {

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

/// A stroke of width 1 inside the edge of the rounded rectangle `rect`.
void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(brush, 1));
    const double inset = radius > 0 ? radius - 0.5 : 0;
    painter.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), inset));
}

QLabel* label(const std::string& text, double size, FontWeight weight, const QColor& color, QWidget* parent) {
    auto* made = new QLabel(QString::fromStdString(text), parent);
    made->setFont(systemFont(size, weight));
    made->setTextFormat(Qt::PlainText);
    setTextColor(*made, color);
    return made;
}

std::size_t ratingIndex(Rating rating) {
    return rating == Rating::easeOfUse ? 0 : 1;
}

} // namespace

/// A point of a rating scale: its number in a 48 × 32 rounded box, filled and bordered by selection.
class SurveyView::ScaleButton final : public QAbstractButton {
public:
    ScaleButton(std::int64_t point, QWidget* parent) : QAbstractButton(parent) {
        setText(QString::fromStdString(SurveyCardContent::scaleLabel(point)));
        setFont(systemFont(Style::emphasisSize, FontWeight::semibold));
        setFixedSize(static_cast<int>(Style::scaleButtonWidth), static_cast<int>(Style::scaleButtonHeight));
    }
    void setSelected(bool selected) {
        if (selected_ != selected) {
            selected_ = selected;
            update();
        }
    }
    [[nodiscard]] bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        painter.fillPath(roundedRect(box, Style::scaleRadius),
                         toQColor(selected_ ? Style::selectedFill : Style::unselectedFill));
        strokeInside(painter, box, Style::scaleRadius,
                     toQColor(selected_ ? Style::selectedBorder : Style::unselectedBorder));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text());
    }

private:
    bool selected_ = false;
};

/// The submit button: its caption on the pink gradient, dimmed while the answers are incomplete.
class SurveyView::SubmitButton final : public QAbstractButton {
public:
    SubmitButton(const std::string& caption, QWidget* parent) : QAbstractButton(parent) {
        setText(QString::fromStdString(caption));
        setFont(systemFont(Style::emphasisSize, FontWeight::semibold));
        setFixedSize(static_cast<int>(Style::submitWidth), static_cast<int>(Style::submitHeight));
    }
    void setOpacity(double opacity) {
        if (opacity_ != opacity) {
            opacity_ = opacity;
            update();
        }
    }
    [[nodiscard]] double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_);
        const QRectF box = rect();
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, toQColor(Style::submitFill[0]));
        fill.setColorAt(1, toQColor(Style::submitFill[1]));
        painter.fillPath(roundedRect(box, Style::submitRadius), fill);
        QLinearGradient border(box.topLeft(), box.bottomLeft());
        border.setColorAt(0, toQColor(Style::submitBorder[0]));
        border.setColorAt(1, toQColor(Style::submitBorder[1]));
        strokeInside(painter, box, Style::submitRadius, border);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text());
    }

private:
    double opacity_ = Style::enabledOpacity;
};

/// The round close button at the card's top-leading corner; Escape presses it.
class SurveyView::CloseButton final : public QAbstractButton {
public:
    CloseButton(const std::string& accessibilityLabel, QWidget* parent) : QAbstractButton(parent) {
        const int frame = static_cast<int>(Style::closeFrame);
        setFixedSize(frame, frame);
        setAccessibleName(QString::fromStdString(accessibilityLabel));
        // A button's own shortcut clicks only after its press animation; Escape closes at once. The shortcut
        // lives only while the button is visible.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, &QAbstractButton::click);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(Style::closeCircleFill));
        const double inset = (Style::closeFrame - Style::closeCircle) / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
        // The cross as the glyph font draws it: about four fifths of the font size across, in a bold stroke. The
        // theme's close icon pads its cross and shrinks to a dot at this size.
        const double half = Style::closeGlyphSize * 0.85 / 2;
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
        painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
    }
};

SurveyView::SurveyView(std::shared_ptr<SurveySessionModel> model, SurveyStrings strings, double cardRadius,
                       bool showsCloseButton, Platform::Publishers::AnyScheduler scheduler, QWidget* parent)
    : QWidget(parent),
      content_(std::move(model), std::move(strings), cardRadius, showsCloseButton, std::move(scheduler)) {
    setFixedWidth(static_cast<int>(Style::cardWidth));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(static_cast<int>(Style::paddingSides), static_cast<int>(Style::paddingTop),
                               static_cast<int>(Style::paddingSides), static_cast<int>(Style::paddingBottom));
    layout->setSpacing(0);
    questions_ = makeQuestions();
    thanks_ = makeThanks();
    layout->addWidget(questions_);
    layout->addWidget(thanks_);
    closeButton_ = new CloseButton(content_.strings().closeAccessibilityLabel, this);
    const int inset = static_cast<int>(Style::closeInset);
    closeButton_->move(inset, inset);
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { content_.model()->requestClose(); });
    thanks_->installEventFilter(this);

    subscription_ =
        content_.model()->objectWillChange().eraseToAnyPublisher().sink([this](auto) { scheduleRefresh(); });
    refresh();
}

SurveyView::~SurveyView() = default;

QWidget* SurveyView::makeQuestions() {
    auto* questions = new QWidget(this);
    auto* column = new QVBoxLayout(questions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(Style::sectionSpacing));

    auto* title = label(content_.strings().title, Style::titleSize, FontWeight::semibold, Qt::white, questions);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setWordWrap(true);
    title->setContentsMargins(0, 0, 0, static_cast<int>(Style::titleBottomPadding));
    column->addWidget(title);
    column->addWidget(makeRatingBlock(Rating::easeOfUse));
    column->addWidget(makeRatingBlock(Rating::featureFit));
    column->addWidget(makeFeedbackField());

    submitButton_ = new SubmitButton(content_.strings().submit, questions);
    connect(submitButton_, &QAbstractButton::clicked, this, [this] { content_.model()->submit(); });
    column->addWidget(submitButton_, 0, Qt::AlignHCenter);
    return questions;
}

QWidget* SurveyView::makeRatingBlock(Rating rating) {
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* question = label(content_.question(rating), Style::questionSize, FontWeight::regular, Qt::white, block);
    question->setWordWrap(true);
    column->addWidget(question);
    column->addSpacing(static_cast<int>(Style::questionSpacing));

    auto* scale = new QHBoxLayout;
    scale->setSpacing(static_cast<int>(Style::scaleSpacing));
    for (std::size_t index = 0; index < SurveyCardContent::scalePoints.size(); ++index) {
        const auto point = SurveyCardContent::scalePoints[index];
        auto* button = new ScaleButton(point, block);
        connect(button, &QAbstractButton::clicked, this, [this, rating, point] { content_.choose(rating, point); });
        scaleButtons_[ratingIndex(rating)][index] = button;
        scale->addWidget(button);
    }
    column->addLayout(scale);
    column->addSpacing(static_cast<int>(Style::scaleBottomPadding));

    auto* anchors = new QHBoxLayout;
    const auto anchorColor = toQColor(Style::anchorText);
    anchors->addWidget(
        label(content_.strings().stronglyDisagree, Style::anchorSize, FontWeight::regular, anchorColor, block));
    anchors->addStretch(1);
    anchors->addWidget(
        label(content_.strings().stronglyAgree, Style::anchorSize, FontWeight::regular, anchorColor, block));
    column->addLayout(anchors);
    return block;
}

QWidget* SurveyView::makeFeedbackField() {
    /// The field's rounded fill and border, with the text view and its placeholder on top.
    class Field final : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(roundedRect(rect(), Style::fieldRadius), toQColor(Style::fieldFill));
            strokeInside(painter, rect(), Style::fieldRadius, toQColor(Style::fieldBorder));
        }
        void resizeEvent(QResizeEvent*) override {
            for (auto* child : findChildren<FeedbackTextView*>(Qt::FindDirectChildrenOnly)) {
                child->setGeometry(rect());
            }
            // The placeholder wraps where the typed text would.
            for (auto* child : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                child->setFixedWidth(width() - 2 * static_cast<int>(Style::placeholderLeading));
                child->adjustSize();
            }
        }
    };

    auto* field = new Field(this);
    field->setFixedHeight(static_cast<int>(Style::fieldHeight));
    const auto model = content_.model();
    feedback_ = new FeedbackTextView(
        Platform::Views::Binding<std::string>::weakly(
            std::weak_ptr<SurveySessionModel>(model), [](const SurveySessionModel& m) { return m.openFeedback(); },
            [](SurveySessionModel& m, std::string text) { m.setOpenFeedback(std::move(text)); }),
        field);
    placeholder_ = label(content_.model()->survey().openFeedbackPrompt, Style::questionSize, FontWeight::regular,
                         toQColor(Style::placeholderText), field);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->setWordWrap(true);
    placeholder_->move(static_cast<int>(Style::placeholderLeading), static_cast<int>(Style::placeholderTop));
    placeholder_->adjustSize();
    return field;
}

QWidget* SurveyView::makeThanks() {
    auto* thanks = new QWidget(this);
    auto* column = new QVBoxLayout(thanks);
    column->setContentsMargins(0, 0, 0, static_cast<int>(Style::successBottomPadding));
    column->setSpacing(static_cast<int>(Style::sectionSpacing));
    auto* image = new QLabel(thanks);
    const int side = static_cast<int>(Style::successImageSize);
    image->setFixedSize(side, side);
    if (const auto file =
            BundleFinder::bundle().path("Images/" + std::string(SurveyResourceNames::surveySuccessImage), "svg")) {
        image->setPixmap(RuvoDesignKit::toQIcon(*file).pixmap(QSize(side, side), devicePixelRatioF()));
    }
    image->setScaledContents(true);
    column->addWidget(image, 0, Qt::AlignHCenter);
    auto* title =
        label(content_.strings().successTitle, Style::successTitleSize, FontWeight::semibold, Qt::white, thanks);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    return thanks;
}

QPainterPath SurveyView::cardShape() const {
    return roundedRect(rect(), content_.cardRadius());
}

QAbstractButton& SurveyView::closeButton() const {
    return *closeButton_;
}

QAbstractButton& SurveyView::submitButton() const {
    return *submitButton_;
}

double SurveyView::submitOpacity() const {
    return submitButton_->opacity();
}

QAbstractButton& SurveyView::scaleButton(Rating rating, std::int64_t point) const {
    return *scaleButtons_[ratingIndex(rating)][static_cast<std::size_t>(point - 1)];
}

bool SurveyView::isScaleButtonSelected(Rating rating, std::int64_t point) const {
    return scaleButtons_[ratingIndex(rating)][static_cast<std::size_t>(point - 1)]->isSelected();
}

QSize SurveyView::sizeHint() const {
    const int width = static_cast<int>(Style::cardWidth);
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
    return {width, height};
}

void SurveyView::scheduleRefresh() {
    if (refreshPending_) {
        return;
    }
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPending_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void SurveyView::refresh() {
    const bool thankYou = content_.showsThankYou();
    questions_->setVisible(!thankYou);
    thanks_->setVisible(thankYou);
    closeButton_->setVisible(content_.showsCloseButton());
    closeButton_->raise();
    for (const auto rating : {Rating::easeOfUse, Rating::featureFit}) {
        for (const auto point : SurveyCardContent::scalePoints) {
            scaleButtons_[ratingIndex(rating)][static_cast<std::size_t>(point - 1)]->setSelected(
                content_.isSelected(rating, point));
        }
    }
    submitButton_->setEnabled(content_.submitEnabled());
    submitButton_->setOpacity(content_.submitOpacity());
    feedback_->update();
    placeholder_->setVisible(content_.showsPlaceholder());
    updateGeometry();
    update();
}

void SurveyView::paintEvent(QPaintEvent*) {
    if (!content_.showsBorder()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient border(rect().topLeft(), rect().bottomRight());
    border.setColorAt(0, toQColor(Style::cardBorder[0]));
    border.setColorAt(0.5, toQColor(Style::cardBorder[1]));
    border.setColorAt(1, toQColor(Style::cardBorder[2]));
    painter.setClipPath(cardShape());
    strokeInside(painter, rect(), content_.cardRadius(), border);
}

void SurveyView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The card and all it holds are clipped to its outline.
    if (content_.cardRadius() > 0) {
        setMask(QRegion(cardShape().toFillPolygon().toPolygon()));
    }
}

bool SurveyView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == thanks_ && event->type() == QEvent::Show) {
        content_.thankYouAppeared();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace PulseSurvey
