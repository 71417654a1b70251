#include <RuvoComponents/Transcript/RuvoInstallAppCardViewModel.hpp>
#include <RuvoComponents/Transcript/TypingIndicatorLook.hpp>

#include "TranscriptFixtures.hpp"

#include <RuvoDesignKit/Tokens/AppColor.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace RuvoComponents {
namespace {

using RuvoDesignKit::WindowForm;

TEST(TypingIndicatorLook, OpacitiesFollowTheFormMotionAndShowing) {
    struct Case {
        const char* name;
        WindowForm form;
        bool reduceMotion;
        bool isAnimating;
        std::array<double, 3> opacities;
        bool pulses;
    };
    const Case cases[] = {
        {"classic before showing", WindowForm::classic(false), false, false, {0.3, 0.234, 0.15}, true},
        {"classic full before showing", WindowForm::classic(true), false, false, {0.3, 0.234, 0.15}, true},
        {"classic shown", WindowForm::classic(false), false, true, {1.0, 0.78, 0.5}, true},
        {"classic reduce motion", WindowForm::classic(true), true, false, {0.6, 0.468, 0.3}, false},
        {"classic reduce motion shown", WindowForm::classic(false), true, true, {0.6, 0.468, 0.3}, false},
        {"companion before showing", WindowForm::companion(), false, false, {0.3, 0.3, 0.3}, true},
        {"companion shown", WindowForm::companion(), false, true, {1, 1, 1}, true},
        {"companion reduce motion", WindowForm::companion(), true, true, {0.6, 0.6, 0.6}, false},
    };
    for (const auto& c : cases) {
        const TypingIndicatorLook look(c.form, c.reduceMotion, c.isAnimating);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_NEAR(look.dotOpacity(index), c.opacities[index], 1e-12) << c.name << " #" << index;
            EXPECT_EQ(look.pulse(index).has_value(), c.pulses) << c.name;
        }
    }
}

TEST(TypingIndicatorLook, SizesColoursAndStaggeredPulses) {
    const TypingIndicatorLook classic(WindowForm::classic(false), false, false);
    const TypingIndicatorLook companion(WindowForm::companion(), false, false);
    EXPECT_EQ(classic.size(), (Platform::Views::Size{63, 39}));
    EXPECT_EQ(companion.size(), (Platform::Views::Size{71, 37}));
    EXPECT_EQ(classic.dotColor(), Platform::RichText::Color::sRGB(217 / 255.0, 217 / 255.0, 217 / 255.0));
    EXPECT_EQ(companion.dotColor(), RuvoDesignKit::AppColor::Text::tertiary());
    for (std::size_t index = 0; index < 3; ++index) {
        const auto pulse = classic.pulse(index);
        ASSERT_TRUE(pulse);
        EXPECT_EQ(pulse->curve, Platform::Views::Animation::easeInOut(0.6));
        EXPECT_NEAR(pulse->delay, 0.2 * double(index), 1e-12);
    }
}

/// An install action that waits until the test lets it answer.
struct HeldInstall {
    std::promise<bool> answer;
    std::shared_future<bool> released = answer.get_future().share();
    std::atomic<int> calls = 0;

    RuvoInstallAppCardViewModel::InstallAction action() {
        return [this] {
            ++calls;
            return released.get();
        };
    }
};

void runMainUntil(const std::function<bool()>& done) {
    Platform::Concurrency::MainRunLoop::main().runUntil(done);
}

std::shared_ptr<RuvoInstallAppCardViewModel> installCard() {
    return RuvoInstallAppCardViewModel::make(ChatUIMessage::ruvoInstallAppCardMessage(Testing::turnA(), std::nullopt));
}

TEST(RuvoInstallAppCardViewModel, TwoPressesRunTheActionOnceAndEitherAnswerEndsTheInstall) {
    for (const bool answer : {true, false}) {
        HeldInstall install;
        auto model = installCard();
        model->onInstall = install.action();
        model->install();
        model->install();
        EXPECT_TRUE(model->isInstalling().get());
        install.answer.set_value(answer);
        runMainUntil([&] { return !model->isInstalling().get(); });
        EXPECT_EQ(install.calls.load(), 1) << answer;
    }
}

TEST(RuvoInstallAppCardViewModel, WithoutAnActionAPressShowsNoSpinner) {
    auto model = installCard();
    int changes = 0;
    Platform::Concurrency::withObservationTracking([&] { (void)model->isInstalling().get(); }, [&] { ++changes; });
    model->install();
    model->setIsInstalling(false);
    EXPECT_FALSE(model->isInstalling().get());
    EXPECT_EQ(changes, 0);
}

TEST(RuvoInstallAppCardViewModel, ACardRemovedDuringTheInstallStillClearsItsFlag) {
    HeldInstall install;
    auto model = installCard();
    model->onInstall = install.action();
    model->install();
    bool cleared = false;
    Platform::Concurrency::withObservationTracking([&] { (void)model->isInstalling().get(); }, [&] { cleared = true; });
    const std::weak_ptr<RuvoInstallAppCardViewModel> weak = model;
    model.reset();
    EXPECT_FALSE(weak.expired()); // the install holds it
    install.answer.set_value(true);
    runMainUntil([&] { return cleared; });
    EXPECT_TRUE(weak.expired() || !weak.lock()->isInstalling().get());
}

/// The main run loop as main executor, except that a caller off the main thread waits until its job has run and
/// is gone: whatever that caller still holds afterwards, it lets go of last.
class HandOverExecutor final : public Platform::Concurrency::MainExecutor {
public:
    void enqueue(Job job) override {
        auto done = std::make_shared<std::promise<void>>();
        auto handedOver = done->get_future();
        loop().enqueue([job = std::move(job), done]() mutable {
            job();
            job = nullptr;
            done->set_value();
        });
        if (!isMainThread()) {
            handedOver.wait();
        }
    }
    [[nodiscard]] bool isMainThread() const override { return loop().isMainThread(); }

private:
    static Platform::Concurrency::MainRunLoop& loop() { return Platform::Concurrency::MainRunLoop::main(); }
};

TEST(RuvoInstallAppCardViewModel, TheInstallLetsGoOfTheCardOnTheMainThread) {
    /// Lives as long as the card that holds it, and says on which thread it went.
    struct Probe {
        std::promise<std::thread::id>& gone;
        ~Probe() { gone.set_value(std::this_thread::get_id()); }
    };
    std::promise<std::thread::id> gone;
    auto released = gone.get_future();
    struct Installed {
        Installed() { Platform::Concurrency::MainActor::setExecutor(std::make_shared<HandOverExecutor>()); }
        ~Installed() { Platform::Concurrency::MainActor::setExecutor(nullptr); }
    } installed;
    HeldInstall install;
    bool cleared = false;
    {
        auto model = installCard();
        model->onInstall = install.action();
        model->onClose = [probe = std::make_shared<Probe>(gone)] {};
        model->install();
        Platform::Concurrency::withObservationTracking([&] { (void)model->isInstalling().get(); },
                                                       [&] { cleared = true; });
    }
    install.answer.set_value(true);
    runMainUntil([&] { return cleared; });
    ASSERT_EQ(released.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(released.get(), std::this_thread::get_id());
}

TEST(RuvoInstallAppCardViewModel, AFailingActionStillEndsTheInstall) {
    auto model = installCard();
    model->onInstall = []() -> bool { throw std::runtime_error("no installer"); };
    model->install();
    runMainUntil([&] { return !model->isInstalling().get(); });
    SUCCEED();
}

TEST(RuvoInstallAppCardViewModel, ANewMessageChangesNothing) {
    HeldInstall install;
    auto model = installCard();
    model->onInstall = install.action();
    model->install();
    model->setMessage(ChatUIMessage::ruvoInstallAppCardMessage(Testing::turnA(), std::string("scan_junk")));
    EXPECT_TRUE(model->isInstalling().get());
    install.answer.set_value(true);
    runMainUntil([&] { return !model->isInstalling().get(); });
}

} // namespace
} // namespace RuvoComponents
