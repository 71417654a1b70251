#pragma once

#include <QFont>

namespace RuvoComponents {

/// The system font (the application's font) at `pointSize` and `weight`: the cards draw at explicit sizes.
[[nodiscard]] QFont cardSystemFont(double pointSize, QFont::Weight weight = QFont::Normal);

} // namespace RuvoComponents
