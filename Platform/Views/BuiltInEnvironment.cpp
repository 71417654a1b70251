#include <Platform/Views/BuiltInEnvironment.hpp>

namespace Platform::Views {

const EnvironmentKey<ColorScheme> BuiltInEnvironment::colorScheme{"colorScheme", ColorScheme::light};
const EnvironmentKey<bool> BuiltInEnvironment::isEnabled{"isEnabled", true};
const EnvironmentKey<LayoutDirection> BuiltInEnvironment::layoutDirection{"layoutDirection",
                                                                          LayoutDirection::leftToRight};
const EnvironmentKey<double> BuiltInEnvironment::displayScale{"displayScale", 1.0};

} // namespace Platform::Views
