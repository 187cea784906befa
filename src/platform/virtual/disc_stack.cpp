// Reading a disc stack's list of images.
#include "platform/virtual/disc_stack.h"

#include <cerrno>
#include <cstring>

#include "platform/base/base_internal.h"

namespace
{

// Returns a view into the caller's text, so that text must outlive it. Stripping '\r' lets lists
// with CRLF line ends work, as the caller splits at '\n' only.
std::string_view Trimmed(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

} // namespace

// Compares the last six characters with ASCII capitals folded, so "a.DISCS" matches. A path that
// is nothing but ".discs" does not.
bool IsDiscStackName(std::string_view path)
{
    constexpr std::string_view kSuffix = ".discs";
    if (path.size() <= kSuffix.size())
        return false;
    const std::string_view end = path.substr(path.size() - kSuffix.size());
    for (size_t i = 0; i < kSuffix.size(); ++i) {
        const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] + 32) : end[i];
        if (c != kSuffix[i])
            return false;
    }
    return true;
}

bool ReadDiscStack(const char *path, std::vector<std::string> *images, std::string *problem)
{
    // A list of names: anything larger is no stack.
    constexpr size_t kMaxStackFile = 1 << 20;
    std::vector<char> bytes;
    if (!twbase::ReadSmallFile(path, kMaxStackFile, bytes)) {
        *problem = errno == EFBIG ? std::string("too large for a disc stack")
                                  : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    const std::string_view whole(bytes.data(), bytes.size());
    const std::string_view self(path);
    const size_t slash = self.rfind('/');
    // Keeps the trailing slash so names can be appended directly: "/m/a.discs" gives "/m/".
    // Without a slash the folder is empty and relative names stay as written.
    const std::string folder =
        slash == std::string_view::npos ? std::string() : std::string(self.substr(0, slash + 1));
    // Cleared only once the file has been read; a failed read leaves the caller's list as it was.
    images->clear();
    size_t at = 0;
    while (at < whole.size()) {
        size_t eol = whole.find('\n', at);
        // A last line without a newline ends at the end of the text; `at` then passes the size and
        // the loop stops.
        if (eol == std::string_view::npos)
            eol = whole.size();
        const std::string_view line = Trimmed(whole.substr(at, eol - at));
        at = eol + 1;
        // Tested after trimming, so an indented '#' also starts a comment, while one later in the
        // line belongs to the name.
        if (line.empty() || line.front() == '#')
            continue;
        images->push_back(line.front() == '/' ? std::string(line) : folder + std::string(line));
    }
    if (images->empty()) {
        *problem = "is a disc stack that lists no disc image";
        return false;
    }
    return true;
}
