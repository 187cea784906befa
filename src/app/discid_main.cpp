// trackwright-discid: reads the disc in a drive or disc image exactly as the
// window's "Read in CD!" does and prints its identifier line, or the entry
// file the writer makes for it. Standard output carries only that result;
// everything the drive functions say goes to standard error.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "catalog/catalog.h"
#include "common/utf8_text.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_reader.h"
#include "dbfile/entry_writer.h"
#include "disc/cd_text.h"
#include "disc/disc_codes.h"
#include "disc/disc_info.h"
#include "disc/musicbrainz_id.h"
#include "disc/read_disc.h"
#include "disc/toc_table.h"
#include "drive/drive_init.h"
#include "drive/drive_output.h"
#include "drive/scsi_transport.h"
#include "lookup/cddb_lookup.h"
#include "lookup/musicbrainz_lookup.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/startup.h"

namespace
{

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr const char *kProgram = "trackwright-discid";

constexpr const char *kUsage =
    "Usage: trackwright-discid [--unit N] [--xmcd[=standard] | --musicbrainz] DEVICE...\n"
    "       trackwright-discid [--unit N] --cdtext DEVICE...\n"
    "       trackwright-discid [--unit N] [--mcn] [--isrc] DEVICE...\n"
    "       trackwright-discid --lookup --email ADDRESS [--source=gnudb|musicbrainz|both]\n"
    "                          [--server URL] [--musicbrainz-server URL] [--xmcd=standard] DEVICE\n"
    "\n"
    "Reads the audio CD in DEVICE and prints its CD database identifier line:\n"
    "  discid ntracks offset1 ... offsetN seconds\n"
    "(the identifier in 8 hexadecimal digits, each track's start in frames of\n"
    "1/75 s counted with the 2-second lead-in, and the lead-out in seconds).\n"
    "\n"
    "DEVICE is a drive's device node (/dev/sr0, /dev/sg1), a disc image (a TOC\n"
    "file of either kind or a cue sheet), or a device name such as a1ide.device,\n"
    "which stands for the drive /dev/sr<N>. A name that is neither an existing\n"
    "file nor such a device name is refused. Several DEVICEs give one result\n"
    "each, in order.\n"
    "\n"
    "  --unit N   unit number for a device name (0 to 255; default 0)\n"
    "  --xmcd     print the xmcd entry file for the disc instead, with an empty\n"
    "             artist and title and every track titled \"Title Not Supplied!\"\n"
    "  --xmcd=standard\n"
    "             the same in the standard form that CD database readers\n"
    "             read (as ENTRYFORMAT=STANDARD writes it)\n"
    "  --musicbrainz\n"
    "             print the MusicBrainz disc identifier and, on a second line,\n"
    "             the link that submits the disc to MusicBrainz\n"
    "  --cdtext   print the disc's CD-TEXT, one KEY=value line each in UTF-8:\n"
    "             the disc's (TITLE=, PERFORMER=, SONGWRITER=, ...), then each\n"
    "             track's (TRACK01_TITLE=, ...); nothing for a disc without text\n"
    "  --mcn      print the disc's catalogue number (MCN, the UPC/EAN barcode)\n"
    "             as 13 digits on one line; nothing for a disc without a valid one\n"
    "  --isrc     print each track's ISRC, one \"<track number><TAB><ISRC>\" a line,\n"
    "             only for tracks with a valid one (after the MCN line with --mcn)\n"
    "  --lookup   ask gnudb and MusicBrainz about the disc and print their matches,\n"
    "             one a line, fields apart by a TAB:\n"
    "               musicbrainz <release id> <artist / title> <year>\n"
    "               gnudb <category>/<discid> <artist / title> (no year)\n"
    "             with --xmcd=standard, the first exact match as an entry\n"
    "  --email ADDRESS  your own e-mail address, sent with every request (needed)\n"
    "  --source=gnudb|musicbrainz|both  whom to ask (default: both)\n"
    "  --server URL     the CDDB server's cgi address (default: gnudb's)\n"
    "  --musicbrainz-server URL  the MusicBrainz web service (default:\n"
    "                   https://musicbrainz.org)\n"
    "  --timeout N      seconds to wait for each answer (1 to 300; default 10)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Drive diagnostics go to standard error. Exit status: 0 on success, 1 when\n"
    "a drive cannot be opened or holds no readable disc (the others are still\n"
    "read), 2 for bad usage.\n"
    "With --lookup: 0 with matches, 1 with none or when the lookup fails.\n";

struct Options {
    std::vector<const char *> devices;
    int32_t unit = 0;
    bool xmcd = false;
    bool standardForm = false;
    bool help = false;
    bool lookup = false;
    bool musicbrainz = false;
    bool cdText = false;
    bool mcn = false;
    bool isrc = false;
    const char *email = nullptr;
    const char *server = nullptr;
    const char *mbServer = nullptr;
    bool askGnudb = true;
    bool askMusicBrainz = true;
    int32_t timeout = 10;
    bool version = false;
};

// "--name VALUE" or "--name=VALUE": true when arg is the option, with its
// value in *value (null when it is missing).
bool ValueOption(std::string_view arg, std::string_view name, int argc, char **argv, int *i,
                 const char **value)
{
    if (arg == name) {
        *value = *i + 1 < argc ? argv[++*i] : nullptr;
        return true;
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        *value = argv[*i] + name.size() + 1;
        return true;
    }
    return false;
}

bool ParseUnit(std::string_view text, int32_t *unit)
{
    if (text.empty() || text.size() > 3)
        return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 255)
        return false;
    *unit = value;
    return true;
}

// False with a message on standard error for bad usage.
bool ParseOptions(int argc, char **argv, Options *options)
{
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        if (!endOfOptions && arg == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && (arg == "--help" || arg == "-h")) {
            options->help = true;
        } else if (!endOfOptions && arg == "--version") {
            options->version = true;
        } else if (!endOfOptions && arg == "--xmcd") {
            options->xmcd = true;
        } else if (!endOfOptions && arg == "--xmcd=standard") {
            options->xmcd = true;
            options->standardForm = true;
        } else if (!endOfOptions && arg == "--lookup") {
            options->lookup = true;
        } else if (!endOfOptions && arg == "--musicbrainz") {
            options->musicbrainz = true;
        } else if (!endOfOptions && arg == "--cdtext") {
            options->cdText = true;
        } else if (!endOfOptions && arg == "--mcn") {
            options->mcn = true;
        } else if (!endOfOptions && arg == "--isrc") {
            options->isrc = true;
        } else if (const char *value = nullptr;
                   !endOfOptions && (ValueOption(arg, "--email", argc, argv, &i, &value) ||
                                     ValueOption(arg, "--server", argc, argv, &i, &value) ||
                                     ValueOption(arg, "--musicbrainz-server", argc, argv, &i, &value) ||
                                     ValueOption(arg, "--source", argc, argv, &i, &value) ||
                                     ValueOption(arg, "--timeout", argc, argv, &i, &value))) {
            if (value == nullptr) {
                std::fprintf(stderr, "%s: %s needs a value\n", kProgram, argv[i]);
                return false;
            }
            if (arg.starts_with("--email"))
                options->email = value;
            else if (arg.starts_with("--server"))
                options->server = value;
            else if (arg.starts_with("--musicbrainz-server"))
                options->mbServer = value;
            else if (arg.starts_with("--source")) {
                const std::string_view source(value);
                if (source != "gnudb" && source != "musicbrainz" && source != "both") {
                    std::fprintf(stderr, "%s: source '%s' is none of gnudb, musicbrainz and both\n", kProgram,
                                 value);
                    return false;
                }
                options->askGnudb = source != "musicbrainz";
                options->askMusicBrainz = source != "gnudb";
            } else if (!ParseUnit(value, &options->timeout) || options->timeout < 1 ||
                       options->timeout > 300) {
                std::fprintf(stderr, "%s: timeout '%s' is not a number of seconds from 1 to 300\n", kProgram,
                             value);
                return false;
            }
        } else if (!endOfOptions && (arg == "--unit" || arg.starts_with("--unit="))) {
            std::string_view unitText;
            if (arg == "--unit") {
                if (i + 1 >= argc) {
                    std::fprintf(stderr, "%s: --unit needs a number\n", kProgram);
                    return false;
                }
                unitText = argv[++i];
            } else {
                unitText = arg.substr(7);
            }
            if (!ParseUnit(unitText, &options->unit)) {
                std::fprintf(stderr, "%s: unit '%.*s' is not a number from 0 to 255\n", kProgram,
                             static_cast<int>(unitText.size()), unitText.data());
                return false;
            }
        } else if (!endOfOptions && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "%s: unknown option '%s'\n", kProgram, argv[i]);
            return false;
        } else {
            options->devices.push_back(argv[i]);
        }
    }
    if (options->musicbrainz && (options->xmcd || options->lookup)) {
        std::fprintf(stderr, "%s: --musicbrainz goes with neither --xmcd nor --lookup\n", kProgram);
        return false;
    }
    if (options->cdText && (options->xmcd || options->lookup || options->musicbrainz)) {
        std::fprintf(stderr, "%s: --cdtext goes with none of --xmcd, --lookup and --musicbrainz\n", kProgram);
        return false;
    }
    if ((options->mcn || options->isrc) &&
        (options->xmcd || options->lookup || options->musicbrainz || options->cdText)) {
        std::fprintf(stderr,
                     "%s: --mcn and --isrc go with none of --xmcd, --lookup, --musicbrainz and --cdtext\n",
                     kProgram);
        return false;
    }
    if (!options->help && !options->version && options->devices.empty()) {
        std::fprintf(stderr, "%s: no DEVICE given\n", kProgram);
        return false;
    }
    return true;
}

// While it lives, the drive diagnostics go to standard error, so that only
// the result reaches standard output.
class DiagnosticsToStderr
{
  public:
    DiagnosticsToStderr() { SetDriveOutput(stderr); }
    ~DiagnosticsToStderr()
    {
        std::fflush(stderr);
        SetDriveOutput(nullptr);
    }
    DiagnosticsToStderr(const DiagnosticsToStderr &) = delete;
    DiagnosticsToStderr &operator=(const DiagnosticsToStderr &) = delete;
};

// Formatted in one buffer and handed over in one piece: a batch prints a
// line for every disc, and a printf for every number cost more than the read.
void PrintIdentifierLine(void)
{
    const DiscOffsets &offsets = discInfo.offsets;
    // 8 hex digits, then the count, every start and the lead-out, each at
    // most 10 digits after a space, and the newline.
    std::array<char, 8 + (kTrackTableSize + 2) * 11 + 1> line;
    char *at = line.data();
    char *const end = line.data() + line.size();
    // Every write bounded by the buffer's end.
    auto put = [&](uint32_t value) {
        if (at < end)
            *at++ = ' ';
        at = std::to_chars(at, end, value).ptr;
    };
    const uint32_t id = static_cast<uint32_t>(discInfo.outputDiskID);
    for (int shift = 28; shift >= 0; shift -= 4)
        *at++ = "0123456789abcdef"[(id >> shift) & 0xF];
    const int32_t tracks = std::clamp<int32_t>(offsets.tracks, 0, static_cast<int32_t>(offsets.start.size()));
    put(static_cast<uint32_t>(offsets.tracks));
    for (int32_t d = 0; d < tracks; ++d)
        put(static_cast<uint32_t>(offsets.start[static_cast<size_t>(d)]));
    put(static_cast<uint32_t>(LeadOutFrames(offsets) / kFramesPerSecond));
    if (at < end)
        *at++ = '\n';
    std::fwrite(line.data(), 1, static_cast<size_t>(at - line.data()), stdout);
}

// The entry the writer would file under "<genre>/<identifier>" in the
// database tree, which its file-name line shows, straight to standard output.
bool PrintEntryFile(EntryForm form)
{
    char shownPath[kDiskCategorySize + 16];
    std::snprintf(shownPath, sizeof shownPath, "%.*s/%08x",
                  static_cast<int>(strnlen(DiskCategory, kDiskCategorySize)), DiskCategory,
                  static_cast<unsigned>(discInfo.outputDiskID));
    const int32_t code = WriteEntryTo(stdout, discInfo, CollectEntryValues(shownPath), form);
    if (code != 0) {
        std::fprintf(stderr, "%s: cannot write the entry to standard output: %s\n", kProgram,
                     std::strerror(code));
        return false;
    }
    return true;
}

// Standard output goes out in large blocks, flushed at the end, unless
// standard error reaches the same file, pipe or terminal: then it is written
// line by line, so that a message shows between the results it came between.
void BufferStandardOutput(void)
{
    struct stat out {
    }, err{};
    const bool shared = fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &err) == 0 &&
                        out.st_dev == err.st_dev && out.st_ino == err.st_ino &&
                        (!S_ISCHR(out.st_mode) || isatty(STDOUT_FILENO));
    static std::array<char, 64 * 1024> buffer;
    if (shared)
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    else
        std::setvbuf(stdout, buffer.data(), _IOFBF, buffer.size());
}

enum class NameKind { File, DiscOrDrive, Missing, NotADisc };

// One look at the name: anything that exists (a drive's node, a link to
// one, a disc image), or a device name such as a1ide.device, which stands
// for /dev/sr<unit>, can be served. Any other name is a mistyped image or
// node name, which must not fall back to the first drive; a directory or a
// pipe is no disc (and a pipe would block the read for good). A regular
// file is told apart, so that the drive's open need not look again.
NameKind KindOfName(const char *name)
{
    char path[4096];
    struct stat node {
    };
    if (ExpandHomePath(name, path, sizeof path) && stat(path, &node) == 0) {
        if (S_ISREG(node.st_mode))
            return NameKind::File;
        return S_ISDIR(node.st_mode) || S_ISFIFO(node.st_mode) ? NameKind::NotADisc : NameKind::DiscOrDrive;
    }
    constexpr std::string_view kDeviceSuffix = ".device";
    const std::string_view text(name);
    return text.find('/') == std::string_view::npos && text.size() > kDeviceSuffix.size() &&
                   text.ends_with(kDeviceSuffix)
               ? NameKind::DiscOrDrive
               : NameKind::Missing;
}

// Text from a server or a disc, one line at a time: no control character
// but TAB reaches the terminal, whatever the line holds.
void PrintCleaned(FILE *stream, std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = WithoutControls(text.substr(start, end - start));
        std::fwrite(line.data(), 1, line.size(), stream);
        if (end < text.size())
            std::fputc('\n', stream);
        start = end + 1;
    }
}

// A reason from outside on standard error, as one message.
void PrintProblem(std::string_view message)
{
    std::fprintf(stderr, "%s: ", kProgram);
    PrintCleaned(stderr, message);
    std::fputc('\n', stderr);
}

// A field of a match line: no control character, and no TAB that would
// split it.
std::string Field(std::string_view text)
{
    std::string field = WithoutControls(text);
    std::replace(field.begin(), field.end(), '\t', ' ');
    return field;
}

// gnudb's entry for the first match, checked as the window checks it.
bool PrintGnudbEntry(const CddbSettings &settings, const CddbMatch &match)
{
    const CddbResult read = CddbRead(settings, match);
    if (read.outcome != CddbOutcome::Entry) {
        PrintProblem(read.message);
        return false;
    }
    // What the window would refuse to load is not printed either.
    EntryRecord record;
    const EntryReadResult parsed = ReadEntryText(read.entry, discInfo.numberOfTracks, record);
    if (parsed.status != EntryReadStatus::Ok) {
        char why[512];
        const std::string server = CddbServerName(settings.server);
        FormatEntryReadError(why, sizeof why, server.c_str(), parsed);
        PrintProblem(why);
        return false;
    }
    PrintCleaned(stdout, read.entry);
    return true;
}

// A release as the standard form's entry, as the window would save it
// loaded (no genre: the user's choice).
bool PrintReleaseEntry(const MusicBrainzRelease &release)
{
    EntryValues values;
    values.artist = release.artist;
    values.title = release.title;
    values.year = release.year.empty() ? kDefaultEntryYear : std::atoi(release.year.c_str());
    values.yearConfirmed = !release.year.empty();
    for (const std::string &title : release.tracks)
        values.trackTitles.push_back(EntryText{title, true});
    if (values.trackTitles.size() > static_cast<size_t>(std::max(discInfo.numberOfTracks, 0)))
        values.trackTitles.resize(static_cast<size_t>(std::max(discInfo.numberOfTracks, 0)));
    const int32_t code = WriteEntryTo(stdout, discInfo, values, EntryForm::Standard);
    if (code != 0) {
        std::fprintf(stderr, "%s: cannot write the entry to standard output: %s\n", kProgram,
                     std::strerror(code));
        return false;
    }
    return true;
}

// Asks the sources about the disc read in: a line for each match, or the
// first exact match's entry. False with the reasons on standard error when
// there is none.
bool PrintLookup(const Options &options)
{
    CddbSettings settings;
    settings.server = options.server != nullptr ? options.server : TTCddbServer;
    settings.email = options.email;
    settings.timeoutMs = options.timeout * 1000;
    CddbResult query;
    if (options.askGnudb) {
        query = CddbQuery(settings);
        if (query.outcome != CddbOutcome::Matches)
            PrintProblem(query.message);
    }
    MusicBrainzResult mb;
    if (options.askMusicBrainz) {
        MusicBrainzSettings mbSettings;
        mbSettings.server = options.mbServer != nullptr ? options.mbServer : TTMbServer;
        mbSettings.email = options.email;
        mbSettings.timeoutMs = settings.timeoutMs;
        MusicBrainzDisc disc;
        std::string message;
        if (!MusicBrainzDiscOf(discInfo.offsets, &disc, &message)) {
            mb.message = message;
        } else {
            mb = MusicBrainzLookup(mbSettings, disc);
        }
        if (mb.outcome != MusicBrainzOutcome::Releases)
            PrintProblem(mb.message);
    }
    const bool gnudbFound = query.outcome == CddbOutcome::Matches;
    const bool mbFound = mb.outcome == MusicBrainzOutcome::Releases;
    if (options.standardForm) {
        if (gnudbFound && query.exact)
            return PrintGnudbEntry(settings, query.matches.front());
        if (mbFound)
            for (const MusicBrainzRelease &release : mb.releases)
                if (!release.fuzzy)
                    return PrintReleaseEntry(release);
        if (gnudbFound)
            return PrintGnudbEntry(settings, query.matches.front());
        if (mbFound)
            return PrintReleaseEntry(mb.releases.front());
        return false;
    }
    if (gnudbFound)
        for (const CddbMatch &match : query.matches)
            std::printf("gnudb\t%s/%s\t%s\t\n", Field(match.category).c_str(), Field(match.discid).c_str(),
                        Field(match.title).c_str());
    if (mbFound)
        for (const MusicBrainzRelease &release : mb.releases)
            std::printf("musicbrainz\t%s\t%s / %s\t%s\n", Field(release.id).c_str(),
                        Field(release.artist).c_str(), Field(release.title).c_str(),
                        Field(release.year).c_str());
    return gnudbFound || mbFound;
}

// The identifier, then the submission link. nettle is loaded here only.
bool PrintMusicBrainz(void)
{
    MusicBrainzToc toc;
    if (!MusicBrainzTocOf(discInfo.offsets, &toc)) {
        std::fprintf(stderr, "%s: the disc has no audio track for a MusicBrainz identifier\n", kProgram);
        return false;
    }
    const std::string id = MusicBrainzDiscId(toc);
    if (id.empty()) {
        std::fprintf(stderr, "%s: cannot load libnettle.so.8 for the MusicBrainz identifier\n", kProgram);
        return false;
    }
    // The server refuses a TOC that does not start at track 1: no dead link.
    if (toc.first != 1) {
        std::fprintf(stderr, "%s: ", kProgram);
        std::fprintf(stderr, CMsg(MSG_MUSICBRAINZ_LINK_DEAD), static_cast<int>(toc.first));
        std::fputc('\n', stderr);
        std::printf("%s\n", id.c_str());
        return true;
    }
    std::printf("%s\n%s\n", id.c_str(), MusicBrainzSubmissionUrl(toc, id).c_str());
    return true;
}

// The disc's checked codes, for scripts: the MCN alone on its line, then
// "<track>\t<ISRC>" for each track that has one.
void PrintDiscCodes(const Options &options)
{
    DiscCodes codes;
    {
        DiagnosticsToStderr quiet;
        codes = CodesOfReadDisc();
    }
    if (options.mcn && !codes.mcn.empty())
        std::printf("%s\n", codes.mcn.c_str());
    if (!options.isrc)
        return;
    for (size_t k = 0; k < codes.isrcs.size(); ++k)
        if (!codes.isrcs[k].empty())
            std::printf("%d\t%s\n", static_cast<int>(discInfo.offsets.firstTrack + static_cast<int32_t>(k)),
                        codes.isrcs[k].c_str());
}

// The disc's text as the window drafts from it: the disc's lines, then each
// track's, one KEY=value line for each kind present.
void PrintDiscText(void)
{
    struct Key {
        CdTextKind kind;
        const char *disc, *track;
    };
    constexpr std::array<Key, kCdTextKinds> kKeys = {{{CdTextKind::Title, "TITLE", "TITLE"},
                                                      {CdTextKind::Performer, "PERFORMER", "PERFORMER"},
                                                      {CdTextKind::Songwriter, "SONGWRITER", "SONGWRITER"},
                                                      {CdTextKind::Composer, "COMPOSER", "COMPOSER"},
                                                      {CdTextKind::Arranger, "ARRANGER", "ARRANGER"},
                                                      {CdTextKind::Message, "MESSAGE", "MESSAGE"},
                                                      {CdTextKind::DiscId, "DISC_ID", "DISC_ID"},
                                                      {CdTextKind::Code, "UPC_EAN", "ISRC"}}};
    const DiscOffsets &offsets = discInfo.offsets;
    for (int32_t t = -1; t < offsets.tracks; ++t) {
        const int32_t track = t < 0 ? 0 : offsets.firstTrack + t;
        if (track >= kTrackTableSize)
            break;
        for (const Key &key : kKeys) {
            const std::string &text = CdTextOf(LastDiscText(), key.kind, static_cast<size_t>(track));
            if (text.empty())
                continue;
            const std::string shown = WithoutControls(text);
            if (track == 0)
                std::printf("%s=%s\n", key.disc, shown.c_str());
            else
                std::printf("TRACK%02d_%s=%s\n", static_cast<int>(track), key.track, shown.c_str());
        }
    }
}

// Reads one drive or disc image and prints its result; 0, or kExitFailure
// with the reason on standard error.
int ReadDevice(const char *device, const Options &options)
{
    const NameKind kind = KindOfName(device);
    if (kind == NameKind::Missing) {
        std::fprintf(stderr, "%s: no such disc image or drive: '%s'\n", kProgram, device);
        return kExitFailure;
    }
    if (kind == NameKind::NotADisc) {
        std::fprintf(stderr, "%s: ", kProgram);
        std::fprintf(stderr, CMsg(MSG_DRIVE_NOT_DEVICE), device);
        std::fputc('\n', stderr);
        return kExitFailure;
    }
    int32_t init;
    {
        DiagnosticsToStderr quiet;
        init = initializeDevice(device, options.unit, kind == NameKind::File ? kOpenDeviceRegularFile : 0);
        // Only --cdtext shows the disc's text; the other reads skip asking
        // the drive for it (and an image's CD-TEXT file is never looked for).
        if (init == 0)
            generateCDInformation(device, options.unit, options.cdText ? ReadText::Yes : ReadText::No);
    }
    int status = 0;
    switch (init) {
    case 0:
        if (discInfo.outputDiskID == 0) {
            std::fprintf(stderr, "%s: no readable audio disc in '%s'\n", kProgram, device);
            status = kExitFailure;
        } else if (options.lookup) {
            status = PrintLookup(options) ? 0 : kExitFailure;
        } else if (options.musicbrainz) {
            status = PrintMusicBrainz() ? 0 : kExitFailure;
        } else if (options.cdText) {
            PrintDiscText();
        } else if (options.mcn || options.isrc) {
            PrintDiscCodes(options);
        } else if (options.xmcd) {
            status = PrintEntryFile(options.standardForm ? EntryForm::Standard : EntryForm::Default)
                         ? 0
                         : kExitFailure;
        } else {
            PrintIdentifierLine();
        }
        break;
    case kInitOpenFailed:
        // One line, with the reason the platform found.
        if (DeviceOpenProblem()[0] != '\0')
            std::fprintf(stderr, "%s: cannot open '%s' (unit %d): %s\n", kProgram, device,
                         static_cast<int>(options.unit), DeviceOpenProblem());
        else
            std::fprintf(stderr, "%s: cannot open '%s' (unit %d)\n", kProgram, device,
                         static_cast<int>(options.unit));
        status = kExitFailure;
        break;
    case kInitAborted:
        std::fprintf(stderr, "%s: '%s' is not a CD-ROM drive\n", kProgram, device);
        status = kExitFailure;
        break;
    default:
        std::fprintf(stderr, "%s: not enough memory for the drive's sector buffer\n", kProgram);
        status = kExitFailure;
        break;
    }
    closeCDDevice();
    return status;
}

int DiscidMain(int argc, char **argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", kProgram, kVersionText);
        return 0;
    }
    // One line, no usage hint: the address is the one thing missing.
    if (options.lookup && (options.email == nullptr || *options.email == '\0')) {
        std::fprintf(stderr,
                     "%s: --lookup needs your e-mail address (--email ADDRESS); nothing is sent without it\n",
                     kProgram);
        return kExitUsage;
    }

    BufferStandardOutput();
    // Only a drive diagnostic needs the catalog: a clean read reads no
    // catalog file.
    OpenTrackwrightCatalogOnFirstUse();
    SetDeviceOpenProblemPrinted(false); // the reason goes into this program's own line
    // A failed image does not stop the rest: each gets its line.
    int status = 0;
    for (const char *device : options.devices)
        if (ReadDevice(device, options) != 0)
            status = kExitFailure;
    CloseTrackwrightCatalog();
    if (std::fflush(stdout) != 0 && status == 0) {
        std::fprintf(stderr, "%s: cannot write to standard output\n", kProgram);
        status = kExitFailure;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    return PlatformRun(argc, argv, DiscidMain);
}
