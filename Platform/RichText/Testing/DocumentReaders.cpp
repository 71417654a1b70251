#include <Platform/RichText/Testing/DocumentReaders.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>

namespace Platform::RichText::Testing {

namespace {

constexpr std::string_view outlineScript = R"(import html.parser, sys
class Outline(html.parser.HTMLParser):
    def handle_starttag(self, tag, attrs):
        print('<' + ' '.join([tag] + [f'{k}={v}' for k, v in attrs]) + '>')
    def handle_endtag(self, tag):
        print('</' + tag + '>')
    def handle_data(self, data):
        if data.strip():
            print('text: ' + data)
parser = Outline()
parser.feed(open(sys.argv[1], encoding='utf-8').read())
parser.close()
)";

/// A folder of its own for one reader run, removed afterwards.
class Scratch {
public:
    Scratch() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("ruvo-document-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::filesystem::path write(const std::string& name, std::string_view contents) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

private:
    std::filesystem::path path_;
};

std::string quoted(const std::filesystem::path& path) {
    // Our own temporary paths: digits and plain names only.
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted.push_back('\'');
    return quoted;
}

std::optional<std::string> run(const std::string& command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    std::array<char, 4096> buffer{};
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        output.append(buffer.data(), read);
    }
    return output;
}

/// "&#N;" references of UTF-16 units put back as UTF-8.
std::string resolvedReferences(const std::string& text) {
    static const std::regex reference("&#([0-9]+);");
    std::string out;
    std::size_t last = 0;
    char32_t high = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), reference); match != std::sregex_iterator();
         ++match) {
        out.append(text, last, static_cast<std::size_t>(match->position()) - last);
        last = static_cast<std::size_t>(match->position() + match->length());
        const auto unit = static_cast<char32_t>(std::stoul((*match)[1].str()));
        if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit < 0xE000 && high) {
            Platform::Foundation::Unicode::appendScalar(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        } else {
            Platform::Foundation::Unicode::appendScalar(out, unit);
        }
        high = 0;
    }
    out.append(text, last);
    return out;
}

} // namespace

std::optional<std::string> htmlOutline(std::string_view html) {
    const Scratch scratch;
    const auto script = scratch.write("outline.py", outlineScript);
    const auto input = scratch.write("input.html", html);
    return run("python3 " + quoted(script) + " " + quoted(input) + " 2>/dev/null");
}

std::optional<std::string> rtfPlainText(std::string_view rtf) {
    std::ifstream textTags("/usr/share/unrtf/text.conf", std::ios::binary);
    if (!textTags) {
        return std::nullopt;
    }
    std::stringstream tags;
    tags << textTags.rdbuf() << "\nunisymbol_print\n\t&#%;\n";
    const Scratch scratch;
    const auto config = scratch.write("textunicode.conf", tags.str());
    const auto input = scratch.write("input.rtf", rtf);
    auto output = run("unrtf -P " + quoted(config.parent_path()) + " -t textunicode " + quoted(input) + " 2>/dev/null");
    if (!output) {
        return std::nullopt;
    }
    // The banner ends with the body's dashed rule.
    const std::string rule = "-----------------\n";
    if (const auto body = output->find(rule); body != std::string::npos) {
        output->erase(0, body + rule.size());
    }
    return resolvedReferences(*output);
}

} // namespace Platform::RichText::Testing
