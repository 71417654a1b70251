#pragma once

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <DXRedux/CaseMiddleware.hpp>

#include <memory>

namespace RuvoApplication {

/// The store's link to the confirmation-card service; it registers no cases yet.
class ConfirmationCardMiddleware final : public DXRedux::CaseMiddleware<AssistantState> {
public:
    explicit ConfirmationCardMiddleware(std::shared_ptr<ConfirmationCardService> cards) : cards_(std::move(cards)) {}

private:
    const std::shared_ptr<ConfirmationCardService> cards_;
};

} // namespace RuvoApplication
