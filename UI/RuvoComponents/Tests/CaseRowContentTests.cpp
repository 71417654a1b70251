#include <RuvoComponents/Cards/CaseRowContent.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using RowMark = RuvoDomain::ConfirmationCard::Mark;
using Copies = RuvoDomain::ConfirmationCard::Row::Copies;
using End = CaseRowContent::End;

ConfirmationCardViewModel::Row markedRow(RowMark mark, std::optional<Copies> copies = std::nullopt,
                                         bool partly = false) {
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

ConfirmationCardViewModel::CaseCard caseCardStoppedAs(std::optional<std::string> stoppedMark = "Kept") {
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
        CaseRowStatus status;
        std::optional<std::string> stoppedMark;
        std::optional<RowMark> box;
        std::string boxValue;
        std::optional<std::string> sizeUnderTitle;
        End end;
        std::string endText;
        std::optional<std::string> info;
        std::optional<std::string> indicator;
    };
    const std::vector<Case> table = {
        {"mixed with copies", markedRow(RowMark::mixed, copies), CaseRowStatus::checkbox, "Kept", RowMark::selected,
         "1", "2.1 GB", End::copiesBadge, "", std::nullopt, std::nullopt},
        {"mixed without copies", markedRow(RowMark::mixed), CaseRowStatus::checkbox, "Kept", RowMark::mixed, "2",
         std::nullopt, End::size, "2.1 GB", std::nullopt, std::nullopt},
        {"unticked", markedRow(RowMark::deselected), CaseRowStatus::checkbox, "Kept", RowMark::deselected, "0",
         std::nullopt, End::size, "2.1 GB", std::nullopt, std::nullopt},
        {"copies while running", markedRow(RowMark::selected, copies), CaseRowStatus::running, "Kept", std::nullopt, "",
         "2.1 GB", End::nothing, "", std::nullopt, "Ruvo.ConfirmationCard.row.progress"},
        {"waiting", markedRow(RowMark::selected), CaseRowStatus::waiting, "Kept", std::nullopt, "", std::nullopt,
         End::size, "2.1 GB", std::nullopt, "Ruvo.ConfirmationCard.row.waiting"},
        {"done", markedRow(RowMark::selected), CaseRowStatus::done, "Kept", std::nullopt, "", std::nullopt, End::size,
         "2.1 GB", std::nullopt, "Ruvo.ConfirmationCard.row.done"},
        {"failed", markedRow(RowMark::selected), CaseRowStatus::failed, "Kept", std::nullopt, "", std::nullopt,
         End::statusText, rowFailed, "Permission denied", "Ruvo.ConfirmationCard.row.failed"},
        {"partly cleaned and failed", markedRow(RowMark::selected, std::nullopt, true), CaseRowStatus::failed, "Kept",
         std::nullopt, "", std::nullopt, End::size, "2.1 GB", "Permission denied", "Ruvo.ConfirmationCard.row.failed"},
        {"stopped with a mark", markedRow(RowMark::selected), CaseRowStatus::stopped, "Kept", std::nullopt, "",
         std::nullopt, End::statusText, "Kept", "In use by another app", "Ruvo.ConfirmationCard.row.stopped"},
        {"stopped without a mark", markedRow(RowMark::selected), CaseRowStatus::stopped, std::nullopt, std::nullopt, "",
         std::nullopt, End::statusText, rowFailed, "In use by another app", "Ruvo.ConfirmationCard.row.stopped"},
    };
    for (const auto& c : table) {
        const auto content = caseRowContent(c.row, c.status, caseCardStoppedAs(c.stoppedMark));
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
    auto indented = markedRow(RowMark::selected);
    indented.indent = 2;
    indented.isToggleable = false;
    const auto content = caseRowContent(indented, CaseRowStatus::checkbox, caseCardStoppedAs());
    EXPECT_EQ(content.leadingPadding, 32);
    EXPECT_FALSE(content.isCheckboxActive);
    EXPECT_TRUE(
        caseRowContent(markedRow(RowMark::selected), CaseRowStatus::checkbox, caseCardStoppedAs()).isCheckboxActive);

    ConfirmationCardViewModel::CaseCard bare;
    EXPECT_EQ(caseRowContent(markedRow(RowMark::selected), CaseRowStatus::failed, bare).infoText, std::nullopt);
    EXPECT_EQ(caseRowContent(markedRow(RowMark::selected), CaseRowStatus::stopped, bare).infoText, std::nullopt);
}

} // namespace
} // namespace RuvoComponents
