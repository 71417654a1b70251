#pragma once

#include <string>

namespace MCPHostServiceBench {

// A cleanup tree of 10 categories, 100 groups each and 9 rows per group: 10,010 nodes, about 2 MB of JSON.
inline std::string cleanupTreeText() {
    std::string text = R"({"kind":"junk","scan_id":"S1","categories":[)";
    int node = 0;
    for (int category = 0; category < 10; ++category) {
        text += category ? "," : "";
        text += R"({"id":"c)" + std::to_string(category) + R"(","title":"System Junk","path":"/Users/alice/Library",)";
        text += R"("size":123456789,"share":0.25,"selected":true,"groups":[)";
        for (int group = 0; group < 100; ++group) {
            text += group ? "," : "";
            text += R"({"id":"g)" + std::to_string(++node) + R"(","title":"Caches de l’app Café","selected":false,)";
            text += R"("path":"/Users/alice/Library/Caches/com.example.app)" + std::to_string(node) + R"(",)";
            text += R"("size":4567890,"rows":[)";
            for (int row = 0; row < 9; ++row) {
                text += row ? "," : "";
                text += R"({"id":"r)" + std::to_string(++node) + R"(","name":"cache-)" + std::to_string(row);
                text += R"(.db","path":"/Users/alice/Library/Caches/com.example.app)" + std::to_string(node);
                text += R"(/Cache.noindex/data-)" + std::to_string(row) + R"(.db","size":)" + std::to_string(node * 97);
                text += R"(,"modified":"2024-05-01T12:30:00Z","kind":"file","selected":true,"tags":["cache","safe"]})";
            }
            text += "]}";
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

} // namespace MCPHostServiceBench
