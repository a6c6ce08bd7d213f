// The object a window's client area answers a screen reader with: over the
// standard client object, which keeps answering for the window itself, it
// has the painted parts as children 1 to n and the child windows after
// them.
#pragma once

#include <atomic>
#include <functional>

// clang-format off
#include "win_api.h"
#include <ole2.h>
#include <oleacc.h>
// clang-format on

#include "window_accessible.h"

namespace pirkamero::win {

class ClientAccessible : public IAccessible {
 public:
  // Holds a reference to `standard` and starts with one of its own.
  ClientAccessible(HWND window, IAccessible* standard, AccessibleItems items);
  ClientAccessible(const ClientAccessible&) = delete;
  ClientAccessible& operator=(const ClientAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch: the interface is called directly, never by name.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT id) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

 protected:
  virtual ~ClientAccessible();

  HWND Window() const { return window_; }
  static bool IsSelf(const VARIANT& id) { return id.vt == VT_I4 && id.lVal == CHILDID_SELF; }

 private:
  enum class Kind { Self, Item, Window, None };
  struct Target {
    Kind kind = Kind::None;
    const AccessibleItem* item = nullptr;
    HWND window = nullptr;
  };

  Target Find(const VARIANT& id) const;
  // A text the painted parts do not have.
  HRESULT ItemOrStandard(VARIANT id, BSTR* text,
                         HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*));

  std::atomic<ULONG> references_{1};
  HWND window_;
  IAccessible* standard_;
  AccessibleItems items_;
};

// The answer to WM_GETOBJECT for `window`'s client area: the object `make`
// builds over the standard one, which it holds a reference to. 0 when the
// accessibility library or the standard object cannot be had.
LRESULT AnswerClient(HWND window, WPARAM wParam,
                     const std::function<ClientAccessible*(IAccessible* standard)>& make);

}  // namespace pirkamero::win
