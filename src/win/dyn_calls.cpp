#include "dyn_calls.h"

namespace pirkamero::win::dyn {
namespace {

template <class Fn>
void Find(HMODULE library, Fn& fn, const char* name) {
  fn = library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)))
               : nullptr;
}

Oleacc LoadOleacc() {
  Oleacc calls;
  // Kept mapped to the end: see Oleacc.
  const HMODULE library = LoadLibraryW(L"oleacc.dll");
  Find(library, calls.CreateStdAccessibleObject, "CreateStdAccessibleObject");
  Find(library, calls.LresultFromObject, "LresultFromObject");
  Find(library, calls.AccessibleObjectFromWindow, "AccessibleObjectFromWindow");
  return calls;
}

}  // namespace

const Oleacc& GetOleacc() {
  static const Oleacc calls = LoadOleacc();
  return calls;
}

UniqueModule LoadComctl32() {
  return UniqueModule(LoadLibraryW(L"comctl32.dll"));
}

Comctl32 Comctl32Of(HMODULE library) {
  Comctl32 calls;
  Find(library, calls.InitCommonControlsEx, "InitCommonControlsEx");
  Find(library, calls.TaskDialogIndirect, "TaskDialogIndirect");
  Find(library, calls.LoadIconWithScaleDown, "LoadIconWithScaleDown");
  return calls;
}

Comctl32 MappedComctl32() {
  return Comctl32Of(GetModuleHandleW(L"comctl32.dll"));
}

const User32& GetUser32() {
  static const User32 calls = [] {
    User32 found;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    Find(user32, found.ChangeWindowMessageFilterEx, "ChangeWindowMessageFilterEx");
    Find(user32, found.GetDpiForWindow, "GetDpiForWindow");
    Find(user32, found.GetSystemMetricsForDpi, "GetSystemMetricsForDpi");
    Find(user32, found.AdjustWindowRectExForDpi, "AdjustWindowRectExForDpi");
    return found;
  }();
  return calls;
}

const Shcore& GetShcore() {
  static const Shcore calls = [] {
    Shcore found;
    Find(LoadLibraryW(L"shcore.dll"), found.GetDpiForMonitor, "GetDpiForMonitor");
    return found;
  }();
  return calls;
}

}  // namespace pirkamero::win::dyn
