#include <Platform/ModuleKit/Tagged.hpp>

#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <unordered_set>

using namespace Platform::ModuleKit;

using FlowID = Tagged<FlowIDTag, std::string>;
using TaskID = Tagged<SPWTask, std::string>;

TEST(Tagged, ComparesOrdersAndHashesByItsRawValue) {
    const FlowID mail("email-cleanup");
    EXPECT_EQ(mail.rawValue(), "email-cleanup");
    EXPECT_EQ(mail, FlowID("email-cleanup"));
    EXPECT_NE(mail, FlowID("screenCleaning"));
    EXPECT_LT(mail, FlowID("screenCleaning"));
    EXPECT_EQ(std::unordered_set<FlowID>({mail, FlowID("email-cleanup"), FlowID("screenCleaning")}).size(), 2U);
    EXPECT_EQ(std::set<TaskID>({TaskID("b"), TaskID("a")}).begin()->rawValue(), "a");
}

TEST(Tagged, TagsKeepIdentifiersApart) {
    static_assert(!std::is_convertible_v<FlowID, TaskID>);
    static_assert(!std::is_convertible_v<std::string, FlowID>, "made only on purpose");
    static_assert(std::is_same_v<TaskID::RawValue, std::string>);
    static_assert(!std::is_same_v<FlowID, TaskID>);
}
