#pragma once

namespace Platform::Views {

enum class ColorScheme { light, dark };

} // namespace Platform::Views
