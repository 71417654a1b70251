#include <Platform/RSkillManifest/HostContract.hpp>
#include <Platform/RSkillManifest/SemanticVersion.hpp>

#include <gtest/gtest.h>

using Platform::RSkillManifest::HostContract;
using Platform::RSkillManifest::SemanticVersion;

namespace {

TEST(SemanticVersionTests, OrdersByMajorMinorPatchAsNumbers) {
    EXPECT_LT((SemanticVersion{1, 5, 9}), HostContract::v1_6_0);
    EXPECT_LT(HostContract::v1_6_0, (SemanticVersion{1, 6, 1}));
    EXPECT_LT((SemanticVersion{1, 9, 0}), (SemanticVersion{1, 10, 0}));
    EXPECT_GT((SemanticVersion{2, 0, 0}), (SemanticVersion{1, 99, 99}));
    EXPECT_EQ(HostContract::v1_6_0, (SemanticVersion{1, 6, 0}));
    EXPECT_EQ(HostContract::v1_6_0.description(), "1.6.0");
    EXPECT_EQ((SemanticVersion{1, 10, 2}).description(), "1.10.2");
}

} // namespace
