// The windows as data: each control's name, kind, box at 96 dots per inch,
// text, access key and place in tab order; each window's client size and
// place; the menus. Both editions build their windows by walking these
// tables, so a layout change is one line here.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ui_strings.h"
#include "window_geometry.h"

namespace pirkamero::form {

enum class Kind {
  Label,     // a text painted on the window's surface
  Gauge,     // a bar with its percentage
  Slider,    // a horizontal slider with ticks below
  Button,    // a push button
  CheckBox,  // a check box with its text on its right
  Picture,   // a bitmap drawn from its box's top-left corner, cut at the box
};

// How a text takes its box.
enum class Fit {
  Box,   // keeps its box, its text centred in it
  Text,  // left-aligned, as wide as its text up to the window's right edge
};

// At 96 dots per inch, as the layout is drawn.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  constexpr Rect Bounds() const { return {left, top, left + width, top + height}; }
  friend constexpr bool operator==(const Box&, const Box&) = default;
};

inline constexpr char32_t kNoKey = 0;
inline constexpr int kNoTabStop = -1;

struct Control {
  std::string_view name;  // as the code calls it: Gauge1, TrackBar1 ...
  Kind kind;
  Box box;
  std::string_view text;  // "" for none
  char32_t key = kNoKey;  // the access key, one of the text's letters
  int tab = kNoTabStop;   // the place in tab order, from 0
  Fit fit = Fit::Box;
};

struct Size {
  int width = 0;
  int height = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct Window {
  std::string_view name;
  std::string_view caption;
  Point place;  // where it is made before the first showing
  Size client;
  // In drawing order: each lies over the ones before it.
  std::span<const Control> controls;
};

// What a menu item does.
enum class Command { About, Help, Logging, Show, Exit };

struct MenuItem {
  std::string_view name;  // as the code calls it: aboutItem_ is "aboutItem"
  std::string_view text;
  char32_t key;
  Command command;
};

struct Menu {
  std::string_view name;
  std::string_view text;
  char32_t key;
  std::span<const MenuItem> items;
};

// The main window, TForm1. One control a line: name, kind, box, text,
// access key, place in tab order, fit.
// clang-format off
inline constexpr std::array kForm1Controls{
    Control{"Label1", Kind::Label, {8, 24, 145, 13}, text::kLabel1Layout, kNoKey, kNoTabStop, Fit::Text},
    Control{"Label2", Kind::Label, {8, 0, 32, 13}, text::kLabel2Layout, kNoKey, kNoTabStop, Fit::Text},
    Control{"Gauge1", Kind::Gauge, {8, 40, 273, 25}, {}, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label4", Kind::Label, {8, 128, 84, 13}, text::kLabel4Layout, kNoKey, kNoTabStop, Fit::Text},
    Control{"Gauge2", Kind::Gauge, {8, 104, 129, 17}, {}, kNoKey, kNoTabStop, Fit::Box},
    Control{"Gauge3", Kind::Gauge, {152, 104, 129, 17}, {}, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label5", Kind::Label, {152, 88, 129, 13}, text::kLabel5, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label6", Kind::Label, {8, 88, 129, 13}, text::kLabel6, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label7", Kind::Label, {8, 72, 273, 16}, text::kLabel7, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label3", Kind::Label, {8, 176, 54, 13}, text::kLabel3, kNoKey, kNoTabStop, Fit::Text},
    Control{"TrackBar1", Kind::Slider, {0, 144, 289, 33}, {}, kNoKey, 0, Fit::Box},
    Control{"Button1", Kind::Button, {120, 128, 49, 17}, text::kButton1, kNoKey, 1, Fit::Box},
    Control{"TrackBar2", Kind::Slider, {0, 192, 289, 17}, {}, kNoKey, 2, Fit::Box},
    Control{"CheckBox1", Kind::CheckBox, {224, 128, 65, 17}, text::kCheckBox1, kNoKey, 3, Fit::Box},
    Control{"CheckBox2", Kind::CheckBox, {176, 168, 113, 17}, text::kCheckBox2, kNoKey, 4, Fit::Box},
};
// clang-format on
inline constexpr Window kForm1{
    "Form1", text::kForm1Caption, {200, 116}, {289, 209}, kForm1Controls};

// Its menu bar, and the tray menu, which is also its context menu.
inline constexpr std::array kHelpMenuItems{
    MenuItem{"aboutItem", text::kMenuAbout, U'N', Command::About},
    MenuItem{"helpItem", text::kMenuHelpItem, U'S', Command::Help},
};
inline constexpr std::array kMainMenu1{
    Menu{"helpMenu", text::kMenuHelp, U'S', kHelpMenuItems},
};
inline constexpr std::array kPopupMenu1{
    MenuItem{"loggingItem", text::kMenuLogging, U'N', Command::Logging},
    MenuItem{"showItem", text::kMenuShow, U'A', Command::Show},
    MenuItem{"exitItem", text::kMenuExit, U'K', Command::Exit},
};

// The About window, TForm2: its texts and button over the two pictures.
// clang-format off
inline constexpr std::array kForm2Controls{
    Control{"Image2", Kind::Picture, {32, 0, 129, 241}, {}, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label1", Kind::Label, {32, 96, 129, 13}, text::kAboutTitle, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label2", Kind::Label, {40, 160, 112, 20}, text::kAboutAuthor, kNoKey, kNoTabStop, Fit::Box},
    Control{"Image1", Kind::Picture, {24, 8, 144, 73}, {}, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label3", Kind::Label, {0, 232, 193, 13}, text::kAboutMade, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label5", Kind::Label, {40, 144, 113, 13}, text::kAboutWrittenBy, kNoKey, kNoTabStop, Fit::Box},
    Control{"Label4", Kind::Label, {32, 112, 121, 13}, text::kAboutVersion, kNoKey, kNoTabStop, Fit::Box},
    Control{"Button1", Kind::Button, {40, 184, 113, 41}, text::kOk, kNoKey, 0, Fit::Box},
};
// clang-format on
inline constexpr Window kForm2{
    "Form2", text::kForm2Caption, {268, 126}, {193, 248}, kForm2Controls};

namespace detail {
// Not constexpr: a name that is not in the table stops the build where it
// is looked up at compile time.
const Control& NoSuchControl(std::string_view name);
}  // namespace detail

// The control of that name; look it up in a constant expression, so a
// misspelt name does not build.
constexpr const Control& Named(const Window& window, std::string_view name) {
  for (const Control& control : window.controls) {
    if (control.name == name) return control;
  }
  return detail::NoSuchControl(name);
}

// How many controls of that kind the window has.
constexpr std::size_t CountOf(const Window& window, Kind kind) {
  std::size_t count = 0;
  for (const Control& control : window.controls) count += control.kind == kind ? 1 : 0;
  return count;
}

// The text with "&" before the first occurrence of its access key, and any
// "&" of its own doubled, as both toolkits mark access keys; the text as
// it is, but for the doubling, without a key.
std::string WithAccessKey(std::string_view text, char32_t key);

// The key as UTF-8.
std::string KeyText(char32_t key);

}  // namespace pirkamero::form
