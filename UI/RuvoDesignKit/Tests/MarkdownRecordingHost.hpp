#pragma once

#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit::Testing {

using Platform::Views::Rect;

/// Records what placement asks of a host, in order.
class RecordingHost final : public MarkdownContentHost {
public:
    std::vector<std::string> calls;
    // Runs on a manual clock, so fade steps do not fall due through real time passing.
    MarkdownRevealFade fade{std::make_shared<Platform::Concurrency::ManualClock>()};
    std::shared_ptr<MarkdownContentLayout> installed;
    bool decorated = false;
    bool chromed = false;
    // Starts with one rectangle, so that a call which sets an empty list leaves a visible change.
    std::vector<Rect> interactiveRects{{1, 1, 1, 1}};
    // Input for selectionToKeep: the ranges the host claims are selected at that moment.
    std::vector<MarkdownTextRange> selected;
    // Handed out as the adopter identity; assigning a new object makes the host answer as a
    // different adopter.
    std::shared_ptr<int> identity = std::make_shared<int>(0);
    Platform::Views::Size size;
    // Counts requests without running a pass; a test calls layout() itself when it wants one.
    int needsLayout = 0;
    Callback onLayout;
    Callback onWindowLoss;
    Callback onWindowGain;

    /// A layout pass.
    void layout() {
        // The callback is empty until placement registers one, and calling an empty std::function
        // would throw.
        if (onLayout) {
            onLayout();
        }
    }

    std::shared_ptr<void> adopterIdentity() const override { return identity; }
    Platform::Views::Size bounds() const override { return size; }
    bool hasWindow() const override { return true; }
    bool isInLiveResize() const override { return false; }
    void setNeedsLayout() override { ++needsLayout; }
    void setOnLayout(Callback callback) override { onLayout = std::move(callback); }
    void setOnWindowLoss(Callback callback) override { onWindowLoss = std::move(callback); }
    void setOnWindowGain(Callback callback) override { onWindowGain = std::move(callback); }
    void setOnSelection(std::function<void(const std::optional<MarkdownSelection>&)>) override {}
    const std::shared_ptr<MarkdownContentLayout>& installedLayout() const override { return installed; }
    std::optional<MarkdownCarriedSelection> selectionToKeep(const MarkdownContentLayout* old,
                                                            const MarkdownContentLayout& next) const override {
        // The interface declares this method const, so the cast is needed to log the call. It is
        // well defined as long as the host object itself was not created const.
        const_cast<RecordingHost*>(this)->calls.push_back("selectionToKeep");
        // Applies the real selection rule to `selected`, so tests see true outcomes and not canned
        // ones. The qualified name is required because the member of the same name hides the free
        // function. Before the first install `old` is null, and null content is passed on.
        return RuvoDesignKit::selectionToKeep(true, old ? &old->content() : nullptr, next.content(), selected, false);
    }
    void setInstalledLayout(std::shared_ptr<MarkdownContentLayout> layout) override {
        calls.push_back("setInstalledLayout");
        installed = std::move(layout);
    }
    MarkdownRevealFade& revealFade() override {
        // Asking for the fade is logged as well, so a test can tell where in the sequence
        // placement reached for it.
        calls.push_back("revealFade");
        return fade;
    }
    Platform::Views::ColorScheme effectiveColorScheme() const override { return Platform::Views::ColorScheme::light; }
    void removeTextView() override { calls.push_back("removeTextView"); }
    void insertTextView(const std::shared_ptr<MarkdownContentLayout>&, MarkdownTextDelegate*) override {
        calls.push_back("insertTextView");
    }
    void restoreSelection(const std::optional<MarkdownCarriedSelection>& selection) override {
        // The entry tells whether a selection was carried over, but not which one.
        calls.push_back(selection ? "restoreSelection(kept)" : "restoreSelection(none)");
    }
    bool hadDecorations() const override { return decorated; }
    void setDecorations(const std::shared_ptr<MarkdownContentLayout>&, const MarkdownLayoutMetrics&) override {
        calls.push_back("setDecorations");
    }
    // Stored without an entry in `calls`; tests read the flag itself.
    void setHadDecorations(bool had) override { decorated = had; }
    bool hadChrome() const override { return chromed; }
    void setChrome(const std::shared_ptr<MarkdownContentLayout>&, const MarkdownStyle&) override {
        calls.push_back("setChrome");
    }
    void setHadChrome(bool had) override { chromed = had; }
    void setChromeInteractiveRects(std::vector<Rect> rects) override {
        calls.push_back("setChromeInteractiveRects");
        interactiveRects = std::move(rects);
    }
    void applyLayerFrames() override { calls.push_back("applyLayerFrames"); }
};

} // namespace RuvoDesignKit::Testing
