/*
 * Provides the storage for ErrMsg, into which main formats a failed drive open.
 */
#include "catalog/err_msg.h"

char ErrMsg[kErrMsgSize];
