// Owners for the handles the program holds; each closes its handle once.
#pragma once

#include <utility>

#include "win_api.h"

namespace pirkamero::win {

// A handle with a close function and a value that means "none".
template <class H, class Traits>
class Unique {
 public:
  Unique() = default;
  explicit Unique(H handle) : handle_(handle) {}
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  // The source is left holding None, so its destructor closes nothing.
  Unique(Unique&& other) noexcept : handle_(std::exchange(other.handle_, Traits::None())) {}
  Unique& operator=(Unique&& other) noexcept {
    // The source is emptied before Reset closes the handle held here, so the two owners never hold
    // the same handle.
    if (this != &other) Reset(std::exchange(other.handle_, Traits::None()));
    return *this;
  }
  ~Unique() { Reset(); }

  H Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::None(); }
  // Closes the handle held, if there is one, then takes over the new one. Do not pass the handle
  // already held: it would be closed and then kept.
  void Reset(H handle = Traits::None()) {
    if (handle_ != Traits::None()) Traits::Close(handle_);
    handle_ = handle;
  }
  // Gives up ownership without closing; the caller must close the handle from then on.
  H Release() { return std::exchange(handle_, Traits::None()); }

 private:
  H handle_ = Traits::None();
};

struct FileTraits {
  // CreateFileW reports failure with this value rather than null, so a failed open counts as
  // empty.
  static HANDLE None() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueFile = Unique<HANDLE, FileTraits>;

struct KeyTraits {
  static HKEY None() { return nullptr; }
  static void Close(HKEY h) { RegCloseKey(h); }
};
using UniqueKey = Unique<HKEY, KeyTraits>;

template <class G>
struct GdiTraits {
  static G None() { return nullptr; }
  // The object must not be selected into a device context at this point; a Selected for it has to
  // end first.
  static void Close(G h) { DeleteObject(h); }
};
using UniqueFont = Unique<HFONT, GdiTraits<HFONT>>;
using UniqueBitmap = Unique<HBITMAP, GdiTraits<HBITMAP>>;
using UniqueBrush = Unique<HBRUSH, GdiTraits<HBRUSH>>;

struct IconTraits {
  static HICON None() { return nullptr; }
  static void Close(HICON h) { DestroyIcon(h); }
};
using UniqueIcon = Unique<HICON, IconTraits>;

struct MenuTraits {
  static HMENU None() { return nullptr; }
  static void Close(HMENU h) { DestroyMenu(h); }
};
using UniqueMenu = Unique<HMENU, MenuTraits>;

struct ModuleTraits {
  static HMODULE None() { return nullptr; }
  // Drops one load count; the library is unmapped when the last one goes.
  static void Close(HMODULE h) { FreeLibrary(h); }
};
using UniqueModule = Unique<HMODULE, ModuleTraits>;

struct MemoryDcTraits {
  static HDC None() { return nullptr; }
  static void Close(HDC h) { DeleteDC(h); }
};
using UniqueMemoryDc = Unique<HDC, MemoryDcTraits>;

// Selects an object into a device context for the life of the scope.
class Selected {
 public:
  // Remembers the object it displaces and puts it back at the end. Nested scopes on one context
  // must end in reverse order, and the context must outlive them, so declare this after the owners
  // of both.
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint / EndPaint.
class PaintScope {
 public:
  // BeginPaint also validates the update region, which stops further WM_PAINT messages for it, so
  // use this only while handling that message.
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(hwnd_, &ps_); }
  HDC Dc() const { return dc_; }
  const RECT& Area() const { return ps_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// GetDC / ReleaseDC.
class WindowDc {
 public:
  // A null window gives the context of the whole screen, and the same null is passed when it is
  // released.
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() { ReleaseDC(hwnd_, dc_); }
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

}  // namespace pirkamero::win
