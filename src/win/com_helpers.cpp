/*
 * Builds the variant and string results of the accessible objects, and keeps COM initialized for a
 * scope.
 */
#include "com_helpers.h"

namespace pirkamero::win {

VARIANT LongVariant(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

HRESULT NewBstr(const std::wstring& text, BSTR* out) {
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

ComApartment::ComApartment()
    : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  // Only a successful CoInitializeEx is balanced; S_FALSE, for a thread already initialized,
  // counts as success.
  if (initialized_) CoUninitialize();
}

}  // namespace pirkamero::win
