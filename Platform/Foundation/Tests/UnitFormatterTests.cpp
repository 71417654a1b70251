#include <Platform/Foundation/UnitFormatter.hpp>

#include <gtest/gtest.h>

#include <string>

using Platform::Foundation::UnitFormatter;

namespace {

TEST(UnitFormatterTests, SpellsOutTheUnitInTheGivenLocale) {
    struct Case {
        UnitFormatter::Unit unit;
        std::string locale;
        std::int64_t amount;
        std::string text;
    };
    const Case cases[] = {
        {UnitFormatter::Unit::year, "en_US", 0, "0 years"},     {UnitFormatter::Unit::year, "en_US", 1, "1 year"},
        {UnitFormatter::Unit::month, "en_US", 13, "13 months"}, {UnitFormatter::Unit::week, "en_GB", 1, "1 week"},
        {UnitFormatter::Unit::day, "en", 2, "2 days"},          {UnitFormatter::Unit::year, "de_DE", 2, "2 Jahre"},
        {UnitFormatter::Unit::month, "fr", 1, "1\u00a0mois"},
    };
    for (const auto& c : cases) {
        const UnitFormatter formatter(c.unit, c.locale);
        EXPECT_EQ(formatter.string(c.amount), c.text) << c.locale << " " << c.amount;
    }
}

} // namespace
