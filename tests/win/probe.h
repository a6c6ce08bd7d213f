// What the probe's commands share: texts, classes and the lookup of a
// window, and the commands kept in files of their own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace winprobe {

std::string Utf8(const std::wstring& text);
std::wstring TextOf(HWND hwnd);
std::wstring ClassOf(HWND hwnd);
std::vector<HWND> TopLevel();
std::vector<HWND> Children(HWND parent);
// WINDOW as the command line gives it: a title, "class:NAME" or "hwnd:HEX".
HWND Find(const wchar_t* query);

// probe_text.cpp: text on the screen and in static controls.
int TextMatch(HWND window, int x, int y, int w, int h, int px, bool fit, bool bold,
              std::uint32_t rgb, const std::wstring& text);
int Lines(HWND window);

// probe_accessible.cpp: what a screen reader gets.
int Accessible(HWND window);
int AccessibleBoxes(HWND window);
int ValueEvents(HWND window, UINT ms);

// probe_balloon.cpp: the visible balloons, one a line: handle, title, text
// and screen rectangle.
int Balloons();

// probe_dpi.cpp: densities, whether buttons' texts fit, a density change.
int Dpi(HWND window);
int Fits(HWND window);
int DpiChanged(HWND window, UINT dpi, const RECT& suggested);

}  // namespace winprobe
