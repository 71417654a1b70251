#include <RuvoDesignKit/Editor/MarkdownConverter.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::Foundation::JSONValue;

const std::string peers = std::string(RUVO_TEST_DIR) + "/Peers";

std::optional<std::string> runPeer(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, read);
    }
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string withoutZeroWidthSpaces(std::string text) {
    for (std::size_t found = text.find("\u200B"); found != std::string::npos; found = text.find("\u200B")) {
        text.erase(found, 3);
    }
    return text;
}

/// The heading, quote, list and emphasis structure of one parsed text: per block with any of them, its containers
/// and its emphasis spans. Plain paragraphs (the U+200B ones among them) carry none and are left out. With
/// `asTheEditorKeepsIt`, what the editor does not keep is left out too: headings of other levels than 2, and italic
/// inside a quote, whose text is italic as a whole.
std::vector<std::string> structure(const JSONValue& blocks, bool asTheEditorKeepsIt) {
    std::vector<std::string> found;
    for (const auto& block : *blocks.arrayValue()) {
        const auto& object = *block.objectValue();
        std::string line;
        bool quote = false;
        for (const auto& name : *object.find("containers")->arrayValue()) {
            const std::string& container = *name.stringValue();
            quote = quote || container == "quote";
            if (!asTheEditorKeepsIt || container[0] != 'h' || container == "h2") {
                line += container + " ";
            }
        }
        for (const auto& span : *object.find("emphasis")->arrayValue()) {
            const std::string& emphasis = *span.stringValue();
            if (!asTheEditorKeepsIt || !quote || !emphasis.starts_with("emph:")) {
                line += "[" + withoutZeroWidthSpaces(emphasis) + "]";
            }
        }
        if (!line.empty()) {
            found.push_back(line);
        }
    }
    return found;
}

TEST(MarkdownConverterPeer, TheWrittenMarkdownHasTheInputsStructureForCommonMark) {
    if (!runPeer("command -v node >/dev/null 2>&1 && echo yes") ||
        !std::filesystem::exists(peers + "/node_modules/commonmark")) {
        GTEST_SKIP() << "Node.js or the peer packages are missing (npm ci --prefix " << peers << ")";
    }
    const std::vector<std::string> inputs = {
        "**bold** *it*",
        "a\n\nb",
        "## Title",
        "# A\n\n### C",
        "1. a\n2. b",
        "1. a\n\n2. b",
        "1. a\n\n## H\n\n1. b",
        "- a\n\n1. b\n\n- c",
        "> *it* **b** c",
        "a -- b",
        "2 * 3",
        "#tag",
        "- **bold** item\n- *it* item",
        "## **Bold** title",
    };
    const RuvoDesignKit::MarkdownConverter converter;
    std::vector<std::string> texts;
    for (const auto& input : inputs) {
        texts.push_back(input);
        texts.push_back(converter.convert(converter.convert(input)));
    }
    const auto file = std::filesystem::temp_directory_path() / ("editor-peer-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << "[";
        for (std::size_t index = 0; index < texts.size(); ++index) {
            out << (index ? "," : "") << jsonString(texts[index]);
        }
        out << "]";
    }
    const auto printed = runPeer("cd '" + peers + "' && node block-structure.mjs < '" + file.string() + "'");
    std::filesystem::remove(file);
    ASSERT_TRUE(printed);
    const auto parsed = Platform::Foundation::JSONReader::read(*printed);
    ASSERT_TRUE(parsed.arrayValue());
    ASSERT_EQ(parsed.arrayValue()->size(), texts.size());
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        EXPECT_EQ(structure((*parsed.arrayValue())[2 * index], true),
                  structure((*parsed.arrayValue())[2 * index + 1], false))
            << inputs[index] << " written as " << texts[2 * index + 1];
    }
}

} // namespace
