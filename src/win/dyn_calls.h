// Functions of system libraries that are found at run time rather than
// linked: a library the program may not need is not mapped until it is,
// and one a system lacks leaves its functions null. Every caller checks
// for null and takes its own way without.
//
// Each library's functions are one list; from it come the members, typed
// by the function's own declaration, and the names looked up.
#pragma once

// clang-format off
#include "win_api.h"
#include <ole2.h>
#include <oleacc.h>
#include <shellscalingapi.h>
// clang-format on

#include "handles.h"

// The build targets Windows 7, and the system headers declare what came
// later only for a later target. Raising the target for the whole build
// would let any file call those functions directly, so that they would be
// bound at load time and the program would not start on Windows 7. They
// are declared here instead, once, in a namespace nothing defines, made
// visible to the lists' `decltype(&::Name)`: a direct call anywhere still
// compiles, but fails to link, at build time. dyn_calls.cpp alone raises
// the target, so that it sees the system's declarations too, and checks
// each of these against the system's.
namespace pirkamero::win::dyn::after_windows7 {
// The dots per inch of each window's monitor, from Windows 10 (1607);
// before it the whole desktop has one, the screen's.
UINT WINAPI GetDpiForWindow(HWND hwnd);
int WINAPI GetSystemMetricsForDpi(int nIndex, UINT dpi);
WINBOOL WINAPI AdjustWindowRectExForDpi(LPRECT lpRect, DWORD dwStyle, WINBOOL bMenu,
                                        DWORD dwExStyle, UINT dpi);
// A monitor's dots per inch, from Windows 8.1.
HRESULT WINAPI GetDpiForMonitor(HMONITOR hmonitor, MONITOR_DPI_TYPE dpiType, UINT* dpiX,
                                UINT* dpiY);
}  // namespace pirkamero::win::dyn::after_windows7
using namespace pirkamero::win::dyn::after_windows7;

// The lists, one per library.
#define PIRKAMERO_OLEACC_CALLS(X) \
  X(CreateStdAccessibleObject)    \
  X(LresultFromObject)            \
  X(AccessibleObjectFromWindow)
// TaskDialogIndirect: only version 6 has it. LoadIconWithScaleDown: an
// icon resource drawn at the size asked for, scaled down from the nearest
// larger image where the resource has no image of that size; from Vista.
#define PIRKAMERO_COMCTL32_CALLS(X) \
  X(InitCommonControlsEx)           \
  X(TaskDialogIndirect)             \
  X(LoadIconWithScaleDown)
// ChangeWindowMessageFilterEx: before Windows 7 there is none.
#define PIRKAMERO_USER32_CALLS(X) \
  X(ChangeWindowMessageFilterEx)  \
  X(GetDpiForWindow)              \
  X(GetSystemMetricsForDpi)       \
  X(AdjustWindowRectExForDpi)
#define PIRKAMERO_SHCORE_CALLS(X) X(GetDpiForMonitor)

#define PIRKAMERO_DYN_MEMBER(Name) decltype(&::Name) Name = nullptr;

namespace pirkamero::win::dyn {

// oleacc.dll, loaded when a screen reader first asks and never freed: the
// objects handed out from it run its code for as long as a reader holds
// them.
struct Oleacc {
  PIRKAMERO_OLEACC_CALLS(PIRKAMERO_DYN_MEMBER)

  // All three found.
  bool Loaded() const {
    return CreateStdAccessibleObject && LresultFromObject && AccessibleObjectFromWindow;
  }
};
// Loads the library the first time.
const Oleacc& GetOleacc();

// comctl32.dll in the version the manifest binds (6). Its owner frees it
// once no window of its classes is left, so its functions are looked up in
// the library as it is mapped at the time.
struct Comctl32 {
  PIRKAMERO_COMCTL32_CALLS(PIRKAMERO_DYN_MEMBER)
};
// Maps the library; empty when it could not be loaded.
UniqueModule LoadComctl32();
// The functions of `library`; all null for a null library.
Comctl32 Comctl32Of(HMODULE library);
// The functions of the library already mapped, without loading it.
Comctl32 MappedComctl32();

// user32.dll, always mapped: looked up in it once.
struct User32 {
  PIRKAMERO_USER32_CALLS(PIRKAMERO_DYN_MEMBER)
};
const User32& GetUser32();

// shcore.dll, from Windows 8.1, loaded the first time and kept.
struct Shcore {
  PIRKAMERO_SHCORE_CALLS(PIRKAMERO_DYN_MEMBER)
};
const Shcore& GetShcore();

}  // namespace pirkamero::win::dyn

#undef PIRKAMERO_DYN_MEMBER
