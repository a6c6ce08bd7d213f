// Whether others than the system and administrators can change a program:
// its file, the folder it lies in, or a folder above that could move that
// folder away. A program registered under the machine-wide Run key starts
// for everyone who logs on, administrators too, so a copy that a standard
// user can replace must not be registered there.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win_api.h"

namespace pirkamero::win {

// What an object is to the program; each asks other rights to stay closed.
enum class Guards {
  Program,        // the program's file
  ProgramFolder,  // the folder it lies in, where a file put beside it loads as a DLL
  FolderAbove,    // a folder above that: whoever can rename a folder in the chain
};

// A security descriptor as the system allocates it, freed with LocalFree.
struct LocalFreeDeleter {
  void operator()(void* memory) const { LocalFree(memory); }
};
using Descriptor = std::unique_ptr<void, LocalFreeDeleter>;

// Whether the owner and the rights list in `descriptor` let anyone but
// SYSTEM, Administrators and TrustedInstaller change the object. No
// descriptor, no owner, no rights list or a null one: anyone can.
bool RightsLetOthersChange(PSECURITY_DESCRIPTOR descriptor, Guards what);

// The owner and the rights list of a file or folder; empty when unreadable.
Descriptor FileRights(const std::wstring& path);

using ReadRights = std::function<Descriptor(const std::wstring& path)>;

// True when the file at `programPath`, its folder or a folder above lets
// others than the system and administrators change it, or when one of
// their rights cannot be read (no rights kept, as on FAT, grant everything).
bool OthersCanChange(const std::wstring& programPath, const ReadRights& read = FileRights);

}  // namespace pirkamero::win
