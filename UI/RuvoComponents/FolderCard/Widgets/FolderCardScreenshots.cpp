/*
 * Builds sample folder and Mac cards and sets them on a dark page for screenshots. model() wraps
 * the sample data in a chat message and a view model, page() puts the cards side by side, each in
 * its own window form, and onPage() adds the background and takes ownership. The returned entries
 * hold functions, so the widgets come into being when an entry's function is called.
 */
#include <RuvoComponents/FolderCard/Widgets/FolderCardScreenshots.hpp>

#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>
#include <RuvoComponents/FolderCard/Widgets/FolderCardView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

using Card = RuvoDomain::FolderCard;
using Target = Card::Folder::Item::Target;

// Callers pass either a folder or a Mac and leave the other empty. The kind is folder in both
// cases: FolderCardView goes by which of the two is set.
std::shared_ptr<FolderCardViewModel> model(std::string title, std::vector<Card::Solution> solutions,
                                           std::optional<Card::Folder> folder, std::optional<Card::Mac> mac) {
    return std::make_shared<FolderCardViewModel>(ChatUIMessage::folderCardMessage(
        TurnID(UUID()), Card(RuvoDomain::Phantom<Card, UUID>(UUID()), Card::Kind::folder, std::move(title), "",
                             std::move(solutions), std::move(folder), std::move(mac))));
}

// Returns the first count samples, so count may be 0 to 3. They fill the optional values
// differently: the first has a sentence after its title, the second an identifier before it, the
// third neither.
std::vector<Card::Solution> solutions(std::size_t count) {
    const std::vector<Card::Solution> all{
        {std::nullopt, "Old installers", std::string("Find old installers in Downloads"),
         "Disk images and packages you opened once and never again."},
        {std::string("case-2"), "Duplicate photos", std::nullopt, "Copies of the same picture in several folders."},
        {std::nullopt, "Large videos", std::nullopt, "Screen recordings over 1 GB."},
    };
    return {all.begin(), all.begin() + std::ptrdiff_t(count)};
}

// The shares add up to 1. The items cover the cases that FolderCardItemView tells apart: a file, a
// folder with an identifier and a folder without one, whose row is inert.
Card::Folder downloads() {
    return {
        48'300'000'000,
        "Downloads folder",
        "3 204 files, last changed today",
        std::vector<Card::Folder::TypeShare>{
            {"media_video", 0.46}, {"compressed", 0.22}, {"document", 0.14}, {"media_image", 0.09}, {"other", 0.09}},
        {{"Screen Recording 2026-11-02 at 10.14.33.mov", Target::file("~/Downloads/recording.mov"), 12'400'000'000},
         {"Installers", Target::folder(std::string("f_2041")), 8'900'000'000},
         {"Archive", Target::folder(std::nullopt), 2'100'000'000}},
        std::string("~/Downloads")};
}

// A single share makes a full ring, while the legend still shows its 0.93.
Card::Folder projects() {
    return {912'000'000,
            "Code folder",
            "18 402 files",
            std::vector<Card::Folder::TypeShare>{{"code", 0.93}},
            {{"node_modules", Target::folder(std::string("f_88")), 640'000'000}},
            std::string("/Volumes/Work/Projects")};
}

// The result has no parent yet; the caller must place it in a layout, as onPage() does.
QWidget* page(const std::vector<std::pair<RuvoDesignKit::WindowForm, std::shared_ptr<FolderCardViewModel>>>& cards) {
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    for (const auto& [form, viewModel] : cards) {
        auto* column = new QWidget;
        // The form belongs to the column around the card; FolderCardView reads it in rebuild() to
        // choose its width.
        RuvoDesignKit::setWindowForm(*column, form);
        auto* stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(new FolderCardView(viewModel), 0, Qt::AlignTop | Qt::AlignLeft);
        // Takes up the height left over, so that a short card is not stretched beside a taller
        // one.
        stack->addStretch();
        row->addWidget(column, 0, Qt::AlignTop);
    }
    row->addStretch();
    return host;
}

/// The card is made for the dark assistant window whatever the appearance, so it stands on that window's colour.
std::unique_ptr<QWidget> onPage(QWidget* content) {
    auto result = std::make_unique<QWidget>();
    // Makes the widget paint its palette's Window colour. The card draws white text and white
    // fills of 0.07 to 0.12 opacity, which need a dark ground to show.
    result->setAutoFillBackground(true);
    QPalette backdrop = result->palette();
    backdrop.setColor(QPalette::Window, QColor(0x1c, 0x1c, 0x1e));
    result->setPalette(backdrop);
    auto* layout = new QVBoxLayout(result.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Makes the content a child of the result, so the returned pointer owns the whole tree.
    layout->addWidget(content);
    return result;
}

} // namespace

std::vector<Platform::Views::ScreenshotEntry> folderCardScreenshots() {
    using RuvoDesignKit::WindowForm;
    return {
        {"folder-card", QSize(960, 760),
         [] {
             // Held in a variable because scanning must be switched off before the view is made,
             // so that its first build already shows disabled buttons.
             auto busy = model("Downloads", solutions(1), projects(), std::nullopt);
             busy->setIsScanEnabled(false);
             return onPage(page({{WindowForm::companion(), model("Downloads", solutions(3), downloads(), std::nullopt)},
                                 {WindowForm::classic(false), busy}}));
         }},
        {"mac-card", QSize(960, 660),
         [] {
             // The second and third figures, 612.3 and 382.4 billion, add up to the first, 994.7;
             // the categories add up to 612.
             const Card::Mac disk{
                 Card::Mac::Disk{"Macintosh HD",
                                 994'700'000'000,
                                 612'300'000'000,
                                 382'400'000'000,
                                 {{"applications", 98'000'000'000},
                                  {"documents", 181'000'000'000},
                                  {"downloads", 64'000'000'000},
                                  {"desktop", 3'000'000'000},
                                  {"other", 266'000'000'000}}},
                 {{"dormant_store", 88'400'000'000}, {"large_store", 41'000'000'000}, {"cleanup_churn", 6'200'000'000}},
                 std::nullopt};
             // Without a disk, macSection() takes its home branch, with the home ring and no
             // legend.
             const Card::Mac home{std::nullopt,
                                  {{"hot_workspace", 12'800'000'000}, {"config_store", 9'100'000'000}},
                                  Card::Mac::Home{301'000'000'000, 1'284'000, 994'700'000'000}};
             // The home card has no solutions, so it also shows the view without its lower
             // section.
             return onPage(page({{WindowForm::companion(), model("Your Mac", solutions(2), std::nullopt, disk)},
                                 {WindowForm::classic(false), model("Home folder", {}, std::nullopt, home)}}));
         }},
    };
}

} // namespace RuvoComponents
