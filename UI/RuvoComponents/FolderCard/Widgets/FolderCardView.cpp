/*
 * Builds and paints the folder or Mac card from its view model: a glowing section with a ring,
 * text lines, a legend and list rows, and below it the solutions with their scan buttons.
 * FolderCardView::rebuild() discards both sections and makes them anew from the model's current
 * values; refresh() runs it first and sets it to run again when an observed value changes, and
 * event() runs it on an environment change. Free functions assemble the widgets, and small classes
 * paint themselves. Clicks reach the model through weak pointers, so the widgets' handlers do not
 * keep it alive.
 */
#include <RuvoComponents/FolderCard/Widgets/FolderCardView.hpp>

#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>
#include <RuvoComponents/FolderCard/RingCharts.hpp>
#include <RuvoComponents/FolderCard/Widgets/FolderCardPainting.hpp>
#include <RuvoComponents/FolderCard/Widgets/RingChartViews.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>
#include <RuvoComponents/Widgets/Strings/ComponentImages.hpp>

#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>
#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Widgets/Layout/FlowQtLayout.hpp>

#include <Platform/Foundation/NumberFormatting.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QAbstractButton>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <cmath>

namespace RuvoComponents {

namespace {

namespace Strings = RuvoComponentsStrings::Chat;
using Model = FolderCardViewModel;
using Folder = RuvoDomain::FolderCard::Folder;

// Shared by the card section and the solutions section; fill, clip and border must use the same
// radius or the corners come apart.
constexpr double cardRadius = 16;
// rebuild() fixes the card to one of these two widths. Less the 20 points of padding on either
// side, the content gets 340 points here and 440 in the classic form.
constexpr int companionWidth = 380;
constexpr int classicWidth = 480;

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

/// The border stroked inside the edge.
void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width = 1) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    // A pen is centred on its path, so the path moves inwards by half the width and its radius
    // shrinks as much. Width 1 and radius 16 give an inset of 0.5 and a radius of 15.5, and the
    // stroke's outer edge then meets the widget's own outline instead of being cut by it.
    const double half = width / 2;
    painter.drawPath(roundedPath(rect.adjusted(half, half, -half, -half), radius - half));
}

const QIcon& folderIcon() {
    // Looked up on first use, which comes while a row is painted, and kept from then on for the
    // other folder rows.
    static const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    return icon;
}

void drawIcon(QPainter& painter, const QIcon& icon, const QRectF& rect) {
    if (icon.isNull()) {
        return;
    }
    // The pixmap is requested at the device's pixel ratio: at ratio 2 a 20-point icon can come
    // with 40 pixels a side and stay sharp.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = icon.pixmap(rect.size().toSize(), ratio);
    QSizeF fitted = pixmap.deviceIndependentSize();
    // Enlarges as well as shrinks: a 16-point picture grows to fill the 20-point box. A picture
    // that is not square keeps its proportions and is centred.
    fitted.scale(rect.size(), Qt::KeepAspectRatio);
    // The target is in points, the source in the pixmap's own pixels, which is why the source is
    // pixmap.rect() and not the fitted size.
    painter.drawPixmap(QRectF(rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), pixmap,
                       QRectF(pixmap.rect()));
}

QLabel* wrappingText(const std::string& text, const QFont& font, const QColor& color) {
    auto* label = cardLabel(qText(text), font, color);
    label->setWordWrap(true);
    // Keeps the height-for-width that word wrapping turned on, so the text is never cut.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

// Stays on one line and is elided at the end when it does not fit, unlike the lines from
// wrappingText().
QWidget* heading(const std::string& text) {
    auto* label = new ElidedLabel(qText(text), cardSystemFont(12, QFont::DemiBold), white(0.6), Qt::ElideRight);
    setElementTraits(*label, {QAccessible::Heading, {}, false, false});
    return label;
}

/// A full-width 1-point rule.
class Rule final : public QWidget {
public:
    Rule() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), white(0.08)); }
};

// Takes a layout without a parent. setLayout() makes the widgets already in it children of the new
// widget, so the caller has just the result to place. The margins are cleared because the section
// around it does the padding.
QWidget* container(QLayout* layout, const QString& identifier) {
    auto* widget = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    widget->setLayout(layout);
    Platform::Views::setAccessibilityIdentifier(*widget, identifier);
    setElementTraits(*widget, {QAccessible::Grouping, {}, false, false});
    return widget;
}

/// A dot beside a name, and for file types the share as a percentage; kept at its ideal size.
class LegendItem final : public QWidget {
public:
    LegendItem(QColor dot, QString name, QString percent, bool dotOnBaseline)
        : dot_(dot), name_(std::move(name)), percent_(std::move(percent)), dotOnBaseline_(dotOnBaseline) {
        // With a fixed policy the item gets the width from sizeHint(), which is why that has to
        // allow for everything paintEvent() draws.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(percent_.isEmpty() ? name_ : name_ + " " + percent_);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF name(nameFont());
        const QFontMetricsF percent(percentFont());
        // For a file type with a name 40 wide and a percentage 24 wide this comes to 6 + 4 + 40 +
        // 4 + 24 = 78. Without a percentage the second gap goes too.
        double width = dotSide + gap() + name.horizontalAdvance(name_);
        if (!percent_.isEmpty()) {
            width += gap() + percent.horizontalAdvance(percent_);
        }
        // Rounded up, since a fraction lost here would cut the last glyph.
        return {int(std::ceil(width)), int(std::ceil(std::max(name.height(), percent.height())))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF name(nameFont());
        // The name is centred by its font height; the percentage is drawn on the same baseline, so
        // the two weights stand on one line.
        const double baseline = (height() - name.height()) / 2 + name.ascent();
        // File types sit the dot's centre 4 points above the baseline; categories centre it on the row.
        const double dotCentre = dotOnBaseline_ ? baseline - 4 : height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot_);
        painter.drawEllipse(QRectF(0, dotCentre - dotSide / 2, dotSide, dotSide));
        double x = dotSide + gap();
        painter.setFont(nameFont());
        painter.setPen(white(0.72));
        painter.drawText(QPointF(x, baseline), name_);
        if (!percent_.isEmpty()) {
            x += name.horizontalAdvance(name_) + gap();
            painter.setFont(percentFont());
            painter.setPen(white(1));
            painter.drawText(QPointF(x, baseline), percent_);
        }
    }

private:
    static constexpr double dotSide = 6;
    // Narrower for file types than for categories. sizeHint() and paintEvent() both take it from
    // here, so measuring and drawing agree.
    [[nodiscard]] double gap() const { return dotOnBaseline_ ? 4 : 6; }
    static QFont nameFont() { return cardSystemFont(12); }
    static QFont percentFont() { return cardSystemFont(12, QFont::DemiBold); }

    QColor dot_;
    QString name_;
    QString percent_;
    bool dotOnBaseline_;
};

// The items come without a parent and become children of the container.
QWidget* legend(std::vector<QWidget*> items, const QString& identifier) {
    auto* flow = new RuvoUIExtensions::FlowQtLayout(nullptr, 14);
    for (auto* item : items) {
        flow->addWidget(item);
    }
    return container(flow, identifier);
}

/// The icon, the name and the size of a largest item or a kind of content.
class ListRow : public QAbstractButton {
public:
    ListRow(QString name, QString size, Qt::TextElideMode elide)
        : name_(std::move(name)), size_(std::move(size)), elide_(elide) {
        // The row takes the full width of its list but keeps the height of sizeHint().
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(name_ + ", " + size_);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF name(nameFont());
        const QFontMetricsF size(sizeFont());
        // The extra 8 widens the gap between name and size; paintEvent() subtracts the same
        // amount, so at this width the name is not elided.
        const double width =
            iconSide + spacing + name.horizontalAdvance(name_) + spacing + 8 + size.horizontalAdvance(size_);
        return {int(std::ceil(width)), int(std::ceil(std::max({iconSide, name.height(), size.height()})))};
    }
    // A minimum width of 0 lets a long name be elided instead of pushing the card wider than its
    // fixed width.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    static constexpr double iconSide = 20;
    static constexpr double spacing = 10;

    // Gets a 20-point square, centred vertically, on a painter that already carries the row's
    // opacity.
    virtual void drawIcon(QPainter& painter, const QRectF& rect) = 0;

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity is set before anything is drawn, so icon, name and size dim together.
        // Disabled is tested first and wins over pressed.
        if (!isEnabled()) {
            painter.setOpacity(0.5);
        } else if (isDown()) {
            painter.setOpacity(0.7);
        }
        drawIcon(painter, QRectF(0, (height() - iconSide) / 2, iconSide, iconSide));
        const QFontMetricsF sizeMetrics(sizeFont());
        const double sizeWidth = sizeMetrics.horizontalAdvance(size_);
        const QFontMetricsF nameMetrics(nameFont());
        const double nameLeft = iconSide + spacing;
        // The name gets what the icon, the gaps and the size leave. In a row 340 wide with a size
        // text of 50, that is 340 - 30 - 10 - 8 - 50 = 242. The size is never shortened; in a very
        // narrow row the name goes down to 0.
        const double nameWidth = std::max(0.0, width() - nameLeft - spacing - 8 - sizeWidth);
        painter.setPen(white(1));
        painter.setFont(nameFont());
        painter.drawText(QRectF(nameLeft, 0, nameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(name_, elide_, nameWidth));
        painter.setFont(sizeFont());
        // One point wider than measured, so that rounding does not clip the right-aligned text.
        painter.drawText(QRectF(width() - sizeWidth - 1, 0, sizeWidth + 1, height()), Qt::AlignRight | Qt::AlignVCenter,
                         size_);
    }

private:
    static QFont nameFont() { return cardSystemFont(14); }
    static QFont sizeFont() { return cardSystemFont(14, QFont::Medium); }

    QString name_;
    QString size_;
    Qt::TextElideMode elide_;
};

/// A largest item: a plain button for a file or a describable folder, an inert row otherwise.
class FolderCardItemView final : public ListRow {
public:
    FolderCardItemView(const Model::Item& item, bool isEnabled, std::function<void()> onOpen)
        : ListRow(qText(item.name), qText(item.size), Qt::ElideMiddle), item_(item) {
        const auto folderID = item.target.folderID();
        const bool isFile = !item.target.isFolder();
        // A file can be opened without an identifier. A folder needs one, and describeRequest()
        // must also yield a request for it.
        const bool actionable = isFile || (folderID && Model::describeRequest(*folderID));
        Platform::Views::setAccessibilityIdentifier(*this, "Ruvo.FolderCard.item." + QString::number(item.id));
        if (!actionable) {
            // Does two jobs: clicks pass through the row, and isActionable() reads this attribute
            // back. Setting it on a working row would make that row count as inert.
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setElementTraits(*this, {QAccessible::StaticText, {}, false, false});
            return;
        }
        setCursor(Qt::PointingHandCursor);
        setAccessibleDescription(
            qText(isFile ? Strings::FolderCard::itemFileHint() : Strings::FolderCard::itemFolderHint()));
        // A file row stays enabled while scanning is off; a folder row follows the scan state,
        // like the scan buttons.
        setEnabled(isFile || isEnabled);
        // Inert rows have returned by now, so their callback is dropped without being connected.
        QObject::connect(this, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] { onOpen(); });
    }

    /// The row opens something when clicked.
    [[nodiscard]] bool isActionable() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void drawIcon(QPainter& painter, const QRectF& rect) override {
        if (const auto location = item_.target.fileLocation()) {
            // Asked each time the row is drawn: the file may have changed since. A file the provider knows nothing
            // of (gone, or no icon theme) gets the generic file icon.
            const QFileIconProvider provider;
            QIcon icon = provider.icon(QFileInfo(qText(Model::expandingHome(*location))));
            // The qualified name is needed: inside the class, drawIcon means the member function,
            // which hides the free one.
            RuvoComponents::drawIcon(painter, icon.isNull() ? provider.icon(QFileIconProvider::File) : icon, rect);
            return;
        }
        RuvoComponents::drawIcon(painter, folderIcon(), rect);
    }

private:
    Model::Item item_;
};

/// A kind of content with its icon faded from full opacity at the top to 0.62 at the bottom.
class MacCardKindView final : public ListRow {
public:
    explicit MacCardKindView(const Model::SpaceKind& kind)
        : ListRow(qText(kind.name), qText(kind.size), Qt::ElideRight), icon_(image(kind.icon)) {
        // Nothing happens on a click here, so the row lets the mouse through and never looks
        // pressed.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        Platform::Views::setAccessibilityIdentifier(*this, "Ruvo.MacCard.kind." + qText(kind.kind));
        setElementTraits(*this, {QAccessible::StaticText, {}, false, false});
    }

protected:
    void drawIcon(QPainter& painter, const QRectF& rect) override {
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // A copy of its own: painting on it below detaches it from the pixmap that the icon may
        // keep, so the fade does not build up from one paint to the next.
        QPixmap pixmap = icon_.pixmap(rect.size().toSize(), ratio);
        if (pixmap.isNull()) {
            return;
        }
        {
            // The gradient's fade from full to 0.62 over the picture's own colours, which carry its glyph.
            QPainter fade(&pixmap);
            // This mode keeps the picture's colours and multiplies its alpha by the alpha of the
            // fill, so the gradient's white does not show.
            fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient gradient(0, 0, 0, pixmap.height());
            gradient.setColorAt(0, white(1));
            gradient.setColorAt(1, white(0.62));
            fade.fillRect(pixmap.rect(), gradient);
        }
        QSizeF fitted = pixmap.deviceIndependentSize();
        fitted.scale(rect.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), pixmap,
                           QRectF(pixmap.rect()));
    }

private:
    QIcon icon_;
};

QWidget* listBlock(const std::string& title, const std::vector<QWidget*>& rows, const QString& identifier) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(heading(title));
    for (auto* row : rows) {
        column->addWidget(row);
    }
    return container(column, identifier);
}

// Comes without stretches. addLines() has to append to it before header() puts a stretch at either
// end, or the lines would land below the closing stretch.
QVBoxLayout* titleColumn(const std::string& title) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* titleText = new ElidedLabel(qText(title), cardSystemFont(20, QFont::DemiBold), white(1), Qt::ElideMiddle);
    Platform::Views::setAccessibilityIdentifier(*titleText, "Ruvo.FolderCard.title");
    setElementTraits(*titleText, {QAccessible::Heading, {}, false, false});
    column->addWidget(titleText);
    return column;
}

void addLines(QVBoxLayout& column, const std::optional<std::string>& kindLine,
              const std::optional<std::string>& factsLine) {
    // A missing line adds no label, so it leaves no empty gap in the column.
    if (kindLine) {
        column.addWidget(wrappingText(*kindLine, cardSystemFont(14), white(0.72)));
    }
    if (factsLine) {
        column.addWidget(wrappingText(*factsLine, cardSystemFont(12), white(0.6)));
    }
}

/// The ring beside the title and lines. The ring's glow spills past it, so the header is a layout, not a widget:
/// the glow is drawn inside the section's padding.
QHBoxLayout* header(QWidget* ring, QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    // A Mac card with neither a home nor a disk passes no ring, and the lines then start at the
    // leading edge.
    if (ring) {
        row->addWidget(ring, 0, Qt::AlignVCenter);
    }
    // Centred as one block beside a taller ring. No alignment flag: an aligned item gets at most its size hint,
    // which for wrapped lines is less than the height they need at their width.
    column->insertStretch(0);
    column->addStretch();
    auto* lines = new QWidget;
    lines->setLayout(column);
    // The stretch factor gives the lines all the width that the ring leaves, and their wrapping
    // follows from it.
    row->addWidget(lines, 1);
    return row;
}

/// The section's content, padded by 20 inside a widget that fills the whole card section.
QWidget* paddedSection(QVBoxLayout* column) {
    auto* widget = new QWidget;
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    // addLargestItems() casts this widget's layout back to QVBoxLayout, so it has to stay one.
    widget->setLayout(column);
    return widget;
}

QWidget* folderSection(const Model& model, const Folder& folder) {
    auto* column = new QVBoxLayout;
    auto* lines = titleColumn(model.title().get());
    addLines(*lines, folder.kindLine, folder.factsLine);
    // The title and its lines are complete at this point; header() now closes the column and hands
    // it to a widget.
    column->addLayout(
        header(new FolderSizeRingView(model.ringNumber().get(), model.ringUnit().get(), folder.shares), lines));
    // Absent and empty shares are treated alike: no legend, and no gap where it would be.
    // Otherwise each share gets an entry, however small.
    if (folder.shares && !folder.shares->empty()) {
        std::vector<QWidget*> items;
        for (const auto& share : *folder.shares) {
            items.push_back(new LegendItem(qColor(fileTypeColor(share.type)), qText(fileTypeName(share.type)),
                                           qText(Platform::Foundation::NumberFormatting::percent(share.share)), true));
        }
        column->addWidget(legend(std::move(items), "Ruvo.FolderCard.legend"));
    }
    return paddedSection(column);
}

QWidget* macSection(const std::string& title, const Model::Mac& mac) {
    auto* column = new QVBoxLayout;
    auto* lines = titleColumn(title);
    QWidget* ring = nullptr;
    // A home takes precedence: if a disk is set as well, its ring and lines are not shown.
    if (mac.home) {
        ring = new HomeShareRingView(mac.home->ringNumber, mac.home->ringUnit, mac.home->share);
        addLines(*lines, mac.home->subtitle, mac.home->factsLine);
    } else if (mac.disk) {
        ring = new MacDiskRingView(mac.disk->ringNumber, mac.disk->ringUnit, mac.disk->arcs);
        addLines(*lines, mac.disk->subtitle, mac.disk->factsLine);
    }
    column->addLayout(header(ring, lines));
    // Repeats the choice made above, so that a home card does not get the disk's legend.
    if (!mac.home && mac.disk && mac.disk->hasLegendArcs()) {
        std::vector<QWidget*> items;
        for (const auto& arc : mac.disk->arcs) {
            // Categories pass no percentage, so the item draws the name alone, with its dot
            // centred on the row.
            items.push_back(new LegendItem(qColor(diskCategoryColor(arc.category)), qText(arc.name), {}, false));
        }
        column->addWidget(legend(std::move(items), "Ruvo.MacCard.legend"));
    }
    // The rule and the heading come with the rows; without kinds the section ends at the legend or
    // the header.
    if (!mac.kinds.empty()) {
        column->addWidget(new Rule);
        std::vector<QWidget*> rows;
        for (const auto& kind : mac.kinds) {
            rows.push_back(new MacCardKindView(kind));
        }
        column->addWidget(listBlock(Strings::MacCard::whatTakesUpSpace(), rows, "Ruvo.MacCard.kinds"));
    }
    return paddedSection(column);
}

// Adds to a section that folderSection() has already filled, so the list ends up below the legend.
void addLargestItems(QWidget& section, const std::shared_ptr<Model>& model) {
    const auto items = model->largestItems().get();
    // Returns before the rule is added, so that no line is left hanging under the header.
    if (items.empty()) {
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(section.layout());
    column->addWidget(new Rule);
    std::vector<QWidget*> rows;
    // A row's handler holds the model weakly and does nothing once the model is gone. The item is
    // captured by value, as the list it comes from ends with this function.
    const std::weak_ptr<Model> weak = model;
    for (const auto& item : items) {
        rows.push_back(new FolderCardItemView(item, model->isScanEnabled().get(), [weak, item] {
            if (const auto held = weak.lock()) {
                held->open(item);
            }
        }));
    }
    column->addWidget(listBlock(Strings::FolderCard::largestItems(), rows, "Ruvo.FolderCard.largestItems"));
}

/// The 24-point square that reveals the card's location.
class FolderCardLocationButton final : public QAbstractButton {
public:
    FolderCardLocationButton() {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(qText(Strings::FolderCard::openInFinder()));
        Platform::Views::setAccessibilityIdentifier(*this, "Ruvo.FolderCard.location");
        // When the symbol is not available the icon stays null: paintEvent() then stops after the
        // frame, and the button still takes clicks.
        arrow_ = RuvoDesignKit::symbolImage(RuvoDesignKit::SFSymbol::arrowUpRight).value_or(QIcon());
    }

    [[nodiscard]] bool isHovered() const { return isHovered_; }

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override {
        // Follows the painted shape, so a click in the cut-off corners does not press the button.
        return roundedPath(QRectF(rect()), 6).contains(position);
    }
    void enterEvent(QEnterEvent* event) override {
        isHovered_ = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        isHovered_ = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        // Pressed comes before hovered, because the pointer is normally over the button while it
        // is held down.
        painter.fillPath(roundedPath(frame, 6), white(isDown() ? 0.04 : isHovered_ ? 0.14 : 0.08));
        strokeInside(painter, frame, 6, white(0.1));
        // The symbol at the height of an 11-point semibold line, tinted white.
        const double side = 11;
        const double ratio = devicePixelRatioF();
        QPixmap pixmap = arrow_.pixmap(QSize(int(side), int(side)), ratio);
        if (pixmap.isNull()) {
            return;
        }
        {
            QPainter tint(&pixmap);
            // Replaces the symbol's colours with white and keeps its alpha, so the shape stays as
            // it is.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(pixmap.rect(), white(1));
        }
        painter.drawPixmap(QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), pixmap,
                           QRectF(pixmap.rect()));
    }

private:
    QIcon arrow_;
    bool isHovered_ = false;
};

/// The card section's chrome: the glow behind, the border over, the location button at the top trailing corner.
class FolderCardSection final : public QWidget {
public:
    // Adding the content to the layout makes it a child of the section, which paints its
    // background behind it.
    FolderCardSection(QWidget* content, QColor glow) : glow_(glow) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    // The button lies over the content and outside the layout. It must first become a child, then
    // be raised above the content, which was added earlier.
    void setLocationButton(QAbstractButton* button) {
        button->setParent(this);
        location_ = button;
        location_->raise();
        placeLocation();
    }

protected:
    // The section does not have its final width when the button is set, so the button is moved
    // again on each resize.
    void resizeEvent(QResizeEvent*) override { placeLocation(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        const QPainterPath clip = roundedPath(frame, cardRadius);
        // Keeps both rectangle fills below inside the rounded corners.
        painter.setClipPath(clip);
        QLinearGradient base(frame.topLeft(), frame.bottomRight());
        base.setColorAt(0, white(0.12));
        base.setColorAt(1, white(0.07));
        painter.fillRect(frame, base);
        // An ellipse of 1066 by 800 centred 267.5 right of the leading edge and 255 above the top: only its lower
        // part reaches into the card.
        QRadialGradient glow(QPointF(0, 0), 533);
        // Positions run from the centre of the ellipse to its edge. The opacity falls in small
        // steps along a soft curve, to nothing at the edge, so the glow has no visible rim.
        const std::pair<double, double> stops[] = {{0, 1},        {0.25, 0.84}, {0.375, 0.69}, {0.5, 0.5},
                                                   {0.625, 0.31}, {0.75, 0.16}, {0.875, 0.07}, {1, 0}};
        for (const auto& [location, opacity] : stops) {
            QColor color = glow_;
            // Scales the glow's own alpha instead of replacing it: a colour at 0.5 has 0.42 left
            // at the stop of 0.84.
            color.setAlphaF(float(glow_.alphaF() * opacity));
            glow.setColorAt(location, color);
        }
        QBrush brush(glow);
        // Points are scaled first, then moved: the circle of radius 533 becomes 400 high from
        // centre to edge, with its centre at (267.5, -255). Straight below the centre, the card's
        // top edge lies 255 / 400 = 0.64 of the way out, at an opacity of about 0.3, and the glow
        // ends at 145 points down.
        brush.setTransform(QTransform::fromTranslate(-265.5 + 533, -655 + 400).scale(1, 800.0 / 1066.0));
        painter.fillRect(frame, brush);
        // The border is drawn last, over the glow, and without the clip, as strokeInside() already
        // keeps it within the frame.
        painter.setClipping(false);
        strokeInside(painter, frame, cardRadius, white(0.15));
    }

private:
    void placeLocation() {
        // A resize can come without a button, since a card with no location gets none.
        if (location_) {
            // In a card 380 wide the 24-point button lands at x = 380 - 16 - 24 = 340, which
            // leaves 16 points to the right and above.
            location_->move(width() - 16 - location_->width(), 16);
        }
    }

    QColor glow_;
    QAbstractButton* location_ = nullptr;
};

/// One solution: its title and reason beside the button that starts it.
class FolderCardSolutionView final : public QWidget {
public:
    FolderCardSolutionView(const Model::Solution& solution, bool isEnabled, std::function<void()> onScan) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(14);
        auto* text = new QWidget;
        auto* column = new QVBoxLayout(text);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(wrappingText(solution.title, cardSystemFont(15, QFont::DemiBold), white(0.94)));
        column->addWidget(wrappingText(solution.reason, cardSystemFont(13), white(0.64)));
        // Title and reason are offered to assistive tools as one text, named on the widget that
        // holds both labels.
        text->setAccessibleName(qText(solution.title + ", " + solution.reason));
        setElementTraits(*text, {QAccessible::StaticText, {}, false, false});
        // The text takes the spare width and wraps in it; the button keeps its own size.
        row->addWidget(text, 1);
        auto* button =
            new ActionCardButton(qText(Strings::FolderCard::scan()), ActionCardButtonStyle(true), std::move(onScan));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setEnabled(isEnabled);
        // The visible label is the same in each row, so the accessible name includes the
        // solution's title to tell the buttons apart.
        button->setAccessibleName(qText(Strings::FolderCard::scanAccessibility(solution.title)));
        Platform::Views::setAccessibilityIdentifier(*button, "Ruvo.FolderCard.scan." + qText(solution.identity()));
        row->addWidget(button, 0, Qt::AlignVCenter);
        setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    }
};

// Supplies the frame and an empty column; rebuild() fills the column with solutions and dividers.
// The spacing is 0 because each solution brings its own margins.
class SolutionsSection final : public QWidget {
public:
    SolutionsSection() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        Platform::Views::setAccessibilityIdentifier(*this, "Ruvo.FolderCard.solutions");
        setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        QLinearGradient fill(frame.topLeft(), frame.bottomRight());
        fill.setColorAt(0, white(0.12));
        fill.setColorAt(1, white(0.07));
        painter.fillPath(roundedPath(frame, cardRadius), fill);
        strokeInside(painter, frame, cardRadius, white(0.13));
    }
};

} // namespace

FolderCardDivider::FolderCardDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
}

void FolderCardDivider::paintEvent(QPaintEvent*) {
    // A little stronger than the 0.08 of Rule, which separates the lists inside the card section.
    QPainter(this).fillRect(rect(), white(0.1));
}

FolderCardView::FolderCardView(std::shared_ptr<FolderCardViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    Platform::Views::setAccessibilityIdentifier(*this, "Ruvo.FolderCard");
    setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    // Setting the scheme can bring an environment change back to event(). The flag keeps that from
    // building the card, since refresh() does so right after with the dark scheme in place.
    isRebuilding_ = true;
    Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                         Platform::Views::ColorScheme::dark);
    isRebuilding_ = false;
    refresh();
}

FolderCardView::~FolderCardView() = default;

QSize FolderCardView::sizeHint() const {
    // Without a card section there is nothing to show, and the view asks for no room.
    if (!cardSection_) {
        return {0, 0};
    }
    // The width is fixed, so the wrapped lines' height at that width is the height.
    const int height = heightForWidth(maximumWidth());
    // rebuild() has fixed the width, so maximumWidth() is the actual width. A negative height
    // means that the layout has no height for width, and the usual hint is taken.
    return {maximumWidth(), height >= 0 ? height : QWidget::sizeHint().height()};
}

QSize FolderCardView::minimumSizeHint() const {
    // The same as the preferred size, so that a surrounding layout does not squeeze the card and
    // cut its wrapped lines.
    return sizeHint();
}

bool FolderCardView::event(QEvent* event) {
    // The window form may have changed, and with it the width. Changes that arrive during a
    // rebuild are ignored, as rebuilding again would delete sections that are still being put
    // together. The event goes on to QWidget in either case.
    if (event->type() == Platform::Views::EnvironmentChange::eventType() && !isRebuilding_) {
        rebuild();
    }
    return QWidget::event(event);
}

void FolderCardView::refresh() {
    rebuild();
    // The first function just reads the values to be watched, the second rebuilds when one
    // changes. A value newly used in rebuild() has to be read here too for its changes to show.
    Platform::Views::observeChanges(
        *this,
        [this] {
            (void)viewModel_->solutions().get();
            (void)viewModel_->folder().get();
            (void)viewModel_->mac().get();
            (void)viewModel_->title().get();
            (void)viewModel_->ringNumber().get();
            (void)viewModel_->ringUnit().get();
            (void)viewModel_->largestItems().get();
            (void)viewModel_->isScanEnabled().get();
        },
        [this] { rebuild(); });
}

void FolderCardView::rebuild() {
    isRebuilding_ = true;
    // Deleting a section also takes it out of the layout, along with its rows and buttons.
    delete cardSection_;
    delete solutionsSection_;
    // Cleared before the early return below: sizeHint() tests this pointer, and the next rebuild
    // deletes it again, which does nothing on null.
    cardSection_ = nullptr;
    solutionsSection_ = nullptr;
    // The branches below set it just for cards with a location, so an old value would leave a
    // button on a card that has none.
    locationTooltip_.reset();
    const bool companion = RuvoDesignKit::windowForm(*this).isCompanion();
    if (!viewModel_->hasContent()) {
        // Shrinks the view to nothing, so that an empty card takes no room in the transcript.
        setFixedSize(0, 0);
        isRebuilding_ = false;
        return;
    }
    // Lifts the limits of an earlier empty state. setFixedWidth() changes the width alone, so
    // without these two lines a card that gains content would keep a height of 0.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedWidth(companion ? companionWidth : classicWidth);

    const auto folder = viewModel_->folder().get();
    const auto mac = viewModel_->mac().get();
    FolderCardSection* section = nullptr;
    if (folder) {
        auto* content = folderSection(*viewModel_, *folder);
        // Largest items belong to folder cards; a Mac card lists its kinds in macSection()
        // instead.
        addLargestItems(*content, viewModel_);
        section = new FolderCardSection(content, qColor(folderGlow(*folder)));
        if (folder->location) {
            locationTooltip_ = qText(Model::shortenedPath(*folder->location));
        }
    } else {
        // Here the Mac is read without a test, which relies on hasContent() being false for a
        // model with neither a folder nor a Mac.
        section = new FolderCardSection(macSection(viewModel_->title().get(), *mac), qColor(macGlow(*mac)));
        if (mac->home) {
            locationTooltip_ = QStringLiteral("~");
        }
    }
    // The tooltip doubles as the switch for the button: a folder without a location, or a Mac card
    // without a home, has neither.
    if (locationTooltip_) {
        auto* button = new FolderCardLocationButton;
        const std::weak_ptr<Model> weak = viewModel_;
        QObject::connect(button, &QAbstractButton::clicked, button, [weak] {
            if (const auto held = weak.lock()) {
                held->showLocationInFinder();
            }
        });
        RuvoDesignKit::tooltip(*button, locationTooltip_->toStdString(), 1.25, Platform::Views::Point{5, -5}, true);
        section->setLocationButton(button);
    }
    cardSection_ = section;
    // Added before the solutions, so the card section stands on top, with the column's spacing of
    // 12 between the two.
    layout()->addWidget(cardSection_);

    const auto solutions = viewModel_->solutions().get();
    if (!solutions.empty()) {
        auto* block = new SolutionsSection;
        const std::weak_ptr<Model> weak = viewModel_;
        const bool enabled = viewModel_->isScanEnabled().get();
        for (std::size_t index = 0; index < solutions.size(); ++index) {
            // Dividers go between solutions and not around them: three solutions get two, a single
            // one none.
            if (index > 0) {
                block->layout()->addWidget(new FolderCardDivider);
            }
            block->layout()->addWidget(new FolderCardSolutionView(
                solutions[index], enabled,
                [weak, caseID = solutions[index].caseID, request = solutions[index].request] {
                    // onScan is looked up at the click, so a handler set or replaced after the
                    // build is used. Without one, or with the model gone, the click does nothing.
                    // The identifier and the request were copied, as the list ends with this
                    // function.
                    if (const auto held = weak.lock(); held && held->onScan) {
                        held->onScan(caseID, request);
                    }
                }));
        }
        solutionsSection_ = block;
        layout()->addWidget(solutionsSection_);
    }
    // Lowered at the very end, and before the early return above; left raised, it would make
    // event() ignore later environment changes.
    isRebuilding_ = false;
}

} // namespace RuvoComponents
