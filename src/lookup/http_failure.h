// The user's message for an HTTP request that got no answer, shared by the
// lookups of both services.
#pragma once
#include <cstdint>
#include <string>

#include "platform/http.h"

// server: the host, as the message names it. False (message untouched) for
// an answer (Ok), a cancelled request and a bad URL, which each caller
// words itself.
bool HttpTransportMessage(const std::string &server, int32_t timeoutMs, const HttpResult &http,
                          std::string *message);
