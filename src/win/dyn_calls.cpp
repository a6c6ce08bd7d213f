// This file only looks functions up and calls none of those it finds, so
// it alone may target the system that has them all: the system headers
// then declare the later ones too, and the declarations dyn_calls.h makes
// for the rest of the build are checked against them below.
#undef WINVER
#undef _WIN32_WINNT
#undef NTDDI_VERSION
#define WINVER 0x0A00
#define _WIN32_WINNT 0x0A00
#define NTDDI_VERSION 0x0A000000

#include "dyn_calls.h"

#include <type_traits>

namespace pirkamero::win::dyn {
namespace {

template <auto Ours, auto Systems>
constexpr bool kSameType = std::is_same_v<decltype(Ours), decltype(Systems)>;
static_assert(kSameType<&after_windows7::GetDpiForWindow, &::GetDpiForWindow>);
static_assert(kSameType<&after_windows7::GetSystemMetricsForDpi, &::GetSystemMetricsForDpi>);
static_assert(kSameType<&after_windows7::AdjustWindowRectExForDpi, &::AdjustWindowRectExForDpi>);
static_assert(kSameType<&after_windows7::GetDpiForMonitor, &::GetDpiForMonitor>);

template <class Fn>
void Find(HMODULE library, Fn& fn, const char* name) {
  fn = library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)))
               : nullptr;
}

#define PIRKAMERO_FIND(Name) Find(library, calls.Name, #Name);

Oleacc LoadOleacc() {
  Oleacc calls;
  // Kept mapped to the end: see Oleacc.
  const HMODULE library = LoadLibraryW(L"oleacc.dll");
  PIRKAMERO_OLEACC_CALLS(PIRKAMERO_FIND)
  return calls;
}

}  // namespace

const Oleacc& GetOleacc() {
  // A static local is filled on the first call only, even if several threads arrive together.
  static const Oleacc calls = LoadOleacc();
  return calls;
}

UniqueModule LoadComctl32() {
  return UniqueModule(LoadLibraryW(L"comctl32.dll"));
}

Comctl32 Comctl32Of(HMODULE library) {
  Comctl32 calls;
  PIRKAMERO_COMCTL32_CALLS(PIRKAMERO_FIND)
  return calls;
}

Comctl32 MappedComctl32() {
  // GetModuleHandleW takes no reference, so the pointers last only while another owner keeps the
  // library mapped.
  return Comctl32Of(GetModuleHandleW(L"comctl32.dll"));
}

const User32& GetUser32() {
  static const User32 found = [] {
    User32 calls;
    const HMODULE library = GetModuleHandleW(L"user32.dll");
    PIRKAMERO_USER32_CALLS(PIRKAMERO_FIND)
    return calls;
  }();
  return found;
}

const Shcore& GetShcore() {
  static const Shcore found = [] {
    Shcore calls;
    const HMODULE library = LoadLibraryW(L"shcore.dll");
    PIRKAMERO_SHCORE_CALLS(PIRKAMERO_FIND)
    return calls;
  }();
  return found;
}

#undef PIRKAMERO_FIND

}  // namespace pirkamero::win::dyn
