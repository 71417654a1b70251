#pragma once

#include <RuvoApplication/Store/AssistantState.hpp>

#include <DXRedux/StoreFunctions.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>

namespace RuvoApplication {

/// The chat block of the store's root reducer: `SelectChat`, `ChatActivated`, `UpdateTurn`, `SubmitQuery` and
/// `ChatDeleted`, in that order. `now` stamps the request a submission queues behind a running cleanup.
[[nodiscard]] DXRedux::Reducer<AssistantState>
chatReducer(std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now);

} // namespace RuvoApplication
