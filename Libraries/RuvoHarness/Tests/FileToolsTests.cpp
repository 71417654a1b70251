/*
 * Runs the read, write and edit tools on real files in a work folder and compares the exact
 * success text or failure value they return. The fixture keeps one folder and one session for a
 * whole test, so what an earlier call recorded decides what a later edit may do. Files put
 * straight into the folder bypass the session and count as unread until a read succeeds or the
 * test records one by hand. Bad input shows up in two ways: as a failure inside the outcome, or as
 * an exception for malformed arguments and refused formats.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Tools/EditTool.hpp>
#include <RuvoHarness/Tools/ReadTool.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>
#include <RuvoHarness/Tools/WriteTool.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace RuvoHarness {
namespace {

using namespace Testing;
using Testing::Kind;

// Binary mode brings line ends and a missing last newline back exactly as stored. A file that
// cannot be opened also gives an empty string, so an empty result does not prove that the file
// exists.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each test makes its own, so its session starts with nothing read. The tools are temporaries
// built anew for each call; what links one call to the next is the session in `parts` and the
// files on disk.
struct Files {
    WorkFolder folder;
    ContextParts parts;

    // Relative `file_path` values in the tests resolve against this folder.
    Files() { parts.cwd = folder.path(); }

    // Const although a read is recorded: the session is reached through a pointer, so its record
    // can change while the fixture itself stays const.
    ToolOutcome read(JSONValue::Object arguments) const { return ReadTool().execute(arguments, parts.context()); }
    ToolOutcome write(const std::string& path, const std::string& content) const {
        return WriteTool().execute({{"file_path", path}, {"content", content}}, parts.context());
    }
    // Takes the raw arguments, so that a test can leave a field out or give it the wrong type.
    ToolOutcome edit(JSONValue::Object arguments) const { return EditTool().execute(arguments, parts.context()); }
};

TEST(ReadToolTests, NumbersTheLinesOfTheWindow) {
    const Files files;
    std::string ten;
    for (int i = 1; i <= 10; ++i) {
        ten += "line " + std::to_string(i) + "\n";
    }
    files.folder.write("ten.txt", ten);
    files.folder.write("empty.txt", "");
    files.folder.write("ab.txt", "a\nb\n");
    files.folder.write("crlf.txt", "a\r\nb");

    struct Case {
        JSONValue::Object arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{{"file_path", "empty.txt"}}, "     1\t"},
        {{{"file_path", "ab.txt"}}, "     1\ta\n     2\tb\n     3\t"},
        {{{"file_path", "crlf.txt"}}, "     1\ta\r\n     2\tb"},
        {{{"file_path", "ten.txt"}, {"offset", 3}, {"limit", 2}}, "     3\tline 3\n     4\tline 4"},
        {{{"file_path", "ten.txt"}, {"offset", 5.0}, {"limit", 1}}, "     5\tline 5"},
        {{{"file_path", "ten.txt"}, {"offset", 0}, {"limit", 0}}, "     1\tline 1"},
        {{{"file_path", "ten.txt"}, {"offset", -7}, {"limit", -1}}, "     1\tline 1"},
        {{{"file_path", "ten.txt"}, {"offset", "3"}, {"limit", 1}}, "     1\tline 1"},
        {{{"file_path", "ten.txt"}, {"offset", 2.5}, {"limit", 1}}, "     1\tline 1"},
        {{{"file_path", "ten.txt"}, {"offset", 10}, {"limit", 9223372036854775807}}, "    10\tline 10\n    11\t"},
        {{{"file_path", "ten.txt"}, {"offset", 12}}, ""},
        {{{"file_path", files.folder / "ab.txt"}, {"offset", 2}}, "     2\tb\n     3\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(successText(files.read(c.arguments)), c.expected);
    }
    // A read past the end still counts as a read.
    EXPECT_TRUE(files.parts.session->hasRead(files.folder / "ten.txt"));
    // The calls named the files relatively, but the session is asked by full path: the record
    // holds resolved paths.
    EXPECT_TRUE(files.parts.session->hasRead(files.folder / "empty.txt"));
}

TEST(ReadToolTests, LongFilesStopAt2000LinesAndWideNumbersAreNotCut) {
    const Files files;
    std::string many;
    // Enough lines to reach number 1000000, whose seven digits no longer fit the six-column
    // padding.
    for (int i = 0; i < 1000001; ++i) {
        many += "x\n";
    }
    files.folder.write("many.txt", many);
    const std::string first = successText(files.read({{"file_path", "many.txt"}}));
    // Without a limit 2000 lines come back, joined by newlines with none after the last, which
    // makes 1999.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1999);
    EXPECT_EQ(successText(files.read({{"file_path", "many.txt"}, {"offset", 1000000}, {"limit", 1}})), "1000000\tx");
}

TEST(ReadToolTests, RefusesMissingFilesDocumentFormatsAndUnreadableText) {
    const Files files;
    // The content is plain text, so a refusal can come only from the extension.
    for (const char* name : {"photo.PNG", "scan.pdf", "clip.mov", "deck.pptx", "logo.svg", "doc.docx", "a.rtf",
                             "song.mp3", "sheet.xlsx"}) {
        files.folder.write(name, "not really");
    }
    // "photo.PNG" shows that an upper-case extension is refused too, and that the message repeats
    // it as spelled.
    const std::pair<const char*, const char*> refused[] = {
        {"photo.PNG", "Can't read .PNG files. Tool supports plain-text files only."},
        {"scan.pdf", "Can't read .pdf files. Tool supports plain-text files only."},
        {"clip.mov", "Can't read .mov files. Tool supports plain-text files only."},
        {"deck.pptx", "Can't read .pptx files. Tool supports plain-text files only."},
        {"logo.svg", "Can't read .svg files. Tool supports plain-text files only."},
        {"doc.docx", "Can't read .docx files. Tool supports plain-text files only."},
        {"a.rtf", "Can't read .rtf files. Tool supports plain-text files only."},
        {"song.mp3", "Can't read .mp3 files. Tool supports plain-text files only."},
        {"sheet.xlsx", "Can't read .xlsx files. Tool supports plain-text files only."},
    };
    for (const auto& [name, message] : refused) {
        // A refused format is thrown, unlike a missing or undecodable file, which is returned as a
        // failure in the outcome.
        try {
            (void)files.read({{"file_path", name}});
            ADD_FAILURE() << name;
        } catch (const ReadTool::Failure& failure) {
            EXPECT_EQ(failure.description(), message);
        }
        // A refusal leaves no record, so it cannot open the way for an edit.
        EXPECT_FALSE(files.parts.session->hasRead(files.folder / name));
    }
    // Source code and unknown or missing extensions are read as text.
    for (const char* name : {"main.ts", "notes.md", "Makefile", "data.qqq", "style.css", "lib.rs"}) {
        files.folder.write(name, "text");
        EXPECT_EQ(successText(files.read({{"file_path", name}})), "     1\ttext") << name;
    }

    // Existence is checked before the extension: a missing .png is reported as not found, not as a
    // refused format.
    EXPECT_EQ(failureOf(files.read({{"file_path", "nope/missing.png"}})),
              ToolResultFailure(Kind::notFound, "File not found: " + (files.folder / "nope/missing.png"), false));
    // The .doc extension is not refused by name, so the file is opened and fails only when its
    // bytes are decoded.
    files.folder.write("old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(failureOf(files.read({{"file_path", "old.doc"}})),
              ToolResultFailure(Kind::unknown,
                                "Failed to read " + (files.folder / "old.doc") + ": The file is not valid UTF-8 text",
                                true));
    std::filesystem::create_directory(files.folder.path() / "folder.d");
    EXPECT_EQ(
        failureOf(files.read({{"file_path", "folder.d"}})),
        ToolResultFailure(Kind::unknown, "Failed to read " + (files.folder / "folder.d") + ": Is a directory", true));
    EXPECT_FALSE(files.parts.session->hasRead(files.folder / "folder.d"));
    // A missing or mistyped path throws, while a mistyped offset above was merely passed over.
    EXPECT_THROW((void)files.read({}), ToolArgumentError);
    EXPECT_THROW((void)files.read({{"file_path", 3}}), ToolArgumentError);
}

TEST(WriteToolTests, WritesAtomicallyAndRecordsTheFile) {
    const Files files;
    struct Case {
        std::string content;
        std::string report;
    };
    // Sizes are in bytes, so "é" counts 2. Lines are newlines plus one: empty content has 1 line
    // and "one\ntwo\n" has 3.
    const Case cases[] = {
        {"", "Wrote 0 bytes (1 lines) to "},
        {"one\ntwo", "Wrote 7 bytes (2 lines) to "},
        {"one\ntwo\n", "Wrote 8 bytes (3 lines) to "},
        {"é", "Wrote 2 bytes (1 lines) to "},
    };
    // All cases share one path, so later writes replace an existing file. Going from 8 bytes to 2
    // shows that no tail of the longer content remains.
    const std::string path = files.folder / "p";
    for (const auto& c : cases) {
        EXPECT_EQ(successText(files.write("p", c.content)), c.report + path);
        EXPECT_EQ(contents(path), c.content);
    }
    EXPECT_TRUE(files.parts.session->hasRead(path));

    // Parent folders are not created; the write fails and leaves nothing behind.
    EXPECT_EQ(failureOf(files.write("missing/p", "x")),
              ToolResultFailure(Kind::unknown,
                                "Failed to write " + (files.folder / "missing/p") + ": No such file or directory",
                                true));
    EXPECT_FALSE(std::filesystem::exists(files.folder.path() / "missing"));
    // The content is checked before anything is created, so no file "bad" appears.
    EXPECT_EQ(failureOf(files.write("bad", "\xFF")),
              ToolResultFailure(Kind::validationFailure, "Content is not valid UTF-8", true));
    EXPECT_FALSE(std::filesystem::exists(files.folder.path() / "bad"));
    // Nothing but the written file is left in the folder.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(files.folder.path()), std::filesystem::directory_iterator()),
        1);
}

// The order of the steps matters: each edit works on the text left by the one before, and failed
// edits must leave it unchanged.
TEST(EditToolTests, ReplacesExactTextInFilesReadThisSession) {
    const Files files;
    // Written through the folder and not the write tool, so the session does not know the file
    // yet.
    const std::string path = files.folder.write("code.txt", "alpha beta alpha\n");
    const auto editing = [&](const char* oldString, const char* newString, bool all) {
        return files.edit(
            {{"file_path", "code.txt"}, {"old_string", oldString}, {"new_string", newString}, {"replace_all", all}});
    };
    // "beta" occurs exactly once, so only the missing read can make this fail.
    EXPECT_EQ(failureOf(editing("beta", "gamma", false)),
              ToolResultFailure(Kind::validationFailure,
                                "Edit requires that " + path + " has been Read in this session first", true));
    (void)files.read({{"file_path", "code.txt"}});

    EXPECT_EQ(failureOf(editing("alpha", "omega", false)),
              ToolResultFailure(Kind::validationFailure,
                                "old_string matches 2 locations in " + path +
                                    "; pass replace_all: true or include more context to make it unique",
                                true));
    // One read is enough for several edits; a successful edit does not call for another read.
    EXPECT_EQ(successText(editing("beta", "gamma", false)), "Edited " + path + " (1 replacement)");
    EXPECT_EQ(successText(editing("alpha", "omega", true)), "Edited " + path + " (2 replacements)");
    EXPECT_EQ(contents(path), "omega gamma omega\n");
    // An empty `old_string` counts as not found instead of matching at every position.
    EXPECT_EQ(failureOf(editing("", "x", false)),
              ToolResultFailure(Kind::notFound, "old_string not found in " + path, true));
    EXPECT_EQ(failureOf(editing("zeta", "x", true)),
              ToolResultFailure(Kind::notFound, "old_string not found in " + path, true));
    // "gone" neither exists nor was read, so this message shows that equal strings are refused
    // before either is checked.
    EXPECT_EQ(failureOf(files.edit({{"file_path", "gone"}, {"old_string", "a"}, {"new_string", "a"}})),
              ToolResultFailure(Kind::validationFailure, "old_string and new_string must differ", true));
}

TEST(EditToolTests, CountsWithoutOverlapAndEditsWhatWriteMade) {
    const Files files;
    const std::string path = files.folder / "aaa";
    (void)files.write("aaa", "aaa");
    // "aa" fits "aaa" at positions 0 and 1, but the two overlap and count as one match. Replacing
    // the first leaves "b" plus the last "a". No read came before: the write alone made the file
    // editable, here under its full path.
    EXPECT_EQ(successText(files.edit({{"file_path", path}, {"old_string", "aa"}, {"new_string", "b"}})),
              "Edited " + path + " (1 replacement)");
    EXPECT_EQ(contents(path), "ba");

    const std::string binary = files.folder.write("bin", "\xFF\xFE");
    // Recorded by hand to get past the read requirement and reach the decoding failure.
    files.parts.session->recordRead(binary);
    EXPECT_EQ(
        failureOf(files.edit({{"file_path", "bin"}, {"old_string", "a"}, {"new_string", "b"}})),
        ToolResultFailure(Kind::unknown, "Failed to read " + binary + ": The file is not valid UTF-8 text", true));
    EXPECT_THROW((void)files.edit({{"file_path", "aaa"}, {"old_string", 1}, {"new_string", "b"}}), ToolArgumentError);
    // Both fields are at fault here, and the message shows that `file_path` is looked at first.
    try {
        (void)files.edit({{"old_string", 1}});
        ADD_FAILURE();
    } catch (const ToolArgumentError& error) {
        EXPECT_EQ(error.description(), "Missing required field: file_path");
    }
}

} // namespace
} // namespace RuvoHarness
