// What a screen reader learns of a slider: the standard object of a
// trackbar names it after nothing and gives no value a listener can read.
#pragma once

#include <memory>
#include <string>

#include "win_api.h"

namespace pirkamero::win {

// Makes `slider` answer for itself as a slider named `name` (its label's
// text, which the owner keeps up to date), with `valueText` of its position
// as its value when given. For the life of the slider window.
void AnswerAsSlider(HWND slider, std::shared_ptr<const std::wstring> name,
                    std::wstring (*valueText)(int position));

}  // namespace pirkamero::win
