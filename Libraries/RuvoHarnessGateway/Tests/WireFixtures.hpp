#pragma once

#include <RuvoHarness/Model/ContentBlock.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// What the wire tests share: the recorded fixtures below Tests/Fixtures, the peer scripts below Tests/Peers and the
// message builders of the request tests.
namespace WireFixtures {

using Role = RuvoHarness::ConversationMessage::Role;
using Object = RuvoHarness::JSONValue::Object;

inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string fixturePath(const std::string& name) {
    return std::string(RUVO_TEST_DIR) + "/Fixtures/" + name;
}

/// The bytes of a recorded fixture.
inline std::string fixture(const std::string& name) {
    return readFile(fixturePath(name));
}

/// The bytes of a recorded event stream, `<name>.sse`.
inline std::string sseFixture(const std::string& name) {
    return fixture(name + ".sse");
}

inline const std::string peers = std::string(RUVO_TEST_DIR) + "/Peers";

/// What `command` prints, when it exits with 0.
inline std::optional<std::string> run(const std::string& command) {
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

inline RuvoHarness::ConversationMessage message(Role role, std::vector<RuvoHarness::ContentBlock> content) {
    return RuvoHarness::ConversationMessage(role, std::move(content));
}

inline RuvoHarness::ContentBlock text(std::string value) {
    return RuvoHarness::TextBlock{std::move(value)};
}

} // namespace WireFixtures
