/*
 * Codes the window form as a one-key union and back, and keeps it in the view environment under a
 * single key whose default is companion. The setter compares with the current reading first, so
 * its result tells the caller whether the form changed.
 */
#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Foundation/UnionCoding.hpp>

namespace RuvoDesignKit {

using namespace Platform::Foundation;

void WindowForm::encode(Encoder& encoder) const {
    if (classic_) {
        encodeUnionCase(encoder, "classic").encode("isFull", full_);
    } else {
        (void)encodeUnionCase(encoder, "companion");
    }
}

WindowForm WindowForm::decode(const Decoder& decoder) {
    const auto unionCase = decodeUnionCase(decoder, {"companion", "classic"}, "WindowForm");
    // The index follows the order of the names passed above, so 1 means classic; reorder them and
    // this test must change too.
    if (unionCase.index == 1) {
        return classic(unionCase.payload.decode<bool>("isFull"));
    }
    return companion();
}

const Platform::Views::EnvironmentKey<WindowForm> WindowFormKey::key{"RuvoDesignKit.windowForm",
                                                                     WindowForm::companion()};

WindowForm windowForm(const Platform::Views::EnvironmentValues& environment) {
    return environment.get(WindowFormKey::key);
}

bool setWindowForm(Platform::Views::EnvironmentValues& environment, WindowForm form) {
    if (environment.get(WindowFormKey::key) == form) {
        return false;
    }
    environment.set(WindowFormKey::key, form);
    return true;
}

} // namespace RuvoDesignKit
