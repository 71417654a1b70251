#include <RuvoComponents/Cards/CaseRowContent.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Mark = RuvoDomain::ConfirmationCard::Mark;
using Copies = RuvoDomain::ConfirmationCard::Row::Copies;
using Status = CaseRowStatus;
using End = CaseRowContent::End;

ConfirmationCardViewModel::Row row(Mark mark, std::optional<Copies> copies = std::nullopt, bool partly = false) {
    ConfirmationCardViewModel::Row made;
    made.id = "r1";
    made.title = "Xcode caches";
    made.mark = mark;
    made.size = "2.1 GB";
    made.isToggleable = true;
    made.copies = copies;
    made.isPartlyCleaned = partly;
    return made;
}

ConfirmationCardViewModel::CaseCard caseCard(std::optional<std::string> stoppedMark = "Kept") {
    ConfirmationCardViewModel::CaseCard card;
    card.stoppedMark = std::move(stoppedMark);
    card.failureDetails = "Permission denied";
    card.stoppedDetails = "In use by another app";
    return card;
}

TEST(CaseRowContent, TickBoxTextsEndAndIndicatorByRowAndStatus) {
    const auto& rowFailed = RuvoComponentsStrings::Chat::CleanupConfirmationCard::rowFailed();
    const Copies copies{2, 5};
    struct Case {
        const char* name;
        ConfirmationCardViewModel::Row row;
        Status status;
        std::optional<std::string> stoppedMark;
        std::optional<Mark> box;
        std::string boxValue;
        std::optional<std::string> sizeUnderTitle;
        End end;
        std::string endText;
        std::optional<std::string> info;
        std::optional<std::string> indicator;
    };
    const std::vector<Case> table = {
        {"mixed with copies", row(Mark::mixed, copies), Status::checkbox, "Kept", Mark::selected, "1", "2.1 GB",
         End::copiesBadge, "", std::nullopt, std::nullopt},
        {"mixed without copies", row(Mark::mixed), Status::checkbox, "Kept", Mark::mixed, "2", std::nullopt, End::size,
         "2.1 GB", std::nullopt, std::nullopt},
        {"unticked", row(Mark::deselected), Status::checkbox, "Kept", Mark::deselected, "0", std::nullopt, End::size,
         "2.1 GB", std::nullopt, std::nullopt},
        {"copies while running", row(Mark::selected, copies), Status::running, "Kept", std::nullopt, "", "2.1 GB",
         End::nothing, "", std::nullopt, "Ruvo.ConfirmationCard.row.progress"},
        {"waiting", row(Mark::selected), Status::waiting, "Kept", std::nullopt, "", std::nullopt, End::size, "2.1 GB",
         std::nullopt, "Ruvo.ConfirmationCard.row.waiting"},
        {"done", row(Mark::selected), Status::done, "Kept", std::nullopt, "", std::nullopt, End::size, "2.1 GB",
         std::nullopt, "Ruvo.ConfirmationCard.row.done"},
        {"failed", row(Mark::selected), Status::failed, "Kept", std::nullopt, "", std::nullopt, End::statusText,
         rowFailed, "Permission denied", "Ruvo.ConfirmationCard.row.failed"},
        {"partly cleaned and failed", row(Mark::selected, std::nullopt, true), Status::failed, "Kept", std::nullopt, "",
         std::nullopt, End::size, "2.1 GB", "Permission denied", "Ruvo.ConfirmationCard.row.failed"},
        {"stopped with a mark", row(Mark::selected), Status::stopped, "Kept", std::nullopt, "", std::nullopt,
         End::statusText, "Kept", "In use by another app", "Ruvo.ConfirmationCard.row.stopped"},
        {"stopped without a mark", row(Mark::selected), Status::stopped, std::nullopt, std::nullopt, "", std::nullopt,
         End::statusText, rowFailed, "In use by another app", "Ruvo.ConfirmationCard.row.stopped"},
    };
    for (const auto& c : table) {
        const auto content = caseRowContent(c.row, c.status, caseCard(c.stoppedMark));
        EXPECT_EQ(content.checkboxMark, c.box) << c.name;
        EXPECT_EQ(content.checkboxValue, c.boxValue) << c.name;
        EXPECT_EQ(content.title, "Xcode caches") << c.name;
        EXPECT_EQ(content.sizeUnderTitle, c.sizeUnderTitle) << c.name;
        EXPECT_EQ(content.end, c.end) << c.name;
        EXPECT_EQ(content.endText, c.endText) << c.name;
        EXPECT_EQ(content.badge, c.end == End::copiesBadge ? std::optional<Copies>(copies) : std::nullopt) << c.name;
        EXPECT_EQ(content.infoText, c.info) << c.name;
        EXPECT_EQ(content.indicatorIdentifier, c.indicator) << c.name;
        EXPECT_EQ(content.identifier, "Ruvo.ConfirmationCard.row.r1") << c.name;
    }
}

TEST(CaseRowContent, IndentTogglabilityAndMissingDetails) {
    auto indented = row(Mark::selected);
    indented.indent = 2;
    indented.isToggleable = false;
    const auto content = caseRowContent(indented, Status::checkbox, caseCard());
    EXPECT_EQ(content.leadingPadding, 32);
    EXPECT_FALSE(content.isCheckboxActive);
    EXPECT_TRUE(caseRowContent(row(Mark::selected), Status::checkbox, caseCard()).isCheckboxActive);

    ConfirmationCardViewModel::CaseCard bare;
    EXPECT_EQ(caseRowContent(row(Mark::selected), Status::failed, bare).infoText, std::nullopt);
    EXPECT_EQ(caseRowContent(row(Mark::selected), Status::stopped, bare).infoText, std::nullopt);
}

} // namespace
} // namespace RuvoComponents
