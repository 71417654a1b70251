#pragma once

#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <optional>
#include <string>
#include <variant>

namespace RuvoDesignKit::CardFooter {

/// Where a card's content came from, drawn as an app icon.
class SourceIcon {
public:
    /// The icon of the application with that identifier.
    [[nodiscard]] static SourceIcon appIcon(std::string bundleIdentifier) {
        return SourceIcon(Kind::appIcon, std::move(bundleIdentifier));
    }
    /// The application's icon, else the maker's store client's.
    [[nodiscard]] static SourceIcon quorviVendorAppIcon(std::string bundleIdentifier) {
        return SourceIcon(Kind::quorviVendorAppIcon, std::move(bundleIdentifier));
    }

    enum class Kind { appIcon, quorviVendorAppIcon };
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    friend bool operator==(const SourceIcon&, const SourceIcon&) = default;

private:
    SourceIcon(Kind kind, std::string bundleIdentifier) : kind_(kind), bundleIdentifier_(std::move(bundleIdentifier)) {}
    Kind kind_;
    std::string bundleIdentifier_;
};

/// A caption with a symbol.
class ActionCaption {
public:
    ActionCaption(SFSymbol symbol, std::string text) : symbol_(symbol), text_(std::move(text)) {}
    [[nodiscard]] SFSymbol symbol() const { return symbol_; }
    [[nodiscard]] const std::string& text() const { return text_; }
    friend bool operator==(const ActionCaption&, const ActionCaption&) = default;

private:
    SFSymbol symbol_;
    std::string text_;
};

/// The footer's left part: the content's source, or a caption.
class Left {
public:
    struct Source {
        std::string name;
        std::optional<SourceIcon> icon;
        bool showLink = false;
        friend bool operator==(const Source&, const Source&) = default;
    };

    [[nodiscard]] static Left source(std::string name, std::optional<SourceIcon> icon, bool showLink) {
        return Left(Source{std::move(name), std::move(icon), showLink});
    }
    [[nodiscard]] static Left actionCaption(SFSymbol symbol, std::string text) {
        return Left(ActionCaption(symbol, std::move(text)));
    }

    /// The source, when this is one.
    [[nodiscard]] const Source* sourceValue() const { return std::get_if<Source>(&value_); }
    /// The caption, when this is one.
    [[nodiscard]] const ActionCaption* actionCaptionValue() const { return std::get_if<ActionCaption>(&value_); }
    friend bool operator==(const Left&, const Left&) = default;

private:
    explicit Left(std::variant<Source, ActionCaption> value) : value_(std::move(value)) {}
    std::variant<Source, ActionCaption> value_;
};

} // namespace RuvoDesignKit::CardFooter
