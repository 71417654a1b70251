/*
 * Builds the shared fade on the first call and returns that same object afterwards.
 */
#include <RuvoModule/Input/RuvoInputMotion.hpp>

namespace RuvoModule {

const Platform::Views::Animation& RuvoInputMotion::fade() {
    static const auto animation = Platform::Views::Animation::easeOut(0.12);
    return animation;
}

} // namespace RuvoModule
