// Functions of system libraries that are found at run time rather than
// linked: a library the program may not need is not mapped until it is,
// and one a system lacks leaves its functions null. Every caller checks
// for null and takes its own way without.
#pragma once

// clang-format off
#include "win_api.h"
#include <ole2.h>
// clang-format on

#include "handles.h"

namespace pirkamero::win::dyn {

// oleacc.dll, loaded when a screen reader first asks and never freed: the
// objects handed out from it run its code for as long as a reader holds
// them.
struct Oleacc {
  HRESULT(WINAPI* CreateStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
  LRESULT(WINAPI* LresultFromObject)(REFIID, WPARAM, IUnknown*) = nullptr;
  HRESULT(WINAPI* AccessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;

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
  BOOL(WINAPI* InitCommonControlsEx)(const INITCOMMONCONTROLSEX*) = nullptr;
  // Only version 6 has it.
  HRESULT(WINAPI* TaskDialogIndirect)(const TASKDIALOGCONFIG*, int*, int*, BOOL*) = nullptr;
  // An icon resource drawn at the size asked for, scaled down from the
  // nearest larger image where the resource has no image of that size;
  // from Windows Vista.
  HRESULT(WINAPI* LoadIconWithScaleDown)(HINSTANCE, PCWSTR, int, int, HICON*) = nullptr;
};
// Maps the library; empty when it could not be loaded.
UniqueModule LoadComctl32();
// The functions of `library`; all null for a null library.
Comctl32 Comctl32Of(HMODULE library);
// The functions of the library already mapped, without loading it.
Comctl32 MappedComctl32();

// user32.dll, always mapped: looked up in it once.
struct User32 {
  // Before Windows 7 there is none.
  BOOL(WINAPI* ChangeWindowMessageFilterEx)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT) = nullptr;
  // The dots per inch of each window's monitor, from Windows 10 (1607);
  // before it the whole desktop has one, the screen's.
  UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
  int(WINAPI* GetSystemMetricsForDpi)(int, UINT) = nullptr;
  BOOL(WINAPI* AdjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};
const User32& GetUser32();

// shcore.dll, from Windows 8.1, loaded the first time and kept.
struct Shcore {
  // A monitor's dots per inch (its effective density with type 0).
  HRESULT(WINAPI* GetDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};
const Shcore& GetShcore();

}  // namespace pirkamero::win::dyn
