#pragma once

namespace Platform::Views {

enum class LayoutDirection { leftToRight, rightToLeft };

} // namespace Platform::Views
