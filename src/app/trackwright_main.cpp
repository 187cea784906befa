// The process entry: the platform opens its libraries around Trackwright's
// main. --help and --version answer on the terminal and open nothing.
#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "config/config.h"
#include "platform/startup.h"

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            OpenTrackwrightCatalog();
            std::printf(CMsg(MSG_USAGE), "trackwright", "trackwright");
            CloseTrackwrightCatalog();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("trackwright %s\n", kVersionText);
            return 0;
        }
    }
    return PlatformRun(argc, argv, trackwright::main);
}
