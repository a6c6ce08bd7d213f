// The widgets of a window's table: each control of its kind, named and in
// its box, and the tab order.
#pragma once

#include <QWidget>

#include "form.h"

namespace pirkamero::linux {

// The control of a table's line, in its box; what a control needs of its
// own (a slider's range, a label's font, a picture) is set by name
// afterwards.
QWidget* MakeControl(QWidget* parent, const form::Control& c);

// The window's controls, each over the ones before it.
void MakeControls(QWidget* parent, const form::Window& window);

// The controls that take the focus, in their order.
void ChainTabOrder(QWidget* parent, const form::Window& window);

}  // namespace pirkamero::linux
