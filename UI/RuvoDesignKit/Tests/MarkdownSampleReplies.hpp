#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace RuvoDesignKitTests {

/// Reply shapes the assistant streams: lists, fences of both kinds, tables, CR LF, combining marks and emoji.
inline std::vector<std::string> sampleReplies() {
    const std::string ticks = "```";
    return {
        "Here is what I found:\n\n- Caches: 1.2 GB\n- Logs: 300 MB\n  - old ones\n- Trash\n\nShall I clean them?",
        "Steps:\n1. Open the app\n2. Click **Scan**\n3. Review\n\nThen:\n\n* done\n+ also\n",
        "Code:\n\n" + ticks + "sh\nrm -rf ~/Library/Caches/x\n\n- not a list\n" + ticks + "\n\nAfter the fence.",
        "~~~~\n" + ticks + "\ninside\n~~~~\n\nText with `code` and [a link](https://example.com/a b).",
        "| Name | Size |\n|:-----|-----:|\n| Caches | 1 GB |\n| Logs | 2 MB |\n\nTotal: **3 GB**",
        "Line one\r\nLine two\r\n\r\n- item\r\n- item two\r\n",
        "Caf\u00E9 e\u0301t\u00E9 \U0001F469\u200D\U0001F4BB \U0001F1EB\U0001F1F7\n\n- \u00E9l\u00E8ve\n- "
        "na\u0308ive\n\nFin _now_",
        "Footnote[^1] here.\n\n[^1]: The note.\n\n    indented code\n\nText 2. two\n2. not a list\n1. list\n",
        "Emphasis *open and __strong\n\n![img](path/to/im",
        "",
    };
}

struct LongReply {
    const char* name;
    std::string text;
};

/// Replies of at least `size` bytes as long listings come: an intro line, then one list, one table of sizes or one
/// fenced block with blank lines in it; or paragraphs, a mix of them, and rows of two- to four-byte characters.
inline std::vector<LongReply> longReplies(std::size_t size) {
    const auto grown = [size](std::string text, auto&& row) {
        for (int index = 0; text.size() < size; ++index) {
            text += row(std::to_string(index));
        }
        return text;
    };
    return {
        {"a list",
         grown("Here are the files:\n\n", [](const std::string& i) { return "- ~/c/" + i + "/cache.bin\n"; })},
        {"a table",
         grown("Sizes:\n\n| # | Item | Size | Path |\n|---|---|---|---|\n",
               [](const std::string& i) { return "| " + i + " | item-" + i + " | 4 MB | ~/c/" + i + " |\n"; })},
        {"a fence", grown("Code:\n\n```\n", [](const std::string& i) { return "ls ~/c/" + i + "\n\n"; })},
        {"paragraphs", grown("",
                             [](const std::string& i) {
                                 return "Paragraph " + i +
                                        " says what the cleaner found there, line by line,\nas a model writes it.\n\n";
                             })},
        {"a mix", grown("",
                        [](const std::string& i) {
                            return "Found " + i + ":\n\n- a\n- b\n\n| x |\n|---|\n| " + i + " |\n\n```sh\nls " + i +
                                   "\n```\n\n";
                        })},
        {"multi-byte rows",
         grown("| Name |\n|---|\n",
               [](const std::string& i) { return "| caf\u00E9 \u6587\u4EF6 \U0001F44B " + i + " |\n"; })},
    };
}

} // namespace RuvoDesignKitTests
