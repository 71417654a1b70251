#pragma once

#include <RuvoHarness/Model/ModelVendor.hpp>
#include <RuvoHarness/Model/WireModelID.hpp>

#include <cstddef>
#include <cstdint>

namespace RuvoHarness {

/// The model a request names: its vendor, the identifier the wire sends and its context window in tokens.
class Model {
public:
    Model(ModelVendor vendor, WireModelID wireModelID, std::int64_t contextWindow)
        : vendor_(std::move(vendor)), wireModelID_(std::move(wireModelID)), contextWindow_(contextWindow) {}

    [[nodiscard]] const ModelVendor& vendor() const { return vendor_; }
    [[nodiscard]] const WireModelID& wireModelID() const { return wireModelID_; }
    [[nodiscard]] std::int64_t contextWindow() const { return contextWindow_; }

    friend bool operator==(const Model&, const Model&) = default;

private:
    ModelVendor vendor_;
    WireModelID wireModelID_;
    std::int64_t contextWindow_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::Model> {
    std::size_t operator()(const RuvoHarness::Model& model) const noexcept;
};
