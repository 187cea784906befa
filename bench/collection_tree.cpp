// Makes a database tree of N entries for the collection benchmark: standard
// form entries of 1 to 20 tracks, each filed by the id its offsets give,
// spread over the eleven lower-case category folders. The same seed gives
// the same tree. Usage: bench_collection_tree ROOT N
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>

#include "dbfile/genres.h"
#include "disc/disc_id.h"
#include "disc/disc_info.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ROOT N\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    mkdir(root.c_str(), 0755);
    for (int32_t g = 0; g < kGenreCount; ++g)
        mkdir((root + "/" + GenreFolderName(g)).c_str(), 0755);

    std::mt19937 random(15);
    long made = 0;
    std::string text;
    std::unordered_set<uint32_t> ids; // each disc once in the tree
    for (long n = 0; made < count && n < count * 4; ++n) {
        DiscOffsets disc;
        disc.tracks = 1 + static_cast<int32_t>(random() % 20);
        uint32_t at = 150;
        for (int32_t t = 0; t < disc.tracks; ++t) {
            disc.start[static_cast<size_t>(t)] = at;
            at += 4000 + static_cast<uint32_t>(random() % 30000);
        }
        const uint32_t seconds = at / kFramesPerSecond + 2;
        disc.start[static_cast<size_t>(disc.tracks)] = seconds * kFramesPerSecond;
        const uint32_t id = ComputeDiskID(disc);
        if (!ids.insert(id).second)
            continue;

        char line[256]; // the longest line below, with every number at its widest, fits
        text = "# xmcd\n#\n# Track frame offsets:\n";
        for (int32_t t = 0; t < disc.tracks; ++t) {
            std::snprintf(line, sizeof line, "#\t%u\n", disc.start[static_cast<size_t>(t)]);
            text += line;
        }
        std::snprintf(line, sizeof line,
                      "#\n# Disc length: %u seconds\n#\n# Revision: 2\n# Submitted via: bench 1.0\n#\n"
                      "DISCID=%08x\nDTITLE=Artist %ld / Album %ld\nDYEAR=%ld\nDGENRE=Genre\n",
                      seconds, id, n % 5000, n, 1950 + n % 70);
        text += line;
        for (int32_t t = 0; t < disc.tracks; ++t) {
            std::snprintf(line, sizeof line, "TTITLE%d=The title of track %d on album %ld\n", t, t + 1, n);
            text += line;
        }
        text += "EXTD=Some words about the disc, its recording and its players.\n";
        for (int32_t t = 0; t < disc.tracks; ++t) {
            std::snprintf(line, sizeof line, "EXTT%d=\n", t);
            text += line;
        }
        text += "PLAYORDER=\n";

        std::snprintf(line, sizeof line, "%s/%s/%08x", root.c_str(),
                      GenreFolderName(static_cast<int32_t>(n % 11)), id);
        FILE *file = std::fopen(line, "w");
        if (file == nullptr) {
            std::perror(line);
            return 1;
        }
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        ++made;
    }
    std::printf("%ld\n", made);
    return made == count ? 0 : 1;
}
