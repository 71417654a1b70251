/*
 * Builds the sample pages on which the cards are rendered for screenshots. cardScreenshots() pairs
 * a page name and size with a builder, and a builder returns a new root widget whose layouts and
 * children belong to it. The case rows and small controls are made directly from sample values.
 * For whole cards, cardRow() and caseCardRows() supply the rows, model() wraps them in a view
 * model, and the model goes to the view. Where a page shows a later step, the model is moved there
 * before its view is made. The page sizes are fixed by hand, so a page that gains content may need
 * a larger one.
 */
#include <RuvoComponents/Cards/Widgets/CardScreenshots.hpp>

#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/Cards/Widgets/CardCheckbox.hpp>
#include <RuvoComponents/Cards/Widgets/CaseRowView.hpp>
#include <RuvoComponents/Cards/Widgets/ConfirmationCardView.hpp>
#include <RuvoComponents/Cards/Widgets/HostCardModuleIcon.hpp>
#include <RuvoComponents/Cards/Widgets/OptionsCardView.hpp>
#include <RuvoComponents/Cards/Widgets/PermissionCardViews.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <QBuffer>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace RuvoComponents {

namespace {

using Mark = RuvoDomain::ConfirmationCard::Mark;
using Row = ConfirmationCardViewModel::Row;

/// The dark card surface the controls stand on.
class CardSurface final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The gradient spans the current height, so both end colours reach the edges at whatever size
    // the page has.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(44, 40, 58));
        gradient.setColorAt(1, QColor(28, 26, 36));
        painter.fillRect(rect(), gradient);
    }
};

// Returns the root and points `layout` at its column. The root owns that column, so the pointer is
// valid only while the root lives. The margins of 16 above and below are the 32 in the height of
// the "case-row" page.
std::unique_ptr<QWidget> surface(QVBoxLayout*& layout) {
    auto root = std::make_unique<CardSurface>();
    layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(0);
    return root;
}

/// A small rounded icon, encoded as the card's data would carry it.
Platform::Foundation::Data iconData() {
    QImage image(80, 80, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first; what lies outside the rounded
    // square stays transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 140, 230));
    painter.drawRoundedRect(QRectF(6, 6, 68, 68), 16, 16);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(26, 26, 28, 28));
    // The painter has to finish before the image is encoded below, while both are still in scope.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A QBuffer takes data only once it is open, and save() then appends the PNG to `bytes`.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Platform::Foundation::Data(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Fields not set here keep their defaults; callers add an icon, copies or an indent to the result
// afterwards.
Row row(std::string id, std::string title, Mark mark, std::string size) {
    Row made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.mark = mark;
    made.size = std::move(size);
    made.isToggleable = true;
    return made;
}

// Stacks ten rows of equal height that between them show the checkbox, waiting, running, done,
// failed and stopped statuses.
std::unique_ptr<QWidget> caseRows() {
    QVBoxLayout* layout = nullptr;
    auto root = surface(layout);
    ConfirmationCardViewModel::CaseCard caseCard;
    caseCard.stoppedMark = "Kept";
    caseCard.failureDetails = "The file is locked by another app.";
    caseCard.stoppedDetails = "Stopped before this item.";

    auto copies = row("dup", "IMG_2041.HEIC", Mark::mixed, "24 MB");
    copies.copies = RuvoDomain::ConfirmationCard::Row::Copies{2, 5};
    auto withIcon = row("app", "Old Presentation Tool", Mark::selected, "812 MB");
    withIcon.icon = iconData();
    // The title is a long path on an indented row, which leaves it little width and shows how the
    // title label cuts its text in the middle.
    auto nested =
        row("nested", "Library/Caches/com.example.browser/Cache_Data/very-long-folder-name", Mark::mixed, "1.4 GB");
    nested.indent = 1;
    auto partly = row("partly", "Downloads/Installers", Mark::selected, "640 MB");
    partly.isPartlyCleaned = true;
    // Copied after the copy counts are set, so the running row carries them too. It gets its own
    // id because rows look up their icon by id in a shared cache.
    auto runningCopies = copies;
    runningCopies.id = "dup-run";

    // The page height in cardScreenshots() counts these entries as 10 * 64, so adding or removing
    // one means changing that number too.
    const std::vector<std::pair<Row, CaseRowStatus>> rows = {
        {withIcon, CaseRowStatus::checkbox},
        {copies, CaseRowStatus::checkbox},
        {nested, CaseRowStatus::checkbox},
        {row("off", "Xcode DerivedData", Mark::deselected, "3.2 GB"), CaseRowStatus::checkbox},
        {row("wait", "Mail Downloads", Mark::selected, "120 MB"), CaseRowStatus::waiting},
        {runningCopies, CaseRowStatus::running},
        {row("done", "System Logs", Mark::selected, "98 MB"), CaseRowStatus::done},
        {row("failed", "Trash", Mark::selected, "2.0 GB"), CaseRowStatus::failed},
        {partly, CaseRowStatus::failed},
        {row("stopped", "Photos Cache", Mark::selected, "450 MB"), CaseRowStatus::stopped},
    };
    for (const auto& [value, status] : rows) {
        // The empty lambda is still a handler: a row passes it on to its checkbox when the content
        // calls the box active, and a checkbox without a handler is disabled. The layout gives the
        // view its parent.
        auto* view = new CaseRowView(value, status, caseCard, [] {});
        // Fixed so that ten rows fill exactly 640 of the page's 672 points, with the margins
        // taking the other 32.
        view->setFixedHeight(64);
        layout->addWidget(view);
    }
    layout->addStretch();
    return root;
}

// Shows the buttons and checkboxes outside a card, so that each look can be seen without a model
// behind it.
std::unique_ptr<QWidget> controls() {
    QVBoxLayout* layout = nullptr;
    auto root = surface(layout);
    // Replaces the zero spacing from surface(), which suits rows that touch but not separate
    // controls.
    layout->setSpacing(12);
    // Gives two lines of two buttons: the enabled pair first, then the disabled pair, with "Skip"
    // before the primary button in both.
    for (const bool enabled : {true, false}) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        for (const bool primary : {false, true}) {
            auto* button = new ActionCardButton(primary ? QStringLiteral("Clean up 2.1 GB") : QStringLiteral("Skip"),
                                                ActionCardButtonStyle(primary));
            button->setEnabled(enabled);
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
    }
    // The title is longer than the page is wide, to show what the button does with text that does
    // not fit.
    layout->addWidget(new ActionCardButton(
        QStringLiteral("A very long button title that does not fit on one line of the card at all"),
        ActionCardButtonStyle(true)));
    auto* pressed = new ActionCardButton(QStringLiteral("Pressed"), ActionCardButtonStyle(false));
    // Puts the button in its pressed state without a mouse press; setDown() emits neither
    // pressed() nor clicked().
    pressed->setDown(true);
    layout->addWidget(pressed);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(16);
    // Pairs the three marks with a checkbox that has a handler and one that has none, which makes
    // six boxes in a line.
    for (const Mark mark : {Mark::selected, Mark::mixed, Mark::deselected}) {
        boxes->addWidget(new CardCheckbox(mark, QStringLiteral("Row"), [] {}));
        boxes->addWidget(new CardCheckbox(mark, QStringLiteral("Read-only row"), nullptr));
    }
    boxes->addStretch();
    layout->addLayout(boxes);
    layout->addStretch();
    return root;
}

using Card = RuvoDomain::ConfirmationCard;

// The row is filled by position, so a member added to or moved within Card::Row shifts the values
// here. The mark is always selected; callers that need another mark or an indent change the
// returned row.
Card::Row cardRow(std::string id, std::string title, std::string size, std::optional<Card::Row::Action> action) {
    return {std::move(id), 0,      std::move(title), Mark::selected, std::move(size), true, std::nullopt, std::nullopt,
            std::nullopt,  action, std::nullopt};
}

// Makes a view model for a sample card in the given state. Without a `presentation` the same
// ConfirmationCardView shows the plain card, as in plainCards(). `progress` is passed only with
// the confirmed state, as a fraction such as 0.5. The rows are taken by value, so one list can
// serve several cards.
std::shared_ptr<ConfirmationCardViewModel> model(Card::Kind kind, Card::State state, std::string list,
                                                 std::vector<Card::Row> rows,
                                                 std::optional<Card::Presentation> presentation = std::nullopt,
                                                 std::optional<double> progress = std::nullopt) {
    const Card card(RuvoDomain::Phantom<Card, UUID>(UUID()), "2 GB", std::move(list), state, std::move(rows), {}, true,
                    progress, std::move(presentation), 0, kind, true, std::nullopt, {}, {});
    return ConfirmationCardViewModel::make(ChatUIMessage::confirmationCardMessage(TurnID(UUID()), card));
}

/// Columns of cards, one per window form, on the dark chat backdrop.
template <typename Make> std::unique_ptr<QWidget> formColumns(Make make) {
    auto root = std::make_unique<CardSurface>();
    auto* row = new QHBoxLayout(root.get());
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(24);
    for (const auto form : {RuvoDesignKit::WindowForm::classic(false), RuvoDesignKit::WindowForm::companion()}) {
        auto* column = new QWidget;
        // The form is set on the column and not on the root, because the two columns stand side by
        // side in different forms.
        RuvoDesignKit::setWindowForm(*column, form);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(20);
        // Runs once for each form, so `make` has to create new widgets at every call; a widget can
        // sit in only one column.
        make(*layout);
        layout->addStretch();
        // Aligned to the top, so a column keeps its own height and is not stretched to that of the
        // page.
        row->addWidget(column, 0, Qt::AlignTop);
    }
    row->addStretch();
    return root;
}

std::unique_ptr<QWidget> optionsCards() {
    return formColumns([](QVBoxLayout& layout) {
        // The empty size and the missing action are deliberate samples: one option has both a size
        // and an action, one has only an action, and the last has neither.
        const auto rows = std::vector<Card::Row>{
            cardRow("caches", "Clear the app caches", "3.4 GB", Card::Row::Action::cleanUp),
            cardRow("guided", "Walk me through the large folders one by one", "", Card::Row::Action::start),
            cardRow("later", "Not now", "", std::nullopt)};
        layout.addWidget(new OptionsCardView(model(Card::Kind::options, Card::State::pending(),
                                                   "Your disk is almost full. What should I do first?", rows)));
    });
}

std::unique_ptr<QWidget> fullDiskAccessCards() {
    return formColumns([](QVBoxLayout& layout) {
        // Two states in each of two columns give four cards. This card is made with no list text
        // and no rows.
        for (const auto& state : {Card::State::pending(), Card::State::confirmed()}) {
            layout.addWidget(new FullDiskAccessCardView(model(Card::Kind::fullDiskAccess, state, "", {})));
        }
    });
}

// Filled by position like cardRow(). "heapView" has to match the name that the icon lookup in
// cleanupCaseCards() answers to, since any other name gets no icon there.
Card::Presentation casePresentation() {
    return {"heapView",
            "Junk cleanup",
            "Clear 2.4 GB of caches",
            "Apps rebuild these files when they need them.",
            "Clearing caches",
            "Caches cleared",
            "Clear 2.4 GB",
            Card::Presentation::Outcome{"Cleared 2.4 GB", "Some caches could not be cleared", "View log",
                                        "Stopped early", "The step was stopped before this item."},
            std::nullopt};
}

// Returns the first `count` sample rows with the ids "row0", "row1" and so on. `count` must not
// exceed the five items, because the index is not checked. With 3 the rows are "row0" to "row2",
// and "row1" is "Xcode DerivedData".
std::vector<Card::Row> caseCardRows(std::size_t count) {
    const std::vector<std::pair<std::string, std::string>> items = {{"Browser caches", "820 MB"},
                                                                    {"Xcode DerivedData", "1.1 GB"},
                                                                    {"Mail downloads", "210 MB"},
                                                                    {"System logs", "98 MB"},
                                                                    {"Photos thumbnails", "170 MB"}};
    std::vector<Card::Row> rows;
    for (std::size_t index = 0; index < count; ++index) {
        rows.push_back(cardRow("row" + std::to_string(index), items[index].first, items[index].second, std::nullopt));
    }
    return rows;
}

/// The module's icon, as a host would hand it over.
QImage moduleIcon() {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 200, 200);
    fill.setColorAt(0, QColor(84, 255, 204));
    fill.setColorAt(1, QColor(30, 120, 160));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(20, 20, 160, 160), 40, 40);
    return image;
}

// Lays the card's stages out in two columns: asking, reviewing and running on the left, finished
// and failed on the right.
std::unique_ptr<QWidget> cleanupCaseCards() {
    auto root = std::make_unique<CardSurface>();
    // The lambda holds its own image, so it can still be called after this function has returned.
    // QImage shares its pixels, which makes handing out copies cheap.
    setHostCardModuleIcon(*root, [icon = moduleIcon()](const std::string& module) -> std::optional<QImage> {
        return module == "heapView" ? std::optional(icon) : std::nullopt;
    });
    RuvoDesignKit::setWindowForm(*root, RuvoDesignKit::WindowForm::classic(false));
    auto* grid = new QHBoxLayout(root.get());
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(24);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (auto* column : {left, right}) {
        column->setSpacing(20);
        // Once a column is in the grid, widgets added to it become children of the root.
        grid->addLayout(column);
    }
    const auto kind = Card::Kind::cleanup;
    left->addWidget(
        new ConfirmationCardView(model(kind, Card::State::pending(), "", caseCardRows(3), casePresentation())));
    auto reviewing = model(kind, Card::State::pending(), "", caseCardRows(3), casePresentation());
    // The model is put into review before the view is built, so the view starts out in that state.
    reviewing->review(std::nullopt);
    left->addWidget(new ConfirmationCardView(reviewing));
    left->addWidget(
        new ConfirmationCardView(model(kind, Card::State::confirmed(), "", caseCardRows(5), casePresentation(), 0.5)));
    right->addWidget(
        new ConfirmationCardView(model(kind, Card::State::cleaned("2.4 GB"), "", caseCardRows(3), casePresentation())));
    // The failed row is named by its id from caseCardRows(), so "row1" marks the second of the
    // three rows.
    auto failed = model(kind, Card::State::notCleaned({"row1"}), "", caseCardRows(3), casePresentation());
    right->addWidget(new ConfirmationCardView(failed));
    // A second model of the same failed card: openLog() changes the model, and a shared one would
    // open the log on both cards.
    auto log = model(kind, Card::State::notCleaned({"row1"}), "", caseCardRows(3), casePresentation());
    log->openLog();
    right->addWidget(new ConfirmationCardView(log));
    for (auto* column : {left, right}) {
        column->addStretch();
    }
    return root;
}

// The same card view without a presentation, on a plain page in place of the dark surface.
std::unique_ptr<QWidget> plainCards() {
    auto root = std::make_unique<Platform::Views::ScreenshotPage>();
    auto* column = new QVBoxLayout(root.get());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    const auto kind = Card::Kind::cleanup;
    auto rows = caseCardRows(3);
    // These indexes need the three rows asked for above. The changed list then serves the
    // reviewing, cleaning and cleaned cards.
    rows[1].indent = 1;
    rows[2].mark = Mark::deselected;
    auto reviewing = model(kind, Card::State::pending(), "", rows);
    reviewing->review(std::nullopt);
    column->addWidget(new ConfirmationCardView(reviewing));
    // With no rows, the card has only the text to say what would be cleaned.
    column->addWidget(new ConfirmationCardView(model(kind, Card::State::pending(), "the browser caches", {})));
    column->addWidget(new ConfirmationCardView(model(kind, Card::State::confirmed(), "", rows, std::nullopt, 0.4)));
    column->addWidget(new ConfirmationCardView(model(kind, Card::State::cleaned("1.2 GB"), "", rows)));
    column->addStretch();
    return root;
}

} // namespace

// Lists the builders as functions without calling them, so no widget is created here. The
// "case-row" height comes to 32 + 10 * 64 = 672.
std::vector<Platform::Views::ScreenshotEntry> cardScreenshots() {
    return {
        {"card-controls", QSize(480, 300), controls},
        {"case-row", QSize(520, 32 + 10 * 64), caseRows},
        {"options-card", QSize(944, 360), optionsCards},
        {"full-disk-access-card", QSize(944, 900), fullDiskAccessCards},
        {"cleanup-case-card", QSize(1024, 1560), cleanupCaseCards},
        {"confirmation-card", QSize(440, 900), plainCards},
    };
}

} // namespace RuvoComponents
