#include <InboxSweepModule/Common/Sources/Formatting/Widgets/AttributedTextDocument.hpp>

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>

#include <vector>

namespace {

using namespace InboxSweepModule;

std::vector<QTextImageFormat> images(const QTextDocument& document) {
    std::vector<QTextImageFormat> found;
    for (auto block = document.begin(); block != document.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const auto format = it.fragment().charFormat(); format.isImageFormat()) {
                found.push_back(format.toImageFormat());
            }
        }
    }
    return found;
}

TEST(AttributedTextDocument, DrawsThePaperclipAtTheLineHeightBesideTheCount) {
    const MailDisplayFormatters formatters(Platform::Foundation::Locale("en_US"), "UTC");
    QFont font;
    font.setPixelSize(13);
    const auto text = sizeAndAttachmentsText(2'000'000, 3, formatters);
    const auto document = attributedTextDocument(text, font);
    const auto found = images(*document);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].height(), QFontMetricsF(font).height());
    EXPECT_DOUBLE_EQ(found[0].width(), found[0].height());
    EXPECT_FALSE(found[0].toolTip().isEmpty());
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl(found[0].name())).isNull());
    EXPECT_TRUE(document->toPlainText().endsWith(QStringLiteral(" 3")));
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral(" \u00B7 ")));
}

TEST(AttributedTextDocument, LeavesOutAnImageOfAnUnknownSymbol) {
    Platform::RichText::AttributedString text("1 MB", {});
    Platform::RichText::Attributes image;
    image.inlineImage = Platform::RichText::InlineImage{"no-such-symbol", "Nothing"};
    text.append("\uFFFC", image);
    text.append(" 2", {});
    const auto document = attributedTextDocument(text, QFont());
    EXPECT_TRUE(images(*document).empty());
    EXPECT_EQ(document->toPlainText(), QStringLiteral("1 MB 2"));
}

} // namespace
