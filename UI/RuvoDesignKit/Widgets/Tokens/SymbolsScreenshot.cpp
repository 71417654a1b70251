/*
 * Builds a catalogue page with two grids, one of symbols and one of the type scale. The entry
 * carries a callable, so the widgets are made when it is called and not when the entry is. Helpers
 * return each cell as an owned widget, which the page then releases to a grid. Symbols fill their
 * grid row by row, type samples column by column.
 */
#include <RuvoDesignKit/Widgets/Tokens/SymbolsScreenshot.hpp>

#include <RuvoDesignKit/Tokens/SFSymbol.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>

namespace RuvoDesignKit {
namespace {

QString qt(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString weightName(Platform::RichText::FontWeight weight) {
    using Platform::RichText::FontWeight;
    if (weight == FontWeight::medium) {
        return QStringLiteral("medium");
    }
    if (weight == FontWeight::semibold) {
        return QStringLiteral("semibold");
    }
    if (weight == FontWeight::bold) {
        return QStringLiteral("bold");
    }
    // A weight other than the four named ones shows as its number, so 450 reads "450".
    return weight == FontWeight::regular ? QStringLiteral("regular") : QString::number(weight.value);
}

/// One symbol at the three sizes, its case name beside them.
std::unique_ptr<QWidget> symbolCell(SFSymbol symbol) {
    auto cell = std::make_unique<QWidget>();
    // Built on the cell, the layout makes each widget added to it a child of the cell, which then
    // deletes it.
    auto* layout = new QHBoxLayout(cell.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (auto size : {SFSymbol::Size::large, SFSymbol::Size::medium, SFSymbol::Size::small}) {
        layout->addWidget(new SFImage(symbol, size), 0, Qt::AlignVCenter);
    }
    auto* name = new QLabel(qt(symbol.caseName()));
    name->setFont(toQFont(Typography::caption()));
    name->setToolTip(qt(symbol.rawValue()));
    layout->addSpacing(4);
    // The stretch of 1 gives the label the spare width, so the images stay together at the left.
    layout->addWidget(name, 1);
    return cell;
}

std::unique_ptr<QWidget> typeSample(std::string_view token, const Platform::RichText::Font& font) {
    auto* label = new QLabel(QStringLiteral("%1 · %2 pt %3 · %4")
                                 .arg(qt(token))
                                 .arg(font.pointSize())
                                 .arg(weightName(font.weight()))
                                 .arg(qt(font.familyName())));
    label->setFont(toQFont(font));
    // The label has no parent yet, so this pointer is its only owner until the caller releases it
    // to a layout.
    return std::unique_ptr<QWidget>(label);
}

std::unique_ptr<QWidget> symbolsAndTypeScale() {
    auto root = std::make_unique<QWidget>();
    // Fills the page with the palette's window colour, wherever it is placed.
    root->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    auto* symbolsTitle = new QLabel(QStringLiteral("Symbols: large 32/6, medium 10/8, small 8/6"));
    symbolsTitle->setFont(toQFont(Typography::body2()));
    layout->addWidget(symbolsTitle);
    auto* symbols = new QGridLayout;
    symbols->setHorizontalSpacing(16);
    symbols->setVerticalSpacing(0);
    constexpr int columns = 4;
    int index = 0;
    for (const auto symbol : SFSymbol::allCases()) {
        // With four columns, index 5 lands in row 1, column 1.
        symbols->addWidget(symbolCell(symbol).release(), index / columns, index % columns);
        ++index;
    }
    // The grid belonged to no widget while it was filled. Adding it here makes the page the parent
    // of the released cells; without this step nothing would delete them.
    layout->addLayout(symbols);

    auto* typeTitle = new QLabel(QStringLiteral("Type scale"));
    typeTitle->setFont(toQFont(Typography::body2()));
    layout->addSpacing(8);
    layout->addWidget(typeTitle);
    auto* type = new QGridLayout;
    type->setHorizontalSpacing(32);
    type->setVerticalSpacing(2);
    struct Token {
        std::string_view name;
        // Holds the function rather than the font, so a font is fetched only when its sample is
        // built in the loop below.
        const Platform::RichText::Font& (*read)();
    };
    const Token tokens[] = {
        {"title1", &Typography::title1},
        {"title2", &Typography::title2},
        {"title3", &Typography::title3},
        {"title", &Typography::title},
        {"body1", &Typography::body1},
        {"body2", &Typography::body2},
        {"body3", &Typography::body3},
        {"body4", &Typography::body4},
        {"body5", &Typography::body5},
        {"body6", &Typography::body6},
        {"caption", &Typography::caption},
        {"largeButton", &Typography::largeButton},
        {"mediumButton", &Typography::mediumButton},
        {"smallButton", &Typography::smallButton},
        {"xsmallButton", &Typography::xsmallButton},
        {"extraSmallButton", &Typography::extraSmallButton},
        {"emoji", &Typography::emoji},
        {"code", &Typography::code},
        {"nsBody1", &Typography::nsBody1},
        {"nsBody3", &Typography::nsBody3},
        {"nsBody4", &Typography::nsBody4},
        {"nsSmallButton", &Typography::nsSmallButton},
        {"nsCaption", &Typography::nsCaption},
    };
    // Half the tokens, rounded up: 23 make 12 rows, and the second column is one short. Rounding
    // down would push the last token into a third column.
    const int rows = static_cast<int>(std::size(tokens) + 1) / 2;
    int position = 0;
    for (const auto& [name, read] : tokens) {
        // Runs down the first column before starting the second: position 11 is the foot of column
        // 0 and position 12 the head of column 1.
        type->addWidget(typeSample(name, read()).release(), position % rows, position / rows);
        ++position;
    }
    layout->addLayout(type);
    // Takes up the spare height, so the grids keep to the top of the page.
    layout->addStretch();
    return root;
}

} // namespace

Platform::Views::ScreenshotEntry designKitSymbolsScreenshot() {
    return {"design-kit-symbols", QSize(1440, 1300), [] { return symbolsAndTypeScale(); }};
}

} // namespace RuvoDesignKit
