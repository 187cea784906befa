// Opening a disc image: which reader takes it, and the raw CD-TEXT file
// beside it.
#include "platform/virtual/disc_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/base_internal.h"
#include "platform/virtual/cd_text_packs.h"

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The one-line form's line is the first that is neither blank nor a '#'
// comment, and it starts with a number.
bool LooksLikeOneLineToc(std::string_view text)
{
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        return (line.front() >= '0' && line.front() <= '9') || line.front() == '-' || line.front() == '+';
    }
    return false;
}

// cdrdao files start, after blanks and "//" comments, with one of the words
// that can open them.
bool LooksLikeCdrdaoToc(std::string_view text)
{
    for (;;) {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        if (!text.starts_with("//"))
            break;
        const size_t eol = text.find('\n');
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    }
    size_t end = 0;
    while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') || text[end] == '_'))
        ++end;
    const std::string_view word = text.substr(0, end);
    if (end < text.size() && !IsBlank(text[end]) && text[end] != '{' && text[end] != '/' && text[end] != '"')
        return false;
    for (const std::string_view opener :
         {"CD_DA", "CD_ROM", "CD_ROM_XA", "CD_I", "CATALOG", "CD_TEXT", "TRACK"})
        if (word == opener)
            return true;
    return false;
}

std::string DirectoryOf(const char *path)
{
    const std::string p(path);
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

bool LoadImage(const char *path, VirtualDisc *disc, std::string *problem)
{
    std::string_view name(path);
    if (name.size() >= 4) {
        std::string ext(name.substr(name.size() - 4));
        for (char &c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".cue")
            return LoadCueSheet(path, disc, problem);
    }
    // TOC files are small; refuse anything that cannot be one rather than
    // read a large file into memory.
    constexpr size_t kMaxTocFile = 1 << 20;
    std::vector<char> text;
    if (!twbase::ReadSmallFile(path, kMaxTocFile, text)) {
        *problem = errno == EFBIG ? std::string("too large for a TOC file")
                   : twbase::IsNotRegularFileError(errno)
                       ? std::string("is not a regular file")
                       : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    return ParseTocFile(std::string_view(text.data(), text.size()), DirectoryOf(path), disc, problem);
}

} // namespace

bool ParseTocFile(std::string_view text, const std::string &directory, VirtualDisc *disc,
                  std::string *problem)
{
    if (LooksLikeOneLineToc(text))
        return ParseTocText(text, disc, problem);
    if (LooksLikeCdrdaoToc(text))
        return ParseCdrdaoToc(text, directory, disc, problem);
    *problem = "is neither a one-line TOC file (\"first last leadout offset...\") nor a cdrdao TOC file "
               "(CD_DA, CD_ROM, CD_ROM_XA, CATALOG, CD_TEXT or TRACK first)";
    return false;
}

bool LoadDiscTable(const char *path, VirtualDisc *disc, std::string *problem)
{
    return LoadImage(path, disc, problem);
}

void ServeCdTextFile(const char *path, VirtualDisc *disc)
{
    // A raw CD-TEXT file is served as a drive would: damaged packs, several
    // blocks and other character codes as they are, bare packs behind the
    // header they lack. Anything a reply's 16-bit length cannot carry is no
    // such file; the disc is still read, without it, and the user is told why.
    // One open tells whether there is such a file at all.
    const std::string cdt = CdTextFileFor(path);
    std::vector<char> bytes;
    if (!twbase::ReadSmallFile(cdt.c_str(), 0xFFFF + 2, bytes)) {
        if (errno == ENOENT || errno == ENOTDIR || twbase::IsNotRegularFileError(errno))
            return;
        const std::string why = errno == EFBIG ? std::string("larger than 64 KiB") : std::strerror(errno);
        std::fprintf(stderr, "%s: the CD-TEXT file %s was not read (%s); the disc is read without it.\n",
                     path, cdt.c_str(), why.c_str());
        return;
    }
    disc->cdText = CdTextFileReply(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // What the file holds replaces what the image says, text included.
    disc->imageText.reset();
}

bool LoadDiscImage(const char *path, VirtualDisc *disc, std::string *problem)
{
    if (!LoadDiscTable(path, disc, problem))
        return false;
    ServeCdTextFile(path, disc);
    return true;
}

std::string_view DiscCatalogNumber(const VirtualDisc &disc)
{
    return disc.catalog;
}

std::string_view TrackIsrc(const VirtualDisc &disc, uint8_t track)
{
    if (track < disc.firstTrack || track > disc.lastTrack)
        return {};
    const size_t index = static_cast<size_t>(track - disc.firstTrack);
    return index < disc.isrcs.size() ? std::string_view(disc.isrcs[index]) : std::string_view();
}
