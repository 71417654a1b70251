#pragma once

namespace RuvoDesignKit {

/// How a rounded rectangle's corners bend: circular arcs, or the continuous curve that eases from the straight
/// edge into the bend.
enum class RoundedCornerStyle { circular, continuous };

} // namespace RuvoDesignKit
