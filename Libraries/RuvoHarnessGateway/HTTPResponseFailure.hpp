#pragma once

#include <RuvoHarness/Model/APIHTTPFailure.hpp>

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoHarnessGateway {

/// How a transport reports an HTTP error status: the status, body text and headers of the answer.
class HTTPResponseFailure final : public Platform::Core::Error {
public:
    explicit HTTPResponseFailure(RuvoHarness::APIHTTPFailure failure) : failure_(std::move(failure)) {}

    [[nodiscard]] const RuvoHarness::APIHTTPFailure& failure() const { return failure_; }
    /// "HTTP <status>: <body>".
    [[nodiscard]] std::string description() const override {
        return "HTTP " + std::to_string(failure_.status) + ": " + failure_.body;
    }

private:
    RuvoHarness::APIHTTPFailure failure_;
};

} // namespace RuvoHarnessGateway
