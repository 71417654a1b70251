#include <RuvoDesignKit/Files/Widgets/FilesScreenshot.hpp>

#include <RuvoDesignKit/Attachments/Widgets/AttachmentIcons.hpp>
#include <RuvoDesignKit/Attachments/Widgets/FileAttachmentView.hpp>
#include <RuvoDesignKit/Cards/Widgets/CardFooterView.hpp>
#include <RuvoDesignKit/Files/Widgets/FileListView.hpp>
#include <RuvoDesignKit/Files/Widgets/SummaryCard.hpp>
#include <RuvoDesignKit/Icons/Widgets/AppIconActionableView.hpp>
#include <RuvoDesignKit/Icons/Widgets/AppIconView.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace RuvoDesignKit {
namespace {

std::filesystem::path demoFolder() {
    static const std::filesystem::path folder = [] {
        const auto path =
            std::filesystem::temp_directory_path() / ("ruvo-files-demo-" + std::to_string(::getpid())) / "Exports";
        std::filesystem::create_directories(path);
        QImage chart(600, 400, QImage::Format_RGB32);
        chart.fill(QColor(245, 245, 250));
        QPainter painter(&chart);
        const QColor bars[] = {QColor(80, 140, 230), QColor(240, 150, 60), QColor(90, 190, 120)};
        for (int i = 0; i < 6; ++i) {
            painter.fillRect(QRect(60 + i * 85, 360 - (i + 2) * 40, 60, (i + 2) * 40), bars[i % 3]);
        }
        painter.end();
        chart.save(QString::fromStdString((path / "sales-chart.png").string()), "PNG");
        std::ofstream(path / "summary.txt") << "Quarterly summary\n";
        std::ofstream(path / "cleanup-report.csv") << "name,size\n";
        return path;
    }();
    return folder;
}

Platform::Foundation::URL demo(const char* name) {
    return Platform::Foundation::URL::fileURL(demoFolder() / name);
}

/// Lets thumbnails made on other threads arrive before the picture is taken.
std::unique_ptr<QWidget> settled(std::unique_ptr<QWidget> root) {
    root->show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 600) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return root;
}

} // namespace

Platform::Views::ScreenshotEntry summaryCardScreenshot() {
    return {
        "summary-card", QSize(420, 520), [] {
            auto root = std::make_unique<QWidget>();
            auto* column = new QVBoxLayout(root.get());
            column->setContentsMargins(20, 20, 20, 20);
            column->setSpacing(20);
            auto* one = new SummaryCard({demo("sales-chart.png")});
            one->setMaximumWidth(375);
            column->addWidget(one, 0, Qt::AlignLeft);
            auto* three = new SummaryCard({demo("sales-chart.png"), demo("summary.txt"), demo("cleanup-report.csv")});
            three->setMaximumWidth(375);
            column->addWidget(three, 0, Qt::AlignLeft);
            column->addStretch();
            return settled(std::move(root));
        }};
}

Platform::Views::ScreenshotEntry appIconRowScreenshot() {
    return {"app-icon-row", QSize(420, 280), [] {
                auto root = std::make_unique<QWidget>();
                auto* column = new QVBoxLayout(root.get());
                column->setContentsMargins(20, 20, 20, 20);
                column->setSpacing(12);
                column->addWidget(new AppIconActionableView(folderIcon(64), std::string("Show in Finder"), 20,
                                                            new QPushButton("Open"), UIRole::primary));
                column->addWidget(new AppIconActionableView(
                    genericDataIcon(64),
                    std::string("A longer title that wraps onto a second line when the row is narrow"), 32,
                    new QPushButton("Remove"), UIRole::secondary));
                column->addWidget(new AppIconActionableView("org.example.NotInstalled", std::nullopt, 24,
                                                            new QPushButton("Install"), UIRole::tertiary));
                column->addStretch();
                return settled(std::move(root));
            }};
}

Platform::Views::ScreenshotEntry cardFooterScreenshot() {
    return {"card-footer", QSize(420, 150), [] {
                auto root = std::make_unique<QWidget>();
                auto* column = new QVBoxLayout(root.get());
                column->setContentsMargins(20, 20, 20, 20);
                column->setSpacing(16);
                column->addWidget(new CardFooterView(
                    CardFooter::Left::source("Files", CardFooter::SourceIcon::appIcon("org.gnome.Nautilus"), true),
                    std::nullopt, new QPushButton("Open")));
                column->addWidget(new CardFooterView(CardFooter::Left::actionCaption(SFSymbol::checkmark, "Cleaned"),
                                                     CardFooter::ActionCaption(SFSymbol::trash, "2.4 GB"),
                                                     new QPushButton("Undo")));
                column->addWidget(new CardFooterView(
                    std::nullopt, CardFooter::ActionCaption(SFSymbol::clockFill, "Now"), new QPushButton("Done")));
                column->addStretch();
                return settled(std::move(root));
            }};
}

} // namespace RuvoDesignKit
