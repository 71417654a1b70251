#pragma once

#include <RuvoDomain/ChatStorageType.hpp>
#include <RuvoDomain/HarnessChatStorageType.hpp>
#include <RuvoDomain/MessageStorageType.hpp>
#include <RuvoDomain/ReplyFeedbackStorageType.hpp>

namespace RuvoDomain {

/// The chat storage as one object; callers hold it by the narrowest of its four interfaces.
class AppStorageType : public ChatStorageType,
                       public HarnessChatStorageType,
                       public MessageStorageType,
                       public ReplyFeedbackStorageType {};

} // namespace RuvoDomain
