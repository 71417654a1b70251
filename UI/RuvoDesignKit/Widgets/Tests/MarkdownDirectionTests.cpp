#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTableScrollBar.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

/// Whether any pixel of `image` inside `rect` is painted.
bool hasInk(const QImage& image, const QRect& rect) {
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

/// Every line of every text view below `root`: its text lies inside the text view, and the text view's picture has
/// glyphs in it. A line of a table wider than the view is looked at with its table scrolled to bring it into sight,
/// by the table's bar. Returns the number of lines looked at.
int expectEveryLineDrawn(QWidget& root, const std::string& content) {
    int lines = 0;
    for (auto* view : root.findChildren<MarkdownTextView*>()) {
        if (!view->isVisibleTo(&root) || view->width() <= 0) {
            continue;
        }
        auto* host = qobject_cast<MarkdownContentHostView*>(view->parentWidget());
        if (!host) {
            ADD_FAILURE() << content << ": a text view outside a host";
            continue;
        }
        const auto& scrolling = host->tableScrolling();
        std::vector<MarkdownTableScrollBar*> bars;
        for (auto* bar : host->findChildren<MarkdownTableScrollBar*>()) {
            if (bar->isVisibleTo(host)) {
                EXPECT_TRUE(host->rect().contains(bar->geometry())) << content;
                bars.push_back(bar);
            }
        }
        EXPECT_EQ(bars.size(), scrolling.tables().size()) << content << ": a table that scrolls has its bar";
        for (const auto& table : view->layout()->tableGeometries()) {
            const bool scrolls =
                std::ranges::any_of(scrolling.tables(), [&](const auto& each) { return each.id == table.id; });
            EXPECT_EQ(scrolls, table.frame.maxX() > view->width() + 1) << content;
        }
        const QRectF bounds(QPointF(), QSizeF(view->size()));
        const auto picture = [&] {
            QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            view->render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        const auto& document = dynamic_cast<const MarkdownTextDocument&>(*view->layout()->textSystem()).document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QString text = block.text().trimmed();
            if (text.isEmpty() || text == QStringLiteral("\u2022")) {
                continue;
            }
            const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
            for (int index = 0; index < block.layout()->lineCount(); ++index) {
                const QTextLine line = block.layout()->lineAt(index);
                if (line.textLength() == 0 || line.naturalTextWidth() <= 0) {
                    continue;
                }
                ++lines;
                QRectF drawn = line.naturalTextRect().translated(origin);
                if (const auto* table = scrolling.tableAt({1, drawn.center().y()})) {
                    const auto at = static_cast<std::size_t>(table - scrolling.tables().data());
                    bars.at(at)->setValue(static_cast<int>(std::floor(drawn.left())));
                    drawn.translate(-scrolling.tables()[at].offset, 0);
                }
                EXPECT_GE(drawn.left(), bounds.left() - 1) << content << ": " << block.text().toStdString();
                EXPECT_LE(drawn.right(), bounds.right() + 1) << content << ": " << block.text().toStdString();
                EXPECT_LE(drawn.bottom(), bounds.bottom() + 1) << content << ": " << block.text().toStdString();
                EXPECT_TRUE(hasInk(picture(), drawn.toAlignedRect()))
                    << content << ": nothing drawn of " << block.text().toStdString();
            }
        }
    }
    return lines;
}

struct Case {
    const char* name;
    std::string content;
};

const std::vector<Case> cases = {
    {"Arabic", "مرحبا، كيف يمكنني تنظيف القرص؟"},
    {"Hebrew", "שלום, איך אני מפנה מקום בדיסק?"},
    {"Arabic then English", "مرحبا بك in the cleaner"},
    {"English then Arabic", "Hello مرحبا بك"},
    {"Arabic-Indic digits first", "١٢٣ ملفات كبيرة"},
    {"paragraphs", "مرحبا بك\n\nשלום עולם\n\nAn English line"},
    {"list", "- ملفات مؤقتة\n- سلة المهملات\n- English item"},
    {"table cell", "| الملف | الحجم |\n|---|---|\n| ذاكرة | ٣ غيغابايت |"},
};

struct Variant {
    const char* name;
    const MarkdownStyle* style;
    MarkdownRendering rendering;
};

TEST(MarkdownDirection, EveryParagraphIsDrawnInsideItsViewWhateverItsDirection) {
    const std::vector<Variant> variants = {
        {"request", &MarkdownStyle::ruvoUserMessage(), MarkdownRendering::rendered()},
        {"reply", &MarkdownStyle::ruvo(), MarkdownRendering::rendered()},
        {"streaming reply", &MarkdownStyle::ruvo(), MarkdownRendering::streaming(false)},
    };
    for (const auto& variant : variants) {
        for (const auto& [name, content] : cases) {
            for (const int width : {600, 120}) {
                SCOPED_TRACE(std::string(variant.name) + ", " + name + ", " + std::to_string(width));
                QWidget window;
                auto* column = new QVBoxLayout(&window);
                column->setContentsMargins(0, 0, 0, 0);
                auto* view = new MarkdownView(
                    {.content = content, .style = *variant.style, .rendering = variant.rendering}, nullptr,
                    {std::make_shared<Platform::Concurrency::ManualClock>(), nullptr, [] { return false; }, false});
                // As a bubble holds it: at its natural width, no wider than the room.
                column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
                window.resize(width, 400);
                OffscreenApplication::show(window);
                OffscreenApplication::drain();
                EXPECT_GT(expectEveryLineDrawn(*view, content), 0);
            }
        }
    }
}

TEST(MarkdownDirection, AHuggingLayoutPlacesRightToLeftLinesInItsUsedWidth) {
    const auto& style = MarkdownStyle::ruvoUserMessage();
    for (const double width : {2000.0, 300.0}) {
        auto document = makeTextSystem(renderMarkdown("שלום\n\nAn English line", style, width), width);
        const auto layout = makeContentLayout("", document, width == 2000, width, style);
        ASSERT_LT(layout->usedWidth(), width);
        const QTextBlock hebrew = document->document().begin();
        ASSERT_EQ(hebrew.textDirection(), Qt::RightToLeft);
        const QRectF line = hebrew.layout()->lineAt(0).naturalTextRect();
        EXPECT_NEAR(line.right(), layout->usedWidth(), 1.5) << width;
        // The English line starts at the left as before.
        EXPECT_NEAR(hebrew.next().layout()->lineAt(0).naturalTextRect().left(), 0, 0.5);
    }
}

} // namespace
} // namespace RuvoDesignKit
