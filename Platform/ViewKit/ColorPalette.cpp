#include <Platform/ViewKit/ColorPalette.hpp>

#include <Platform/Foundation/EmbeddedResources.hpp>

#include <algorithm>
#include <span>
#include <stdexcept>

namespace Platform::ViewKit {
namespace detail {
std::span<const Foundation::EmbeddedResource> kitResources();
} // namespace detail

namespace {

struct Row {
    std::string name;
    Color light;
    Color dark;
};

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

std::vector<Row> readTable() {
    const Foundation::EmbeddedResources resources(detail::kitResources());
    const auto text = resources.data("ColorPalette", "tsv");
    if (!text) {
        throw std::logic_error("the colour table ColorPalette.tsv is not embedded");
    }
    std::vector<Row> rows;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const auto line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fields = splitTabs(line);
        const auto light = fields.size() == 3 ? Color::fromHexText(fields[1]) : std::nullopt;
        const auto dark = fields.size() == 3 ? Color::fromHexText(fields[2]) : std::nullopt;
        if (!light || !dark) {
            throw std::logic_error("malformed colour table row: " + std::string(line));
        }
        rows.push_back({std::string(fields[0]), *light, *dark});
    }
    return rows;
}

const std::vector<Row>& table() {
    static const std::vector<Row> rows = readTable();
    return rows;
}

} // namespace

std::vector<ColorPalette> ColorPalette::all() {
    std::vector<ColorPalette> colors;
    for (const auto& row : table()) {
        colors.push_back(ColorPalette(row.name));
    }
    return colors;
}

Color ColorPalette::color(Views::ColorScheme scheme) const {
    const auto& rows = table();
    const auto found = std::ranges::find(rows, name_, &Row::name);
    if (found == rows.end()) {
        throw std::logic_error("the colour table has no colour " + name_);
    }
    return scheme == Views::ColorScheme::dark ? found->dark : found->light;
}

} // namespace Platform::ViewKit
