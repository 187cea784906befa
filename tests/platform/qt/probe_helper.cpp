// Opens the windowing library the way the program does and reports what it
// found: exit 0 connected, 3 refused (after trying the next libraries too). With "font", also opens the
// program's gadget font: exit 4 when it is missing.
#include <cstdio>
#include <cstring>

#include "platform/exec.h"
#include "platform/graphics.h"

int main(int argc, char **argv)
{
    Library *intuition = OpenLibrary("intuition.library", 50);
    if (intuition == nullptr) {
        // The program goes on to open the other windowing libraries too.
        (void)OpenLibrary("graphics.library", 50);
        (void)OpenLibrary("gadtools.library", 50);
        return 3;
    }
    int result = 0;
    if (argc > 1 && std::strcmp(argv[1], "font") == 0) {
        const TextAttr attr = {.ta_Name = "Bitstream Vera Sans Bold.font",
                               .ta_YSize = 14,
                               .ta_Style = FS_NORMAL,
                               .ta_Flags = FPF_DISKFONT | FPF_PROPORTIONAL | FPF_DESIGNED};
        TextFont *font = OpenDiskFont(&attr);
        result = font != nullptr ? 0 : 4;
        CloseFont(font);
    }
    CloseLibrary(intuition);
    return result;
}
