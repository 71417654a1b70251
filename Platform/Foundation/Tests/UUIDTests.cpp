#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <unordered_set>

using namespace Platform::Foundation;

namespace {

TEST(UUID, ReadsEitherCaseAndWritesUpperCase) {
    const auto upper = UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const auto lower = UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(*upper, *lower);
    EXPECT_EQ(std::hash<UUID>{}(*upper), std::hash<UUID>{}(*lower));
    EXPECT_EQ(lower->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(JSONEncoder().encode(*lower), "\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"");
    EXPECT_EQ(JSONDecoder().decode<UUID>("\"e621e1f8-c36c-495a-93fc-0c247a3e6e5f\""), *upper);
}

TEST(UUID, RejectsBadText) {
    const char* cases[] = {"",
                           "E621E1F8C36C495A93FC0C247A3E6E5F",
                           "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                           "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
                           "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                           "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",
                           "{E621E1F8-C36C-495A-93FC-0C247A3E6E5}",
                           "E621E1F-8C36C-495A-93FC-0C247A3E6E5F"};
    for (const char* text : cases) {
        EXPECT_FALSE(UUID::parse(text)) << text;
    }
    try {
        (void)JSONDecoder().decode<std::vector<UUID>>("[\"not-a-uuid\"]");
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(error.codingPathText(), "0");
    }
}

TEST(UUID, RandomIdentifiersAreVersionFourAndDistinct) {
    std::unordered_set<UUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const UUID uuid = UUID::random();
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] >> 6, 2);
        EXPECT_EQ(UUID::parse(uuid.uuidString()), uuid);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000U);
}

} // namespace
