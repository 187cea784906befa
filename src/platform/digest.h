// Message digests for disc identifiers: SHA-1 and base64 from the system's
// nettle library. The library is loaded when first needed, so a program
// that never asks for a digest never maps it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using Sha1Digest = std::array<uint8_t, 20>;

// False when the library (libnettle.so.8) or one of its functions is missing.
bool DigestSha1(const void *data, size_t length, Sha1Digest *digest);
// Standard base64 (RFC 4648, with "=" padding); false as above.
bool DigestBase64(const uint8_t *data, size_t length, std::string *text);
