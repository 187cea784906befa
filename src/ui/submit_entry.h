// PROJECT → Submit to gnudb..: the disc's entry as it was last saved or
// loaded, sent to the CDDB server in the standard form after the server's
// rules are checked here and the user agreed. The window polls the request
// from its event loop, as it does the lookup.
#pragma once
#include <cstdint>
#include <string>

// After a successful save of the window's entry to path (before the
// confirmations are reset): what is sent from now on. In the standard form
// it is the saved file's text; otherwise the standard form of the same values.
void RememberSavedEntry(const char *path);
// After an entry file was loaded into the window: its text when it is in the
// standard form, otherwise the standard form of what was loaded.
void RememberLoadedEntry(const char *path);
// A different disc was read: nothing is offered for sending until its entry
// is saved or loaded.
void ForgetSubmittableEntry(void);

// The standard-form text that Submit would send now; empty when none.
const std::string &SubmittableEntryText(void);

// The menu action (Ctrl+G); returns 1.
uint16_t SubmitMI(void);

// Called by the event loop after every event: takes the server's answer and
// shows it.
void SubmitTick(void);

// Escape: stops a running submission at once; false when none runs.
bool CancelSubmitEntry(void);
