#include <RuvoDesignKit/Tokens/UIConstants.hpp>

namespace RuvoDesignKit {

Platform::Views::Animation ruvoSpring() {
    return Platform::Views::Animation::spring(0.5, 0.9, 0.1);
}

} // namespace RuvoDesignKit
