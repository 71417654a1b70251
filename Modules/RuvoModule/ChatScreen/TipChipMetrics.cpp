/*
 * Sizes a tip chip: a 50.2 label gives 51 + 32 = 83.
 */
#include <RuvoModule/ChatScreen/TipChipMetrics.hpp>

#include <cmath>

namespace RuvoModule {

double tipWidth(double textWidth) {
    return std::ceil(textWidth) + tipChipHorizontalPadding;
}

} // namespace RuvoModule
