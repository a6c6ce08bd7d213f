// Every text the program shows or writes, letter for letter, in UTF-8.
// The shells convert at their edges (UTF-16 for Win32, QString for Qt).
#pragma once

#include <string_view>

namespace pirkamero::text {

using namespace std::string_view_literals;

// Main window.
inline constexpr auto kForm1Caption = "Pirkamérő"sv;
inline constexpr auto kLabel1Layout = "Felhasználható fizikai memória:"sv;
inline constexpr auto kLabel2Layout = "Label2"sv;
inline constexpr auto kLabel3 = "Átlátszóság"sv;
inline constexpr auto kLabel4Layout = "Frissítés: 1000 ms"sv;
inline constexpr auto kLabel5 = "Maximum"sv;
inline constexpr auto kLabel6 = "Minimum"sv;
inline constexpr auto kLabel7 = "Figyelem! Nagyon alacsony érték!"sv;
inline constexpr auto kButton1 = "Nulláz"sv;
inline constexpr auto kCheckBox1 = "Naplózás"sv;
inline constexpr auto kCheckBox2 = "Automatikus indítás"sv;
inline constexpr auto kCheckBox1Hint = "Egy fájlba menti az értékeket"sv;
inline constexpr auto kCheckBox2Hint = "A program elindul a Windows-zal együtt"sv;
// On Linux the program starts with the user's log-in.
inline constexpr auto kCheckBox2HintLinux = "A program elindul a bejelentkezéssel együtt"sv;

// Menus; their items and access keys are in form.h.
inline constexpr auto kMenuHelp = "Súgó"sv;
inline constexpr auto kMenuAbout = "Névjegy"sv;
inline constexpr auto kMenuHelpItem = "Súgó"sv;
inline constexpr auto kMenuLogging = "Naplózás"sv;
inline constexpr auto kMenuShow = "Ablakban"sv;
inline constexpr auto kMenuExit = "Kilép"sv;

// Text pieces of the figures.
inline constexpr auto kTotalPrefix = "Összes fizikai memória: "sv;
inline constexpr auto kFreePrefix = "Felhasználható fizikai memória: "sv;
inline constexpr auto kKbOpen = " kB ("sv;
inline constexpr auto kMbClose = " MB)"sv;
inline constexpr auto kTitleSuffix = "% szabad memória"sv;
inline constexpr auto kCaptionMbOpen = " MB ("sv;
inline constexpr auto kCaptionSuffix = "%) szabad"sv;
inline constexpr auto kLogMiddle = " Szabad memória: "sv;
inline constexpr auto kIntervalPrefix = "Frissítés: "sv;
inline constexpr auto kIntervalSuffix = " ms"sv;

// Tray.
inline constexpr auto kFirstTip = "Free memory"sv;

// Help message: three lines separated by a lone carriage return.
inline constexpr auto kHelpCaption = "Information"sv;
inline constexpr auto kHelpText =
    "Az adatok frissítésének gyakoriságát a csúszkával lehet beállítani\r"
    "A Nulláz gombbal a maximum és minimum értékeket lenullázza\r"
    "Naplózáskor a program mappájába menti egy mem.log fájlba az értékeket"sv;
inline constexpr auto kOk = "OK"sv;

// About window.
inline constexpr auto kForm2Caption = "Névjegy"sv;
inline constexpr auto kAboutTitle = "Lombvigyázó program"sv;
inline constexpr auto kAboutVersion = "2.1"sv;
inline constexpr auto kAboutWrittenBy = "Írta:"sv;
inline constexpr auto kAboutAuthor = "Pirkamérő fejlesztői"sv;
inline constexpr auto kAboutMade = "Készült: 2006. február - március"sv;

// Product.
inline constexpr auto kProductName = "Pirkamérő"sv;
inline constexpr auto kLogFileName = "mem.log"sv;
inline constexpr auto kAutostartName = "Kolbrix"sv;
inline constexpr auto kRunKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"sv;

// The autostart desktop entry of the Linux edition.
inline constexpr auto kAutostartComment = "Figyeli a szabad fizikai memóriát"sv;

// Run-time error texts; %d / %s are filled in by the core.
inline constexpr auto kIoErrorFormat = "I/O error %d"sv;
inline constexpr auto kFileNotFound = "The specified file was not found"sv;
inline constexpr auto kTooManyOpenFiles = "Too many open files"sv;
inline constexpr auto kFileAccessDenied = "File access denied"sv;
inline constexpr auto kInvalidDataType = "Invalid data type for '%s'"sv;
inline constexpr auto kFailedToGetData = "Failed to get data for '%s'"sv;
inline constexpr auto kFailedToSetData = "Failed to set data for '%s'"sv;
inline constexpr auto kFailedToDeleteData = "Failed to delete data for '%s'"sv;
// Ticking autostart in a copy that others than administrators can change.
inline constexpr auto kReplaceableProgram =
    "Cannot set data for '%s': users other than administrators can change the program or its folder"sv;
inline constexpr auto kNotEnoughTimers = "Not enough timers available"sv;

}  // namespace pirkamero::text
