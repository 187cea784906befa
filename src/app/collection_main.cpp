// trackwright-collection: the whole CD database tree for scripts. list
// prints every entry (lines, JSON or CSV), check every problem a reader or
// the server would stumble on, duplicates the discs entered more than once.
// The tree is walked one file at a time; a file or folder that cannot be
// read gets its line and the walk goes on.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/collection_output.h"
#include "catalog/catalog.h"
#include "common/settings_icon.h"
#include "config/config.h"
#include "dbfile/collection_check.h"
#include "dbfile/collection_duplicates.h"
#include "dbfile/collection_scan.h"
#include "dbfile/entry_tree.h"
#include "platform/directory.h"
#include "platform/icon.h"
#include "platform/startup.h"

namespace
{

// Exit status 0 means nothing to report. Status 1 covers problems, unreadable files, duplicates
// found and failed output, and 2 is kept for bad usage, so a script can tell them apart.
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;
constexpr const char *kProgram = "trackwright-collection";
constexpr const char *kDefaultRoot = "~/.cddb";
// A threshold and not a limit: the buffer is tested after a row or group has been added, so it can
// grow past this by the size of that addition.
constexpr size_t kFlushSize = 64 * 1024;

enum class Command { None, List, Check, Duplicates };

// A null root means that none was given, and CollectionMain then asks DefaultRoot. The command
// stays None only when help or version was asked for, since ParseOptions refuses other command
// lines without one.
struct Options {
    Command command = Command::None;
    const char *root = nullptr;
    bool json = false, csv = false, fixFolders = false;
    bool help = false, version = false;
};

// The text of a command-line argument or a file name as one line.
std::string OneLine(std::string_view text)
{
    std::string out;
    AppendLineField(out, text);
    return out;
}

// False with the message on standard error for bad usage.
bool ParseOptions(int argc, char **argv, Options *options)
{
    // After "--" an argument starting with '-' counts as a command or root, so "check -- -old"
    // checks the folder "-old".
    bool endOfOptions = false;
    // These keep an option as it was typed, for the message when it does not fit the command. That
    // can be judged only after the loop, because options may stand before the command.
    const char *fixArg = nullptr, *formArg = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (!endOfOptions && arg == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && (arg == "--help" || arg == "-h")) {
            options->help = true;
        } else if (!endOfOptions && arg == "--version") {
            options->version = true;
        } else if (!endOfOptions && (arg == "--json" || arg == "--csv")) {
            (arg == "--json" ? options->json : options->csv) = true;
            formArg = argv[i];
        } else if (!endOfOptions && arg == "--fix-folders") {
            options->fixFolders = true;
            fixArg = argv[i];
        } else if (!endOfOptions && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here, because of the size test; it is taken as a command or
            // a root like any other word.
            std::fprintf(stderr, CMsg(MSG_COLLECTION_UNKNOWN_OPTION), kProgram, OneLine(arg).c_str(),
                         kProgram);
            std::fputc('\n', stderr);
            return false;
        } else if (options->command == Command::None) {
            if (arg == "list") {
                options->command = Command::List;
            } else if (arg == "check") {
                options->command = Command::Check;
            } else if (arg == "duplicates") {
                options->command = Command::Duplicates;
            } else {
                std::fprintf(stderr, CMsg(MSG_COLLECTION_UNKNOWN_COMMAND), kProgram, OneLine(arg).c_str(),
                             kProgram);
                std::fputc('\n', stderr);
                return false;
            }
        } else if (options->root == nullptr) {
            options->root = argv[i];
        } else {
            std::fprintf(stderr, CMsg(MSG_COLLECTION_TWO_ROOTS), kProgram, OneLine(arg).c_str(), kProgram);
            std::fputc('\n', stderr);
            return false;
        }
    }
    // Help and version win over a missing command or options that do not go together, but not over
    // errors found in the loop: "--help --json --csv" is accepted, while "--help --bogus" is
    // refused.
    if (options->help || options->version)
        return true;
    if (options->command == Command::None) {
        std::fprintf(stderr, CMsg(MSG_COLLECTION_NO_COMMAND), kProgram, kProgram);
        std::fputc('\n', stderr);
        return false;
    }
    if (options->json && options->csv) {
        std::fprintf(stderr, CMsg(MSG_COLLECTION_JSON_AND_CSV), kProgram, kProgram);
        std::fputc('\n', stderr);
        return false;
    }
    // Returns false in every case, so that a caller can print the message and refuse the command
    // line in one statement.
    const auto notHere = [](const char *option, const char *command) {
        std::fprintf(stderr, CMsg(MSG_COLLECTION_OPTION_NOT_HERE), kProgram, option, command, kProgram);
        std::fputc('\n', stderr);
        return false;
    };
    if (formArg != nullptr && options->command != Command::List)
        return notHere(formArg, "list");
    if (fixArg != nullptr && options->command != Command::Check)
        return notHere(fixArg, "check");
    return true;
}

// The settings icon's DBASEPATHNAME, found as the window finds its icon.
std::string iconRoot;

// Passed to FindSettingsIcon as a callback that gets nothing but the tool types, so the value
// leaves through iconRoot. It is copied there because DefaultRoot frees the icon before using it.
// Missing tool types or a missing key give an empty string.
int32_t TakeDatabaseRoot(char **toolTypes)
{
    const char *value = toolTypes != nullptr ? FindToolType(toolTypes, MSG_KEY_DBASEPATHNAME.text) : nullptr;
    iconRoot = value != nullptr ? value : "";
    return 0;
}

// The window's icon: "trackwright.info" beside the programs, else in the
// configuration directories.
std::string DefaultRoot()
{
    const char *startName = "trackwright";
    DiskObject *icon = nullptr;
    char path[kSettingsPathSize];
    FindSettingsIcon(TakeDatabaseRoot, &icon, startName, kSettingsFolder, path, sizeof path);
    FreeDiskObject(icon);
    // An empty DBASEPATHNAME counts as not set, just like a missing one, and gives the default
    // root.
    return iconRoot.empty() ? kDefaultRoot : iconRoot;
}

// Standard output, written in blocks; a failed write is remembered.
struct Output {
    std::string text;
    bool failed = false;

    // The text is dropped even when the write fails, so a long walk cannot pile up output in
    // memory. The failure stays in failed, which CollectionMain looks at once the command is done.
    // Code that appends to text directly has to call FlushWhenFull itself.
    void Flush()
    {
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            failed = true;
        text.clear();
    }
    void FlushWhenFull()
    {
        if (text.size() >= kFlushSize)
            Flush();
    }
    void Line(std::string_view path, std::string_view problem)
    {
        AppendLineField(text, path);
        text += ": ";
        AppendLineField(text, problem);
        text += '\n';
        FlushWhenFull();
    }
};

// The format must take exactly one string. A result longer than 1023 bytes is cut, and still
// terminated.
std::string Formatted(const char *format, const char *argument)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, argument);
    return text;
}

std::string DescribeScanProblem(const CollectionScanProblem &problem)
{
    // The folder test comes first, so EINVAL means "not a regular file" only for a problem with a
    // file; a folder with that code gets the system's error text.
    if (problem.folder)
        return Formatted(CMsg(MSG_COLLECTION_FOLDER_UNREADABLE), std::strerror(problem.code));
    if (problem.code == EINVAL)
        return CMsg(MSG_COLLECTION_NOT_REGULAR);
    return Formatted(CMsg(MSG_COLLECTION_FILE_UNREADABLE), std::strerror(problem.code));
}

// A problem's line names the root itself by the name it was given.
std::string_view ProblemPath(const CollectionScanProblem &problem, const std::string &root)
{
    return problem.path.empty() ? std::string_view(root) : problem.path;
}

// Used by list and duplicates, whose standard output holds only results. In particular, a JSON or
// CSV listing stays readable by a program when some files fail. Check writes the same problems to
// standard output, because there they are the result.
void ProblemToStderr(const CollectionScanProblem &problem, const std::string &root)
{
    std::string line;
    AppendLineField(line, ProblemPath(problem, root));
    line += ": ";
    AppendLineField(line, DescribeScanProblem(problem));
    std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
}

int List(const std::string &root, ListingForm form, Output &out)
{
    int32_t bad = 0;
    // True until the first row has been added. The row and end writers are given it, so they can
    // tell a first row from a later one and an empty listing from a filled one.
    bool none = true;
    AppendListingStart(out.text, form);
    ScanCollection(
        root.c_str(),
        [&](const CollectionEntry &entry) {
            if (entry.read.status != EntryReadStatus::Ok) {
                ++bad;
                // Built by hand so that a text that is no entry is described in the same words as
                // check uses. It counts towards the exit status but gets no row.
                const CollectionIssue issue{.problem = CollectionProblem::NotAnEntry, .read = entry.read};
                std::fprintf(stderr, "%s: %s: %s\n", kProgram, OneLine(entry.path).c_str(),
                             OneLine(DescribeCollectionIssue(issue, entry.path)).c_str());
                return true;
            }
            AppendListingRow(out.text, form, MakeCollectionRow(entry), none);
            none = false;
            out.FlushWhenFull();
            return true;
        },
        [&](const CollectionScanProblem &problem) {
            ++bad;
            ProblemToStderr(problem, root);
        });
    // Added even when there were no rows. The last part of the listing stays in the buffer until
    // CollectionMain flushes it.
    AppendListingEnd(out.text, form, none);
    return bad > 0 ? kExitProblems : 0;
}

struct Move {
    std::string from;   // relative to the root
    std::string folder; // the lower-case category folder
    std::string name;
};

// Moves the entries into their lower-case folders, each line saying what
// happened; the number of entries that stayed.
int32_t MoveEntries(const std::string &root, const std::vector<Move> &moves, Output &out)
{
    int32_t stayed = 0;
    // Makes a prefix that paths can be appended to: "/cds" becomes "/cds/", and "/cds/" stays as
    // it is. An empty root must stay empty, since adding a slash would turn relative paths into
    // paths from the file system's root.
    const std::string base = root.empty() || root.back() == '/' ? root : root + "/";
    for (const Move &move : moves) {
        const std::string target = move.folder + "/" + move.name;
        int32_t code = MakeDirectories((base + move.folder).c_str());
        // Runs only when the folder is there, so code holds the first failure of the two steps. An
        // existing target is never overwritten: the entry stays where it is and is reported as a
        // clash.
        if (code == 0)
            code = RenameWithoutReplacing((base + move.from).c_str(), (base + target).c_str());
        if (code == 0) {
            out.Line(move.from, Formatted(CMsg(MSG_COLLECTION_MOVED), target.c_str()));
            continue;
        }
        ++stayed;
        if (code == EEXIST) {
            out.Line(move.from, Formatted(CMsg(MSG_COLLECTION_CLASH), target.c_str()));
        } else {
            char text[1024];
            std::snprintf(text, sizeof text, CMsg(MSG_COLLECTION_NOT_MOVED), target.c_str(),
                          std::strerror(code));
            out.Line(move.from, text);
        }
    }
    return stayed;
}

// The order matters: the first walk checks entries singly and fills the index, which is finished
// before the second walk compares entries through it. Files are moved only after both walks, so no
// path changes while the tree is being read or between the walks.
int Check(const std::string &root, bool fixFolders, Output &out)
{
    const CollectionLayout layout = ReadCollectionLayout(root.c_str());
    CollectionIndex index;
    std::vector<Move> moves;
    int32_t problems = 0;
    ScanCollection(
        root.c_str(),
        [&](const CollectionEntry &entry) {
            for (const CollectionIssue &issue : CheckCollectionEntry(entry, layout)) {
                // What the move puts right is not a problem left.
                if (fixFolders && issue.problem == CollectionProblem::FolderSpelling)
                    continue;
                ++problems;
                out.Line(entry.path, DescribeCollectionIssue(issue, entry.path));
            }
            AddToCollectionIndex(index, entry);
            // Null means that the category has no known folder, and such an entry is left alone.
            // Otherwise a differing spelling, such as "Rock" for "rock", marks the entry for a
            // move, provided it could be read as an entry.
            const char *category = CategoryFolderOf(entry.category);
            if (fixFolders && entry.read.status == EntryReadStatus::Ok && category != nullptr &&
                entry.category != category) {
                const std::string_view path = entry.path;
                // The move is made long after this callback has returned, so it owns copies of its
                // strings. For "Rock/a30c950c" the name is "a30c950c"; without a slash, npos + 1
                // wraps to 0 and the whole path is the name.
                moves.push_back(Move{.from = std::string(path),
                                     .folder = category,
                                     .name = std::string(path.substr(path.rfind('/') + 1))});
            }
            return true;
        },
        [&](const CollectionScanProblem &problem) {
            ++problems;
            out.Line(ProblemPath(problem, root), DescribeScanProblem(problem));
        });
    FinishCollectionIndex(index);
    if (CollectionIndexNeedsSecondWalk(index)) {
        // The problems of unreadable files were named on the first walk.
        ScanCollection(root.c_str(),
                       [&](const CollectionEntry &entry) {
                           for (const CollectionIssue &issue : CheckAcrossEntries(index, entry)) {
                               ++problems;
                               out.Line(entry.path, DescribeCollectionIssue(issue, entry.path));
                           }
                           return true;
                       },
                       {});
    }
    // Each entry that could not be moved counts as one problem, so the exit status is 0 only if
    // every move worked and nothing else was found.
    problems += MoveEntries(root, moves, out);
    return problems > 0 ? kExitProblems : 0;
}

int Duplicates(const std::string &root, Output &out)
{
    int32_t groups = 0, bad = 0;
    FindCollectionDuplicates(
        root.c_str(),
        [&](const DuplicateGroup &group) {
            ++groups;
            char header[1024];
            if (group.sameOffsets)
                std::snprintf(header, sizeof header, CMsg(MSG_COLLECTION_SAME_OFFSETS),
                              static_cast<int>(group.ids));
            else
                std::snprintf(header, sizeof header, CMsg(MSG_COLLECTION_SAME_TITLE),
                              static_cast<int>(group.ids), group.title.c_str());
            // The header can contain a title taken from an entry, so it goes through the same
            // one-line step as a path.
            AppendLineField(out.text, header);
            out.text += '\n';
            for (const DuplicateMember &member : group.members) {
                char id[12];
                // Eight hex digits with leading zeros kept, so 0xa00b203 prints as "0a00b203";
                // with the terminator that takes 9 of the 12 bytes.
                std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(member.id));
                out.text += "  ";
                AppendLineField(out.text, member.path);
                out.text += " (";
                out.text += id;
                out.text += ")\n";
            }
            out.FlushWhenFull();
        },
        [&](const CollectionScanProblem &problem) {
            ++bad;
            ProblemToStderr(problem, root);
        });
    return groups > 0 || bad > 0 ? kExitProblems : 0;
}

int CollectionMain(int argc, char **argv)
{
    // Opened before the arguments are parsed, because the usage errors already take their texts
    // from the catalog. Both ways out of this function close it.
    OpenTrackwrightCatalog();
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        CloseTrackwrightCatalog();
        return kExitUsage;
    }
    int status = 0;
    if (options.help) {
        std::printf(CMsg(MSG_COLLECTION_USAGE), kProgram, kProgram, kProgram);
    } else if (options.version) {
        std::printf("%s %s\n", kProgram, kVersionText);
    } else {
        const std::string root = options.root != nullptr ? options.root : DefaultRoot();
        Output out;
        switch (options.command) {
        case Command::List:
            status = List(root,
                          options.json  ? ListingForm::Json
                          : options.csv ? ListingForm::Csv
                                        : ListingForm::Lines,
                          out);
            break;
        case Command::Check:
            status = Check(root, options.fixFolders, out);
            break;
        case Command::Duplicates:
            status = Duplicates(root, out);
            break;
        case Command::None:
            break;
        }
        // Writes what never reached the flush size, and has to come before the test of failed.
        out.Flush();
        if (out.failed) {
            std::fprintf(stderr, CMsg(MSG_COLLECTION_STDOUT), kProgram);
            std::fputc('\n', stderr);
            status = kExitProblems;
        }
    }
    // A write may only have reached the C library's buffer, so an error such as a full disk can
    // first show here. This also covers the help and version texts, which do not go through
    // Output. The status test keeps a failure reported above from being reported twice.
    if (std::fflush(stdout) != 0 && status == 0) {
        std::fprintf(stderr, CMsg(MSG_COLLECTION_STDOUT), kProgram);
        std::fputc('\n', stderr);
        status = kExitProblems;
    }
    CloseTrackwrightCatalog();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    return PlatformRun(argc, argv, CollectionMain);
}
