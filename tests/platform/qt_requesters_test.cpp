#include "qt_support.h"
