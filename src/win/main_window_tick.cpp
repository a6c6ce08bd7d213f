// The refresh tick applied to the window, the tray and the error report.
#include "log_file_win.h"
#include "main_window.h"
#include "main_window_ids.h"
#include "time_style_win.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {

void TForm1::timer1timer() {
  std::optional<LogTarget> log;
  if (logging_.LogEnabled()) log.emplace(LogTarget{LogFile_, timeStyle_, LocalTimeOfDay()});
  const TickView view = monitor_.Tick(counters_.Read(), log);
  if (!view.sampled) {
    if (view.error) errors_.Show(*view.error);
    return;
  }
  if (view.label2) SetLabel(Label2, Widen(*view.label2));

  if (Gauge1.SetProgress(view.gauge1)) InvalidateGauge(Gauge1);
  if (Gauge2.SetProgress(view.gauge2)) InvalidateGauge(Gauge2);
  if (Gauge3.SetProgress(view.gauge3)) InvalidateGauge(Gauge3);

  SetLabelVisible(Label7, view.label7Visible);
  if (Gauge1.SetForeColor(view.gauge1Colour)) InvalidateGauge(Gauge1);
  switch (view.level) {
    case Level::Red:
      SetWindowIcon(iconRed_);
      break;
    case Level::Yellow:
      SetWindowIcon(iconYellow_);
      break;
    case Level::Green:
      SetWindowIcon(iconGreen_);
      break;
  }

  SetLabel(Label1, Widen(view.label1));
  errors_.SetTitle(Widen(view.title));
  if (view.error) {
    // A failed log append ends the tick before the caption and the tip.
    errors_.Show(*view.error);
    return;
  }
  if (!view.captionAndTip) return;
  caption_ = Widen(view.caption);
  ShowCaption();
  tray_->Update(shownIcon_, caption_);
}

void TForm1::ShowCaption() {
  // The same text again would still cost a round trip to the server, and
  // once the window has been on screen a new one also changes its X
  // window's name. Nobody sees a hidden window's caption: it waits for the
  // next showing.
  if (shownOnce_ && !IsWindowVisible(hwnd_)) return;
  ApplyCaption();
}

void TForm1::ApplyCaption() {
  if (caption_.empty() || caption_ == shownCaption_) return;
  shownCaption_ = caption_;
  SetWindowTextW(hwnd_, caption_.c_str());
}

void TForm1::SetLabel(std::size_t index, const std::wstring& text) {
  if (labels_[index].text == text) return;
  InvalidateLabel(index);  // the old extent
  labels_[index].text = text;
  InvalidateLabel(index);  // the new one
}

void TForm1::SetLabelVisible(std::size_t index, bool visible) {
  if (labels_[index].visible == visible) return;
  labels_[index].visible = visible;
  InvalidateLabel(index);
}

// A hidden window is painted whole when it is shown again; until then
// nothing needs repainting, and finding a label's extent takes a device
// context and the server's help at every tick.
void TForm1::InvalidateLabel(std::size_t index) {
  if (!IsWindowVisible(hwnd_)) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  WindowDc dc(hwnd_);
  const RECT area = labels_[index].PaintArea(dc.Get(), client.right);
  InvalidateRect(hwnd_, &area, TRUE);
}

void TForm1::InvalidateGauge(const Gauge& gauge) {
  if (IsWindowVisible(hwnd_)) InvalidateRect(hwnd_, &gauge.Bounds(), FALSE);
}

void TForm1::SetWindowIcon(HICON icon) {
  if (icon == shownIcon_) return;
  shownIcon_ = icon;
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

bool TForm1::SetTimerInterval(UINT intervalMs) {
  return timer1_.SetInterval(intervalMs, [this](std::uint32_t ms) {
    // A new period starts counting afresh.
    KillTimer(hwnd_, ids::kTimer1);
    return SetTimer(hwnd_, ids::kTimer1, ms, nullptr) != 0;
  });
}

}  // namespace pirkamero::win
