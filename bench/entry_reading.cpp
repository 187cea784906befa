// Times the entry reader over entries crafted to make it work hard: the most
// unknown keys it accepts, and a whole mebibyte of distinct keys (refused
// beyond the cap). Prints the median milliseconds of each over the rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dbfile/entry_reader.h"

namespace
{

std::string Entry(size_t keys)
{
    std::string text = "# xmcd\nDISCID=01020304\nDTITLE=A / B\n";
    for (size_t k = 0; k < keys && text.size() + 16 < kMaxEntrySize; ++k)
        text += "K" + std::to_string(k) + "=v\n";
    return text;
}

double MedianMs(const std::string &text, int rounds, EntryReadStatus &status)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        EntryRecord record;
        const auto start = std::chrono::steady_clock::now();
        status = ReadEntryText(text, 0, record).status;
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    EntryReadStatus accepted = EntryReadStatus::Ok, refused = EntryReadStatus::Ok;
    const double atCap = MedianMs(Entry(kMaxEntryOtherKeys), rounds, accepted);
    const double full = MedianMs(Entry(SIZE_MAX), rounds, refused);
    std::printf("%.3f %d %.3f %d\n", atCap, static_cast<int>(accepted), full, static_cast<int>(refused));
    return 0;
}
