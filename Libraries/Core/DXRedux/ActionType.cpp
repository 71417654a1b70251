/*
 * Defines the virtual destructor once; code using actions must link it.
 */
#include <DXRedux/ActionType.hpp>

namespace DXRedux {

ActionType::~ActionType() = default;

} // namespace DXRedux
