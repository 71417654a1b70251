#include <Platform/Foundation/ListFormatter.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::Foundation::ListFormatter;
using Platform::Foundation::Locale;

namespace {

TEST(ListFormatterTests, JoinsTheWayTheLocaleWritesAList) {
    struct Case {
        std::string locale;
        std::vector<std::string> items;
        std::string text;
    };
    const Case cases[] = {
        {"en_US.UTF-8", {"Safari", "Mail", "Notes"}, "Safari, Mail, and Notes"},
        {"en_GB.UTF-8", {"Safari", "Mail", "Notes"}, "Safari, Mail and Notes"},
        {"en_US.UTF-8", {"Safari", "Mail"}, "Safari and Mail"},
        {"de_DE", {"Safari", "Mail", "Notizen"}, "Safari, Mail und Notizen"},
        {"en_US", {"Café"}, "Café"},
        {"en_US", {}, ""},
        {"C", {"a", "b", "c"}, "a, b, c"},
    };
    for (const auto& c : cases) {
        const ListFormatter formatter{Locale(c.locale)};
        EXPECT_EQ(formatter.string(c.items), c.text) << c.locale << " " << c.items.size();
    }
}

} // namespace
