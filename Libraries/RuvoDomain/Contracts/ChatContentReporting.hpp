#pragma once

#include <RuvoDomain/Contracts/ChatContentEvent.hpp>

namespace RuvoDomain {

/// The hook through which a use case reports turns and answers. `report` is called on the use case's executor, so
/// it returns promptly and does slow work elsewhere.
class ChatContentReporting {
public:
    virtual ~ChatContentReporting() = default;

    virtual void report(const ChatContentEvent& event) = 0;
};

} // namespace RuvoDomain
