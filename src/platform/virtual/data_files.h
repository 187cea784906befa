// The data files a disc image names: how many bytes of the disc each holds.
#pragma once
#include <cstdint>
#include <string>

// The bytes of the file that lie on the disc: a RIFF/WAVE file's "data"
// chunk, any other file whole. False with "data file '<path>' ..." in
// `problem` when it cannot be read or is no regular file (never waited on).
bool DataFileBytes(const std::string &path, bool wave, uint64_t *bytes, std::string *problem);
