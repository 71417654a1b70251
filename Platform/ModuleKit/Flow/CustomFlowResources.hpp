#pragma once

#include <Platform/ModuleKit/Tagged.hpp>
#include <Platform/ModuleKit/Texts/CommonModuleImageFactory.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::ModuleKit {

/// A custom flow's identifier ("email-cleanup").
using FlowID = Tagged<FlowIDTag, std::string>;

/// What the tool bench's search matches a custom flow by.
struct CustomFlowSearchPayload {
    std::string title;
    std::string description;
    std::string moduleName;
    std::vector<std::string> sharedKeywords;
    std::vector<std::string> flowKeywords;
    std::string searchKeywords;

    /// Matches nothing.
    [[nodiscard]] static CustomFlowSearchPayload empty() { return {}; }
    friend bool operator==(const CustomFlowSearchPayload&, const CustomFlowSearchPayload&) = default;
};

/// A custom flow's tool card, its members in the host's order.
struct CustomFlowResources {
    std::string title;
    std::string description;
    std::optional<ModuleImage> icon;
    CustomFlowSearchPayload searchPayload;
    std::string buttonTitle;
    /// Whether the card stands among the host's featured tools.
    bool isFeatured = false;
    /// The card's badge text, asked at every drawing; none shows no badge.
    std::function<std::optional<std::string>()> badgeText;
    /// Whether the card shows its new-item dot, asked at every drawing.
    std::function<bool()> showsNewIndicator;
    /// The text of the alert shown when the user leaves the running flow, and its confirm button.
    std::optional<std::string> backAlertMessage;
    std::optional<std::string> backAlertConfirm;

    /// The record for a flow the provider does not know: no texts, no image, no badge.
    [[nodiscard]] static CustomFlowResources empty() { return {}; }
    [[nodiscard]] bool isEmpty() const { return title.empty() && description.empty() && !icon; }
};

/// Gives the tool card of the custom flows it knows.
class CustomFlowResourceProviderType {
public:
    virtual ~CustomFlowResourceProviderType() = default;

    [[nodiscard]] virtual CustomFlowResources resources(const FlowID& flowID) const = 0;
};

/// The texts of the screen shown when a scan found nothing: title, subtitle and the button's title.
struct EmptyScanConfig {
    std::string title;
    std::string subtitle;
    std::string buttonTitle;
    friend bool operator==(const EmptyScanConfig&, const EmptyScanConfig&) = default;
};

} // namespace Platform::ModuleKit
