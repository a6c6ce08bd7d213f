// What a screen reader gets from oleacc for a window, and the value-change
// events its process raises.
#include <oleacc.h>

#include <cstdio>
#include <string>

#include "probe.h"

namespace winprobe {
namespace {

// A COM pointer released when it goes.
template <class T>
class Com {
 public:
  Com() = default;
  // A copy would release the same reference a second time.
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  // For calls that store a new reference here. It does not release a pointer already held, so use
  // it once, on an empty object.
  T** Out() { return &p_; }

 private:
  T* p_ = nullptr;
};

struct Variant {
  VARIANT v;
  Variant() { VariantInit(&v); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v); }
};

// Takes over the string and frees it in every case; freeing null is allowed. Anything but S_OK
// with a string prints as "-", so a missing name differs from an empty one.
std::string Answer(HRESULT hr, BSTR text) {
  std::string out = hr == S_OK && text ? Utf8(std::wstring(text, SysStringLen(text))) : "-";
  SysFreeString(text);
  return out;
}

std::string RoleText(IAccessible* object, const VARIANT& self) {
  Variant role;
  if (object->get_accRole(self, &role.v) != S_OK || role.v.vt != VT_I4) return "-";
  wchar_t text[128] = {};
  GetRoleTextW(static_cast<DWORD>(role.v.lVal), text, std::size(text));
  return Utf8(text);
}

void PrintAccessible(IAccessible* object, LONG childId, int depth) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = childId;
  const std::string role = RoleText(object, self);
  BSTR name = nullptr;
  const HRESULT nameResult = object->get_accName(self, &name);
  BSTR value = nullptr;
  const HRESULT valueResult = object->get_accValue(self, &value);
  std::printf("%*s%s|%s|%s\n", depth * 2, "", role.c_str(), Answer(nameResult, name).c_str(),
              Answer(valueResult, value).c_str());
  if (childId != CHILDID_SELF || depth > 2) return;
  LONG count = 0;
  if (object->get_accChildCount(&count) != S_OK || count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  LONG obtained = 0;
  if (FAILED(AccessibleChildren(object, 0, count, children.data(), &obtained))) return;
  for (LONG i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt == VT_I4) {
      PrintAccessible(object, child.lVal, depth + 1);
    } else if (child.vt == VT_DISPATCH && child.pdispVal) {
      Com<IAccessible> inner;
      if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                   reinterpret_cast<void**>(inner.Out())))) {
        PrintAccessible(inner.Get(), CHILDID_SELF, depth + 1);
      }
    }
    VariantClear(&child);
  }
}

}  // namespace

int Accessible(HWND window) {
  Com<IAccessible> client;
  const HRESULT hr =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(client.Out()));
  if (FAILED(hr) || !client.Get()) {
    std::fprintf(stderr, "winprobe: no accessible object (0x%08lx)\n", static_cast<long>(hr));
    return 1;
  }
  PrintAccessible(client.Get(), CHILDID_SELF, 0);
  return 0;
}

namespace {

// ROLE|NAME|left top right bottom, the box in the window's client area
// (accLocation answers in screen coordinates, as left, top, width, height).
void PrintBox(IAccessible* object, LONG childId, POINT origin) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = childId;
  BSTR name = nullptr;
  const HRESULT nameResult = object->get_accName(self, &name);
  const std::string role = RoleText(object, self);
  long left = 0, top = 0, width = 0, height = 0;
  if (object->accLocation(&left, &top, &width, &height, self) != S_OK) {
    std::printf("%s|%s|-\n", role.c_str(), Answer(nameResult, name).c_str());
    return;
  }
  left -= origin.x;
  top -= origin.y;
  std::printf("%s|%s|%ld %ld %ld %ld\n", role.c_str(), Answer(nameResult, name).c_str(), left, top,
              left + width, top + height);
}

}  // namespace

int AccessibleBoxes(HWND window) {
  Com<IAccessible> client;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(client.Out()))) ||
      !client.Get()) {
    return 1;
  }
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  LONG count = 0;
  if (client->get_accChildCount(&count) != S_OK || count <= 0) return 0;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  LONG obtained = 0;
  if (FAILED(AccessibleChildren(client.Get(), 0, count, children.data(), &obtained))) return 1;
  for (LONG i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt == VT_I4) {
      PrintBox(client.Get(), child.lVal, origin);
    } else if (child.vt == VT_DISPATCH && child.pdispVal) {
      Com<IAccessible> inner;
      if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                   reinterpret_cast<void**>(inner.Out())))) {
        PrintBox(inner.Get(), CHILDID_SELF, origin);
      }
    }
    VariantClear(&child);
  }
  return 0;
}

namespace {

// The hook's callback takes no argument of ours, so the window has to be passed through a global.
HWND watched = nullptr;

void CALLBACK OnValueChange(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD,
                            DWORD) {
  // The hook covers the whole process, so events of its other windows are dropped here.
  if (hwnd == watched) std::printf("%ld %ld\n", object, child);
}

}  // namespace

int ValueEvents(HWND window, UINT ms) {
  watched = window;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Out of context, the events reach this thread through its message queue, so the callback runs
  // only while the loop below handles messages.
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, OnValueChange,
                      process, 0, WINEVENT_OUTOFCONTEXT);
  if (!hook) return 1;
  std::printf("hooked\n");  // events from here on are seen
  // Piped output is buffered, and a caller waiting for this line before it acts would otherwise
  // not see it in time.
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + ms;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    // Waits no longer than the time left; the loop condition keeps end - now above zero.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    // The queue is emptied each time, because the wait does not wake for messages that were
    // already there and looked at.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  UnhookWinEvent(hook);
  std::fflush(stdout);
  return 0;
}

}  // namespace winprobe
