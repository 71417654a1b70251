#include <RuvoModule/Composition/HostLogDestination.hpp>
#include <RuvoModule/Composition/RefusedTurnMiddleware.hpp>

#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace RuvoModule {
namespace {

using RuvoLoggingCore::Logger;
using RuvoLoggingCore::LogLevel;
using RuvoModuleInterface::RuvoLogLine;

TEST(HostLogDestination, LinesReachTheHostUnderTheirShortCategoryAndTheHostsLevel) {
    std::vector<RuvoLogLine> lines;
    const auto host = std::make_shared<HostLogDestination>([&](const RuvoLogLine& line) { lines.push_back(line); });
    EXPECT_EQ(host->identifier(), "host");
    EXPECT_EQ(host->minimumLogLevel(), LogLevel::info);

    const Logger& root = Logger::root();
    const Logger access = root.subLogger("PlatformAccess", {host}, false);
    access.log(LogLevel::valuableInfo, "accepted");
    access.subLogger("Checks", {}, true).log(LogLevel::warning, "stale");
    access.log(LogLevel::verbose, "not for the host");
    Logger(root.system(), {host}).log(LogLevel::error, "from the root");
    Logger("other." + root.system() + ".Thing", {host}).log(LogLevel::info, "elsewhere");

    EXPECT_EQ(lines, (std::vector<RuvoLogLine>{
                         {RuvoLogLine::Level::info, "PlatformAccess", "accepted"},
                         {RuvoLogLine::Level::warning, "PlatformAccess.Checks", "stale"},
                         {RuvoLogLine::Level::error, root.system(), "from the root"},
                         {RuvoLogLine::Level::info, "other." + root.system() + ".Thing", "elsewhere"},
                     }));
    EXPECT_EQ(HostLogDestination::level(LogLevel::verbose), RuvoLogLine::Level::debug);
}

DXRedux::Action failedTurn(RuvoDomain::TurnFailureReason reason) {
    using namespace RuvoDomain;
    return std::make_shared<RuvoApplication::ChatActions::UpdateTurn>(
        TurnEvent(Phantom<TurnEvent, UUID>(UUID::random()), Phantom<Chat, UUID>(UUID::random()),
                  TurnEvent::Kind::turnFailed(std::move(reason)), Platform::Foundation::Date::now()));
}

TEST(RefusedTurnMiddleware, OnlyATurnRefusedForItsAuthenticationStartsARecheck) {
    using RuvoDomain::TurnFailureReason;
    int rechecks = 0;
    RefusedTurnMiddleware middleware([&] { ++rechecks; });
    struct Case {
        const char* name;
        DXRedux::Action action;
        int rechecks;
    };
    const Case cases[] = {
        {"authentication", failedTurn(TurnFailureReason::authentication("token expired")), 1},
        {"known", failedTurn(TurnFailureReason::known(TurnFailureReason::Kind::quotaExceeded)), 0},
        {"generic", failedTurn(TurnFailureReason::generic("HTTP 401")), 0},
        {"another kind of update",
         std::make_shared<RuvoApplication::ChatActions::UpdateTurn>(RuvoDomain::TurnEvent(
             RuvoDomain::Phantom<RuvoDomain::TurnEvent, Platform::Foundation::UUID>(
                 Platform::Foundation::UUID::random()),
             RuvoDomain::Phantom<RuvoDomain::Chat, Platform::Foundation::UUID>(Platform::Foundation::UUID::random()),
             RuvoDomain::TurnEvent::Kind::turnCompleted(), Platform::Foundation::Date::now())),
         0},
        {"another action",
         std::make_shared<RuvoApplication::ChatActions::ClearChat>(
             RuvoApplication::ChatID(Platform::Foundation::UUID::random())),
         0},
    };
    for (const Case& c : cases) {
        rechecks = 0;
        std::vector<DXRedux::Action> passed;
        middleware.onAction(c.action, nullptr, nullptr, [&](DXRedux::Action action) { passed.push_back(action); });
        // The action goes on before any re-check runs.
        EXPECT_EQ(passed, std::vector<DXRedux::Action>{c.action}) << c.name;
        EXPECT_EQ(rechecks, 0) << c.name;
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
        EXPECT_EQ(rechecks, c.rechecks) << c.name;
    }
}

TEST(RefusedTurnMiddleware, AReleasedControllerMakesTheRecheckDoNothing) {
    std::weak_ptr<RuvoApplication::PlatformController> released;
    RefusedTurnMiddleware middleware(RefusedTurnMiddleware::recheck(released));
    middleware.onAction(failedTurn(RuvoDomain::TurnFailureReason::authentication("")), nullptr, nullptr,
                        [](DXRedux::Action) {});
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
}

} // namespace
} // namespace RuvoModule
