/* The reference for the companion's figures: reads each TOC file given
 * (its first line that is not empty or a comment reads
 * "first last leadout offset1 ... offsetN") and prints the CDDB identifier
 * line through libdiscid. */
#include <discid/discid.h>
#include <stdio.h>
#include <stdlib.h>

static int readToc(const char *path, int *first, int *last, int offsets[100])
{
    FILE *in = fopen(path, "r");
    char line[4096];
    int ok = 0;
    while (in != NULL && fgets(line, sizeof line, in) != NULL) {
        char *p = line, *end;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '#' || *p == '\n' || *p == '\r' || *p == '\0')
            continue;
        *first = (int)strtol(p, &end, 10);
        *last = (int)strtol(end, &end, 10);
        offsets[0] = (int)strtol(end, &end, 10);
        ok = *first >= 1 && *last >= *first && *last <= 99;
        for (int t = *first; ok && t <= *last; ++t) {
            p = end;
            offsets[t] = (int)strtol(p, &end, 10);
            ok = end != p;
        }
        break;
    }
    if (in != NULL)
        fclose(in);
    return ok;
}

int main(int argc, char **argv)
{
    int status = 0;
    for (int a = 1; a < argc; ++a) {
        int first = 0, last = 0, offsets[100] = {0};
        DiscId *disc = discid_new();
        if (readToc(argv[a], &first, &last, offsets) && discid_put(disc, first, last, offsets)) {
            printf("%s %d", discid_get_freedb_id(disc), last - first + 1);
            for (int t = first; t <= last; ++t)
                printf(" %d", offsets[t]);
            printf(" %d\n", offsets[0] / 75);
        } else {
            fprintf(stderr, "%s: not a readable TOC file\n", argv[a]);
            status = 1;
        }
        discid_free(disc);
    }
    return status;
}
