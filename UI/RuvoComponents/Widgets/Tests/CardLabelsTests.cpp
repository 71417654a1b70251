#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>

#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/Testing/AccessibleTextLines.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using Platform::Views::screenRect;
using Platform::Views::textInterfaceOf;

/// The offsets whose characters share one rectangle with the one before: those cut away for the ellipsis.
std::vector<int> sharingOffsets(const QAccessibleTextInterface& text) {
    std::vector<int> sharing;
    for (int offset = 1; offset < text.characterCount(); ++offset) {
        if (text.characterRect(offset) == text.characterRect(offset - 1)) {
            sharing.push_back(offset);
        }
    }
    return sharing;
}

TEST(CardLabels, AnElidedLabelReadsItsWholeTextWithTheCharactersCutAwayWhereItsEllipsisIs) {
    const Platform::Views::AccessibilityRecorder reader;
    const QString name = "sparrowick-caches-of-the-photo-library";
    struct Case {
        Qt::TextElideMode mode;
        int width;
    };
    for (const auto& each : {Case{Qt::ElideMiddle, 140}, Case{Qt::ElideRight, 140}, Case{Qt::ElideLeft, 140},
                             Case{Qt::ElideMiddle, 600}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(each.mode) << ", width " << each.width);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* label = new ElidedLabel(name, cardSystemFont(13), whiteAt(1), each.mode);
        label->setFixedWidth(each.width);
        column->addWidget(label);
        OffscreenApplication::show(window);
        const auto& text = textInterfaceOf(*label);

        EXPECT_EQ(text.text(0, text.characterCount()), name);
        EXPECT_TRUE(Platform::Views::placesCharactersAsDrawn(text, screenRect(*label)));
        int start = 0;
        int end = 0;
        EXPECT_EQ(text.textAtOffset(3, QAccessible::LineBoundary, &start, &end), name);

        const QString shown = label->shownText();
        const auto sharing = sharingOffsets(text);
        ASSERT_EQ(shown != name, each.width < 600);
        if (shown == name) {
            EXPECT_TRUE(sharing.empty());
            continue;
        }
        // One ellipsis stands for the characters cut away, where the label cuts them.
        const int cut = int(name.size() - shown.size()) + 1;
        ASSERT_EQ(int(sharing.size()), cut - 1);
        EXPECT_EQ(sharing.back() - sharing.front(), cut - 2) << "in one run";
        const int first = sharing.front() - 1;
        EXPECT_EQ(first, each.mode == Qt::ElideLeft ? 0 : int(shown.indexOf(QChar(0x2026))));
        EXPECT_EQ(text.offsetAtPoint(text.characterRect(first + 1).center()), first);
    }
}

TEST(CardLabels, ALineHeightLabelReadsItsLinesAsDrawnAndItsLastLineWhole) {
    const Platform::Views::AccessibilityRecorder reader;
    const QString words = "Free up some space by clearing the caches, the logs and the old downloads";
    for (const int maxLines : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "at most " << maxLines << " lines");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* label = new LineHeightLabel(words, cardSystemFont(13), whiteAt(1), 26, maxLines);
        label->setFixedWidth(150);
        column->addWidget(label);
        OffscreenApplication::show(window);
        const auto& text = textInterfaceOf(*label);
        EXPECT_TRUE(Platform::Views::placesCharactersAsDrawn(text, screenRect(*label)));

        const QStringList drawn = label->lines(label->width());
        const auto lines = Platform::Views::accessibleTextLines(text);
        ASSERT_EQ(int(lines.size()), drawn.size());
        ASSERT_GT(lines.size(), 1U);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const bool cut = drawn[qsizetype(index)].endsWith(QChar(0x2026));
            // The last line of a cut text reads all that is left.
            EXPECT_EQ(lines[index].text, cut ? words.mid(lines[index].start) : drawn[qsizetype(index)]);
            if (index > 0) {
                EXPECT_NEAR(lines[index].characters.front().top() - lines[index - 1].characters.front().top(),
                            label->linePitch(), 1);
            }
        }
        EXPECT_EQ(drawn.back().endsWith(QChar(0x2026)), maxLines > 0);
    }
}

} // namespace
} // namespace RuvoComponents
