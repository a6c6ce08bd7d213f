// Started by the path tests from a copy in some folder: registers the path
// it takes as its own for autostart exactly as the program does, so the
// test can read back what the Run value holds.
#include <memory>
#include <string>

#include "autostart.h"
#include "autostart_store_win.h"
#include "program_path_win.h"
#include "ui_strings.h"
#include "win_text.h"

int wmain() {
  using namespace pirkamero;
  const std::wstring path = win::ProgramPath();
  win::AutostartStoreWin store = win::MachineRunKey();
  Autostart autostart(store, QuotedRunValue(win::Narrow(path)), std::string(text::kAutostartName));
  const AutostartOutcome outcome = autostart.CheckBox2Click(true, false);
  return outcome.boxChecked && !outcome.error ? 0 : 1;
}
