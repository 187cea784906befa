// What the tests of the drive access, the reading of a disc and the virtual
// drive share: the disc images of data/discs, scratch directories for images
// of their own, captured drive output.
#pragma once
#include <string>

#include "support/captured_output.h"
#include "support/scratch_dir.h"

namespace drivetest
{

struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("tw-drive") {}
};

using testsupport::CapturedOutput;

inline std::string discsDir()
{
    return TW_DISCS_DIR;
}

} // namespace drivetest
