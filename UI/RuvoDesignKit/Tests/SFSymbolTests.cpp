/*
 * Holds the symbol list against a hand-typed table, `symbolCases`, and then holds that same table
 * against the resource bundle. The code, the table, `Symbols.json` and the image files must agree,
 * so a new symbol needs an entry in each of them, and its row must stand at the same position as
 * its declaration. The remaining tests cover exact lookup by raw value, the figures of the three
 * sizes, and the choice of an image file by font weight.
 */
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>
#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace RuvoDesignKit {
namespace {

// One row of the table. Both strings are kept because neither can be derived from the other:
// `arrowUpForwardApp` has the raw value "arrow.up.forward.app.fill", with an ending its case name
// lacks.
struct SymbolCase {
    SFSymbol symbol;
    const char* caseName;
    // The name used outside the code: `Symbols.json` lists symbols by it, and the image file names
    // are formed from it.
    const char* rawValue;
};

// Typed apart from the code, in declaration order.
constexpr SymbolCase symbolCases[] = {
    {SFSymbol::archiveBox, "archiveBox", "archivebox"},
    {SFSymbol::archiveBoxFill, "archiveBoxFill", "archivebox.fill"},
    {SFSymbol::arrowDownBackwardAndArrowUpForward, "arrowDownBackwardAndArrowUpForward",
     "arrow.down.backward.and.arrow.up.forward"},
    {SFSymbol::arrowUpAndDown, "arrowUpAndDown", "arrow.up.and.down"},
    {SFSymbol::arrowUpArrowDown, "arrowUpArrowDown", "arrow.up.arrow.down"},
    {SFSymbol::arrowUpCircleFill, "arrowUpCircleFill", "arrow.up.circle.fill"},
    {SFSymbol::arrowUpForwardAndArrowDownBackward, "arrowUpForwardAndArrowDownBackward",
     "arrow.up.forward.and.arrow.down.backward"},
    {SFSymbol::arrowUpForwardApp, "arrowUpForwardApp", "arrow.up.forward.app.fill"},
    {SFSymbol::arrowUpRight, "arrowUpRight", "arrow.up.right"},
    {SFSymbol::arrowUturnBackward, "arrowUturnBackward", "arrow.uturn.backward"},
    {SFSymbol::arrowUturnForward, "arrowUturnForward", "arrow.uturn.forward"},
    {SFSymbol::aspectRatioFill, "aspectRatioFill", "aspectratio.fill"},
    {SFSymbol::bellFill, "bellFill", "bell.fill"},
    {SFSymbol::bellSlashFill, "bellSlashFill", "bell.slash.fill"},
    {SFSymbol::bold, "bold", "bold"},
    {SFSymbol::boltFill, "boltFill", "bolt.fill"},
    {SFSymbol::calendar, "calendar", "calendar"},
    {SFSymbol::calendarBadge, "calendarBadge", "calendar.badge"},
    {SFSymbol::checkmark, "checkmark", "checkmark"},
    {SFSymbol::checkmarkCircleFill, "checkmarkCircleFill", "checkmark.circle.fill"},
    {SFSymbol::chevronDown, "chevronDown", "chevron.down"},
    {SFSymbol::chevronLeft, "chevronLeft", "chevron.left"},
    {SFSymbol::chevronRight, "chevronRight", "chevron.right"},
    {SFSymbol::chevronUp, "chevronUp", "chevron.up"},
    {SFSymbol::chevronUpChevronDown, "chevronUpChevronDown", "chevron.up.chevron.down"},
    {SFSymbol::clockBadgeCheckmarkFill, "clockBadgeCheckmarkFill", "clock.badge.checkmark.fill"},
    {SFSymbol::clockFill, "clockFill", "clock.fill"},
    {SFSymbol::ellipsisCircleFill, "ellipsisCircleFill", "ellipsis.circle.fill"},
    {SFSymbol::envelope, "envelope", "envelope.fill"},
    {SFSymbol::envelopeStack, "envelopeStack", "envelope.stack"},
    {SFSymbol::envelopeOpen, "envelopeOpen", "envelope.open.fill"},
    {SFSymbol::eraserFill, "eraserFill", "eraser.fill"},
    {SFSymbol::exclamationMarkCircleFill, "exclamationMarkCircleFill", "exclamationmark.circle.fill"},
    {SFSymbol::exclamationMarkTriangleFill, "exclamationMarkTriangleFill", "exclamationmark.triangle.fill"},
    {SFSymbol::folder, "folder", "folder"},
    {SFSymbol::handThumbsDown, "handThumbsDown", "hand.thumbsdown"},
    {SFSymbol::handThumbsDownFill, "handThumbsDownFill", "hand.thumbsdown.fill"},
    {SFSymbol::handThumbsUp, "handThumbsUp", "hand.thumbsup"},
    {SFSymbol::handThumbsUpFill, "handThumbsUpFill", "hand.thumbsup.fill"},
    {SFSymbol::italic, "italic", "italic"},
    {SFSymbol::link, "link", "link"},
    {SFSymbol::listBullet, "listBullet", "list.bullet"},
    {SFSymbol::listNumber, "listNumber", "list.number"},
    {SFSymbol::listTriangle, "listTriangle", "list.triangle"},
    {SFSymbol::lockFill, "lockFill", "lock.fill"},
    {SFSymbol::magnifyingGlass, "magnifyingGlass", "magnifyingglass"},
    {SFSymbol::mic, "mic", "mic"},
    {SFSymbol::micFill, "micFill", "mic.fill"},
    {SFSymbol::minusCircle, "minusCircle", "minus.circle"},
    {SFSymbol::paintbrush, "paintbrush", "paintbrush"},
    {SFSymbol::paperclip, "paperclip", "paperclip"},
    {SFSymbol::pencilLine, "pencilLine", "pencil.line"},
    {SFSymbol::person2Fill, "person2Fill", "person.2.fill"},
    {SFSymbol::personCropRectangleFill, "personCropRectangleFill", "person.crop.rectangle.fill"},
    {SFSymbol::personCropSquareBadgeVideo, "personCropSquareBadgeVideo", "person.crop.square.badge.video"},
    {SFSymbol::personTextRectangleFill, "personTextRectangleFill", "person.text.rectangle.fill"},
    {SFSymbol::pin, "pin", "pin.fill"},
    {SFSymbol::pinSlash, "pinSlash", "pin.slash.fill"},
    {SFSymbol::plus, "plus", "plus"},
    {SFSymbol::slashCircleFill, "slashCircleFill", "slash.circle.fill"},
    {SFSymbol::sparkles2, "sparkles2", "sparkles.2"},
    {SFSymbol::speakerWave1, "speakerWave1", "speaker.wave.1"},
    {SFSymbol::squareAndArrowUp, "squareAndArrowUp", "square.and.arrow.up"},
    {SFSymbol::squareGrid2x2, "squareGrid2x2", "square.grid.2x2"},
    {SFSymbol::starFill, "starFill", "star.fill"},
    {SFSymbol::stopFill, "stopFill", "stop.fill"},
    {SFSymbol::textPadHeader, "textPadHeader", "text.pad.header"},
    {SFSymbol::textQuote, "textQuote", "text.quote"},
    {SFSymbol::trash, "trash", "trash"},
    {SFSymbol::trashFill, "trashFill", "trash.fill"},
    {SFSymbol::tray, "tray", "tray"},
    {SFSymbol::xmark, "xmark", "xmark"},
    {SFSymbol::xmarkFill, "xmarkFill", "xmark.circle.fill"},
};

TEST(SFSymbol, TheClosedListInDeclarationOrderWithItsNames) {
    const auto all = SFSymbol::allCases();
    // Fatal, because the loop indexes the table with positions from `all`; a longer list would
    // read past the table's end.
    ASSERT_EQ(all.size(), std::size(symbolCases));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const auto& expected = symbolCases[index];
        // Compared by position, so a symbol inserted in the middle of one list alone makes each
        // later row fail. The first failing index is the place to look.
        EXPECT_EQ(all[index], expected.symbol) << index;
        EXPECT_EQ(all[index].caseName(), expected.caseName) << index;
        EXPECT_EQ(all[index].rawValue(), expected.rawValue) << expected.caseName;
        // The lookup has to undo `rawValue()`. It also catches two cases sharing a raw value,
        // since one lookup can return just one of them.
        EXPECT_EQ(SFSymbol::fromRawValue(expected.rawValue), expected.symbol) << expected.rawValue;
    }
}

// Guards the pairs that are easy to mix up. The raw value of `envelope` is "envelope.fill", so a
// lookup that fell back on case names, or accepted a partial match, would pass the ordinary rows
// and fail here.
TEST(SFSymbol, RawValuesThatDifferFromTheCaseNameAndNamesOutsideTheList) {
    EXPECT_EQ(SFSymbol(SFSymbol::envelope).rawValue(), "envelope.fill");
    EXPECT_EQ(SFSymbol(SFSymbol::pin).rawValue(), "pin.fill");
    EXPECT_EQ(SFSymbol(SFSymbol::pinSlash).rawValue(), "pin.slash.fill");
    EXPECT_EQ(SFSymbol(SFSymbol::arrowUpForwardApp).rawValue(), "arrow.up.forward.app.fill");
    // One of these names is the beginning of the other, yet each finds its own symbol, so the
    // whole string has to be compared.
    EXPECT_EQ(SFSymbol::fromRawValue("xmark.circle.fill"), SFSymbol::xmarkFill);
    EXPECT_EQ(SFSymbol::fromRawValue("xmark"), SFSymbol::xmark);
    // Near misses: a listed name without its ending, a different capital, a trailing space, a case
    // name whose raw value differs, and a plausible name that is not in the list.
    for (const char* outside : {"xmark.circle", "Xmark", "xmark ", "", "envelope", "trash.circle"}) {
        EXPECT_EQ(SFSymbol::fromRawValue(outside), std::nullopt) << outside;
    }
}

// The point size alone identifies a size. Large and small share the inset 6, and medium and small
// share the line height 13, so the figures cannot be computed from one another by a simple ratio.
TEST(SFSymbol, SizesWithTheirInsetsAndLineHeights) {
    struct Case {
        SFSymbol::Size size;
        double points;
        double inset;
        double lineHeight;
    };
    for (const auto& [size, points, inset, lineHeight] :
         {Case{SFSymbol::Size::large, 32, 6, 40}, Case{SFSymbol::Size::medium, 10, 8, 13},
          Case{SFSymbol::Size::small, 8, 6, 13}}) {
        // Exact comparison of doubles is fine here, since these whole numbers are represented
        // without rounding.
        EXPECT_EQ(size.rawValue(), points);
        EXPECT_EQ(size.inset(), inset);
        EXPECT_EQ(size.lineHeight(), lineHeight);
        // Takes the points back to the size: 32 gives large, 10 medium and 8 small.
        EXPECT_EQ(SFSymbol::Size::fromRawValue(points), size);
    }
    // The lookup neither rounds nor picks the nearest size: 10.5 is not medium, and -8 is not
    // small.
    for (double other : {16.0, 0.0, 10.5, -8.0}) {
        EXPECT_EQ(SFSymbol::Size::fromRawValue(other), std::nullopt) << other;
    }
}

TEST(SFSymbol, TheBundlesTableNamesEverySymbolAndNothingElse) {
    const auto path = RuvoDesignKitResources::bundle().path("Symbols.json");
    // Fatal, because the path is dereferenced on the next line.
    ASSERT_TRUE(path.has_value());
    std::ifstream stream(*path);
    std::stringstream text;
    text << stream.rdbuf();
    const auto table = Platform::Foundation::JSONReader::read(text.str());
    // The pointer is null when the top level of the JSON is not an object, and the loop below
    // dereferences it.
    ASSERT_NE(table.objectValue(), nullptr);
    std::set<std::string> listed;
    // `source` is not looked at; the names are what this test compares.
    for (const auto& [name, source] : *table.objectValue()) {
        listed.insert(name);
    }
    // Sets, so the order of entries in the JSON file does not matter and need not follow the
    // declarations.
    std::set<std::string> expected;
    for (const auto& symbol : symbolCases) {
        expected.insert(symbol.rawValue);
        // The build put each image in the bundle, under the symbol's name.
        EXPECT_TRUE(RuvoDesignKitResources::bundle().path(symbolImagePath(symbol.symbol))) << symbol.rawValue;
    }
    // Equality works in both directions: a symbol missing from the file fails, and so does an
    // entry left behind after its symbol was removed.
    EXPECT_EQ(listed, expected);
}

// A weight selects a separate file when the bundle holds one for exactly that weight, and
// otherwise the plain file is used.
TEST(SFSymbol, TheWeightPicksAVariantOnlyWhereOneOfOursHasIt) {
    using Platform::RichText::FontWeight;
    const auto& bundle = RuvoDesignKitResources::bundle();
    // Reduces the result to the file name, so the expectations do not depend on where the bundle
    // lies. A missing file becomes "none", which reads clearly in a failure.
    const auto file = [&](SFSymbol symbol, FontWeight weight) {
        const auto path = symbolImageFile(symbol, weight, bundle);
        return path ? path->filename().string() : std::string("none");
    };
    // The variant's name is the raw value, "@bold" and the extension.
    EXPECT_EQ(file(SFSymbol::chevronUpChevronDown, FontWeight::bold), "chevron.up.chevron.down@bold.svg");
    EXPECT_EQ(file(SFSymbol::chevronUpChevronDown, FontWeight::regular), "chevron.up.chevron.down.svg");
    // Heavy falls back to the plain image, not to the bold one, although bold is the closer
    // weight.
    EXPECT_EQ(file(SFSymbol::chevronUpChevronDown, FontWeight::heavy), "chevron.up.chevron.down.svg");
    // The same weight as in the first check, but this symbol has no bold file, so the request ends
    // at the plain image.
    EXPECT_EQ(file(SFSymbol::trash, FontWeight::bold), "trash.svg");

    const Platform::Foundation::Bundle empty(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "IncompleteBundle");
    // With no plain image to fall back on, the answer is empty instead of a path to a file that
    // does not exist.
    EXPECT_EQ(symbolImageFile(SFSymbol::trash, FontWeight::regular, empty), std::nullopt);
}

} // namespace
} // namespace RuvoDesignKit
