/*
 * Checks how a Markdown style compares, copies and hashes, and which links the Markdown rules
 * accept. A style is built by a function that edits a Configuration, or derived from another style
 * through with(), and the tests read the result back through accessors. Equality, std::hash and
 * layoutIdentity() are held together here: configurations with equal contents must agree in them
 * even when their font and colour objects are separate. The later tests resolve the code font
 * against a fake font system and run tables of URLs through the link rules.
 */
#include <RuvoDesignKit/Markdown/MarkdownLinkRules.hpp>
#include <RuvoDesignKit/Markdown/MarkdownMonospacedFont.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/RichText/Testing/FakeFontSystem.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Platform::Foundation::URL;
using Platform::RichText::Color;
using Platform::RichText::Font;
using Platform::RichText::FontTraits;
using Platform::RichText::FontWeight;
using Platform::RichText::SystemColor;
using Platform::RichText::Testing::FakeFontSystem;
using RuvoDesignKit::MarkdownLayoutMetrics;
using RuvoDesignKit::MarkdownMonospacedFont;
using RuvoDesignKit::MarkdownStyle;
using Configuration = MarkdownStyle::Configuration;
namespace LinkRules = RuvoDesignKit::MarkdownLinkRules;

// Makes a new object on each call, so two fonts with the same name and size have different
// addresses. Tests that expect equality from them therefore show that contents are compared, not
// pointers.
std::shared_ptr<const Font> font(const std::string& name, double size) {
    return std::make_shared<const Font>(name, "Family", size, FontWeight::regular, FontTraits{});
}

TEST(MarkdownStyle, TheDefaultStyleHoldsTheStandardValues) {
    const auto& style = MarkdownStyle::defaultStyle();
    // Both calls must return the same object, so callers may hold a reference to the default
    // style.
    EXPECT_EQ(&MarkdownStyle::defaultStyle(), &style);
    EXPECT_EQ(style.baseFont()->pointSize(), 15);
    EXPECT_EQ(style.baseFont()->weight(), FontWeight::regular);
    EXPECT_EQ(style.headingSizes(), (std::vector<double>{22, 18, 16, 15, 14, 13}));
    EXPECT_EQ(style.codeFontSize(), 13);
    // No code font is set by default; codeFontSize then decides the size of the monospaced font
    // that codeFont() looks up.
    EXPECT_FALSE(style.configuration().fonts.codeFont);
    EXPECT_EQ(style.blockQuoteFontSize(), 15);
    EXPECT_EQ(style.tableCellFontSize(), 14);
    EXPECT_EQ(style.footnoteFontSize(), 13);
    EXPECT_EQ(style.linkWeight(), FontWeight::semibold);
    EXPECT_EQ(style.textColor().description(), "labelColor");
    EXPECT_EQ(style.secondaryTextColor().description(), "secondaryLabelColor");
    EXPECT_EQ(style.linkColor().description(), "linkColor");
    EXPECT_EQ(style.spacingScale(), (MarkdownStyle::SpacingScale{0.23, 0.8, 0.25, 1.5, 0.5}));
    EXPECT_EQ(style.metrics(), MarkdownLayoutMetrics::standard);
    const auto& alerts = style.alerts();
    EXPECT_EQ(alerts.note, (MarkdownStyle::Alert{"Note", Color::system(SystemColor::systemBlue)}));
    EXPECT_EQ(alerts.tip, (MarkdownStyle::Alert{"Tip", Color::system(SystemColor::systemGreen)}));
    EXPECT_EQ(alerts.important, (MarkdownStyle::Alert{"Important", Color::system(SystemColor::systemPurple)}));
    EXPECT_EQ(alerts.warning, (MarkdownStyle::Alert{"Warning", Color::system(SystemColor::systemOrange)}));
    EXPECT_EQ(alerts.caution, (MarkdownStyle::Alert{"Caution", Color::system(SystemColor::systemRed)}));
    EXPECT_FALSE(style.preservesSoftLineBreaks());
    EXPECT_FALSE(style.configuration().hugsWrappedLines);
    // An edit that changes nothing gives the default style, so a configuration passed to an edit
    // function starts from the values above and needs to name just its differences.
    EXPECT_EQ(MarkdownStyle([](Configuration&) {}), style);
}

TEST(MarkdownStyle, EqualConfigurationsMakeEqualStyles) {
    // Runs once for each style, so a and b hold separate "Mono" font objects of 12 points. An
    // equality that compared the shared pointers would tell them apart.
    const auto configure = [](Configuration& c) {
        c.fonts.codeFontSize = 12;
        c.alerts.tip.title = "Hint";
        c.fonts.codeFont = font("Mono", 12);
    };
    const MarkdownStyle a(configure);
    const MarkdownStyle b(configure);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.layoutIdentity(), b.layoutIdentity());
    EXPECT_EQ(a.configuration(), b.configuration());
    EXPECT_EQ(a.with([](Configuration&) {}), a);

    // Distinct colour objects and fonts with one key compare equal; so do lists of heading sizes of any length.
    const auto again = a.with([](Configuration& c) {
        // The default text colour is already labelColor, so this replaces the object without
        // changing the value, as the new font on the next line does.
        c.colors.textColor = Color::system(SystemColor::labelColor);
        c.fonts.codeFont = font("Mono", 12);
    });
    EXPECT_EQ(again, a);
    EXPECT_EQ(again.configuration(), a.configuration());
    // Equal values must have equal hashes, or an unordered container would miss an entry that
    // compares equal. The parts are checked one by one because Fonts and Colors each have a hash
    // of their own.
    EXPECT_EQ(std::hash<MarkdownStyle::Fonts>{}(again.configuration().fonts),
              std::hash<MarkdownStyle::Fonts>{}(a.configuration().fonts));
    EXPECT_EQ(std::hash<MarkdownStyle::Colors>{}(again.configuration().colors),
              std::hash<MarkdownStyle::Colors>{}(a.configuration().colors));
}

TEST(MarkdownStyle, AnyChangedFieldMakesAnotherStyle) {
    const auto& base = MarkdownStyle::defaultStyle();
    struct Case {
        const char* name;
        std::function<void(Configuration&)> change;
    };
    // Each case changes one field and leaves the rest at the default, so a field left out of the
    // comparison fails under its own name. The code font has the default code size of 13, which
    // leaves its presence as the difference, and the base font keeps its PostScript name and goes
    // from 15 to 15.5 points.
    const Case cases[] = {
        {"alert title", [](Configuration& c) { c.alerts.caution.title = "Careful"; }},
        {"alert colour", [](Configuration& c) { c.alerts.note.color = Color::system(SystemColor::systemTeal); }},
        {"text colour", [](Configuration& c) { c.colors.textColor = Color::sRGB(0, 0, 0); }},
        {"hugs wrapped lines", [](Configuration& c) { c.hugsWrappedLines = true; }},
        {"soft line breaks", [](Configuration& c) { c.preservesSoftLineBreaks = true; }},
        {"a metric", [](Configuration& c) { c.metrics.cardCornerRadius = 12; }},
        {"a spacing factor", [](Configuration& c) { c.spacingScale.listMarkerGap = 0.6; }},
        {"fewer heading sizes",
         [](Configuration& c) {
             // The first four of the six default sizes. A comparison that stopped at the end of
             // the shorter list would take the two for equal.
             c.fonts.headingSizes = {22, 18, 16, 15};
         }},
        {"a code font", [](Configuration& c) { c.fonts.codeFont = font("Mono", 13); }},
        {"the link weight", [](Configuration& c) { c.fonts.linkWeight = FontWeight::bold; }},
        {"the base font's size",
         [](Configuration& c) { c.fonts.baseFont = font(c.fonts.baseFont->postScriptName(), 15.5); }},
    };
    for (const auto& c : cases) {
        // with() returns a changed copy. The base is shared by the cases and by other tests, so
        // the check after the loop confirms that its caution title is still the default one.
        const auto changed = base.with(c.change);
        EXPECT_NE(changed, base) << c.name;
        EXPECT_NE(changed.configuration(), base.configuration()) << c.name;
    }
    EXPECT_EQ(base.alerts().caution.title, "Caution");
}

TEST(MarkdownStyle, FontsAtFifteenAndFifteenAndAHalfPointsDiffer) {
    const auto at = [](double size) {
        // Each call builds its own font, so at(15) compared with at(15) sets two objects of one
        // name and size against each other.
        return MarkdownStyle([size](Configuration& c) { c.fonts.baseFont = font("Sans", size); });
    };
    EXPECT_NE(at(15).configuration(), at(15.5).configuration());
    EXPECT_NE(at(15), at(15.5));
    EXPECT_EQ(at(15), at(15));
    // A whole size is written without a decimal part, and a fraction is kept. If sizes were cut to
    // whole points, 15 and 15.5 would share the key "Sans|15" and their styles could be confused.
    EXPECT_EQ(RuvoDesignKit::markdownFontKey(*font("Sans", 15)), "Sans|15");
    EXPECT_EQ(RuvoDesignKit::markdownFontKey(*font("Sans", 15.5)), "Sans|15.5");
}

TEST(MarkdownStyle, HeadingSizesOfAnyCountAreKept) {
    // One size and eight sizes lie on either side of the default six; the list is neither padded
    // nor cut.
    for (const std::vector<double>& sizes : {std::vector<double>{30}, std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}}) {
        const MarkdownStyle style([&](Configuration& c) { c.fonts.headingSizes = sizes; });
        EXPECT_EQ(style.headingSizes(), sizes);
    }
}

// The identity feeds the fields in their order; a code font feeds 1 and its key, its absence 0.
TEST(MarkdownStyle, TheLayoutIdentityHashesTheFieldsInOrder) {
    // Rebuilds the identity field by field instead of comparing with a stored number. A field
    // added to the identity, or moved within it, has to be added or moved here too, because the
    // hash depends on the order of the combine calls.
    const auto expected = [](const Configuration& c) {
        Platform::Foundation::Hasher h;
        const auto& f = c.fonts;
        // The base font's key goes in as an optional while the code font's key below goes in
        // plain. Keep both forms, since the wrapper can change what the hasher receives.
        h.combine(std::optional(RuvoDesignKit::markdownFontKey(*f.baseFont))).combine(f.headingSizes);
        h.combine(f.codeFontSize);
        if (f.codeFont) {
            h.combine(1).combine(RuvoDesignKit::markdownFontKey(*f.codeFont));
        } else {
            h.combine(0);
        }
        h.combine(f.blockQuoteFontSize).combine(f.tableCellFontSize).combine(f.footnoteFontSize);
        h.combine(f.linkWeight.value);
        // Colours count by their description, so two colour objects that describe themselves alike
        // give the same identity.
        for (const auto* color : {&c.colors.textColor, &c.colors.secondaryTextColor, &c.colors.linkColor}) {
            h.combine(color->description());
        }
        const auto& s = c.spacingScale;
        h.combine(s.lineSpacing).combine(s.blockSpacing).combine(s.listItemSpacing);
        h.combine(s.listMarkerColumnWidth).combine(s.listMarkerGap);
        const auto& m = c.metrics;
        for (const double value :
             {m.codeBlockHeaderHeight, m.codeBlockPadding, m.codeBlockHeaderMinGap, m.quoteBarWidth, m.quoteBarGap,
              m.tableCellHorizontalPadding, m.tableCellVerticalPadding, m.tableCardRing, m.tableTopSpacing,
              m.tableCardTopMargin, m.cardCornerRadius}) {
            h.combine(value);
        }
        for (const auto* alert :
             {&c.alerts.note, &c.alerts.tip, &c.alerts.important, &c.alerts.warning, &c.alerts.caution}) {
            h.combine(alert->title).combine(alert->color.description());
        }
        h.combine(c.preservesSoftLineBreaks).combine(c.hugsWrappedLines);
        return h.finalize();
    };
    const auto& standard = MarkdownStyle::defaultStyle();
    // The standard style takes the branch without a code font; withCode below takes the other one.
    EXPECT_EQ(standard.layoutIdentity(), expected(standard.configuration()));
    const auto withCode = standard.with([](Configuration& c) {
        c.fonts.codeFont = font("Mono", 13);
        // Negative and positive zero compare equal though their bits differ. The last check of
        // this test needs styles that differ just in that sign to be equal, which a comparison of
        // raw bytes would break.
        c.metrics.codeBlockPadding = -0.0;
    });
    EXPECT_EQ(withCode.layoutIdentity(), expected(withCode.configuration()));
    EXPECT_EQ(withCode, withCode.with([](Configuration& c) { c.metrics.codeBlockPadding = 0.0; }));
}

TEST(MarkdownStyle, CodeFont) {
    const auto system = std::make_shared<FakeFontSystem>();
    MarkdownMonospacedFont cache(system);
    const auto& standard = MarkdownStyle::defaultStyle();
    const auto code = standard.codeFont(cache);
    EXPECT_EQ(code->familyName(), "Fake Mono");
    EXPECT_EQ(code->pointSize(), 13);
    EXPECT_EQ(code->weight(), FontWeight::regular);
    // Comparing shared pointers compares addresses: a second request must return the cached
    // object, not a new font with the same values.
    EXPECT_EQ(standard.codeFont(cache), code);
    // 13 is the style's own code size, so asking for it by number gives the same object, while 15
    // below makes another font of the same family.
    EXPECT_EQ(standard.codeFont(13, cache, *system), code);
    const auto larger = standard.codeFont(15, cache, *system);
    EXPECT_EQ(larger->familyName(), "Fake Mono");
    EXPECT_EQ(larger->pointSize(), 15);

    // A font set in the configuration is returned as it is, without going through the monospaced
    // cache. Its own size is 12, so the request for 12 points needs no resizing either.
    const auto explicitFont =
        std::make_shared<const Font>("Missing-Regular", "Missing", 12, FontWeight::regular, FontTraits{});
    const auto style = standard.with([&](Configuration& c) { c.fonts.codeFont = explicitFont; });
    EXPECT_EQ(style.codeFont(cache), explicitFont);
    EXPECT_EQ(style.codeFont(12, cache, *system), explicitFont);
    // A face the system cannot make at another size leaves the code font unchanged.
    EXPECT_EQ(style.codeFont(14, cache, *system), explicitFont);
}

TEST(MarkdownLinkRules, OnlyWebAndMailLinksAreClickable) {
    struct Case {
        const char* url;
        bool clickable;
    };
    // The scheme decides, whatever its letter case. A relative path such as docs/readme.md has no
    // scheme and is refused along with ftp, file and javascript.
    const Case cases[] = {
        {"https://example.com", true},  {"HTTPS://example.com", true},  {"http://example.com/a", true},
        {"mailto:a@example.com", true}, {"ftp://example.com/f", false}, {"file:///etc/passwd", false},
        {"docs/readme.md", false},      {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        const auto url = URL::parse(c.url);
        // Stops before an empty result is dereferenced. It also shows that the refused URLs do
        // parse, so the refusal comes from the link rule and not from the parser.
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(LinkRules::isClickable(*url), c.clickable) << c.url;
    }
    // Compares the whole set, so allowing another scheme means changing this line as well.
    EXPECT_EQ(LinkRules::allowedSchemes(), (std::set<std::string, std::less<>>{"http", "https", "mailto"}));
}

TEST(MarkdownLinkRules, BareMailtoLinks) {
    struct Case {
        const char* url;
        const char* text;
        bool bare;
    };
    // The text must be the address and nothing more, after trimming white space at both ends and
    // ignoring case. A missing letter, words in front or a final full stop make it an ordinary
    // link. The https rows show that matching text is not enough without the mailto scheme.
    const Case cases[] = {
        {"mailto:Someone@Example.com", "someone@EXAMPLE.com ", true},
        {"mailto:a@example.com", "\n a@example.com\t\n", true},
        {"MAILTO:a@example.com", "a@example.com", true},
        {"mailto:a@example.com", "a@example.co", false},
        {"mailto:a@example.com", "write to a@example.com", false},
        {"mailto:a@example.com", "a@example.com.", false},
        {"https://a@example.com", "a@example.com", false},
        {"https://example.com", "https://example.com", false},
    };
    for (const auto& c : cases) {
        const auto url = URL::parse(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(LinkRules::isBareMailtoLink(*url, c.text), c.bare) << c.url << " / " << c.text;
    }
}

} // namespace
