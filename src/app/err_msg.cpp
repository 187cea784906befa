/*
 * Provides the storage for ErrMsg, a zero-initialised array of kErrMsgSize characters.
 */
#include "app/err_msg.h"

char ErrMsg[kErrMsgSize];
