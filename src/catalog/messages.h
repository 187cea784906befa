// Every text of Trackwright: its catalog number and built-in English default.
// Fetch a text with CMsg(MSG_...); a translated catalog may replace it.
#pragma once
#include <cstdint>

// A plain pair without a constructor, so that each message can be a compile-time constant and
// MessagesAscend can compare the numbers during the build. Copying one copies only the pointer:
// the text is a string literal, which lives as long as the program, and CMsg can therefore return
// it as it is when no catalog is open.
struct CatalogMessage {
    // The key by which GetCatalogStr finds the translation. A translated catalog knows a message
    // by this number alone, so giving an existing message another number makes catalogs already
    // translated deliver the wrong text or none. Gaps are allowed, for example from 62 to 64 and
    // from 178 to 190, and a new message can take a free number as long as its line stands in
    // number order.
    int32_t number;
    // Many texts are printf formats, and the compiler cannot check a translation against the
    // arguments: a catalog's text must keep the same conversions in the same order.
    // MSG_DEVICE_OPEN_FAILED, for example, gets the device name for %s and then the unit for %d.
    // MSG_UNKNOWN_OPTION, MSG_NOT_A_DRIVE and MSG_ONE_DRIVE_ONLY go through one fprintf call in
    // the process entry, so all three have to take the same three strings: program, argument,
    // program.
    const char *text;
};

// Each message once: its name, its number (ascending) and its default. The
// named constants and the list of all messages are both made from this.
// clang-format off
#define TW_MESSAGES(X) \
    X(MSG_SCREEN_TITLE, 0, "Trackwright - makes CD database entries from audio CDs") \
    X(MSG_WINDOW_TITLE, 1, "Trackwright - makes CD database entries from audio CDs") \
    X(MSG_CHOOSER_TITLE, 2, "Trackwright - CD database entries. Needs more input:") \
    X(MSG_ABOUT_TEXT, 3, "%s is designed to read audio CDs and to help you create\nentries in the FreeDB database directories, " "until the system\nhas a program that does this by itself.\nWritten by %s.\n\nYou can reach the " "author at %s") \
    X(MSG_ABOUT_TITLE, 4, "About the %s V%s Program:") \
    X(MSG_KEY_DEVICENAME, 5, "DEVICENAME") \
    X(MSG_KEY_UNITNUMBER, 6, "UNITNUMBER") \
    X(MSG_KEY_DBASEPATHNAME, 7, "DBASEPATHNAME") \
    X(MSG_KEY_HELPVIEWER, 8, "HELPVIEWER") \
    X(MSG_KEY_HELPFILE, 9, "HELPFILE") \
    X(MSG_FILEREQ_TITLE, 10, "Enter a File Name...") \
    X(MSG_FILEREQ_SAVETO_TITLE, 11, "Enter a different File Name to save to...") \
    X(MSG_FILEREQ_OKAY, 12, " OKAY! ") \
    X(MSG_FILEREQ_CANCEL, 13, " CANCEL! ") \
    X(MSG_MENU_PROJECT, 14, "PROJECT") \
    X(MSG_MENU_OPEN, 15, "Open..") \
    X(MSG_MENU_SAVE, 16, "Save") \
    X(MSG_MENU_SAVETO, 17, "Save To..") \
    X(MSG_MENU_ABOUT, 18, "About..") \
    X(MSG_MENU_HELP, 19, "Help!") \
    X(MSG_MENU_QUIT, 20, "Quit") \
    X(MSG_MENU_OPEN_KEY, 21, "O") \
    X(MSG_MENU_SAVE_KEY, 22, "S") \
    X(MSG_MENU_SAVETO_KEY, 23, "T") \
    X(MSG_MENU_ABOUT_KEY, 24, "I") \
    X(MSG_MENU_HELP_KEY, 25, "H") \
    X(MSG_MENU_QUIT_KEY, 26, "Q") \
    X(MSG_LABEL_TRACK_TIMES, 27, "Disk Track Times:") \
    X(MSG_LABEL_ARTIST, 28, "_Artist Name:") \
    X(MSG_LABEL_YEAR, 29, "_Year") \
    X(MSG_LABEL_DISK_TITLE, 30, "_Disk Title:") \
    X(MSG_LABEL_TOTALS, 31, "Totals:") \
    X(MSG_LABEL_TRACK_TITLES, 32, "Track Titles:") \
    X(MSG_LABEL_EJECT, 33, "_EJECT!") \
    X(MSG_LABEL_READ_IN, 34, "_Read in CD!") \
    X(MSG_LABEL_LOAD, 35, "_LOAD CD") \
    X(MSG_LABEL_ID, 36, "ID:") \
    X(MSG_HEADER_TRACK_TIMES, 37, "Offset;Minutes;Seconds;Frames") \
    X(MSG_HEADER_TRACK_TITLES, 38, "Track #; Track Title --------------------------------------------") \
    X(MSG_LABEL_DONE, 39, "_DONE!") \
    X(MSG_LABEL_BLUES, 40, "_Blues") \
    X(MSG_LABEL_CLASSICAL, 41, "_Classical") \
    X(MSG_LABEL_COUNTRY, 42, "C_ountry") \
    X(MSG_LABEL_DATA, 43, "D_ata") \
    X(MSG_LABEL_FOLK, 44, "_Folk") \
    X(MSG_LABEL_JAZZ, 45, "_Jazz") \
    X(MSG_LABEL_MISC, 46, "_Misc") \
    X(MSG_LABEL_NEWAGE, 47, "_NewAge") \
    X(MSG_LABEL_REGGAE, 48, "Re_ggae") \
    X(MSG_LABEL_ROCK, 49, "_Rock") \
    X(MSG_LABEL_SOUNDTRACK, 50, "_SoundTrack") \
    X(MSG_GENRE_BLUES, 51, "Blues") \
    X(MSG_GENRE_CLASSICAL, 52, "Classical") \
    X(MSG_GENRE_COUNTRY, 53, "Country") \
    X(MSG_GENRE_DATA, 54, "Data") \
    X(MSG_GENRE_FOLK, 55, "Folk") \
    X(MSG_GENRE_JAZZ, 56, "Jazz") \
    X(MSG_GENRE_MISC, 57, "Misc") \
    X(MSG_GENRE_NEWAGE, 58, "NewAge") \
    X(MSG_GENRE_REGGAE, 59, "Reggae") \
    X(MSG_GENRE_ROCK, 60, "Rock") \
    X(MSG_GENRE_SOUNDTRACK, 61, "SoundTrack") \
    X(MSG_CHOOSER_HEADING, 62, "Select a FreeDB Category: ") \
    X(MSG_USER_ERROR, 64, "User ERROR:") \
    X(MSG_BUTTONS_CONTINUE_QUIT, 65, "CONTINUE!|Quit Program!") \
    X(MSG_BUTTONS_CONTINUE_ABORT, 66, "CONTINUE!|ABORT!") \
    X(MSG_QUIT_TITLE, 67, "User Sanity Check:") \
    X(MSG_QUIT_QUESTION, 68, "Have you saved what you were doing?  Then press 'Quit Program!'") \
    X(MSG_INVALID_TOOLTYPE, 69, "Invalid ToolType??") \
    X(MSG_NEED_ARTIST, 70, "Enter the Artists name first!") \
    X(MSG_NEED_DISK_TITLE, 71, "Enter the Disk Title first!") \
    X(MSG_NEED_YEAR, 72, "Enter the latest Disk Year first!") \
    X(MSG_NEED_CD, 73, "Place a CD in the Drive first!") \
    X(MSG_SYSTEM_FAILED, 74, "System() could NOT run:\n\n   %s\nSystem returned error #%d!") \
    X(MSG_FILE_OPEN_FAILED, 75, "Could NOT open %s file!\n\nSystem returned Error #%d!") \
    X(MSG_DEVICE_OPEN_FAILED, 76, "Could NOT open '%s' device, unit = %d!") \
    X(MSG_SECTOR_SIZE_WRONG, 80, "Sector Buffer sized %d is just plain wrong!\n") \
    X(MSG_SECTOR_ALLOC_FAILED, 81, "Could NOT allocate Sector Buffer sized %d!\n") \
    X(MSG_NOT_A_CDROM, 82, "Device '%s' Unit %d says it is NOT a CDROM!\n(if it is a DVD, DVD_CDRW or CDRW, press 'CONTINUE' " "anyway).\nContinue or Abort?") \
    X(MSG_ERR_UNKNOWN, 83, "Unknown Error or NO ERROR at all!") \
    X(MSG_ERR_OPENFAIL, 84, "Device/unit failed to open") \
    X(MSG_ERR_ABORTED, 85, "Request terminated early") \
    X(MSG_ERR_NOCMD, 86, "Command NOT supported by device") \
    X(MSG_ERR_BADLENGTH, 87, "Invalid length (IO_LENGTH/IO_OFFSET)") \
    X(MSG_ERR_BADADDRESS, 88, "Invalid address (IO_DATA misaligned)") \
    X(MSG_ERR_UNITBUSY, 89, "Device opens ok, but unit is busy") \
    X(MSG_ERR_SELFTEST, 90, "Hardware failed self-test") \
    X(MSG_ERR_NOTSPECIFIED, 91, "General unspecified error") \
    X(MSG_ERR_NOSECHDR, 92, "Could NOT even find a sector ") \
    X(MSG_ERR_BADSECPREAMBLE, 93, "Sector looked wrong ") \
    X(MSG_ERR_BADSECID, 94, "Sector looked wrong!") \
    X(MSG_ERR_BADHDRSUM, 95, "Header had incorrect checksum") \
    X(MSG_ERR_BADSECSUM, 96, "Data had incorrect checksum") \
    X(MSG_ERR_TOOFEWSECS, 97, "Could NOT find enough sectors") \
    X(MSG_ERR_BADSECHDR, 98, "Another 'sector looked wrong'") \
    X(MSG_ERR_WRITEPROT, 99, "Cannot write to a protected disk") \
    X(MSG_ERR_DISKCHANGED, 100, "No disk in the drive") \
    X(MSG_ERR_SEEKERROR, 101, "Could NOT find track 0") \
    X(MSG_ERR_NOMEM, 102, "Ran out of memory") \
    X(MSG_ERR_BADUNITNUM, 103, "Asked for a unit > NUMUNITS") \
    X(MSG_ERR_BADDRIVETYPE, 104, "Not a drive the device understands") \
    X(MSG_ERR_DRIVEINUSE, 105, "Someone else allocated the drive") \
    X(MSG_ERR_POSTRESET, 106, "User hit reset; awaiting doom") \
    X(MSG_ERR_BADDATATYPE, 107, "Data on disk is wrong type") \
    X(MSG_ERR_INVALIDSTATE, 108, "Invalid cmd under current conditions") \
    X(MSG_ERR_PHASE, 109, "Illegal or unexpected SCSI phase") \
    X(MSG_ERR_SELFUNIT, 110, "Cannot issue SCSI command to self") \
    X(MSG_ERR_DMA, 111, "DMA error") \
    X(MSG_ERR_PARITY, 112, "SCSI parity error") \
    X(MSG_ERR_SELTIMEOUT, 113, "Select timed out") \
    X(MSG_ERR_BADSTATUS, 114, "Status and/or sense error") \
    X(MSG_ERR_NOBOARD, 115, "Open failed for non-existent board") \
    X(MSG_SENSE_DATA_HEAD, 116, "Sense Data is:\n\t") \
    X(MSG_SENSE_DATA_END, 117, "<EOF SenseData!>\n") \
    X(MSG_SENSE_FIELDS, 118, "errorCode = %02X, senseCode = %02X, extended Sense = %02X\n") \
    X(MSG_SENSE_NO_SENSE, 119, "Unknown sense (NO_SENSE)!\n") \
    X(MSG_SENSE_RECOVERED, 120, "Recovered Error!\n") \
    X(MSG_SENSE_NOT_READY, 121, "Device Not Ready!\n") \
    X(MSG_SENSE_MEDIUM, 122, "Medium/Media Error!\n") \
    X(MSG_SENSE_HARDWARE, 123, "Hardware Error!\n") \
    X(MSG_SENSE_ILLEGAL_REQUEST, 124, "Illegal Request!\n") \
    X(MSG_SENSE_UNIT_ATTENTION, 125, "Unit Attention!\n") \
    X(MSG_SENSE_DATA_PROTECT, 126, "Data Protect!\n") \
    X(MSG_SENSE_BLANK_CHECK, 127, "Blank Check failed!\n") \
    X(MSG_SENSE_VENDOR, 128, "Vendor-Specific sense Key!\n") \
    X(MSG_SENSE_COPY_ABORTED, 129, "Copy Aborted!\n") \
    X(MSG_SENSE_ABORTED_COMMAND, 130, "Aborted Command!\n") \
    X(MSG_SENSE_EQUAL, 131, "Equal (Obsolete sense Key)!\n") \
    X(MSG_SENSE_VOLUME_OVERFLOW, 132, "Volume Overflow!\n") \
    X(MSG_SENSE_MISCOMPARE, 133, "Mis-Compare!\n") \
    X(MSG_SENSE_RESERVED, 134, "Reserved sense Key!\n") \
    X(MSG_STATUS_HEAD, 135, "SCSI Status:  ") \
    X(MSG_STATUS_GOOD, 136, "Good!\n") \
    X(MSG_STATUS_CHECK_CONDITION, 137, "Check Condition!\n") \
    X(MSG_STATUS_CONDITION_MET, 138, "Condition Met!\n") \
    X(MSG_STATUS_BUSY, 139, "Busy!\n") \
    X(MSG_STATUS_INTERMEDIATE, 140, "Intermediate!\n") \
    X(MSG_STATUS_INTERMEDIATE_MET, 141, "Intermediate Condition Met!\n") \
    X(MSG_STATUS_RESERVATION_CONFLICT, 142, "Reservation Conflict!\n") \
    X(MSG_STATUS_COMMAND_TERMINATED, 143, "Command Terminated!\n") \
    X(MSG_STATUS_TASK_SET_FULL, 144, "Task Set Full!\n") \
    X(MSG_STATUS_ACA_ACTIVE, 145, "ACA Active!\n") \
    X(MSG_AUTHOR_NAME, 146, "the Trackwright developers") \
    X(MSG_REPLACE_QUESTION, 147, "An entry for this disc already exists:\n\n   %s\n\nReplace it with the one on screen? The older entry is then lost.") \
    X(MSG_REPLACE_TITLE, 148, "The Entry Exists Already:") \
    X(MSG_BUTTONS_KEEP_REPLACE, 149, "KEEP THE OLDER ENTRY!|REPLACE IT!") \
    X(MSG_REASON, 150, "\nReason: %s") \
    X(MSG_REASON_NOT_FOUND, 151, "the command '%s' was not found") \
    X(MSG_REASON_NOT_RUNNABLE, 152, "the command '%s' may not be run (no permission)") \
    X(MSG_REASON_NOT_STARTED, 153, "the command could not be started") \
    X(MSG_REASON_VIEWER_FAILED, 154, "'%s' ended with status %d without showing the help document (for xdg-open: 2 the file is missing, 3 no program to show it is set up)") \
    X(MSG_REASON_NO_HELP_FILE, 155, "the help document '%s' does not exist") \
    X(MSG_REASON_NO_GENRE_DIRECTORY, 156, "the directory '%s' does not exist: make the genre directories under the database root") \
    X(MSG_SAVED_TITLE, 157, "Trackwright - entry written to %s") \
    X(MSG_USAGE, 158, "Usage: %s [--help] [--version] [DEVICE | IMAGE | cdda://srN/]\n\nStarts the window for typing a CD database entry of the disc in the drive.\nA device node (/dev/sr0), a disc image (TOC file or cue sheet) or the\ncdda:// address of an inserted disc is the drive of this run, in place of\nDEVICENAME.\n\nThe settings (DEVICENAME, UNITNUMBER, DBASEPATHNAME, HELPVIEWER, HELPFILE)\nare read from the first of: the icon %s.info beside the program,\n$XDG_CONFIG_HOME/trackwright/trackwright.info (~/.config/trackwright/...),\ntrackwright/trackwright.info in each $XDG_CONFIG_DIRS entry (/etc/xdg).\n\n  --help     show this text\n  --version  show the version\n\nSee trackwright(1).\n") \
    X(MSG_NO_DISC_READ, 159, "No disc could be read: is there an audio CD in the drive, with the tray closed?") \
    X(MSG_NO_DISC_TITLE, 160, "Nothing Read In:") \
    X(MSG_TRAY_OPENED, 161, "Trackwright - tray opened") \
    X(MSG_TRAY_CLOSED, 162, "Trackwright - tray closed, disc loading") \
    X(MSG_EJECT_FAILED, 163, "The drive did NOT open its tray!") \
    X(MSG_LOAD_FAILED, 164, "The drive did NOT close its tray and load the disc!") \
    X(MSG_TRAY_FAILED_TITLE, 165, "Tray NOT moved:") \
    X(MSG_REASON_NO_DRIVE, 166, "no drive is open") \
    X(MSG_REASON_SENSE, 167, "%s (sense key %X, code %02X/%02X)") \
    X(MSG_REASON_STATUS, 168, "the drive answered %s (%s)") \
    X(MSG_REASON_DEVICE_ERROR, 169, "%s (device error %d)") \
    X(MSG_ASC_NO_DISC, 170, "there is no disc in the drive") \
    X(MSG_ASC_NO_DISC_TRAY_CLOSED, 171, "there is no disc in the drive, the tray is closed") \
    X(MSG_ASC_NO_DISC_TRAY_OPEN, 172, "there is no disc in the drive, the tray is open") \
    X(MSG_ASC_REMOVAL_PREVENTED, 173, "the tray is locked: a program using the disc prevents its removal") \
    X(MSG_ASC_LOAD_EJECT_FAILED, 174, "the drive could not move its tray") \
    X(MSG_ASC_NOT_READY, 175, "the drive is not ready") \
    X(MSG_ASC_INVALID_COMMAND, 176, "the drive does not support this command") \
    X(MSG_ASC_INVALID_FIELD, 177, "the drive does not support this form of the command") \
    X(MSG_ASC_MEDIUM_CHANGED, 178, "the disc was changed: try again") \
    X(MSG_FILEREQ_OPEN_TITLE, 190, "Choose an entry file to load...") \
    X(MSG_ENTRY_EXISTS_QUESTION, 191, "The database already holds an entry for this disc:\n%s\n\nLoad it into the window?") \
    X(MSG_ENTRY_EXISTS_TITLE, 192, "Entry found:") \
    X(MSG_BUTTONS_LOAD_KEEP, 193, "Load it!|Keep fields empty") \
    X(MSG_ENTRY_MISMATCH_QUESTION, 194, "%s is the entry of the disc %s,\nnot of the disc read in (%08lx).\n\nLoad it all the same?") \
    X(MSG_ENTRY_MISMATCH_TITLE, 195, "Another disc's entry:") \
    X(MSG_BUTTONS_LOAD_CANCEL, 196, "Load it!|CANCEL!") \
    X(MSG_ENTRY_NOT_LOADED, 197, "Entry NOT loaded:") \
    X(MSG_ENTRY_UNREADABLE, 198, "Could NOT read %s!\n\nSystem returned Error #%d!") \
    X(MSG_ENTRY_TOO_LARGE, 199, "%s is larger than 1 MiB:\nnot a CD database entry.") \
    X(MSG_ENTRY_BINARY, 200, "%s holds binary data:\nnot a CD database entry.") \
    X(MSG_ENTRY_NO_DISCID, 201, "%s has no DISCID line:\nnot a CD database entry.") \
    X(MSG_ENTRY_TRACK_PAST_DISC, 202, "%s, line %d, names track %d,\nbut the disc has %d tracks.") \
    X(MSG_ENTRY_BAD_LINE, 203, "%s, line %d, is neither a comment\nnor a KEY=value line.") \
    X(MSG_WINDOW_TITLE_FROM_DISC, 210, "Trackwright - artist and titles from the disc's CD-TEXT: check them, confirm with Return") \
    X(MSG_MENU_DISC_IDS, 211, "Disc IDs..") \
    X(MSG_DISC_IDS_TITLE, 212, "The disc's identifiers") \
    X(MSG_DISC_IDS_TEXT, 213, "freedb: %08lx\nMusicBrainz: %s\n\nSubmit the disc to MusicBrainz:\n%s") \
    X(MSG_DISC_IDS_NO_DISC, 214, "No disc has been read in yet: press 'Read in CD!' first.") \
    X(MSG_DISC_IDS_NO_DIGEST, 215, "(cannot be computed: libnettle.so.8 is missing)") \
    X(MSG_DISC_IDS_NO_AUDIO, 216, "(none: the disc has no audio track)") \
    X(MSG_LOOKUP_RUNNING, 220, "Trackwright - looking the disc up at %s ... (Escape cancels)") \
    X(MSG_LOOKUP_TITLE, 221, "Online lookup:") \
    X(MSG_LOOKUP_ONE_MATCH, 222, "The server knows this disc:\n\n   %s\n   (%s)\n\nLoad it into the window?") \
    X(MSG_LOOKUP_ONE_BUTTONS, 223, "Load it!|Keep my draft") \
    X(MSG_LOOKUP_LIST_TITLE, 224, "The server knows several entries. Pick one:") \
    X(MSG_LOOKUP_NONE, 225, "The server %s knows no entry for the disc %s.") \
    X(MSG_LOOKUP_SERVER_SAYS, 226, "The server %s refused the request:\n\n   %s") \
    X(MSG_LOOKUP_WRONG_CODE, 227, "The server %s gave an answer that is no CDDB reply:\n\n   %s") \
    X(MSG_LOOKUP_TIMEOUT, 228, "The server %s did not answer within %d seconds.") \
    X(MSG_LOOKUP_TOO_LARGE, 229, "The answer of %s is larger than 1 MiB; nothing was loaded.") \
    X(MSG_LOOKUP_NO_LINE_END, 230, "The answer of %s stops in the middle of a line or list; nothing was loaded.") \
    X(MSG_LOOKUP_DISCID, 231, "The entry from %s is for the disc %s, not for %s; nothing was loaded.") \
    X(MSG_LOOKUP_REDIRECTS, 232, "The server %s redirects in a loop; nothing was loaded.") \
    X(MSG_LOOKUP_CONNECT, 233, "Cannot reach the server %s:\n\n   %s") \
    X(MSG_LOOKUP_NO_LIBRARY, 234, "The online lookup needs libcurl (the Debian package libcurl4): %s") \
    X(MSG_LOOKUP_HTTP, 235, "The server %s answered with HTTP status %ld; nothing was loaded.") \
    X(MSG_LOOKUP_BAD_ADDRESS, 236, "CDDBEMAIL must be your own e-mail address (user@host), not '%s'.") \
    X(MSG_LOOKUP_LIST_BUTTONS, 237, "_Load|_Cancel") \
    X(MSG_LOOKUP_BAD_ENTRY, 238, "The entry from %s cannot be read: %s") \
    X(MSG_LOOKUP_BAD_URL, 239, "CDDBSERVER is not an http:// or https:// address: %s") \
    X(MSG_RULE_TOO_MANY_LINES, 250, "more than 1024 lines") \
    X(MSG_RULE_LINE_TOO_LONG, 251, "a line longer than 256 bytes with its line end") \
    X(MSG_RULE_NOT_UTF8, 252, "bytes that are not UTF-8") \
    X(MSG_RULE_BLANK_LINE, 253, "a blank line") \
    X(MSG_RULE_FIRST_COMMENT, 254, "the first line is not \"# xmcd\"") \
    X(MSG_RULE_NO_OFFSETS, 255, "no \"# Track frame offsets:\" line directly followed by the offsets") \
    X(MSG_RULE_BAD_OFFSET, 256, "a frame offset that is not a positive number") \
    X(MSG_RULE_OFFSETS_NOT_INCREASING, 257, "a frame offset not larger than the one before") \
    X(MSG_RULE_TOO_MANY_OFFSETS, 258, "more than 99 frame offsets") \
    X(MSG_RULE_NO_DISC_LENGTH, 259, "no \"# Disc length: N seconds\" line") \
    X(MSG_RULE_BAD_DISC_LENGTH, 260, "a disc length that is not a whole number of seconds above 0") \
    X(MSG_RULE_DISC_LENGTH_SHORT, 261, "a disc length shorter than the last frame offset") \
    X(MSG_RULE_BAD_REVISION, 262, "a revision that is not a whole number of 0 or more") \
    X(MSG_RULE_NO_SUBMITTED_VIA, 263, "no \"# Submitted via:\" line with the client and its version") \
    X(MSG_RULE_NOT_KEY_VALUE, 264, "a line after the comments that is not KEY=value") \
    X(MSG_RULE_UNKNOWN_KEY, 265, "a key the server does not know") \
    X(MSG_RULE_KEY_ORDER, 266, "a key out of order (DISCID, DTITLE, DYEAR, DGENRE, TTITLEn, EXTD, EXTTn, PLAYORDER)") \
    X(MSG_RULE_KEY_MISSING, 267, "DISCID, DTITLE, EXTD or PLAYORDER missing") \
    X(MSG_RULE_BAD_DISCID, 268, "a DISCID that is not 8 hex digits ending in the track count, or one given twice") \
    X(MSG_RULE_DISCID_NOT_COMPUTED, 269, "no DISCID is the one of these frame offsets and this disc length") \
    X(MSG_RULE_TRACK_NUMBERING, 270, "TTITLE or EXTT numbers with a gap, out of order or above 98") \
    X(MSG_RULE_TRACK_COUNT, 271, "not one TTITLE and one EXTT for each frame offset") \
    X(MSG_RULE_BAD_YEAR, 272, "a DYEAR that is not digits") \
    X(MSG_RULE_NO_ARTIST_TITLE, 273, "no artist and title in DTITLE") \
    X(MSG_RULE_NO_TRACK_TITLE, 274, "no track title on a disc of two or more tracks") \
    X(MSG_RULE_GENERIC_TRACK_TITLE, 275, "a track title the server refuses as generic (\"Track 3\", \"-\", ...)") \
    X(MSG_RULE_GENERIC_DISC_TITLE, 276, "an artist and title the server refuses as generic (\"Unknown / Unknown\", ...)") \
    X(MSG_ENTRY_REPLACE_QUESTION, 300, "The database holds an entry for this disc:\n%s\n\nThe fields hold typing that is not saved: loading the entry replaces it.") \
    X(MSG_BUTTONS_KEEP_LOAD, 301, "Keep my typing|Load it!") \
    X(MSG_BUTTONS_LOAD_KEEP_FIELDS, 302, "Load it!|Keep the fields as they are") \
    X(MSG_ENTRIES_LIST_TITLE, 303, "Entries of this disc: pick one to load") \
    X(MSG_ENTRIES_LIST_ROW, 304, "%s: %s (revision %d)") \
    X(MSG_ENTRIES_LIST_ROW_NO_REVISION, 305, "%s: %s (no revision)") \
    X(MSG_ENTRIES_LIST_ROW_UNREADABLE, 306, "%s: %s (cannot be read)") \
    X(MSG_TITLE_ROW_FULL, 307, "A title row keeps %d bytes: this title is full.") \
    X(MSG_NEED_ARTIST_HOW, 308, "The Artist field is not confirmed: type the artist's name into it and press Return there (or leave it with Tab or a click).") \
    X(MSG_NEED_DISK_TITLE_HOW, 309, "The Disk Title field is not confirmed: type the disc's title into it and press Return there (or leave it with Tab or a click).") \
    X(MSG_NEED_YEAR_HOW, 310, "The Year field is not confirmed: type a year after 1904 into it and press Return there (or leave it with Tab or a click).") \
    X(MSG_NEED_CD_HOW, 311, "No disc is read in: put an audio CD into the drive and press 'Read in CD!'.") \
    X(MSG_COMMAND_ENDED, 312, "The command\n\n   %s\nran and ended with status #%d!") \
    X(MSG_SAVE_FAILED_TITLE, 313, "Entry Not Saved:") \
    X(MSG_DRIVE_NOT_OPENED_TITLE, 314, "Drive Not Opened:") \
    X(MSG_REASON_DRIVE_NOT_READY, 315, "there is no disc in the drive, or the drive is not ready") \
    X(MSG_DISC_IDS_BUTTONS, 330, "OKAY|Open the link") \
    X(MSG_LINK_NOT_STARTED, 331, "xdg-open could not be started (%s): is xdg-utils installed?\nCopy the link from here instead:\n\n%s") \
    X(MSG_LINK_NOT_OPENED, 332, "xdg-open could not open the link (status #%d): is a web browser set up?\nCopy the link from here instead:\n\n%s") \
    X(MSG_SETTINGS_READ, 380, "Settings: %s") \
    X(MSG_SETTINGS_NONE, 381, "Settings: none found, the built-in values") \
    X(MSG_UNKNOWN_OPTION, 382, "%s: unknown option '%s' (see %s --help)\n") \
    X(MSG_NOT_A_DRIVE, 383, "%s: '%s' is no drive, disc image or cdda:// address (see %s --help)\n") \
    X(MSG_ONE_DRIVE_ONLY, 384, "%s: one drive or disc image only, '%s' is one too many (see %s --help)\n") \
    X(MSG_ENTRY_BAD_OFFSET, 400, "%s, line %d, under \"# Track frame offsets:\",\nholds no number of frames.") \
    X(MSG_ENTRY_TITLES_PAST_OFFSETS, 401, "%s has titles for %d tracks,\nbut its frame offsets list only %d.\n\nThe titles of tracks %d to %d were not loaded.") \
    X(MSG_ENTRY_TITLES_PAST_DISC, 402, "%s has titles for %d tracks,\nbut the disc has only %d.\n\nThe titles of tracks %d to %d were not loaded.") \
    X(MSG_ENTRY_LOADED_IN_PART, 403, "Entry loaded in part:") \
    X(MSG_MENU_SUBMIT, 420, "Submit to gnudb..") \
    X(MSG_SUBMIT_TITLE, 421, "Submit to gnudb:") \
    X(MSG_SUBMIT_CONFIRM_TEST, 422, "Send the entry of the disc %s (%s) to %s in TEST mode?\n\nThe server checks it and stores nothing.\nIts verdict comes by e-mail to %s.") \
    X(MSG_SUBMIT_CONFIRM_REAL, 423, "Submit the entry of the disc %s (%s) to %s?\n\nThis is a real submission: once accepted, every lookup finds it.\nThe server's verdict comes by e-mail to %s.") \
    X(MSG_SUBMIT_BUTTONS, 424, "Send it!|CANCEL!") \
    X(MSG_SUBMIT_RUNNING, 425, "Trackwright - sending the entry to %s ... (Escape cancels)") \
    X(MSG_SUBMIT_NO_ADDRESS, 426, "Submitting needs your own e-mail address, for the server's verdict:\nput CDDBEMAIL=you@example.org into the icon. Nothing was sent.") \
    X(MSG_SUBMIT_BAD_ADDRESS, 427, "CDDBEMAIL must be your own e-mail address (user@host), not '%s'. Nothing was sent.") \
    X(MSG_SUBMIT_BAD_CATEGORY, 428, "'%s' is none of the eleven CDDB categories\n(blues classical country data folk jazz misc newage reggae rock soundtrack). Nothing was sent.") \
    X(MSG_SUBMIT_BAD_URL, 429, "CDDBSUBMIT is not an http:// or https:// address: %s") \
    X(MSG_SUBMIT_BROKEN_RULES, 430, "The server would refuse this entry, so nothing was sent:") \
    X(MSG_SUBMIT_RULE_AT_LINE, 431, "line %d: %s") \
    X(MSG_SUBMIT_MORE_RULES, 432, "... and %d more") \
    X(MSG_SUBMIT_SENT_TEST, 433, "%s took the entry of the disc %s in test mode: nothing was stored.\nThe server's verdict comes by e-mail to %s.") \
    X(MSG_SUBMIT_SENT, 434, "%s took the entry of the disc %s.\nThe server's verdict comes by e-mail to %s.") \
    X(MSG_SUBMIT_SERVER_SAYS, 435, "The server %s did not take the entry:\n\n   %s\n\n%s") \
    X(MSG_SUBMIT_MEANS_400, 436, "It could not pass the entry on.") \
    X(MSG_SUBMIT_MEANS_401, 437, "It rejected the entry.") \
    X(MSG_SUBMIT_MEANS_500, 438, "A header it needs is missing from the request.") \
    X(MSG_SUBMIT_MEANS_501, 439, "A header of the request is invalid: the category, the disc id, the address or the mode.") \
    X(MSG_SUBMIT_MEANS_530, 440, "It has an error of its own.") \
    X(MSG_SUBMIT_MEANS_OTHER, 441, "It refused the entry.") \
    X(MSG_SUBMIT_UNREGISTERED, 442, "The server %s does not accept this build's client name:\n\n   %s\n\ngnudb takes entries only from programs it has registered. To register this\none, write an e-mail to gnudb with the program's name (Trackwright),\na contact address and a short description of the program.") \
    X(MSG_SUBMIT_WRONG_ANSWER, 443, "The server %s gave an answer that is no submission reply:\n\n   %s") \
    X(MSG_SUBMIT_TIMEOUT, 444, "The server %s did not answer within %d seconds: the submission was cancelled\nand is not sent again.") \
    X(MSG_SUBMIT_HTTP, 445, "The server %s answered with HTTP status %ld; the entry was not taken.") \
    X(MSG_SUBMIT_NO_LIBRARY, 446, "Submitting needs libcurl (the Debian package libcurl4): %s") \
    X(MSG_SUBMIT_NOTHING_SAVED, 447, "Save the disc's entry first, or load it: what is sent is the entry as it was\nlast saved or loaded.") \
    X(MSG_MENU_SUBMIT_KEY, 448, "G") \
    X(MSG_MATCH_LIST_LEFT_OUT, 450, "... and %lu more, left out of this list") \
    X(MSG_REDIRECT_DOWNGRADE, 451, "The server %s sent the request on to a plain http:// address; an https://\nrequest is not continued without encryption.") \
    X(MSG_REDIRECT_PROTOCOL, 452, "The server %s sent the request on to an address that is not http:// or https://.") \
    X(MSG_DRIVE_NOT_DEVICE, 455, "%s: is a directory or a pipe, not a drive or an image file") \
    X(MSG_LOOKUP_NOT_HTTP, 456, "The server %s did not answer in HTTP:\n\n   %s") \
    X(MSG_ENTRY_TOO_MANY_KEYS, 470, "%s holds more than %d keys that are no CD database keys:\nnot a CD database entry.") \
    X(MSG_ENTRY_TOO_MANY_LINES, 471, "%s has more than %d lines:\nnot a CD database entry.") \
    X(MSG_ENTRY_BAD_REVISION, 472, "%s, line %d, holds a revision too large to count on from.") \
    X(MSG_DISC_IDS_MCN, 480, "Catalogue number (MCN): %s") \
    X(MSG_DISC_IDS_NO_MCN, 481, "(none)") \
    X(MSG_DISC_IDS_ISRC, 482, "Track %02d ISRC: %s") \
    X(MSG_DISC_IDS_NO_ISRCS, 483, "ISRCs: none") \
    X(MSG_DISC_IDS_CODES_OFF, 484, "Catalogue number and ISRCs: not read (READIDS=NO)") \
    X(MSG_DISC_IDS_LINK_DEAD, 485, "(none: the disc's first track is %d, and MusicBrainz refuses a disc whose first track is not 1)") \
    X(MSG_MUSICBRAINZ_LINK_DEAD, 486, "the disc's first track is %d, and MusicBrainz refuses a disc whose first track is not 1: no submission link") \
    X(MSG_MB_RUNNING, 500, "Trackwright - looking the disc up at %s and %s ... (Escape cancels)") \
    X(MSG_MB_NONE, 501, "MusicBrainz (%s) knows no release for the disc %s.") \
    X(MSG_MB_BUSY, 502, "MusicBrainz (%s) is busy (HTTP 503); nothing was loaded.") \
    X(MSG_MB_REFUSED, 503, "MusicBrainz (%s) refused the request: %s") \
    X(MSG_MB_HTTP, 504, "MusicBrainz (%s) answered with HTTP status %ld; nothing was loaded.") \
    X(MSG_MB_NOT_JSON, 505, "The answer of MusicBrainz (%s) is no JSON; nothing was loaded.") \
    X(MSG_MB_WRONG_SHAPE, 506, "The answer of MusicBrainz (%s) is no disc lookup answer (%s); nothing was loaded.") \
    X(MSG_MB_STUB, 507, "MusicBrainz (%s) answered with a CD stub, not a release; nothing was loaded.") \
    X(MSG_MB_BAD_URL, 508, "MBSERVER is not an http:// or https:// address: %s") \
    X(MSG_MB_NO_AUDIO, 509, "The disc has no audio track to look up at MusicBrainz.") \
    X(MSG_MB_NO_DIGEST, 510, "The MusicBrainz lookup needs libnettle.so.8 for the disc's identifier.") \
    X(MSG_MB_FUZZY, 511, "(fuzzy: no disc id, same track count)") \
    X(MSG_MB_ONE_RELEASE, 512, "MusicBrainz knows this disc:\n\n   %s\n   (%s)\n\nLoad it into the window?") \
    X(MSG_MB_TITLE_NOTE, 513, "Trackwright - %s") \
    X(MSG_MATCH_LIST_BOTH_TITLE, 514, "The servers know several entries. Pick one:") \
    X(MSG_MATCH_ROW_GNUDB, 515, "gnudb:  %s  %s") \
    X(MSG_MATCH_ROW_MB, 516, "MusicBrainz:  %s") \
    X(MSG_COLLECTION_USAGE, 540, "Usage: %s list [--json | --csv] [ROOT]\n       %s check [--fix-folders] [ROOT]\n       %s duplicates [ROOT]\n\nGoes through the CD database tree at ROOT (default: DBASEPATHNAME of the\nsettings icon, else ~/.cddb): its category folders in either spelling\n(Rock/ or rock/) and the entries directly under ROOT.\n\n  list           one line per entry, tab-separated: category, discid,\n                 artist, title, year, tracks, length (m:ss), revision, path\n  --json         the list as one JSON array of objects with those keys and\n                 titles (an array of the track titles)\n  --csv          the list as CSV, with a header row of those names\n  check          every problem a CD database reader or the server would\n                 stumble on, one \"path: problem\" line each\n  --fix-folders  move entries into the readers' lower-case category\n                 folders, never over a file that is there\n  duplicates     the same artist and title under several disc ids, and\n                 identical frame offsets under different ids\n  --help         show this text\n  --version      show the version\n\nA folder or file that cannot be read gets one line on standard error, and\nthe rest is gone through. Exit status: 0 when all is well, 1 when something\ncould not be read, check found a problem or duplicates found a group, 2 for\nbad usage.\n") \
    X(MSG_COLLECTION_UNKNOWN_OPTION, 541, "%s: unknown option '%s'\nTry '%s --help' for more information.") \
    X(MSG_COLLECTION_NO_COMMAND, 542, "%s: no command given (list, check or duplicates)\nTry '%s --help' for more information.") \
    X(MSG_COLLECTION_UNKNOWN_COMMAND, 543, "%s: unknown command '%s' (list, check or duplicates)\nTry '%s --help' for more information.") \
    X(MSG_COLLECTION_TWO_ROOTS, 544, "%s: one database folder at most; '%s' is a second\nTry '%s --help' for more information.") \
    X(MSG_COLLECTION_OPTION_NOT_HERE, 545, "%s: %s goes with the command %s only\nTry '%s --help' for more information.") \
    X(MSG_COLLECTION_JSON_AND_CSV, 546, "%s: --json and --csv cannot go together\nTry '%s --help' for more information.") \
    X(MSG_COLLECTION_FILE_UNREADABLE, 547, "cannot be read: %s") \
    X(MSG_COLLECTION_FOLDER_UNREADABLE, 548, "the folder cannot be read: %s") \
    X(MSG_COLLECTION_NOT_REGULAR, 549, "not a regular file: not a CD database entry") \
    X(MSG_COLLECTION_DISCID_NOT_COMPUTED, 550, "the frame offsets and the disc length give the disc id %08lx, which is none of its DISCIDs") \
    X(MSG_COLLECTION_NOT_A_CATEGORY, 551, "the folder %s is none of the eleven categories: readers do not look in it") \
    X(MSG_COLLECTION_FOLDER_SPELLING, 552, "the tree's other folders are lower case, and readers look in %s/, not in %s/") \
    X(MSG_COLLECTION_MIXED_ENCODING, 553, "Latin-1 beside UTF-8 in one file") \
    X(MSG_COLLECTION_LATIN1, 554, "Latin-1, where the tree's other entries are UTF-8") \
    X(MSG_COLLECTION_LINE, 555, "line %d: %s") \
    X(MSG_COLLECTION_LINES, 556, "line %d and %d more: %s") \
    X(MSG_COLLECTION_TITLE_COUNT, 557, "%d track titles for %d tracks") \
    X(MSG_COLLECTION_SAME_ID, 558, "the disc id %08lx is also in %s") \
    X(MSG_COLLECTION_MOVED, 559, "moved to %s") \
    X(MSG_COLLECTION_CLASH, 560, "not moved: %s is already there") \
    X(MSG_COLLECTION_NOT_MOVED, 561, "not moved to %s: %s") \
    X(MSG_COLLECTION_SAME_TITLE, 562, "the same artist and title under %d disc ids: %s") \
    X(MSG_COLLECTION_SAME_OFFSETS, 563, "identical frame offsets under %d disc ids:") \
    X(MSG_COLLECTION_STDOUT, 564, "%s: cannot write to standard output") \
    X(MSG_MENU_COLLECTION, 570, "Collection..") \
    X(MSG_COLLECTION_TITLE, 571, "Collection: %s") \
    X(MSG_COLLECTION_COLUMNS, 572, "Category|Disc ID|Artist|Title|Year|Tracks|Length|Revision|Path|Problems") \
    X(MSG_COLLECTION_FILTER, 573, "_Filter:") \
    X(MSG_COLLECTION_COUNT, 574, "%d of %d entries") \
    X(MSG_COLLECTION_FILLING, 575, "(reading the tree...)") \
    X(MSG_COLLECTION_NOT_SHOWN, 576, "Collection Not Shown:") \
    X(MSG_COLLECTION_NO_ROOT, 577, "The database folder %s cannot be read:\n%s") \
    X(MSG_COLLECTION_NO_WINDOW, 578, "The collection window could not be opened.") \
    X(MSG_COLLECTION_REPLACE_QUESTION, 581, "Loading the entry\n%s\nreplaces the typing in the fields that is not saved.") \
    X(MSG_MENU_NEXT_DISC, 585, "Next disc") \
    X(MSG_MENU_NEXT_DISC_KEY, 586, "N") \
    X(MSG_WAITING_FOR_DISC, 587, "Trackwright - tray open: put in the next disc and close the tray (Escape stops waiting)") \
    X(MSG_WAIT_STOPPED, 588, "Trackwright - no longer waiting for the next disc") \
    X(MSG_SITTING_COUNT, 589, "%s  [discs this sitting: %d]") \
    X(MSG_NEXT_DISC_UNSAVED_TITLE, 590, "Unsaved typing:") \
    X(MSG_NEXT_DISC_UNSAVED, 591, "The fields hold typing that is not saved.\nOpen the tray for the next disc and lose it?") \
    X(MSG_BUTTONS_NEXT_DISC, 592, "Stay|Next disc") \
    X(MSG_DISC_READY_UNSAVED, 593, "The next disc is in, but the fields hold typing that is not saved.\nRead the disc and lose the typing?") \
    X(MSG_BUTTONS_READ_KEEP, 594, "Keep the typing|Read the disc")
// clang-format on

#define TW_DECLARE_MESSAGE(name, number, text) inline constexpr CatalogMessage name = {number, text};
// Each X line becomes one definition: the first gives MSG_SCREEN_TITLE the number 0 and its text.
// The semicolon is part of TW_DECLARE_MESSAGE, so none follows here. Being inline, the constants
// can be defined in a header that several sources include. This expansion has to come before
// kAllMessages, whose initialisers are these names. A name used twice stops the build as a
// redefinition. In TW_MESSAGES every line but the last needs its closing backslash, or the list
// ends there.
TW_MESSAGES(TW_DECLARE_MESSAGE)
#undef TW_DECLARE_MESSAGE

// Every message, in number order.
inline constexpr CatalogMessage kAllMessages[] = {
#define TW_LIST_MESSAGE(name, number, text) name,
    TW_MESSAGES(TW_LIST_MESSAGE)
#undef TW_LIST_MESSAGE
};
// Taken from the array, so it follows the list by itself when a message is added. It is the number
// of messages, not the highest number plus one, and an index into kAllMessages is not a message
// number: 63 is unused, so MSG_USER_ERROR, number 64, stands at index 63. Code that has a number
// must search for it and not use it as an index.
inline constexpr int32_t kMessageCount = sizeof(kAllMessages) / sizeof(kAllMessages[0]);

// The numbers ascend, so a catalog lookup and the tests can rely on the order.
consteval bool MessagesAscend()
{
    // Starts at 1 because each message is compared with the one before it; if every neighbouring
    // pair ascends, the whole list does. The test is >=, so an equal number is refused as well as
    // a smaller one: 62 followed by 64 passes, while a copied line that still says 64 after 64
    // returns false.
    for (int32_t i = 1; i < kMessageCount; ++i)
        if (kAllMessages[i - 1].number >= kAllMessages[i].number)
            return false;
    // Reached only when every number is larger than the one before, which also proves that no
    // number is used twice. A search may therefore halve the list and stop at the first match.
    return true;
}
// Checked in each source that includes this header, so a message added out of order or with a
// number already taken stops the build and not a later run. It covers the numbers only: whether a
// text has the conversions its callers pass arguments for is not tested here.
static_assert(MessagesAscend());
