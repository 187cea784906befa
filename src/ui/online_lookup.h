// The online lookup in the main window: started after a read, run in the
// background while the window keeps answering, offered when it ends.
#pragma once

// After "Read in CD!": starts the query when the lookup is on (an address is
// configured, CDDBLOOKUP is not NO), a disc was read and no entry was loaded,
// and the MusicBrainz request beside it (MBLOOKUP is not NO) when the
// database held no entry for the disc (localEntryFound false).
void StartOnlineLookup(bool localEntryFound);

// Called by the event loop after every event (ticks included): takes a
// finished step and, once no field is being typed in, offers its result.
void OnlineLookupTick(void);

// Escape: stops a running lookup at once; false when none runs.
bool CancelOnlineLookup(void);
