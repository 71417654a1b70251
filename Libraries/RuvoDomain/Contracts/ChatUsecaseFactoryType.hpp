#pragma once

#include <RuvoDomain/Contracts/ChatUsecaseType.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <memory>

namespace RuvoDomain {

/// Makes the use case of a chat; the owner keeps one per chat.
class ChatUsecaseFactoryType {
public:
    virtual ~ChatUsecaseFactoryType() = default;

    [[nodiscard]] virtual std::shared_ptr<ChatUsecaseType> makeUsecase(const Phantom<Chat, UUID>& chat) = 0;
};

} // namespace RuvoDomain
