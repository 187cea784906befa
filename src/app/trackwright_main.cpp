// The process entry: the platform opens its libraries around Trackwright's main.
#include "app/startup.h"
#include "platform/startup.h"

int main(int argc, char **argv)
{
    return PlatformRun(argc, argv, trackwright::main);
}
