#pragma once

#include <RuvoDomain/Contracts/ChatStorageType.hpp>
#include <RuvoDomain/Contracts/HarnessChatStorageType.hpp>
#include <RuvoDomain/Contracts/MessageStorageType.hpp>
#include <RuvoDomain/Contracts/ReplyFeedbackStorageType.hpp>

namespace RuvoDomain {

/// The chat storage as one object; callers hold it by the narrowest of its four interfaces.
class AppStorageType : public ChatStorageType,
                       public HarnessChatStorageType,
                       public MessageStorageType,
                       public ReplyFeedbackStorageType {};

} // namespace RuvoDomain
