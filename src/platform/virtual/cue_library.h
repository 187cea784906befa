// libcue, opened the first time a cue sheet is read: a TOC file, the
// companion's usual input, loads no library for it.
#pragma once
#include <string>

#include <libcue.h>

struct CueLibrary {
    Cd *(*cue_parse_string)(const char *);
    void (*cd_delete)(Cd *);
    int (*cd_get_ntrack)(const Cd *);
    Track *(*cd_get_track)(const Cd *, int);
    const char *(*track_get_filename)(const Track *);
    enum TrackMode (*track_get_mode)(const Track *);
    long (*track_get_index)(const Track *, int);
    long (*track_get_zero_pre)(const Track *);
    long (*track_get_zero_post)(const Track *);
    const char *(*track_get_isrc)(const Track *);
    Cdtext *(*cd_get_cdtext)(const Cd *);
    Cdtext *(*track_get_cdtext)(const Track *);
    const char *(*cdtext_get)(enum Pti, const Cdtext *);
};

// The library's functions, opened once and kept; null with the reason in
// `problem` when it cannot be opened.
const CueLibrary *OpenCueLibrary(std::string *problem);
