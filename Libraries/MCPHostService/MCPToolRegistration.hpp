#pragma once

#include <MCPHostService/MCPJSONValue.hpp>
#include <MCPHostService/MCPToolCall.hpp>
#include <MCPHostService/MCPToolResponse.hpp>

#include <functional>
#include <memory>
#include <string>

namespace MCPHostService {

/// One tool as offered to a host: how it is listed and the handler that runs its calls. No equality, as it holds
/// a function.
class MCPToolRegistration {
public:
    /// Runs one call to its end and answers; never throws (failures are responses with `isError`). Blocking, and
    /// callable from any thread, for several calls at once.
    using Handler = std::function<MCPToolResponse(const MCPToolCall& call)>;

    /// `handler` must not be empty; every copy of the registration shares it.
    MCPToolRegistration(std::string name, std::string description, MCPJSONValue inputSchema, bool readOnlyHint,
                        bool destructiveHint, Handler handler)
        : name_(std::move(name)), description_(std::move(description)), inputSchema_(std::move(inputSchema)),
          readOnlyHint_(readOnlyHint), destructiveHint_(destructiveHint),
          handler_(std::make_shared<const Handler>(std::move(handler))) {}

    /// The name the tool is listed and called under.
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    /// What the tool does, for the model or agent.
    [[nodiscard]] const std::string& description() const noexcept { return description_; }
    /// The JSON Schema object of the arguments.
    [[nodiscard]] const MCPJSONValue& inputSchema() const noexcept { return inputSchema_; }
    /// The tool does not change its environment.
    [[nodiscard]] bool readOnlyHint() const noexcept { return readOnlyHint_; }
    /// The tool may make destructive changes.
    [[nodiscard]] bool destructiveHint() const noexcept { return destructiveHint_; }
    [[nodiscard]] const Handler& handler() const noexcept { return *handler_; }

private:
    std::string name_;
    std::string description_;
    MCPJSONValue inputSchema_;
    bool readOnlyHint_;
    bool destructiveHint_;
    std::shared_ptr<const Handler> handler_;
};

} // namespace MCPHostService
