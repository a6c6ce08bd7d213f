// Small helpers for the COM objects handed to screen readers.
#pragma once

#include <string>

// clang-format off
#include "win_api.h"
#include <ole2.h>
// clang-format on

namespace pirkamero::win {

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

// A VT_I4 variant: a child id, a role or a state.
VARIANT LongVariant(LONG value);

// `text` as a new string for the caller to free; S_FALSE for an empty text,
// which leaves `out` as it was.
HRESULT NewBstr(const std::wstring& text, BSTR* out);

// COM for this thread while it lives: objects are handed to other
// processes through it.
class ComApartment {
 public:
  ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment();

 private:
  bool initialized_ = false;
};

}  // namespace pirkamero::win
