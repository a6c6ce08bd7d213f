/* Version numbers, read by the resource script. */
#pragma once

#define PIRKAMERO_FILEVERSION 2, 1, 1, 2006
#define PIRKAMERO_PRODUCTVERSION 2, 1, 0, 0
#define PIRKAMERO_FILEVERSION_STR "2.1.1.2006"
#define PIRKAMERO_PRODUCTVERSION_STR "2.1"
