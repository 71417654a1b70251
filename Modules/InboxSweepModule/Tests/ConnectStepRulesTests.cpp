#include "StringsTestSupport.hpp"
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/UI/ConnectStepRules.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using InboxSweepModule::Testing::Strings;
using Platform::ViewKit::Alert;
using Platform::ViewKit::ModalResponse;

/// Answers a given response and keeps every alert it was handed.
class ScriptedPresenter final : public Platform::ViewKit::ModalSheetPresenterType {
public:
    explicit ScriptedPresenter(ModalResponse response) : response_(response) {}
    ModalResponse run(const Alert& alert) override {
        alerts.push_back(alert);
        return response_;
    }
    std::vector<Alert> alerts;

private:
    ModalResponse response_;
};

TEST(ConnectStepAlerts, EachAlertShowsItsTextsButtonsAndIdentifierAndOnlyOKConfirms) {
    InboxSweepModule::Testing::Language english("en_US.UTF-8");
    struct Case {
        const char* name;
        ModalResponse response;
        bool confirms;
    };
    const std::vector<Case> responses{{"OK", 1, true},         {"cancel button", 0, false},    {"stop", -1000, false},
                                      {"abort", -1001, false}, {"second button", 1001, false}, {"two", 2, false}};
    for (const auto& c : responses) {
        SCOPED_TRACE(c.name);
        ScriptedPresenter cancelPresenter(c.response);
        EXPECT_EQ(ConnectCancelAlert::run(cancelPresenter),
                  c.confirms ? ConnectCancelAlert::Choice::tryAgain : ConnectCancelAlert::Choice::cancel);
        ScriptedPresenter conflictPresenter(c.response);
        EXPECT_EQ(ToolBenchScanConflictAlert::run(conflictPresenter),
                  c.confirms ? ToolBenchScanConflictAlert::Choice::abortCurrentScan
                             : ToolBenchScanConflictAlert::Choice::cancel);
        ASSERT_EQ(cancelPresenter.alerts.size(), 1u);
        ASSERT_EQ(conflictPresenter.alerts.size(), 1u);

        const Alert& cancel = cancelPresenter.alerts.front();
        EXPECT_EQ(cancel.messageText, "Connection cancelled");
        EXPECT_EQ(cancel.informativeText, "The mailbox was not connected. You can try again at any time.");
        EXPECT_EQ(cancel.style, Alert::Style::informational);
        EXPECT_EQ(cancel.windowIdentifier, "EmailCleanupConnectCancel.alert");
        EXPECT_EQ(cancel.buttons(), (std::vector<Alert::Button>{{"Try Again", 1}, {"Cancel", 0}}));

        const Alert& conflict = conflictPresenter.alerts.front();
        EXPECT_EQ(conflict.messageText, "Another scan is running. Stop it and start this one?");
        EXPECT_EQ(conflict.informativeText, "Another scan is running. Wait for it to finish and try again.");
        EXPECT_EQ(conflict.style, Alert::Style::warning);
        EXPECT_EQ(conflict.windowIdentifier, "EmailCleanupScanConflict.alert");
        EXPECT_EQ(conflict.buttons(), (std::vector<Alert::Button>{{"Stop and Start", 1}, {"Cancel", 0}}));
    }
}

TEST(PermissionMessage, AnAbsentOrEmptyAddressGivesTheGenericTextAnyOtherIsNamedUnchanged) {
    InboxSweepModule::Testing::Language english("en_US.UTF-8");
    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::string text;
    };
    const std::vector<Case> cases{
        {"absent", std::nullopt, "Sparrowick lost access to your mailbox. Reconnect it to go on."},
        {"empty", std::string(), "Sparrowick lost access to your mailbox. Reconnect it to go on."},
        {"given", "Ada.Lovelace@Example.com",
         "Sparrowick lost access to Ada.Lovelace@Example.com. Reconnect the "
         "mailbox to go on."},
        {"spaces and percent", " 100%@x ", "Sparrowick lost access to  100%@x . Reconnect the mailbox to go on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Strings::text(permissionMessage(c.address)), c.text);
    }
    EXPECT_EQ(permissionMessage(std::nullopt), Strings(Strings::emailCleanupPermissionMessageGeneric));
}

TEST(NotifyStep, FollowsTheNotifyStateTableAndNeverLeavesTheHiddenArea) {
    struct Case {
        const char* name;
        NotifyArea current;
        NotifyTrigger trigger;
        bool resolved;
        NotifyStep step;
    };
    using enum NotifyArea;
    const std::vector<Case> cases{
        {"loaded, not resolved", banner, NotifyTrigger::loaded, false, {banner, 542, NotifyCallback::none}},
        {"loaded, resolved", banner, NotifyTrigger::loaded, true, {hidden, 466, NotifyCallback::none}},
        {"notify me", banner, NotifyTrigger::notifyMe, false, {confirmation, 498, NotifyCallback::notifyMe}},
        {"banner closed", banner, NotifyTrigger::dismiss, false, {hidden, 466, NotifyCallback::notifyDismiss}},
        {"confirmation closed",
         confirmation,
         NotifyTrigger::dismiss,
         false,
         {hidden, 466, NotifyCallback::notifyDismiss}},
        {"notify me once hidden", hidden, NotifyTrigger::notifyMe, false, {hidden, 466, NotifyCallback::none}},
        {"close once hidden", hidden, NotifyTrigger::dismiss, true, {hidden, 466, NotifyCallback::none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notifyStep(c.current, c.trigger, c.resolved), c.step);
    }
}

TEST(GradientPoints, FollowTheAngleFormulaAndNeedAPositiveSize) {
    // By hand for 108.13 degrees over w = 20, h = 60: s = 0.950353, c = -0.311174, L = |w s| + |h c| = 37.677503,
    // D = w² s² + h² c² = 709.853778; start = (0.5 - L s / 2w, 0.5 - L c / 2h) = (-0.395173, 0.597702);
    // end = start + (L / D)(w s, h c) = (0.613680, -0.393285).
    const auto points = gradientPoints(108.13, 20, 60);
    ASSERT_TRUE(points.has_value());
    EXPECT_NEAR(points->first.x, -0.395173, 1e-6);
    EXPECT_NEAR(points->first.y, 0.597702, 1e-6);
    EXPECT_NEAR(points->second.x, 0.613680, 1e-6);
    EXPECT_NEAR(points->second.y, -0.393285, 1e-6);

    const auto level = gradientPoints(90, 40, 10);
    ASSERT_TRUE(level.has_value()) << "a horizontal gradient runs from edge to edge through the middle";
    EXPECT_NEAR(level->first.x, 0, 1e-12);
    EXPECT_NEAR(level->first.y, 0.5, 1e-12);
    EXPECT_NEAR(level->second.x, 1, 1e-12);
    EXPECT_NEAR(level->second.y, 0.5, 1e-12);

    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{0, 20}, {20, 0}, {-4, 20}, {20, -1}, {0, 0}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        EXPECT_FALSE(gradientPoints(108.13, w, h).has_value());
    }
}

TEST(UITesting, OnlyTheValueOneCounts) {
    const char* saved = std::getenv("RUVO_UI_TESTING");
    const std::string kept = saved ? saved : "";
    for (const auto& [value, expected] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"0", false}, {"", false}, {"true", false}, {"1 ", false}, {nullptr, false}}) {
        if (value) {
            ::setenv("RUVO_UI_TESTING", value, 1);
        } else {
            ::unsetenv("RUVO_UI_TESTING");
        }
        EXPECT_EQ(isUITesting(), expected) << (value ? value : "(unset)");
    }
    if (saved) {
        ::setenv("RUVO_UI_TESTING", kept.c_str(), 1);
    } else {
        ::unsetenv("RUVO_UI_TESTING");
    }
}

} // namespace
