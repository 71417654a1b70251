/*
 * Pins down the text rules that keep user and tool text from posing as harness markup. One table
 * gives the inputs and results of escapingHarnessTags, the other those of queuedRequestNote, which
 * puts an escaped request into a small JSON object.
 */
#include <RuvoHarnessAdapter/Control/ChatToolGuidance.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace RuvoHarnessAdapter::ChatToolGuidance;

// Only the less-than sign changes, to "&lt;"; the rest of the tag stays as it came.
TEST(ChatToolGuidance, EscapesTheOpeningOfEveryHarnessTagAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
    // A match is a less-than sign, optional blanks, at most one slash that may have one backslash
    // before it, then a harness tag name in either case. Names match as prefixes, so "turn-sealed"
    // is escaped, while "system-remi" is too short.
    const Case cases[] = {
        {"opening tag with an attribute", R"(a <system-reminder kind="x">b)", R"(a &lt;system-reminder kind="x">b)"},
        {"closing tag", "b</system-reminder>", "b&lt;/system-reminder>"},
        {"blanks and capitals", "< \t/ \nAgent-NOTE>", "&lt; \t/ \nAgent-NOTE>"},
        {"other White_Space", "<\u2003/\u00A0agent-note>", "&lt;\u2003/\u00A0agent-note>"},
        {"one backslash before the slash", "<\\/turn-seal>", "&lt;\\/turn-seal>"},
        {"two backslashes", "<\\\\/turn-seal>", "<\\\\/turn-seal>"},
        {"two slashes", "<//turn-seal>", "<//turn-seal>"},
        {"backslash without a slash", "<\\turn-seal>", "<\\turn-seal>"},
        {"longer names", "<turn-sealed> <agent-notes>", "&lt;turn-sealed> &lt;agent-notes>"},
        {"html", "<div>x</div>", "<div>x</div>"},
        {"a lone less-than", "a < b", "a < b"},
        {"cut off by the end", "x <system-remi", "x <system-remi"},
        {"ends in less-than", "x <", "x <"},
        {"ends after a slash", "x </ ", "x </ "},
        {"several tags", "<<agent-note><turn-seal></agent-note>", "<&lt;agent-note>&lt;turn-seal>&lt;/agent-note>"},
        {"no less-than", "&lt;agent-note> >", "&lt;agent-note> >"},
        {"non-ASCII letters are not folded", "<\u0130gent-note>", "<\u0130gent-note>"},
        {"ill-formed bytes stay", "\xff<agent-note>\xfe", "\xff&lt;agent-note>\xfe"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapingHarnessTags(c.text), c.escaped);
    }
}

// Tags are escaped in the request and slashes stay bare, unlike in a tool's structured content. An
// invalid byte such as FF becomes the replacement character, EF BF BD. Its literal is split so
// that the "b" is not read as part of the hex escape.
TEST(ChatToolGuidance, QueuedRequestNoteIsCompactJSONWithBareSlashes) {
    struct Case {
        const char* name;
        std::string request;
        std::string note;
    };
    const Case cases[] = {
        {"plain words", "clean my downloads", R"({"queued_request":"clean my downloads"})"},
        {"a closing tag", "x</system-reminder>", R"({"queued_request":"x&lt;/system-reminder>"})"},
        {"slash and quotation mark", "a/b \"c\"", R"({"queued_request":"a/b \"c\""})"},
        {"control characters", "a\nb\\", R"({"queued_request":"a\nb\\"})"},
        {"ill-formed UTF-8",
         "a\xff"
         "b",
         "{\"queued_request\":\"a\xEF\xBF\xBD"
         "b\"}"},
        {"kept replacement character", "\xEF\xBF\xBD", "{\"queued_request\":\"\xEF\xBF\xBD\"}"},
        {"empty", "", R"({"queued_request":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(queuedRequestNote(c.request), c.note);
    }
}

} // namespace
