#pragma once

#include <ScreenWipeMode/Common/Sources/Presenter/ActivationPolicyHostType.hpp>
#include <ScreenWipeMode/Common/Sources/Presenter/CoverWindowFactory.hpp>
#include <ScreenWipeMode/Common/Sources/Presenter/ScreenListing.hpp>

#include <memory>
#include <string>
#include <vector>

namespace ScreenWipeMode::Testing {

/// The screens the test sets, in order.
class FakeScreenListing final : public ScreenListing {
public:
    std::vector<ListedScreen> listed;
    bool applicationActive = true;
    bool separateSpaces = false;

    [[nodiscard]] std::vector<ListedScreen> screens() const override { return listed; }
    [[nodiscard]] bool isApplicationActive() const override { return applicationActive; }
    [[nodiscard]] bool screensHaveSeparateSpaces() const override { return separateSpaces; }
};

/// Records every call in order ("policy 1", "restore main window").
class RecordingPolicyHost final : public ActivationPolicyHostType {
public:
    ActivationPolicy policy = regularActivationPolicy;
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

    [[nodiscard]] ActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(ActivationPolicy value) override {
        policy = value;
        calls->push_back("policy " + std::to_string(value));
    }
    void restoreMainWindow() override { calls->emplace_back("restore main window"); }
};

/// What a fake cover went through; outlives the cover so that a closed one can still be read.
struct FakeCoverRecord {
    CoverViewState madeWith;
    Platform::Views::Rect frame;
    CoverCollectionBehavior behavior = handedBackCollectionBehavior;
    bool visible = false;
    bool key = false;
    bool closed = false;
    bool fadedIn = false;
    std::vector<double> copyFades;
    std::vector<std::int64_t> shownSeconds;
    HeldExitKeys heldKeys;
    int heldKeyRedraws = 0;
    /// "front", "out", "close", "key", "fade in", "behavior 80", in order.
    std::vector<std::string> calls;
};

class FakeCover final : public CoverWindow {
public:
    explicit FakeCover(std::shared_ptr<FakeCoverRecord> record) : record_(std::move(record)) {}

    void setFrame(const Platform::Views::Rect& frame) override { record_->frame = frame; }
    void orderFrontRegardless() override {
        record_->visible = true;
        record_->calls.emplace_back("front");
    }
    void orderOut() override {
        record_->visible = false;
        record_->key = false;
        record_->calls.emplace_back("out");
    }
    void close() override {
        record_->closed = true;
        record_->calls.emplace_back("close");
    }
    void makeKeyAndOrderFront() override {
        record_->visible = true;
        record_->key = true;
        record_->calls.emplace_back("key");
    }
    void fadeIn() override {
        record_->visible = true;
        record_->fadedIn = true;
        record_->calls.emplace_back("fade in");
    }
    [[nodiscard]] CoverCollectionBehavior collectionBehavior() const override { return record_->behavior; }
    void setCollectionBehavior(CoverCollectionBehavior behavior) override {
        record_->behavior = behavior;
        record_->calls.push_back("behavior " + std::to_string(behavior));
    }
    [[nodiscard]] bool isVisible() const override { return record_->visible; }
    [[nodiscard]] bool isKeyWindow() const override { return record_->key; }
    [[nodiscard]] bool isOnActiveSpace() const override { return true; }
    void showSecondsRemaining(std::int64_t seconds) override { record_->shownSeconds.push_back(seconds); }
    [[nodiscard]] HeldExitKeys heldKeys() const override { return record_->heldKeys; }
    void setHeldKeys(HeldExitKeys keys) override {
        if (keys != record_->heldKeys) {
            record_->heldKeys = keys;
            ++record_->heldKeyRedraws;
        }
    }
    void fadeInCopy(double seconds) override { record_->copyFades.push_back(seconds); }

    [[nodiscard]] const std::shared_ptr<FakeCoverRecord>& record() const { return record_; }

private:
    std::shared_ptr<FakeCoverRecord> record_;
};

/// Makes fake covers and keeps the record of each, in the order made.
class FakeCoverFactory final : public CoverWindowFactory {
public:
    std::vector<std::shared_ptr<FakeCoverRecord>> made;

    [[nodiscard]] std::unique_ptr<CoverWindow> makeCover(const CoverViewState& state) override {
        auto record = std::make_shared<FakeCoverRecord>();
        record->madeWith = state;
        record->heldKeys = state.heldKeys;
        made.push_back(record);
        return std::make_unique<FakeCover>(record);
    }
};

} // namespace ScreenWipeMode::Testing
