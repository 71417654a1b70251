#include <RuvoDesignKit/Markdown/OpenURLAction.hpp>

namespace RuvoDesignKit {

const Platform::Views::EnvironmentKey<OpenURLAction> openURL{"RuvoDesignKit.openURL", OpenURLAction()};

} // namespace RuvoDesignKit
