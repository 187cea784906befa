// Every text of Trackwright: its catalog number and built-in English default.
// Fetch a text with CMsg(MSG_...); a translated catalog may replace it.
#pragma once
#include <cstdint>

struct CatalogMessage {
    int32_t number;
    const char *text;
};

inline constexpr CatalogMessage MSG_SCREEN_TITLE = {0,
                                                    "Trackwright - makes CD database entries from audio CDs"};
inline constexpr CatalogMessage MSG_WINDOW_TITLE = {1,
                                                    "Trackwright - makes CD database entries from audio CDs"};
inline constexpr CatalogMessage MSG_CHOOSER_TITLE = {2,
                                                     "Trackwright - CD database entries. Needs more input:"};
inline constexpr CatalogMessage MSG_ABOUT_TEXT = {
    3, "%s is designed to read audio CDs and to help you create\nentries in the FreeDB database directories, "
       "until the system\nhas a program that does this by itself.\nWritten by %s.\n\nYou can reach the "
       "author at %s"};
inline constexpr CatalogMessage MSG_ABOUT_TITLE = {4, "About the %s V%s Program:"};
inline constexpr CatalogMessage MSG_KEY_DEVICENAME = {5, "DEVICENAME"};
inline constexpr CatalogMessage MSG_KEY_UNITNUMBER = {6, "UNITNUMBER"};
inline constexpr CatalogMessage MSG_KEY_DBASEPATHNAME = {7, "DBASEPATHNAME"};
inline constexpr CatalogMessage MSG_KEY_HELPVIEWER = {8, "HELPVIEWER"};
inline constexpr CatalogMessage MSG_KEY_HELPFILE = {9, "HELPFILE"};
inline constexpr CatalogMessage MSG_FILEREQ_TITLE = {10, "Enter a File Name..."};
inline constexpr CatalogMessage MSG_FILEREQ_SAVETO_TITLE = {11, "Enter a different File Name to save to..."};
inline constexpr CatalogMessage MSG_FILEREQ_OKAY = {12, " OKAY! "};
inline constexpr CatalogMessage MSG_FILEREQ_CANCEL = {13, " CANCEL! "};
inline constexpr CatalogMessage MSG_MENU_PROJECT = {14, "PROJECT"};
inline constexpr CatalogMessage MSG_MENU_OPEN = {15, "Open.."};
inline constexpr CatalogMessage MSG_MENU_SAVE = {16, "Save"};
inline constexpr CatalogMessage MSG_MENU_SAVETO = {17, "Save To.."};
inline constexpr CatalogMessage MSG_MENU_ABOUT = {18, "About.."};
inline constexpr CatalogMessage MSG_MENU_HELP = {19, "Help!"};
inline constexpr CatalogMessage MSG_MENU_QUIT = {20, "Quit"};
inline constexpr CatalogMessage MSG_MENU_OPEN_KEY = {21, "O"};
inline constexpr CatalogMessage MSG_MENU_SAVE_KEY = {22, "S"};
inline constexpr CatalogMessage MSG_MENU_SAVETO_KEY = {23, "T"};
inline constexpr CatalogMessage MSG_MENU_ABOUT_KEY = {24, "I"};
inline constexpr CatalogMessage MSG_MENU_HELP_KEY = {25, "H"};
inline constexpr CatalogMessage MSG_MENU_QUIT_KEY = {26, "Q"};
inline constexpr CatalogMessage MSG_LABEL_TRACK_TIMES = {27, "Disk Track Times:"};
inline constexpr CatalogMessage MSG_LABEL_ARTIST = {28, "_Artist Name:"};
inline constexpr CatalogMessage MSG_LABEL_YEAR = {29, "_Year"};
inline constexpr CatalogMessage MSG_LABEL_DISK_TITLE = {30, "_Disk Title:"};
inline constexpr CatalogMessage MSG_LABEL_TOTALS = {31, "Totals:"};
inline constexpr CatalogMessage MSG_LABEL_TRACK_TITLES = {32, "Track Titles:"};
inline constexpr CatalogMessage MSG_LABEL_EJECT = {33, "_EJECT!"};
inline constexpr CatalogMessage MSG_LABEL_READ_IN = {34, "_Read in CD!"};
inline constexpr CatalogMessage MSG_LABEL_LOAD = {35, "_LOAD CD"};
inline constexpr CatalogMessage MSG_LABEL_ID = {36, "ID:"};
inline constexpr CatalogMessage MSG_HEADER_TRACK_TIMES = {37, "Offset;Minutes;Seconds;Frames"};
inline constexpr CatalogMessage MSG_HEADER_TRACK_TITLES = {
    38, "Track #; Track Title --------------------------------------------"};
inline constexpr CatalogMessage MSG_LABEL_DONE = {39, "_DONE!"};
inline constexpr CatalogMessage MSG_LABEL_BLUES = {40, "_Blues"};
inline constexpr CatalogMessage MSG_LABEL_CLASSICAL = {41, "_Classical"};
inline constexpr CatalogMessage MSG_LABEL_COUNTRY = {42, "C_ountry"};
inline constexpr CatalogMessage MSG_LABEL_DATA = {43, "D_ata"};
inline constexpr CatalogMessage MSG_LABEL_FOLK = {44, "_Folk"};
inline constexpr CatalogMessage MSG_LABEL_JAZZ = {45, "_Jazz"};
inline constexpr CatalogMessage MSG_LABEL_MISC = {46, "_Misc"};
inline constexpr CatalogMessage MSG_LABEL_NEWAGE = {47, "_NewAge"};
inline constexpr CatalogMessage MSG_LABEL_REGGAE = {48, "Re_ggae"};
inline constexpr CatalogMessage MSG_LABEL_ROCK = {49, "_Rock"};
inline constexpr CatalogMessage MSG_LABEL_SOUNDTRACK = {50, "_SoundTrack"};
inline constexpr CatalogMessage MSG_GENRE_BLUES = {51, "Blues"};
inline constexpr CatalogMessage MSG_GENRE_CLASSICAL = {52, "Classical"};
inline constexpr CatalogMessage MSG_GENRE_COUNTRY = {53, "Country"};
inline constexpr CatalogMessage MSG_GENRE_DATA = {54, "Data"};
inline constexpr CatalogMessage MSG_GENRE_FOLK = {55, "Folk"};
inline constexpr CatalogMessage MSG_GENRE_JAZZ = {56, "Jazz"};
inline constexpr CatalogMessage MSG_GENRE_MISC = {57, "Misc"};
inline constexpr CatalogMessage MSG_GENRE_NEWAGE = {58, "NewAge"};
inline constexpr CatalogMessage MSG_GENRE_REGGAE = {59, "Reggae"};
inline constexpr CatalogMessage MSG_GENRE_ROCK = {60, "Rock"};
inline constexpr CatalogMessage MSG_GENRE_SOUNDTRACK = {61, "SoundTrack"};
inline constexpr CatalogMessage MSG_CHOOSER_HEADING = {62, "Select a FreeDB Category: "};
inline constexpr CatalogMessage MSG_USER_ERROR = {64, "User ERROR:"};
inline constexpr CatalogMessage MSG_BUTTONS_CONTINUE_QUIT = {65, "CONTINUE!|Quit Program!"};
inline constexpr CatalogMessage MSG_BUTTONS_CONTINUE_ABORT = {66, "CONTINUE!|ABORT!"};
inline constexpr CatalogMessage MSG_QUIT_TITLE = {67, "User Sanity Check:"};
inline constexpr CatalogMessage MSG_QUIT_QUESTION = {
    68, "Have you saved what you were doing?  Then press 'Quit Program!'"};
inline constexpr CatalogMessage MSG_INVALID_TOOLTYPE = {69, "Invalid ToolType??"};
inline constexpr CatalogMessage MSG_NEED_ARTIST = {70, "Enter the Artists name first!"};
inline constexpr CatalogMessage MSG_NEED_DISK_TITLE = {71, "Enter the Disk Title first!"};
inline constexpr CatalogMessage MSG_NEED_YEAR = {72, "Enter the latest Disk Year first!"};
inline constexpr CatalogMessage MSG_NEED_CD = {73, "Place a CD in the Drive first!"};
inline constexpr CatalogMessage MSG_SYSTEM_FAILED = {
    74, "System() could NOT run:\n\n   %s\nSystem returned error #%d!"};
inline constexpr CatalogMessage MSG_FILE_OPEN_FAILED = {
    75, "Could NOT open %s file!\n\nSystem returned Error #%d!"};
inline constexpr CatalogMessage MSG_DEVICE_OPEN_FAILED = {76, "Could NOT open '%s' device, unit = %d!"};
inline constexpr CatalogMessage MSG_SECTOR_SIZE_WRONG = {80, "Sector Buffer sized %d is just plain wrong!\n"};
inline constexpr CatalogMessage MSG_SECTOR_ALLOC_FAILED = {81,
                                                           "Could NOT allocate Sector Buffer sized %d!\n"};
inline constexpr CatalogMessage MSG_NOT_A_CDROM = {
    82, "Device '%s' Unit %d says it is NOT a CDROM!\n(if it is a DVD, DVD_CDRW or CDRW, press 'CONTINUE' "
        "anyway).\nContinue or Abort?"};
inline constexpr CatalogMessage MSG_ERR_UNKNOWN = {83, "Unknown Error or NO ERROR at all!"};
inline constexpr CatalogMessage MSG_ERR_OPENFAIL = {84, "Device/unit failed to open"};
inline constexpr CatalogMessage MSG_ERR_ABORTED = {85, "Request terminated early"};
inline constexpr CatalogMessage MSG_ERR_NOCMD = {86, "Command NOT supported by device"};
inline constexpr CatalogMessage MSG_ERR_BADLENGTH = {87, "Invalid length (IO_LENGTH/IO_OFFSET)"};
inline constexpr CatalogMessage MSG_ERR_BADADDRESS = {88, "Invalid address (IO_DATA misaligned)"};
inline constexpr CatalogMessage MSG_ERR_UNITBUSY = {89, "Device opens ok, but unit is busy"};
inline constexpr CatalogMessage MSG_ERR_SELFTEST = {90, "Hardware failed self-test"};
inline constexpr CatalogMessage MSG_ERR_NOTSPECIFIED = {91, "General unspecified error"};
inline constexpr CatalogMessage MSG_ERR_NOSECHDR = {92, "Could NOT even find a sector "};
inline constexpr CatalogMessage MSG_ERR_BADSECPREAMBLE = {93, "Sector looked wrong "};
inline constexpr CatalogMessage MSG_ERR_BADSECID = {94, "Sector looked wrong!"};
inline constexpr CatalogMessage MSG_ERR_BADHDRSUM = {95, "Header had incorrect checksum"};
inline constexpr CatalogMessage MSG_ERR_BADSECSUM = {96, "Data had incorrect checksum"};
inline constexpr CatalogMessage MSG_ERR_TOOFEWSECS = {97, "Could NOT find enough sectors"};
inline constexpr CatalogMessage MSG_ERR_BADSECHDR = {98, "Another 'sector looked wrong'"};
inline constexpr CatalogMessage MSG_ERR_WRITEPROT = {99, "Cannot write to a protected disk"};
inline constexpr CatalogMessage MSG_ERR_DISKCHANGED = {100, "No disk in the drive"};
inline constexpr CatalogMessage MSG_ERR_SEEKERROR = {101, "Could NOT find track 0"};
inline constexpr CatalogMessage MSG_ERR_NOMEM = {102, "Ran out of memory"};
inline constexpr CatalogMessage MSG_ERR_BADUNITNUM = {103, "Asked for a unit > NUMUNITS"};
inline constexpr CatalogMessage MSG_ERR_BADDRIVETYPE = {104, "Not a drive the device understands"};
inline constexpr CatalogMessage MSG_ERR_DRIVEINUSE = {105, "Someone else allocated the drive"};
inline constexpr CatalogMessage MSG_ERR_POSTRESET = {106, "User hit reset; awaiting doom"};
inline constexpr CatalogMessage MSG_ERR_BADDATATYPE = {107, "Data on disk is wrong type"};
inline constexpr CatalogMessage MSG_ERR_INVALIDSTATE = {108, "Invalid cmd under current conditions"};
inline constexpr CatalogMessage MSG_ERR_PHASE = {109, "Illegal or unexpected SCSI phase"};
inline constexpr CatalogMessage MSG_ERR_SELFUNIT = {110, "Cannot issue SCSI command to self"};
inline constexpr CatalogMessage MSG_ERR_DMA = {111, "DMA error"};
inline constexpr CatalogMessage MSG_ERR_PARITY = {112, "SCSI parity error"};
inline constexpr CatalogMessage MSG_ERR_SELTIMEOUT = {113, "Select timed out"};
inline constexpr CatalogMessage MSG_ERR_BADSTATUS = {114, "Status and/or sense error"};
inline constexpr CatalogMessage MSG_ERR_NOBOARD = {115, "Open failed for non-existent board"};
inline constexpr CatalogMessage MSG_SENSE_DATA_HEAD = {116, "Sense Data is:\n\t"};
inline constexpr CatalogMessage MSG_SENSE_DATA_END = {117, "<EOF SenseData!>\n"};
inline constexpr CatalogMessage MSG_SENSE_FIELDS = {
    118, "errorCode = %02X, senseCode = %02X, extended Sense = %02X\n"};
inline constexpr CatalogMessage MSG_SENSE_NO_SENSE = {119, "Unknown sense (NO_SENSE)!\n"};
inline constexpr CatalogMessage MSG_SENSE_RECOVERED = {120, "Recovered Error!\n"};
inline constexpr CatalogMessage MSG_SENSE_NOT_READY = {121, "Device Not Ready!\n"};
inline constexpr CatalogMessage MSG_SENSE_MEDIUM = {122, "Medium/Media Error!\n"};
inline constexpr CatalogMessage MSG_SENSE_HARDWARE = {123, "Hardware Error!\n"};
inline constexpr CatalogMessage MSG_SENSE_ILLEGAL_REQUEST = {124, "Illegal Request!\n"};
inline constexpr CatalogMessage MSG_SENSE_UNIT_ATTENTION = {125, "Unit Attention!\n"};
inline constexpr CatalogMessage MSG_SENSE_DATA_PROTECT = {126, "Data Protect!\n"};
inline constexpr CatalogMessage MSG_SENSE_BLANK_CHECK = {127, "Blank Check failed!\n"};
inline constexpr CatalogMessage MSG_SENSE_VENDOR = {128, "Vendor-Specific sense Key!\n"};
inline constexpr CatalogMessage MSG_SENSE_COPY_ABORTED = {129, "Copy Aborted!\n"};
inline constexpr CatalogMessage MSG_SENSE_ABORTED_COMMAND = {130, "Aborted Command!\n"};
inline constexpr CatalogMessage MSG_SENSE_EQUAL = {131, "Equal (Obsolete sense Key)!\n"};
inline constexpr CatalogMessage MSG_SENSE_VOLUME_OVERFLOW = {132, "Volume Overflow!\n"};
inline constexpr CatalogMessage MSG_SENSE_MISCOMPARE = {133, "Mis-Compare!\n"};
inline constexpr CatalogMessage MSG_SENSE_RESERVED = {134, "Reserved sense Key!\n"};
inline constexpr CatalogMessage MSG_STATUS_HEAD = {135, "SCSI Status:  "};
inline constexpr CatalogMessage MSG_STATUS_GOOD = {136, "Good!\n"};
inline constexpr CatalogMessage MSG_STATUS_CHECK_CONDITION = {137, "Check Condition!\n"};
inline constexpr CatalogMessage MSG_STATUS_CONDITION_MET = {138, "Condition Met!\n"};
inline constexpr CatalogMessage MSG_STATUS_BUSY = {139, "Busy!\n"};
inline constexpr CatalogMessage MSG_STATUS_INTERMEDIATE = {140, "Intermediate!\n"};
inline constexpr CatalogMessage MSG_STATUS_INTERMEDIATE_MET = {141, "Intermediate Condition Met!\n"};
inline constexpr CatalogMessage MSG_STATUS_RESERVATION_CONFLICT = {142, "Reservation Conflict!\n"};
inline constexpr CatalogMessage MSG_STATUS_COMMAND_TERMINATED = {143, "Command Terminated!\n"};
inline constexpr CatalogMessage MSG_STATUS_TASK_SET_FULL = {144, "Task Set Full!\n"};
inline constexpr CatalogMessage MSG_STATUS_ACA_ACTIVE = {145, "ACA Active!\n"};

// Every message above, in number order (numbers 63 and 77 to 79 are unused).
inline constexpr CatalogMessage kAllMessages[] = {
    MSG_SCREEN_TITLE,
    MSG_WINDOW_TITLE,
    MSG_CHOOSER_TITLE,
    MSG_ABOUT_TEXT,
    MSG_ABOUT_TITLE,
    MSG_KEY_DEVICENAME,
    MSG_KEY_UNITNUMBER,
    MSG_KEY_DBASEPATHNAME,
    MSG_KEY_HELPVIEWER,
    MSG_KEY_HELPFILE,
    MSG_FILEREQ_TITLE,
    MSG_FILEREQ_SAVETO_TITLE,
    MSG_FILEREQ_OKAY,
    MSG_FILEREQ_CANCEL,
    MSG_MENU_PROJECT,
    MSG_MENU_OPEN,
    MSG_MENU_SAVE,
    MSG_MENU_SAVETO,
    MSG_MENU_ABOUT,
    MSG_MENU_HELP,
    MSG_MENU_QUIT,
    MSG_MENU_OPEN_KEY,
    MSG_MENU_SAVE_KEY,
    MSG_MENU_SAVETO_KEY,
    MSG_MENU_ABOUT_KEY,
    MSG_MENU_HELP_KEY,
    MSG_MENU_QUIT_KEY,
    MSG_LABEL_TRACK_TIMES,
    MSG_LABEL_ARTIST,
    MSG_LABEL_YEAR,
    MSG_LABEL_DISK_TITLE,
    MSG_LABEL_TOTALS,
    MSG_LABEL_TRACK_TITLES,
    MSG_LABEL_EJECT,
    MSG_LABEL_READ_IN,
    MSG_LABEL_LOAD,
    MSG_LABEL_ID,
    MSG_HEADER_TRACK_TIMES,
    MSG_HEADER_TRACK_TITLES,
    MSG_LABEL_DONE,
    MSG_LABEL_BLUES,
    MSG_LABEL_CLASSICAL,
    MSG_LABEL_COUNTRY,
    MSG_LABEL_DATA,
    MSG_LABEL_FOLK,
    MSG_LABEL_JAZZ,
    MSG_LABEL_MISC,
    MSG_LABEL_NEWAGE,
    MSG_LABEL_REGGAE,
    MSG_LABEL_ROCK,
    MSG_LABEL_SOUNDTRACK,
    MSG_GENRE_BLUES,
    MSG_GENRE_CLASSICAL,
    MSG_GENRE_COUNTRY,
    MSG_GENRE_DATA,
    MSG_GENRE_FOLK,
    MSG_GENRE_JAZZ,
    MSG_GENRE_MISC,
    MSG_GENRE_NEWAGE,
    MSG_GENRE_REGGAE,
    MSG_GENRE_ROCK,
    MSG_GENRE_SOUNDTRACK,
    MSG_CHOOSER_HEADING,
    MSG_USER_ERROR,
    MSG_BUTTONS_CONTINUE_QUIT,
    MSG_BUTTONS_CONTINUE_ABORT,
    MSG_QUIT_TITLE,
    MSG_QUIT_QUESTION,
    MSG_INVALID_TOOLTYPE,
    MSG_NEED_ARTIST,
    MSG_NEED_DISK_TITLE,
    MSG_NEED_YEAR,
    MSG_NEED_CD,
    MSG_SYSTEM_FAILED,
    MSG_FILE_OPEN_FAILED,
    MSG_DEVICE_OPEN_FAILED,
    MSG_SECTOR_SIZE_WRONG,
    MSG_SECTOR_ALLOC_FAILED,
    MSG_NOT_A_CDROM,
    MSG_ERR_UNKNOWN,
    MSG_ERR_OPENFAIL,
    MSG_ERR_ABORTED,
    MSG_ERR_NOCMD,
    MSG_ERR_BADLENGTH,
    MSG_ERR_BADADDRESS,
    MSG_ERR_UNITBUSY,
    MSG_ERR_SELFTEST,
    MSG_ERR_NOTSPECIFIED,
    MSG_ERR_NOSECHDR,
    MSG_ERR_BADSECPREAMBLE,
    MSG_ERR_BADSECID,
    MSG_ERR_BADHDRSUM,
    MSG_ERR_BADSECSUM,
    MSG_ERR_TOOFEWSECS,
    MSG_ERR_BADSECHDR,
    MSG_ERR_WRITEPROT,
    MSG_ERR_DISKCHANGED,
    MSG_ERR_SEEKERROR,
    MSG_ERR_NOMEM,
    MSG_ERR_BADUNITNUM,
    MSG_ERR_BADDRIVETYPE,
    MSG_ERR_DRIVEINUSE,
    MSG_ERR_POSTRESET,
    MSG_ERR_BADDATATYPE,
    MSG_ERR_INVALIDSTATE,
    MSG_ERR_PHASE,
    MSG_ERR_SELFUNIT,
    MSG_ERR_DMA,
    MSG_ERR_PARITY,
    MSG_ERR_SELTIMEOUT,
    MSG_ERR_BADSTATUS,
    MSG_ERR_NOBOARD,
    MSG_SENSE_DATA_HEAD,
    MSG_SENSE_DATA_END,
    MSG_SENSE_FIELDS,
    MSG_SENSE_NO_SENSE,
    MSG_SENSE_RECOVERED,
    MSG_SENSE_NOT_READY,
    MSG_SENSE_MEDIUM,
    MSG_SENSE_HARDWARE,
    MSG_SENSE_ILLEGAL_REQUEST,
    MSG_SENSE_UNIT_ATTENTION,
    MSG_SENSE_DATA_PROTECT,
    MSG_SENSE_BLANK_CHECK,
    MSG_SENSE_VENDOR,
    MSG_SENSE_COPY_ABORTED,
    MSG_SENSE_ABORTED_COMMAND,
    MSG_SENSE_EQUAL,
    MSG_SENSE_VOLUME_OVERFLOW,
    MSG_SENSE_MISCOMPARE,
    MSG_SENSE_RESERVED,
    MSG_STATUS_HEAD,
    MSG_STATUS_GOOD,
    MSG_STATUS_CHECK_CONDITION,
    MSG_STATUS_CONDITION_MET,
    MSG_STATUS_BUSY,
    MSG_STATUS_INTERMEDIATE,
    MSG_STATUS_INTERMEDIATE_MET,
    MSG_STATUS_RESERVATION_CONFLICT,
    MSG_STATUS_COMMAND_TERMINATED,
    MSG_STATUS_TASK_SET_FULL,
    MSG_STATUS_ACA_ACTIVE,
};
inline constexpr int32_t kMessageCount = 142;
static_assert(sizeof(kAllMessages) / sizeof(kAllMessages[0]) == kMessageCount);
