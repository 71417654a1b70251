/*
 * Builds two screenshot entries from real files written to a temporary folder. Each entry's
 * function creates a root widget, fills it with attachment widgets made from demo() URLs, and
 * hands it to settled(), which runs the event loop until the thumbnails are there or time runs
 * out. The demo files are made on the first call of demoFolder(), and both screenshots share them.
 */
#include <RuvoDesignKit/Attachments/Widgets/AttachmentsScreenshot.hpp>

#include <RuvoDesignKit/Attachments/Widgets/AttachmentItemView.hpp>
#include <RuvoDesignKit/Attachments/Widgets/FileAttachmentView.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <QVBoxLayout>

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace RuvoDesignKit {
namespace {

/// The demo files, made once per run in a folder of the process.
std::filesystem::path demoFolder() {
    // The initialiser of a local static runs once, on the first call, so later calls return the
    // path without rewriting the files. The process id keeps runs that go on at the same time in
    // separate folders.
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("ruvo-attachment-demo-" + std::to_string(::getpid())) / "Holiday Plans";
        std::filesystem::create_directories(path);
        QImage picture(800, 600, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 600);
        sky.setColorAt(0, QColor(90, 160, 230));
        sky.setColorAt(1, QColor(250, 210, 150));
        painter.fillRect(picture.rect(), sky);
        painter.setBrush(QColor(60, 120, 70));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(250, 650), 400, 250);
        // Painting has to be finished before the image is saved.
        painter.end();
        picture.save(QString::fromStdString((path / "beach.png").string()), "PNG");

        QPdfWriter writer(QString::fromStdString((path / "itinerary.pdf").string()));
        // At 72 dots per inch one unit is one point, so the A4 page is about 595 units wide and
        // the bars, which start at 40 and are at most 500 wide, fit on it.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter page(&writer);
        page.setFont(QFont("DejaVu Sans", 28));
        page.drawText(QRect(40, 40, 500, 60), "Itinerary");
        page.fillRect(QRect(40, 120, 500, 14), QColor(180, 180, 180));
        page.fillRect(QRect(40, 150, 420, 14), QColor(180, 180, 180));
        page.fillRect(QRect(40, 180, 460, 14), QColor(180, 180, 180));
        // Ending the painter completes the PDF, so the file can be read once this function
        // returns.
        page.end();

        std::ofstream(path / "photos-from-the-whole-summer-trip-along-the-coast-2024.zip") << "PK\x03\x04";
        std::ofstream(path / "notes.txt") << "Pack sunscreen.\n";
        std::tm earlier{};
        // tm_year counts from 1900 and tm_mon from 0, so the month 2 is March. The -1 in tm_isdst
        // lets mktime work out whether daylight saving applies.
        earlier.tm_year = 2024 - 1900;
        earlier.tm_mon = 2;
        earlier.tm_mday = 5;
        earlier.tm_hour = 9;
        earlier.tm_min = 41;
        earlier.tm_isdst = -1;
        const std::time_t when = std::mktime(&earlier);
        // The first entry is the access time and the second the modification time; the row for
        // notes.txt needs the second to show an earlier day.
        const timeval times[2] = {{when, 0}, {when, 0}};
        ::utimes((path / "notes.txt").c_str(), times);
        return path;
    }();
    return folder;
}

Platform::Foundation::URL demo(const std::string& name) {
    return Platform::Foundation::URL::fileURL(demoFolder() / name);
}

/// Shows `root` and lets the thumbnails, which are made on other threads, arrive before the picture is taken.
template <typename Ready> std::unique_ptr<QWidget> settled(std::unique_ptr<QWidget> root, Ready ready) {
    // Showing comes first because FileAttachmentView starts its loader in showEvent; before that
    // `ready` would have nothing to wait for.
    root->show();
    QElapsedTimer timer;
    timer.start();
    // Processing events lets results from other threads be delivered here, and the short sleep
    // keeps the loop from spinning. After 3000 ms the widget is returned as it stands, so a
    // thumbnail that never comes delays the picture but does not block it.
    while (!ready() && timer.elapsed() < 3000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return root;
}

} // namespace

Platform::Views::ScreenshotEntry attachmentChipsScreenshot() {
    return {"attachment-chips", QSize(460, 170), [] {
                auto root = std::make_unique<QWidget>();
                auto* rows = new QVBoxLayout(root.get());
                rows->setContentsMargins(16, 16, 16, 16);
                rows->setSpacing(14);
                std::vector<AttachmentItemView*> chips;
                const auto row = [&](bool showFileName) {
                    auto* line = new QHBoxLayout;
                    line->setSpacing(10);
                    for (const char* name :
                         {"beach.png", "itinerary.pdf", "photos-from-the-whole-summer-trip-along-the-coast-2024.zip"}) {
                        auto* chip = new AttachmentItemView(demo(name), Platform::Views::Size{60, 60}, showFileName);
                        if (showFileName) {
                            // Named chips get a fixed width: 220 for the archive with its long
                            // name, 60 for the other two.
                            chip->setFixedWidth(std::string_view(name).ends_with(".zip") ? 220 : 60);
                        }
                        line->addWidget(chip, 0, Qt::AlignVCenter);
                        chips.push_back(chip);
                    }
                    line->addStretch();
                    // `line` has no parent widget until this call, so it is here that the chips
                    // become children of root, which then owns them.
                    rows->addLayout(line);
                };
                row(false);
                row(true);
                // The pointers are copied into the check, as `chips` is local. They stay valid
                // because moving the unique_ptr leaves the root widget and its children where they
                // are. All six chips, three in each row, must have an output.
                return settled(std::move(root), [chips] {
                    return std::all_of(chips.begin(), chips.end(), [](auto* chip) { return chip->output(); });
                });
            }};
}

Platform::Views::ScreenshotEntry fileAttachmentRowsScreenshot() {
    return {"file-attachment-rows", QSize(420, 330), [] {
                auto root = std::make_unique<QWidget>();
                auto* column = new QVBoxLayout(root.get());
                column->setContentsMargins(16, 16, 16, 16);
                column->setSpacing(10);
                // This leaves a path with no file behind it. It must be done before the rows are
                // built, since FileAttachmentView reloads its model in the constructor.
                std::ofstream(demoFolder() / "boarding-pass.pdf") << "%PDF-1.4";
                std::filesystem::remove(demoFolder() / "boarding-pass.pdf");
                std::vector<FileAttachmentView*> rows{
                    new FileAttachmentView(demo("beach.png"), true, {60, 60}),
                    new FileAttachmentView(demo("notes.txt"), true, {60, 60}),
                    new FileAttachmentView(demo("itinerary.pdf"), false, {60, 60}),
                    new FileAttachmentView(demo("boarding-pass.pdf"), true, {60, 60}),
                };
                for (auto* view : rows) {
                    column->addWidget(view);
                }
                column->addStretch();
                return settled(std::move(root), [rows] {
                    // The last row is the deleted file, so it is left out: waiting for its picture
                    // could hold the loop until the time limit. A new row belongs before it, or
                    // this range has to change.
                    return std::all_of(rows.begin(), rows.end() - 1, [](auto* row) { return row->output(); });
                });
            }};
}

} // namespace RuvoDesignKit
