#pragma once

#include <ScreenWipeMode/Common/Sources/Input/InputSuppressionHostType.hpp>

namespace ScreenWipeMode {

/// The inert host: it keeps the presentation options it is given and does nothing else.
class NoApplicationHost final : public InputSuppressionHostType {
public:
    [[nodiscard]] PresentationOptions presentationOptions() const override { return presentationOptions_; }
    void setPresentationOptions(PresentationOptions options) override { presentationOptions_ = options; }
    void activate() override {}
    void setPrimaryCover(CoverWindow*) override {}
    void hideCursor() override {}
    void unhideCursor() override {}

private:
    PresentationOptions presentationOptions_ = 0;
};

} // namespace ScreenWipeMode
