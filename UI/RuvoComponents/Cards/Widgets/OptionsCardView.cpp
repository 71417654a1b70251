/*
 * Draws a list of options, each with a button that picks it, and builds the content anew when the
 * watched values change. OptionsCardView::rebuild() fixes the card's width first, then hands that
 * width to each OptionsCardRowView, which works out how much its title may take. The rows and the
 * dividers between them sit in an OptionsList, which paints the shared surface and the band behind
 * the first row. A click travels from OptionsCardButton through the row's callback to the view
 * model's pick().
 */
#include <RuvoComponents/Cards/Widgets/OptionsCardView.hpp>

#include <RuvoComponents/Cards/CardLayout.hpp>
#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Cards/Widgets/CardSurfaces.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace RuvoComponents {

namespace {

/// The option list's surface: the card gradient under a 16-point corner with a faint border, and the light band
/// of the recommended row.
class OptionsList final : public QWidget {
public:
    using QWidget::QWidget;
    // Not owned: it is one of this list's direct children, so its geometry is already in the
    // list's coordinates. Null means no band.
    QWidget* recommended = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF frame(rect());
        QPainterPath shape;
        shape.addRoundedRect(frame, 16, 16);
        painter.setRenderHint(QPainter::Antialiasing);
        // The clip makes the gradient and the band follow the rounded corners; without it the band
        // of the first row would fill the square top corners.
        painter.setClipPath(shape);
        paintCardGradient(painter, frame);
        if (recommended) {
            painter.fillRect(QRectF(recommended->geometry()), whiteAt(0.08));
        }
        // Clipping ends before the border is drawn, so the clip path does not cut into the line.
        painter.setClipping(false);
        paintInnerBorder(painter, frame, 16, whiteAt(0.13));
    }
};

/// The 1-point line before every row but the first.
class Divider final : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), whiteAt(0.08)); }
};

} // namespace

// MARK: - OptionsCardButton

CardButtonLook OptionsCardButton::lookFor(bool isPrimary) {
    return {cardSystemFont(14, QFont::DemiBold),
            isPrimary ? QColor(Qt::black) : QColor(Qt::white),
            whiteAt(isPrimary ? 0.9 : 0.08),
            isPrimary ? std::nullopt : std::optional<QColor>(whiteAt(0.13)),
            8,
            32,
            12};
}

// lookFor() is static, so it can be called here before the base class has been constructed.
OptionsCardButton::OptionsCardButton(const QString& verb, bool isPrimary, std::function<void()> action, QWidget* parent)
    : CardButton(verb, lookFor(isPrimary), std::move(action), parent), isPrimary_(isPrimary) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Qt asks this for each press. The point (0, 0) is inside the rectangle but outside the rounded
// corner, so it does not count, and a button disabled in its environment takes no press at all.
bool OptionsCardButton::hitButton(const QPoint& position) const {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), look().cornerRadius, look().cornerRadius);
    return isEnabledInEnvironment() && shape.contains(QPointF(position));
}

// MARK: - OptionsCardRowView

OptionsCardRowView::OptionsCardRowView(const ConfirmationCardViewModel::Row& row, bool isRecommended, bool isEnabled,
                                       std::function<void()> onPick, int width, QWidget* parent)
    : QWidget(parent), isRecommended_(isRecommended) {
    constexpr int leading = 20;
    constexpr int inset = 10;
    constexpr int spacing = 12;
    constexpr int textSpacing = 8;
    setMinimumHeight(52);
    setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(leading, inset, inset, inset);
    layout->setSpacing(spacing);

    const std::string verb = optionsCardVerb(row.action);
    button_ = new OptionsCardButton(cardText(verb), isRecommended, std::move(onPick));
    button_->setEnabled(isEnabled);
    button_->setAccessibleName(
        cardText(RuvoComponentsStrings::Chat::OptionsCard::buttonAccessibility(verb, row.title)));
    Platform::Views::setAccessibilityIdentifier(*button_, cardText("Ruvo.OptionsCard.row." + row.id));

    auto* texts = new QHBoxLayout;
    texts->setSpacing(textSpacing);
    title_ = cardLabel(cardText(row.title), cardSystemFont(14, QFont::Medium), Qt::white);
    title_->setWordWrap(true);
    // What is left for the title after the margins, the gap and the button. With a width of 400
    // and a button 80 wide this is 400 - 20 - 10 - 12 - 80 = 278; a size label 70 wide takes
    // another 70 + 8 and leaves 200.
    int available = width - leading - inset - spacing - button_->sizeHint().width();
    if (!row.size.empty()) {
        namespace Strings = RuvoComponentsStrings::Chat::OptionsCard;
        size_ = cardLabel(cardText(Strings::upTo(row.size)), cardSystemFont(14), whiteAt(0.72));
        size_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        available -= size_->sizeHint().width() + textSpacing;
    }
    // As wide as its longest line once wrapped into what is left, so the size follows right after it.
    const QRectF wrapped = QFontMetricsF(title_->font())
                               .boundingRect(QRectF(0, 0, std::max(1, available), 1e6),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title_->text());
    // The measured width is rounded up with one point to spare, so the label does not wrap earlier
    // than measured, and is then capped by the space left. With 200 available, 131.2 gives 133 and
    // 199.5 gives 200. The lower bound of 1 covers a card too narrow for its button.
    title_->setFixedWidth(std::max(1, std::min(static_cast<int>(std::ceil(wrapped.width())) + 1, available)));
    texts->addWidget(title_, 0, Qt::AlignTop);
    if (size_) {
        texts->addWidget(size_, 0, Qt::AlignTop);
    }
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    layout->addWidget(button_, 0, Qt::AlignVCenter);
}

// MARK: - OptionsCardView

OptionsCardView::OptionsCardView(std::shared_ptr<ConfirmationCardViewModel> viewModel, QWidget* parent)
    : RebuiltCardView(QStringLiteral("Ruvo.OptionsCard"), parent), viewModel_(std::move(viewModel)) {
    // Comes after viewModel_ is set, because this reader and rebuild() both dereference it.
    startRebuilding([this] {
        (void)viewModel_->title().get();
        (void)viewModel_->rows().get();
        (void)viewModel_->isWaiting().get();
    });
}

OptionsCardView::~OptionsCardView() = default;

void OptionsCardView::rebuild() {
    // The flag stays up for the whole rebuild and is lowered on the last line, so a return added
    // in between would have to lower it too.
    isRebuilding_ = true;
    // The title, rows and dividers are descendants of the content and die with it, so the pointers
    // to them are dropped right after.
    delete content_;
    title_ = nullptr;
    rows_.clear();
    dividers_.clear();
    // Must come before the rows are built: they get width() below, and Qt applies a fixed width at
    // once.
    setFixedWidth(static_cast<int>(confirmationCardWidth(RuvoDesignKit::windowForm(*this))));

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const std::string title = viewModel_->title().get();
    if (optionsCardShowsTitle(title)) {
        title_ = cardLabel(cardText(title), cardSystemFont(14), whiteAt(0.94));
        title_->setWordWrap(true);
        title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Platform::Views::setAccessibilityIdentifier(*title_, QStringLiteral("Ruvo.OptionsCard.title"));
        column->addWidget(title_);
    }
    auto* list = new OptionsList;
    auto* rowsColumn = new QVBoxLayout(list);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    // Once the card no longer waits, the options stay visible but their buttons are disabled.
    const bool isEnabled = viewModel_->isWaiting().get();
    const std::weak_ptr<ConfirmationCardViewModel> weak = viewModel_;
    const auto rows = viewModel_->rows().get();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index > 0) {
            auto* divider = new Divider;
            dividers_.push_back(divider);
            rowsColumn->addWidget(divider);
        }
        // The first row is the recommended one, so the order of the view model's rows decides it.
        // The callback keeps its own copy of the row, as the local list ends with this function.
        auto* view = new OptionsCardRowView(
            rows[index], index == 0, isEnabled,
            [weak, row = rows[index]] {
                if (const auto model = weak.lock()) {
                    model->pick(row);
                }
            },
            width());
        rows_.push_back(view);
        rowsColumn->addWidget(view);
    }
    // Set once the rows exist; with no rows the list has no band to paint.
    list->recommended = rows_.empty() ? nullptr : rows_.front();
    column->addWidget(list);
    layout()->addWidget(content_);
    isRebuilding_ = false;
}

} // namespace RuvoComponents
