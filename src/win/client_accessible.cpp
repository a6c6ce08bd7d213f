/*
 * Answers accessibility calls about a window's client area by child id. AnswerClient wraps the
 * system's standard object in a ClientAccessible and passes it on to the asking process. Each
 * later call with an id goes through Find, which sorts it into the window itself, a painted item
 * or a child window. The window itself is left to the standard object, items are answered from the
 * stored list, and a child window is reached only through get_accChild. Ids are worked out afresh
 * at each call, so nothing here caches the child windows.
 */
#include "client_accessible.h"

#include <utility>
#include <vector>

#include "com_helpers.h"
#include "dyn_calls.h"

namespace pirkamero::win {
namespace {

// GW_CHILD gives the topmost child, so the walk jumps to the bottom sibling and climbs from there.
// The order decides which id a child window gets: restacking, adding or destroying a control can
// shift the ids after the items. Empty when the window has no children.
std::vector<HWND> ChildWindows(HWND window) {
  // Creation order: each later control was put on top.
  std::vector<HWND> children;
  const HWND first = GetWindow(window, GW_CHILD);
  for (HWND child = first ? GetWindow(first, GW_HWNDLAST) : nullptr; child;
       child = GetWindow(child, GW_HWNDPREV)) {
    children.push_back(child);
  }
  return children;
}

}  // namespace

ClientAccessible::ClientAccessible(HWND window, IAccessible* standard, AccessibleItems items)
    : window_(window), standard_(standard), items_(std::move(items)) {
  // The caller drops its own reference once the object is built, so this one keeps the standard
  // object alive until the destructor.
  standard_->AddRef();
}

ClientAccessible::~ClientAccessible() {
  standard_->Release();
}

HRESULT ClientAccessible::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // One pointer serves all three interfaces, because IAccessible derives from IDispatch and that
  // from IUnknown.
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG ClientAccessible::AddRef() {
  return ++references_;
}

ULONG ClientAccessible::Release() {
  // The count is copied before the delete, as the member is gone afterwards. The decrement is
  // atomic, so just one caller can see zero.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT ClientAccessible::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT ClientAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
  return E_NOTIMPL;
}

HRESULT ClientAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT ClientAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
  return E_NOTIMPL;
}

HRESULT ClientAccessible::get_accParent(IDispatch** parent) {
  return standard_->get_accParent(parent);
}

HRESULT ClientAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(items_->size() + ChildWindows(window_).size());
  return S_OK;
}

HRESULT ClientAccessible::get_accChild(VARIANT id, IDispatch** child) {
  if (!child) return E_POINTER;
  *child = nullptr;
  const Target target = Find(id);
  // S_FALSE with a null child tells the caller to go on asking this object, passing the item's id.
  if (target.kind == Kind::Item) return S_FALSE;  // a simple element
  if (target.kind != Kind::Window) return E_INVALIDARG;
  // The control's client object: it knows the control's role, name and
  // state, where its window object (under Wine) knows little.
  const dyn::Oleacc& oleacc = dyn::GetOleacc();
  if (!oleacc.Loaded()) return E_FAIL;
  return oleacc.AccessibleObjectFromWindow(target.window, static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IDispatch), reinterpret_cast<void**>(child));
}

HRESULT ClientAccessible::get_accName(VARIANT id, BSTR* name) {
  if (!name) return E_POINTER;
  const Target target = Find(id);
  if (target.kind == Kind::Self) return standard_->get_accName(id, name);
  *name = nullptr;
  // A child window's id is refused here: its name comes from the object get_accChild returns.
  // Value, role, state and location do the same.
  if (target.kind != Kind::Item) return E_INVALIDARG;
  return NewBstr(target.item->name, name);
}

HRESULT ClientAccessible::get_accValue(VARIANT id, BSTR* value) {
  if (!value) return E_POINTER;
  const Target target = Find(id);
  if (target.kind == Kind::Self) return standard_->get_accValue(id, value);
  *value = nullptr;
  if (target.kind != Kind::Item) return E_INVALIDARG;
  return NewBstr(target.item->value, value);
}

HRESULT ClientAccessible::get_accDescription(VARIANT id, BSTR* text) {
  return ItemOrStandard(id, text, &IAccessible::get_accDescription);
}

HRESULT ClientAccessible::get_accRole(VARIANT id, VARIANT* role) {
  if (!role) return E_POINTER;
  const Target target = Find(id);
  if (target.kind == Kind::Self) return standard_->get_accRole(id, role);
  // Makes the result VT_EMPTY, so that a caller clearing it after a refused id finds a valid
  // variant.
  VariantInit(role);
  if (target.kind != Kind::Item) return E_INVALIDARG;
  *role = LongVariant(target.item->role);
  return S_OK;
}

HRESULT ClientAccessible::get_accState(VARIANT id, VARIANT* state) {
  if (!state) return E_POINTER;
  const Target target = Find(id);
  if (target.kind == Kind::Self) return standard_->get_accState(id, state);
  VariantInit(state);
  if (target.kind != Kind::Item) return E_INVALIDARG;
  LONG flags = STATE_SYSTEM_READONLY;
  // An item has no visibility of its own; it shares that of the window it is painted on.
  // IsWindowVisible also counts hidden parents.
  if (!IsWindowVisible(window_)) flags |= STATE_SYSTEM_INVISIBLE;
  *state = LongVariant(flags);
  return S_OK;
}

HRESULT ClientAccessible::get_accHelp(VARIANT id, BSTR* text) {
  return ItemOrStandard(id, text, &IAccessible::get_accHelp);
}

HRESULT ClientAccessible::get_accHelpTopic(BSTR* file, VARIANT id, LONG* topic) {
  if (Find(id).kind == Kind::Self) return standard_->get_accHelpTopic(file, id, topic);
  // Either output may be null here; the one that is given is cleared.
  if (file) *file = nullptr;
  if (topic) *topic = 0;
  return S_FALSE;
}

HRESULT ClientAccessible::get_accKeyboardShortcut(VARIANT id, BSTR* text) {
  return ItemOrStandard(id, text, &IAccessible::get_accKeyboardShortcut);
}

HRESULT ClientAccessible::get_accFocus(VARIANT* focus) {
  return standard_->get_accFocus(focus);
}

HRESULT ClientAccessible::get_accSelection(VARIANT* selection) {
  return standard_->get_accSelection(selection);
}

HRESULT ClientAccessible::get_accDefaultAction(VARIANT id, BSTR* text) {
  return ItemOrStandard(id, text, &IAccessible::get_accDefaultAction);
}

HRESULT ClientAccessible::accSelect(LONG flags, VARIANT id) {
  if (Find(id).kind == Kind::Self) return standard_->accSelect(flags, id);
  return S_FALSE;
}

HRESULT ClientAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                      VARIANT id) {
  const Target target = Find(id);
  if (target.kind == Kind::Self) return standard_->accLocation(left, top, width, height, id);
  if (!left || !top || !width || !height) return E_POINTER;
  if (target.kind != Kind::Item) return E_INVALIDARG;
  // Boxes are kept in client coordinates, while the answer is a screen corner plus a size. With
  // the client area at (300, 200), the box {10, 20, 110, 36} gives left 310, top 220, width 100,
  // height 16.
  POINT origin{target.item->box.left, target.item->box.top};
  ClientToScreen(window_, &origin);
  *left = origin.x;
  *top = origin.y;
  *width = target.item->box.right - target.item->box.left;
  *height = target.item->box.bottom - target.item->box.top;
  return S_OK;
}

HRESULT ClientAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (Find(start).kind == Kind::Self) return standard_->accNavigate(direction, start, end);
  if (!end) return E_POINTER;
  VariantInit(end);
  return S_FALSE;
}

// Takes a screen point and tries the items only where no visible child window covers it. Child
// windows and bare background are left to the standard object.
HRESULT ClientAccessible::accHitTest(LONG x, LONG y, VARIANT* hit) {
  if (!hit) return E_POINTER;
  POINT point{x, y};
  ScreenToClient(window_, &point);
  // Child windows lie above the painted parts.
  if (ChildWindowFromPointEx(window_, point, CWP_SKIPINVISIBLE) == window_) {
    // The first box that holds the point wins where boxes overlap. Ids are one above the index,
    // since 0 is CHILDID_SELF.
    for (std::size_t i = 0; i < items_->size(); ++i) {
      if (PtInRect(&(*items_)[i].box, point)) {
        *hit = LongVariant(static_cast<LONG>(i + 1));
        return S_OK;
      }
    }
  }
  return standard_->accHitTest(x, y, hit);
}

HRESULT ClientAccessible::accDoDefaultAction(VARIANT id) {
  if (Find(id).kind == Kind::Self) return standard_->accDoDefaultAction(id);
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT ClientAccessible::put_accName(VARIANT, BSTR) {
  return E_NOTIMPL;
}

HRESULT ClientAccessible::put_accValue(VARIANT, BSTR) {
  return E_NOTIMPL;
}

// Turns an id into its target; one that is not VT_I4 or is out of range gives Kind::None. With 3
// items and 2 child windows, id 3 is item index 2, id 4 is index 3 and so children[0], and id 6 is
// index 5, where 5 - 3 = 2 is past the end. The item pointer refers into items_ and must not
// outlive it.
ClientAccessible::Target ClientAccessible::Find(const VARIANT& id) const {
  if (id.vt != VT_I4) return {};
  if (id.lVal == CHILDID_SELF) return {Kind::Self};
  // Refused before the cast, which would turn a negative number into a huge index.
  if (id.lVal < 0) return {};
  const auto index = static_cast<std::size_t>(id.lVal - 1);
  if (index < items_->size()) return {Kind::Item, &(*items_)[index]};
  // The windows are listed only for ids beyond the items. The subtraction below cannot wrap, as
  // the index is at least the item count by now.
  const std::vector<HWND> children = ChildWindows(window_);
  if (index - items_->size() < children.size()) {
    return {Kind::Window, nullptr, children[index - items_->size()]};
  }
  return {};
}

// `get` is the getter to call on the standard object for the window itself. An item gives S_FALSE
// and a null text; other ids are invalid.
HRESULT ClientAccessible::ItemOrStandard(VARIANT id, BSTR* text,
                                         HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT,
                                                                                       BSTR*)) {
  if (!text) return E_POINTER;
  const Target target = Find(id);
  if (target.kind == Kind::Self) return (standard_->*get)(id, text);
  *text = nullptr;
  return target.kind == Kind::Item ? S_FALSE : E_INVALIDARG;
}

LRESULT AnswerClient(HWND window, WPARAM wParam,
                     const std::function<ClientAccessible*(IAccessible* standard)>& make) {
  const dyn::Oleacc& oleacc = dyn::GetOleacc();
  if (!oleacc.Loaded()) return 0;
  ComRef<IAccessible> standard;
  if (FAILED(oleacc.CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(standard.Out())))) {
    return 0;
  }
  // `make` must return a non-null object carrying one reference for this function to release. It
  // has to take its own reference to the standard object, whose holder here lets go on return.
  ClientAccessible* object = make(standard.Get());
  const LRESULT answer = oleacc.LresultFromObject(__uuidof(IAccessible), wParam, object);
  object->Release();  // the answer holds its own reference
  return answer;
}

}  // namespace pirkamero::win
