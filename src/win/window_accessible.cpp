#include "window_accessible.h"

// clang-format off
#include <ole2.h>
#include <oleacc.h>
// clang-format on

#include <atomic>
#include <utility>

#include "dyn_calls.h"

namespace pirkamero::win {
namespace {

// A COM pointer that holds one reference.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_) p_->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T** Out() { return &p_; }

 private:
  T* p_ = nullptr;
};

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

VARIANT ChildVariant(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// What the window itself answers instead of the standard object: its role,
// its name and the text of its value (a slider's position).
struct SelfAnswer {
  LONG role = 0;  // none: the standard object's
  std::shared_ptr<const std::wstring> name;
  std::wstring (*valueText)(int position) = nullptr;
};

class ClientAccessible final : public IAccessible {
 public:
  ClientAccessible(HWND window, IAccessible* standard, AccessibleItems items, SelfAnswer self)
      : window_(window), standard_(standard), items_(std::move(items)), self_(std::move(self)) {
    standard_->AddRef();
  }
  ClientAccessible(const ClientAccessible&) = delete;
  ClientAccessible& operator=(const ClientAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: the interface is called directly, never by name.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(items_->size() + ChildWindows(window_).size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
    if (!child) return E_POINTER;
    *child = nullptr;
    const Target target = Find(id);
    if (target.kind == Kind::Item) return S_FALSE;  // a simple element
    if (target.kind != Kind::Window) return E_INVALIDARG;
    // The control's client object: it knows the control's role, name and
    // state, where its window object (under Wine) knows little.
    const dyn::Oleacc& oleacc = dyn::GetOleacc();
    if (!oleacc.Loaded()) return E_FAIL;
    return oleacc.AccessibleObjectFromWindow(target.window, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IDispatch), reinterpret_cast<void**>(child));
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    if (!name) return E_POINTER;
    const Target target = Find(id);
    if (target.kind == Kind::Self && self_.name) return Text(*self_.name, name);
    if (target.kind == Kind::Self) return standard_->get_accName(id, name);
    *name = nullptr;
    if (target.kind != Kind::Item) return E_INVALIDARG;
    return Text(target.item->name, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    if (!value) return E_POINTER;
    const Target target = Find(id);
    // A slider released with its window no longer has a position to give.
    if (target.kind == Kind::Self && self_.valueText && !IsWindow(window_)) return E_FAIL;
    if (target.kind == Kind::Self && self_.valueText) {
      const auto position = static_cast<int>(SendMessageW(window_, TBM_GETPOS, 0, 0));
      return Text(self_.valueText(position), value);
    }
    if (target.kind == Kind::Self) return standard_->get_accValue(id, value);
    *value = nullptr;
    if (target.kind != Kind::Item) return E_INVALIDARG;
    return Text(target.item->value, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override {
    return ItemOrStandard(id, text, &IAccessible::get_accDescription);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    if (!role) return E_POINTER;
    const Target target = Find(id);
    if (target.kind == Kind::Self && self_.role) {
      VariantInit(role);
      *role = ChildVariant(self_.role);
      return S_OK;
    }
    if (target.kind == Kind::Self) return standard_->get_accRole(id, role);
    VariantInit(role);
    if (target.kind != Kind::Item) return E_INVALIDARG;
    *role = ChildVariant(target.item->role);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    if (!state) return E_POINTER;
    const Target target = Find(id);
    if (target.kind == Kind::Self) return standard_->get_accState(id, state);
    VariantInit(state);
    if (target.kind != Kind::Item) return E_INVALIDARG;
    LONG flags = STATE_SYSTEM_READONLY;
    if (!IsWindowVisible(window_)) flags |= STATE_SYSTEM_INVISIBLE;
    *state = ChildVariant(flags);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* text) override {
    return ItemOrStandard(id, text, &IAccessible::get_accHelp);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, LONG* topic) override {
    if (Find(id).kind == Kind::Self) return standard_->get_accHelpTopic(file, id, topic);
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* text) override {
    return ItemOrStandard(id, text, &IAccessible::get_accKeyboardShortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* text) override {
    return ItemOrStandard(id, text, &IAccessible::get_accDefaultAction);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override {
    if (Find(id).kind == Kind::Self) return standard_->accSelect(flags, id);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT id) override {
    const Target target = Find(id);
    if (target.kind == Kind::Self) return standard_->accLocation(left, top, width, height, id);
    if (!left || !top || !width || !height) return E_POINTER;
    if (target.kind != Kind::Item) return E_INVALIDARG;
    POINT origin{target.item->box.left, target.item->box.top};
    ClientToScreen(window_, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = target.item->box.right - target.item->box.left;
    *height = target.item->box.bottom - target.item->box.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (Find(start).kind == Kind::Self) return standard_->accNavigate(direction, start, end);
    if (!end) return E_POINTER;
    VariantInit(end);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    POINT point{x, y};
    ScreenToClient(window_, &point);
    // Child windows lie above the painted parts.
    if (ChildWindowFromPointEx(window_, point, CWP_SKIPINVISIBLE) == window_) {
      for (std::size_t i = 0; i < items_->size(); ++i) {
        if (PtInRect(&(*items_)[i].box, point)) {
          *hit = ChildVariant(static_cast<LONG>(i + 1));
          return S_OK;
        }
      }
    }
    return standard_->accHitTest(x, y, hit);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    if (Find(id).kind == Kind::Self) return standard_->accDoDefaultAction(id);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~ClientAccessible() { standard_->Release(); }

  enum class Kind { Self, Item, Window, None };
  struct Target {
    Kind kind = Kind::None;
    const AccessibleItem* item = nullptr;
    HWND window = nullptr;
  };

  Target Find(const VARIANT& id) const {
    if (id.vt != VT_I4) return {};
    if (id.lVal == CHILDID_SELF) return {Kind::Self};
    if (id.lVal < 0) return {};
    const auto index = static_cast<std::size_t>(id.lVal - 1);
    if (index < items_->size()) return {Kind::Item, &(*items_)[index]};
    const std::vector<HWND> children = ChildWindows(window_);
    if (index - items_->size() < children.size()) {
      return {Kind::Window, nullptr, children[index - items_->size()]};
    }
    return {};
  }

  static HRESULT Text(const std::wstring& text, BSTR* out) {
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  // A text the painted parts do not have.
  HRESULT ItemOrStandard(VARIANT id, BSTR* text,
                         HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    if (!text) return E_POINTER;
    const Target target = Find(id);
    if (target.kind == Kind::Self) return (standard_->*get)(id, text);
    *text = nullptr;
    return target.kind == Kind::Item ? S_FALSE : E_INVALIDARG;
  }

  std::atomic<ULONG> references_{1};
  HWND window_;
  IAccessible* standard_;
  AccessibleItems items_;
  SelfAnswer self_;
};

LRESULT Answer(HWND window, WPARAM wParam, const AccessibleItems& items, SelfAnswer self) {
  const dyn::Oleacc& oleacc = dyn::GetOleacc();
  if (!oleacc.Loaded()) return 0;
  ComRef<IAccessible> standard;
  if (FAILED(oleacc.CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(standard.Out())))) {
    return 0;
  }
  auto* object = new ClientAccessible(window, standard.Get(), items, self);
  const LRESULT answer = oleacc.LresultFromObject(__uuidof(IAccessible), wParam, object);
  object->Release();  // the answer holds its own reference
  return answer;
}

// A slider's window procedure before AnswerAsSlider, and its answers.
struct SliderSubclass {
  WNDPROC previous;
  SelfAnswer answer;
};
constexpr wchar_t kSliderProperty[] = L"PirkameroSliderAnswer";

LRESULT CALLBACK SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* subclass = static_cast<SliderSubclass*>(GetPropW(slider, kSliderProperty));
  if (!subclass) return DefWindowProcW(slider, message, wParam, lParam);
  const WNDPROC previous = subclass->previous;
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
    const LRESULT answer =
        Answer(slider, wParam, std::make_shared<std::vector<AccessibleItem>>(), subclass->answer);
    if (answer) return answer;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(slider, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    const std::unique_ptr<SliderSubclass> owned(
        static_cast<SliderSubclass*>(RemovePropW(slider, kSliderProperty)));
  }
  return CallWindowProcW(previous, slider, message, wParam, lParam);
}

}  // namespace

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleItems& items) {
  if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT) && items) {
    if (const LRESULT answer = Answer(window, wParam, items, {})) return answer;
  }
  return DefWindowProcW(window, WM_GETOBJECT, wParam, lParam);
}

void AnswerAsSlider(HWND slider, std::shared_ptr<const std::wstring> name,
                    std::wstring (*valueText)(int position)) {
  if (!slider || GetPropW(slider, kSliderProperty)) return;
  auto subclass = std::make_unique<SliderSubclass>(
      SliderSubclass{nullptr, {ROLE_SYSTEM_SLIDER, std::move(name), valueText}});
  subclass->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(slider, GWLP_WNDPROC));
  if (!SetPropW(slider, kSliderProperty, subclass.get())) return;
  subclass.release();  // the slider's property, taken back at WM_NCDESTROY
  SetWindowLongPtrW(slider, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SliderProc));
}

void NotifyValueChange(HWND window, LONG childId) {
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, childId);
}

ComApartment::ComApartment()
    : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (initialized_) CoUninitialize();
}

}  // namespace pirkamero::win
