/*
 * Shared building blocks for tests of the results tree: a fixed date, a selection control that
 * counts refreshes, makers of mails and sender rows, and a scheduler that moves only when told.
 * Tests make mails with mailsFrom, wrap them with senderRow, and put the rows under a category
 * node from SchedulerFixture. That node gets the fixture's scheduler, so work it has scheduled
 * waits for advance.
 */
#pragma once

#include <InboxSweepModule/Common/Sources/ResultsTree/MailCategoryNode.hpp>

#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/ModuleKit/Results/SelectionControl.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <memory>
#include <string>
#include <vector>

namespace InboxSweepModule::Testing {

// A constant in place of the current time, so results that depend on age do not change from day to
// day.
inline const Platform::Foundation::Date referenceDate =
    Platform::Foundation::Date::fromTimeIntervalSince1970(1'780'000'000);

/// A selection control that only counts how often it was asked to refresh.
class CountingSelectionControl final : public Platform::ModuleKit::SelectionControlType {
public:
    [[nodiscard]] const std::vector<std::shared_ptr<Platform::ModuleKit::SelectionControlOptionType>>&
    options() const override {
        return options_;
    }
    std::shared_ptr<Platform::ModuleKit::SelectionControlOptionType>
    refresh(const std::shared_ptr<Platform::ModuleKit::SelectionControlOptionType>& preferred) override {
        ++refreshes;
        // Kept so that a test can check which option the caller wanted to preserve; null means
        // that none was passed.
        lastPreferred = preferred;
        // Answers no option, in line with options_, which is never filled.
        return nullptr;
    }
    void setNodes(std::vector<Platform::ModuleKit::SelectableItem>) override {}
    void perform(const std::shared_ptr<Platform::ModuleKit::SelectionControlOptionType>&) override {}

    int refreshes = 0;
    std::shared_ptr<Platform::ModuleKit::SelectionControlOptionType> lastPreferred;

private:
    std::vector<std::shared_ptr<Platform::ModuleKit::SelectionControlOptionType>> options_;
};

/// A sender row holding a mail row per mail.
inline std::shared_ptr<SenderGroupNode> senderRow(const std::vector<InboxSweepModuleDomain::Mail>& mails) {
    // The list must not be empty, since front() of an empty vector is undefined. The first mail
    // alone names the row, and the others are added without a check that they share its sender.
    auto row = std::make_shared<SenderGroupNode>(RowIdentity::sender(mails.front().sender()));
    std::vector<std::shared_ptr<MailNode>> children;
    for (const auto& mail : mails) {
        children.push_back(std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender));
    }
    // All children go in with one call, so the row sees a single change and not one per mail.
    row->add(children);
    return row;
}

/// `count` mails of `address`, identified "<address>-<n>".
inline std::vector<InboxSweepModuleDomain::Mail> mailsFrom(const std::string& address, int count,
                                                           std::int64_t size = 100) {
    std::vector<InboxSweepModuleDomain::Mail> mails;
    for (int n = 0; n < count; ++n) {
        mails.push_back(
            InboxSweepModuleDomain::Fixtures::mail(address + "-" + std::to_string(n)).from(address).sized(size));
    }
    return mails;
}

struct SchedulerFixture {
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    // Wraps the scheduler above, so it must be declared after it. Both refer to the same clock.
    Platform::Publishers::AnyScheduler any{scheduler};

    [[nodiscard]] std::shared_ptr<SenderRowsCategoryNode>
    senders(InboxSweepModuleDomain::MailCategory category = InboxSweepModuleDomain::MailCategory::senders,
            std::shared_ptr<Platform::ModuleKit::SelectionControlType> control = nullptr) const {
        return SenderRowsCategoryNode::make(category, std::move(control), referenceDate, any);
    }
    // The default of 0 asks the scheduler to run without moving its time forward.
    void advance(std::int64_t milliseconds = 0) const {
        scheduler->advance(Platform::Concurrency::Duration::milliseconds(milliseconds));
    }
};

} // namespace InboxSweepModule::Testing
