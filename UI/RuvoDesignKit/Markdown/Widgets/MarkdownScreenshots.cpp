#include <RuvoDesignKit/Markdown/Widgets/MarkdownScreenshots.hpp>

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTableScrollBar.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>

#include <QLabel>

#include <Platform/Concurrency/Clock.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownLoadingPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QGridLayout>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <string>

namespace RuvoDesignKit {

namespace {

constexpr double replyWidth = 460;

const std::string reply =
    "## Disk check\n\n"
    "I found **4.2 GB** you can free. The largest part is in caches that "
    "[rebuild themselves](https://example.com/caches) when apps need them.\n\n"
    "- Browser caches\n- Old logs\n- Trash\n\n"
    "| Item | Size |\n|:-----|-----:|\n| Caches | 3.1 GB |\n| Logs | 0.8 GB |\n| Trash | 0.3 GB |\n\n"
    "```sh\nrm -rf ~/Library/Caches/com.example.app\n```\n\n"
    "> [!WARNING]\n> Emptying the Trash cannot be undone.";

const std::string codeReply =
    "Two ways to find what takes the space:\n\n"
    "| Tool | Shows |\n|:-----|:------|\n| du | Folder sizes |\n| df | Free space per disk |\n\n"
    "```sh\ndu -sh ~/* | sort -h\n```\n\n"
    "```\ndf -h /\n```\n\n"
    "> Sizes are rounded to one decimal.\n\n"
    "> [!WARNING]\n> Deleting from the Trash cannot be undone.";

/// A clock whose sleeps end at once, so that the placeholder's delay has passed when the picture is taken.
class ImmediateClock final : public Platform::Concurrency::Clock {
public:
    [[nodiscard]] Instant now() const override { return {}; }

private:
    void waitUntil(Instant, std::optional<Platform::Concurrency::Duration>) const override {}
};

/// A layout that is never made: the text stays at its estimate, as a long one does while its layout is prepared.
class NeverDoneMaker final : public MarkdownLayoutMaker {
public:
    std::shared_ptr<MarkdownContentLayout> makeLayout(const std::string&, const MarkdownStyle&, double, bool,
                                                      Platform::Views::ColorScheme) override {
        return nullptr;
    }
};

std::unique_ptr<QWidget> paddedRoot() {
    auto root = std::make_unique<QWidget>();
    root->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(root.get());
    column->setContentsMargins(20, 20, 20, 20);
    return root;
}

} // namespace

Platform::Views::ScreenshotEntry markdownTextViewScreenshot() {
    return {
        "markdown-text-view", QSize(500, 660), [] {
            auto root = paddedRoot();
            const auto scheme =
                Platform::Views::environment(*root).get(Platform::Views::BuiltInEnvironment::colorScheme);
            const auto& style = MarkdownStyle::defaultStyle();
            auto text = renderMarkdown(reply, style, replyWidth, std::make_shared<MarkdownQtTextMeasurer>());
            auto layout =
                makeContentLayout(reply, makeTextSystem(std::move(text), replyWidth, scheme), false, replyWidth, style);
            auto* view = new MarkdownTextView(layout);
            view->setFixedSize(view->sizeHint());
            const auto& offsets = layout->textSystem()->offsets();
            const auto& string = layout->string();
            const std::size_t from = string.find("The largest");
            const std::size_t to = string.find("rebuild");
            view->setSelectedRanges({{offsets.utf16Offset(from), offsets.utf16Offset(to) - offsets.utf16Offset(from)}});
            root->layout()->addWidget(view);
            static_cast<QVBoxLayout*>(root->layout())->addStretch();
            return root;
        }};
}

Platform::Views::ScreenshotEntry markdownContentScreenshot() {
    return {"markdown-content", QSize(500, 620), [] {
                auto root = paddedRoot();
                const auto scheme =
                    Platform::Views::environment(*root).get(Platform::Views::BuiltInEnvironment::colorScheme);
                const auto& style = MarkdownStyle::defaultStyle();
                auto text = renderMarkdown(codeReply, style, replyWidth, std::make_shared<MarkdownQtTextMeasurer>());
                auto layout = makeContentLayout(codeReply, makeTextSystem(std::move(text), replyWidth, scheme), false,
                                                replyWidth, style);
                auto* host = new MarkdownContentHostView();
                host->setFixedSize(static_cast<int>(layout->usedWidth()), static_cast<int>(layout->height()));
                place(layout, *host, style, nullptr);
                root->layout()->addWidget(host);
                static_cast<QVBoxLayout*>(root->layout())->addStretch();
                return root;
            }};
}

Platform::Views::ScreenshotEntry markdownWideTableScreenshot() {
    return {"markdown-wide-table", QSize(500, 560), [] {
                auto root = paddedRoot();
                std::string header = "|";
                std::string rule = "|";
                std::string rows;
                for (int column = 1; column <= 12; ++column) {
                    header += fmt::format(" Folder {} |", column);
                    rule += "---|";
                }
                for (int row = 1; row <= 3; ++row) {
                    rows += "|";
                    for (int column = 1; column <= 12; ++column) {
                        rows += fmt::format(" ~/cache/app-{}/{} |", column, row);
                    }
                    rows += "\n";
                }
                const std::string table = header + "\n" + rule + "\n" + rows;
                const std::string content =
                    "The first table starts at its left; the second is scrolled half way.\n\n" + table + "\n" + table;
                // As a bubble holds it: its table scrolls sideways inside the bubble's width.
                auto* view = new MarkdownView({.content = content});
                root->layout()->addWidget(view);
                static_cast<QVBoxLayout*>(root->layout())->addStretch();
                root->resize(500, 560);
                root->show();
                QCoreApplication::processEvents();
                const auto bars = view->findChildren<MarkdownTableScrollBar*>();
                if (bars.size() == 2) {
                    bars[1]->setValue(bars[1]->maximum() / 2);
                }
                return root;
            }};
}

Platform::Views::ScreenshotEntry markdownContentPlaceholderScreenshot() {
    return {"markdown-content-placeholder", QSize(500, 300), [] {
                auto root = paddedRoot();
                std::string longReply;
                while (longReply.size() < 6000) {
                    longReply += "A long reply whose layout is still being made. ";
                }
                auto* view = new MarkdownContentView({.content = longReply}, nullptr,
                                                     {std::make_shared<ImmediateClock>(),
                                                      std::make_shared<NeverDoneMaker>(), [] { return false; }, false});
                root->layout()->addWidget(view);
                root->resize(500, 300);
                root->show();
                // The placeholder comes from a task's job on the main thread.
                QElapsedTimer waited;
                waited.start();
                while (!view->showsPlaceholder() && waited.elapsed() < 5000) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                }
                return root;
            }};
}

Platform::Views::ScreenshotEntry markdownPresetsScreenshot() {
    return {"markdown-presets", QSize(980, 760), [] {
                auto root = std::make_unique<QWidget>();
                root->setAutoFillBackground(true);
                auto* grid = new QGridLayout(root.get());
                grid->setContentsMargins(20, 20, 20, 20);
                grid->setHorizontalSpacing(30);
                const std::string sample = "### Cleaning up\n\nThis frees **4.2 GB**. A soft\nline break stays.\n\n"
                                           "- Caches\n- Old logs\n\n`du -sh` shows sizes; see "
                                           "[the guide](https://example.com).\n\n> [!NOTE]\n> Nothing is deleted "
                                           "without asking.";
                const std::pair<const char*, const MarkdownStyle*> presets[] = {
                    {"ruvo", &MarkdownStyle::ruvo()},
                    {"classicRuvo", &MarkdownStyle::classicRuvo()},
                    {"ruvoUserMessage", &MarkdownStyle::ruvoUserMessage()},
                    {"classicRuvoUserMessage", &MarkdownStyle::classicRuvoUserMessage()},
                };
                int index = 0;
                for (const auto& [name, style] : presets) {
                    auto* cell = new QWidget;
                    auto* column = new QVBoxLayout(cell);
                    column->setContentsMargins(0, 0, 0, 0);
                    auto* title = new QLabel(QString::fromLatin1(name));
                    QFont font = title->font();
                    font.setBold(true);
                    title->setFont(font);
                    column->addWidget(title);
                    column->addWidget(new MarkdownView({.content = sample, .style = *style}));
                    column->addStretch();
                    grid->addWidget(cell, index / 2, index % 2, Qt::AlignTop);
                    ++index;
                }
                return root;
            }};
}

Platform::Views::ScreenshotEntry markdownStreamingScreenshot() {
    return {"markdown-streaming", QSize(500, 460), [] {
                auto root = paddedRoot();
                // Caught mid-stream: two list items settled, a table whose last row is still arriving.
                const std::string partial = "Here is the plan:\n\n- Clear the caches\n- Empty the trash\n\n"
                                            "| Step | Frees |\n|---|---:|\n| Caches | 3.1 GB |\n| Trash | 0.";
                auto* view = new MarkdownView({.content = partial,
                                               .style = MarkdownStyle::ruvo(),
                                               .rendering = MarkdownRendering::streaming(true)});
                root->layout()->addWidget(view);
                static_cast<QVBoxLayout*>(root->layout())->addStretch();
                return root;
            }};
}

Platform::Views::ScreenshotEntry markdownLoadingPlaceholderScreenshot() {
    return {"markdown-loading-placeholder", QSize(420, 220), [] {
                auto root = paddedRoot();
                root->layout()->addWidget(new MarkdownLoadingPlaceholder(MarkdownStyle::defaultStyle()));
                return root;
            }};
}

} // namespace RuvoDesignKit
