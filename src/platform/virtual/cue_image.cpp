// Cue sheets, read with libcue: a track starts at its INDEX 01 within its
// data file, the files follow one another on the disc, and PREGAP/POSTGAP
// silence lies between them.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The leak checker is told to ignore libcue's own leaks; GCC says it runs
// AddressSanitizer with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TW_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TW_LEAK_CHECKED 1
#endif
#endif
#if defined(TW_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/base/base_internal.h"
#include "platform/virtual/cd_text_packs.h"
#include "platform/virtual/cue_library.h"
#include "platform/virtual/data_files.h"
#include "platform/virtual/disc_image.h"
#include "platform/virtual/sheet_encoding.h"

namespace
{

constexpr uint32_t kBytesPerFrame = 2352;

// libcue reports syntax errors on standard error by itself, character by
// character; the caller gives one line instead, so its chatter is held back.
class QuietStderr
{
  public:
    QuietStderr()
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr &) = delete;
    QuietStderr &operator=(const QuietStderr &) = delete;

  private:
    int saved_ = -1;
};

// The frames one data file holds on the disc.
bool FileFrames(const std::string &path, bool wave, uint32_t *frames, std::string *problem)
{
    uint64_t bytes = 0;
    if (!DataFileBytes(path, wave, &bytes, problem))
        return false;
    const uint64_t count = bytes / kBytesPerFrame;
    if (count > kMaxDiscFrames) {
        *problem = "data file '" + path + "' is longer than a disc can be";
        return false;
    }
    *frames = static_cast<uint32_t>(count);
    return true;
}

std::string SheetDirectory(const char *path)
{
    std::string p(path);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

bool Exists(const std::string &path)
{
    struct stat st {
    };
    return stat(path.c_str(), &st) == 0;
}

// The entry of `folder` named `part` in any letter case: the name itself
// when it exists, else the first such entry in byte order.
bool FindInFolder(const std::string &folder, const std::string &part, std::string *found)
{
    if (part.empty() || part == "." || part == "..") {
        *found = part;
        return !part.empty();
    }
    if (Exists(folder + part)) {
        *found = part;
        return true;
    }
    DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    bool any = false;
    while (const dirent *entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0 &&
            (!any || std::strcmp(entry->d_name, found->c_str()) < 0)) {
            *found = entry->d_name;
            any = true;
        }
    }
    closedir(dir);
    return any;
}

// The path of `relative` below `folder` (empty or ending in '/'), each part
// in whatever letter case it exists in; false when a part is missing.
bool FindPath(std::string folder, const std::string &relative, std::string *path)
{
    size_t at = 0;
    while (at <= relative.size()) {
        size_t slash = relative.find('/', at);
        if (slash == std::string::npos)
            slash = relative.size();
        const std::string part = relative.substr(at, slash - at);
        at = slash + 1;
        if (part.empty())
            continue;
        std::string found;
        if (!FindInFolder(folder, part, &found))
            return false;
        folder += found;
        if (slash < relative.size())
            folder += '/';
    }
    *path = folder;
    return true;
}

// The data file a sheet names, found as its owner would expect: the name as
// written; with '\' as the folder separator that Windows rippers write; with
// each part in another letter case where the written one is missing (sheets
// move between systems); and at last the file name alone beside the sheet.
// The name as written when none of them exists.
std::string FindDataFile(const std::string &directory, const std::string &name)
{
    const std::string written = name[0] == '/' ? name : directory + name;
    if (Exists(written))
        return written;
    std::string converted = name;
    for (char &c : converted)
        if (c == '\\')
            c = '/';
    // "C:/Music/..." names a place on another system: only its file name helps.
    const bool windowsDrive = converted.size() >= 3 && converted[1] == ':' && converted[2] == '/';
    std::string found;
    if (!windowsDrive &&
        (converted[0] == '/' ? FindPath("/", converted, &found) : FindPath(directory, converted, &found)))
        return found;
    const size_t slash = converted.rfind('/');
    if (slash != std::string::npos && FindPath(directory, converted.substr(slash + 1), &found))
        return found;
    return written;
}

// What libcue takes for a blank: space and every control character but LF.
bool IsCueBlank(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u == ' ' || (u < 0x20 && u != '\n') || u == 0x7f;
}

struct FileEntry {
    std::string name;
    bool wave;
};

// The FILE lines of the sheet in order, with their type; libcue gives a
// track's file name but not the file's type.
std::vector<FileEntry> FileLines(const std::string &text)
{
    std::vector<FileEntry> files;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 5, "FILE ") != 0)
            continue;
        std::string rest = line.substr(start + 5);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
            rest.pop_back();
        size_t typeStart = rest.find_last_of(" \t");
        std::string type = typeStart == std::string::npos ? std::string() : rest.substr(typeStart + 1);
        for (char &c : type)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        files.push_back({rest.substr(0, typeStart == std::string::npos ? 0 : typeStart), type == "WAVE"});
    }
    return files;
}

// The TRACK lines of the sheet. libcue keeps at most 99 tracks and lets each
// further one overwrite the last, saying so only on standard error, so a
// sheet with more is caught by counting them here. libcue ends lines only at
// LF, takes every other control character for a blank and skips what it
// does not know, even glued to the keyword ("x TRACK", "xTRACK", "TRACKx02"):
// a line counts when any word outside quotes holds TRACK, unless the line is
// a remark or a text (TITLE "...", FILE ...), so that no sheet libcue reads
// as more than 99 tracks gets past.
size_t TrackLines(const std::string &text)
{
    constexpr std::array<std::string_view, 10> kTextKeywords = {
        "REM",     "TITLE", "PERFORMER",  "SONGWRITER", "FILE",
        "CATALOG", "ISRC",  "CDTEXTFILE", "COMPOSER",   "MESSAGE"};
    const auto contains = [](std::string_view word, std::string_view what) {
        for (size_t at = 0; at + what.size() <= word.size(); ++at)
            if (strncasecmp(word.data() + at, what.data(), what.size()) == 0)
                return true;
        return false;
    };
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        bool first = true, quoted = false, track = false;
        for (size_t at = pos; at < eol && !track;) {
            while (at < eol && IsCueBlank(text[at]))
                ++at;
            const size_t start = at;
            while (at < eol && (quoted || !IsCueBlank(text[at]))) {
                if (text[at] == '"')
                    quoted = !quoted;
                ++at;
            }
            const std::string_view word(text.data() + start, at - start);
            if (word.empty())
                break;
            if (first && std::any_of(kTextKeywords.begin(), kTextKeywords.end(), [&](std::string_view k) {
                    return word.size() == k.size() && strncasecmp(word.data(), k.data(), k.size()) == 0;
                }))
                break;
            first = false;
            track = word.front() != '"' && contains(word, "TRACK");
        }
        count += track ? 1 : 0;
        pos = eol + 1;
    }
    return count;
}

// The value of the sheet's CATALOG line, which libcue reads but does not give.
std::string CatalogLine(const std::string &text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line.substr(start, 8) != "CATALOG ")
            continue;
        line.remove_prefix(start + 8);
        const size_t a = line.find_first_not_of(" \t\"");
        if (a == std::string_view::npos)
            return {};
        line.remove_prefix(a);
        return std::string(line.substr(0, line.find_first_of(" \t\r\"")));
    }
    return {};
}

std::string Unquote(std::string name)
{
    size_t a = name.find_first_not_of(" \t");
    name = a == std::string::npos ? std::string() : name.substr(a);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

std::string TextOf(const CueLibrary *cue, Cdtext *cdtext, Pti kind)
{
    const char *text = cdtext != nullptr ? cue->cdtext_get(kind, cdtext) : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

// The PERFORMER and TITLE lines of the disc and of each track.
CueTexts CueTextsOf(const CueLibrary *cue, Cd *cd, int ntrack)
{
    CueTexts texts;
    texts.performer = TextOf(cue, cue->cd_get_cdtext(cd), PTI_PERFORMER);
    texts.title = TextOf(cue, cue->cd_get_cdtext(cd), PTI_TITLE);
    for (int i = 1; i <= ntrack; ++i) {
        Cdtext *cdtext = cue->track_get_cdtext(cue->cd_get_track(cd, i));
        texts.trackPerformers.push_back(TextOf(cue, cdtext, PTI_PERFORMER));
        texts.trackTitles.push_back(TextOf(cue, cdtext, PTI_TITLE));
    }
    return texts;
}

} // namespace

bool LoadCueSheet(const char *path, VirtualDisc *disc, std::string *problem)
{
    // A cue sheet is a few lines: one of a mebibyte or more is none.
    constexpr size_t kMaxCueSheet = (1u << 20) - 1;
    std::vector<char> bytes;
    if (!twbase::ReadSmallFile(path, kMaxCueSheet, bytes)) {
        *problem = errno == EFBIG ? std::string("too large for a cue sheet")
                   : twbase::IsNotRegularFileError(errno)
                       ? std::string("is not a regular file")
                       : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    // Read as UTF-8 from here on, whatever the sheet was written in.
    const std::string text = SheetTextAsUtf8(std::string_view(bytes.data(), bytes.size()));
    if (TrackLines(text) > 99) {
        *problem = "the cue sheet names more than 99 tracks";
        return false;
    }
    const CueLibrary *cue = OpenCueLibrary(problem);
    if (cue == nullptr)
        return false;

    Cd *cd = nullptr;
    {
        QuietStderr quiet;
#if defined(TW_LEAK_CHECKED)
        // libcue drops its half-built disc when a sheet fails to parse; that
        // small leak is the library's, not ours.
        __lsan_disable();
#endif
        cd = cue->cue_parse_string(text.c_str());
#if defined(TW_LEAK_CHECKED)
        __lsan_enable();
#endif
    }
    if (!cd) {
        *problem = "is not a valid cue sheet";
        return false;
    }
    const int ntrack = cue->cd_get_ntrack(cd);
    if (ntrack < 1 || ntrack > 99) {
        cue->cd_delete(cd);
        *problem = ntrack < 1 ? "the cue sheet names no track" : "the cue sheet names more than 99 tracks";
        return false;
    }

    std::vector<FileEntry> files = FileLines(text);
    const std::string directory = SheetDirectory(path);
    VirtualDisc result;
    result.firstTrack = 1;
    result.lastTrack = static_cast<uint8_t>(ntrack);

    uint64_t fileStart = 0; // where the current file begins on the disc (without lead-in)
    uint64_t silence = 0;   // PREGAP and POSTGAP frames so far, not held in any file
    uint32_t currentFrames = 0;
    const char *currentName = nullptr;
    size_t fileIndex = 0;
    CueTexts texts = CueTextsOf(cue, cd, ntrack);
    bool ok = true;
    for (int i = 1; i <= ntrack && ok; ++i) {
        Track *track = cue->cd_get_track(cd, i);
        const char *name = cue->track_get_filename(track);
        if (!name || !*name) {
            *problem = "track " + std::to_string(i) + " has no data file";
            ok = false;
            break;
        }
        if (!currentName || std::strcmp(name, currentName) != 0) {
            if (currentName)
                fileStart += currentFrames;
            currentName = name;
            bool wave = false;
            // Match the FILE line that introduced this name, in order.
            while (fileIndex < files.size() && Unquote(files[fileIndex].name) != name)
                ++fileIndex;
            if (fileIndex < files.size())
                wave = files[fileIndex++].wave;
            ok = FileFrames(FindDataFile(directory, name), wave, &currentFrames, problem);
            if (!ok)
                break;
        }
        long index1 = cue->track_get_index(track, 1);
        if (index1 < 0) {
            *problem = "track " + std::to_string(i) + " has no INDEX 01";
            ok = false;
            break;
        }
        // libcue counts an INDEX 00 stretch as the pregap too; only a pregap
        // without INDEX 00 is silence that the file does not hold.
        long pre = cue->track_get_zero_pre(track);
        if (pre > 0 && cue->track_get_index(track, 0) < 0)
            silence += static_cast<uint64_t>(pre);
        if (static_cast<uint64_t>(index1) >= currentFrames) {
            *problem = "track " + std::to_string(i) + " starts beyond the end of its data file";
            ok = false;
            break;
        }
        uint64_t start = fileStart + static_cast<uint64_t>(index1) + silence + 150;
        result.trackStarts.push_back(
            static_cast<uint32_t>(start > kMaxDiscFrames ? kMaxDiscFrames + 1 : start));
        result.trackControl.push_back(cue->track_get_mode(track) == MODE_AUDIO ? 0 : 4);
        const char *isrc = cue->track_get_isrc(track);
        result.isrcs.emplace_back(isrc != nullptr ? isrc : "");
        long post = cue->track_get_zero_post(track);
        if (post > 0)
            silence += static_cast<uint64_t>(post);
    }
    result.catalog = CatalogLine(text);
    SheetCdText cdText = EncodeSheetText(texts, result.firstTrack);
    result.cdText = std::move(cdText.reply);
    if (!cdText.exact)
        result.imageText = std::move(texts);
    cue->cd_delete(cd);
    if (!ok)
        return false;
    uint64_t leadOut = fileStart + currentFrames + silence + 150;
    result.leadOut = static_cast<uint32_t>(leadOut > kMaxDiscFrames ? kMaxDiscFrames + 1 : leadOut);
    if (!CheckDisc(result, problem))
        return false;
    *disc = std::move(result);
    return true;
}
