// Whether others than administrators can change a program: its file or the
// folder it lies in. A program registered under the machine-wide Run key
// starts for everyone who logs on, administrators too, so a copy that any
// user can replace must not be registered there.
#pragma once

#include <string>

#include "win_api.h"

namespace pirkamero::win {

// Whether a file's or folder's rights list lets one of those groups change
// it; no list at all lets everyone do anything.
bool DaclLetsOthersChange(const ACL* dacl);

// True when the file at `programPath`, or its folder, grants a right to
// change it to everyone, to users, to guests or to any interactive or
// authenticated user, or when its rights cannot be read (no rights kept,
// as on FAT, grant everything).
bool OthersCanChange(const std::wstring& programPath);

}  // namespace pirkamero::win
