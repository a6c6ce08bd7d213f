/*
 * Makes a slider window describe itself to accessibility clients with a given name, a value in
 * words and the slider role. AnswerAsSlider replaces the window's procedure and keeps the earlier
 * one, with the answers, in a window property. SliderProc then meets requests for the client
 * object with a SliderAccessible and passes other messages on, until the window's destruction
 * undoes the replacement.
 */
#include "slider_accessible.h"

#include <utility>
#include <vector>

#include "client_accessible.h"
#include "com_helpers.h"

namespace pirkamero::win {
namespace {

// A slider's client object: a window's, with no painted parts, that answers
// for itself with its own role, name and value.
class SliderAccessible final : public ClientAccessible {
 public:
  SliderAccessible(HWND slider, IAccessible* standard, std::shared_ptr<const std::wstring> name,
                   std::wstring (*valueText)(int position))
      : ClientAccessible(slider, standard, std::make_shared<std::vector<AccessibleItem>>()),
        name_(std::move(name)),
        valueText_(valueText) {}

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    if (!name) return E_POINTER;
    if (IsSelf(id) && name_) return NewBstr(*name_, name);
    return ClientAccessible::get_accName(id, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    if (!value) return E_POINTER;
    if (IsSelf(id) && valueText_) {
      // A slider released with its window no longer has a position to give.
      if (!IsWindow(Window())) return E_FAIL;
      // Asked of the control at each call, so the text follows the current position.
      const auto position = static_cast<int>(SendMessageW(Window(), TBM_GETPOS, 0, 0));
      return NewBstr(valueText_(position), value);
    }
    return ClientAccessible::get_accValue(id, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    if (!role) return E_POINTER;
    if (IsSelf(id)) {
      VariantInit(role);
      *role = LongVariant(ROLE_SYSTEM_SLIDER);
      return S_OK;
    }
    return ClientAccessible::get_accRole(id, role);
  }

 private:
  ~SliderAccessible() override = default;

  // Shared, because a client may still hold this object after the slider and its SliderSubclass
  // are gone.
  std::shared_ptr<const std::wstring> name_;
  std::wstring (*valueText_)(int position);
};

// A slider's window procedure before AnswerAsSlider, and its answers.
struct SliderSubclass {
  WNDPROC previous;
  std::shared_ptr<const std::wstring> name;
  std::wstring (*valueText)(int position);
};
constexpr wchar_t kSliderProperty[] = L"PirkameroSliderAnswer";

LRESULT CALLBACK SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* subclass = static_cast<SliderSubclass*>(GetPropW(slider, kSliderProperty));
  if (!subclass) return DefWindowProcW(slider, message, wParam, lParam);
  // Copied out because the record is freed at WM_NCDESTROY, before the last call below needs it.
  const WNDPROC previous = subclass->previous;
  // Compared as 32-bit values, since the id may arrive sign-extended or not: 0xFFFFFFFC and
  // 0xFFFFFFFFFFFFFFFC both become -4.
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
    const LRESULT answer = AnswerClient(slider, wParam, [&](IAccessible* standard) {
      return new SliderAccessible(slider, standard, subclass->name, subclass->valueText);
    });
    // A zero answer leaves the request to the control's own procedure.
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

void AnswerAsSlider(HWND slider, std::shared_ptr<const std::wstring> name,
                    std::wstring (*valueText)(int position)) {
  // A second call changes nothing. Otherwise SliderProc would be saved as its own predecessor and
  // call itself without end.
  if (!slider || GetPropW(slider, kSliderProperty)) return;
  auto subclass =
      std::make_unique<SliderSubclass>(SliderSubclass{nullptr, std::move(name), valueText});
  subclass->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(slider, GWLP_WNDPROC));
  // The property goes in before the procedure, which finds its record there from its first
  // message. If it cannot be set, the record is freed and the slider stays as it was.
  if (!SetPropW(slider, kSliderProperty, subclass.get())) return;
  subclass.release();  // the slider's property, taken back at WM_NCDESTROY
  SetWindowLongPtrW(slider, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SliderProc));
}

}  // namespace pirkamero::win
