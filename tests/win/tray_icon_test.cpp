// The tray icon's conversation with the shell, against a fake of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tray_icon.h"

namespace pirkamero::win {
namespace {

// What the fake shell was sent, and what it answers.
struct FakeShell {
  struct Sent {
    DWORD message;
    UINT flags;
    HICON icon;
    std::wstring tip;
  };
  struct Allowed {
    HWND window;
    UINT message;
    DWORD action;
    PCHANGEFILTERSTRUCT status;
  };
  static inline std::vector<Sent> sent;
  static inline std::vector<Allowed> allowed;
  static inline BOOL addAnswer = TRUE;
  static inline BOOL modifyAnswer = TRUE;

  static BOOL WINAPI NotifyIcon(DWORD message, PNOTIFYICONDATAW data) {
    sent.push_back({message, data->uFlags, data->hIcon, data->szTip});
    if (message == NIM_ADD) return addAnswer;
    if (message == NIM_MODIFY) return modifyAnswer;
    return TRUE;
  }
  static BOOL WINAPI ChangeFilter(HWND window, UINT message, DWORD action,
                                  PCHANGEFILTERSTRUCT status) {
    allowed.push_back({window, message, action, status});
    return TRUE;
  }
  static TrayShell Shell() { return {&NotifyIcon, &ChangeFilter}; }
};

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeShell::sent.clear();
    FakeShell::allowed.clear();
    FakeShell::addAnswer = TRUE;
    FakeShell::modifyAnswer = TRUE;
  }
  std::vector<DWORD> Messages() const {
    std::vector<DWORD> messages;
    for (const FakeShell::Sent& s : FakeShell::sent) messages.push_back(s.message);
    return messages;
  }

  HWND owner = reinterpret_cast<HWND>(0x4711);
  HICON green = reinterpret_cast<HICON>(0x10);
  HICON red = reinterpret_cast<HICON>(0x20);
};

// An addition the shell refuses may be one whose icon is there already
// (Explorer still adding it at log-on, a TaskbarCreated without a restart):
// a modification then shows whether the icon is in the shell.
TEST_F(TrayIconTest, AFailedAdditionTriesAModification) {
  struct Case {
    const char* name;
    BOOL add;
    BOOL modify;
    std::vector<DWORD> messages;
    bool shown;
  };
  const Case cases[] = {
      {"added", TRUE, FALSE, {NIM_ADD}, true},
      {"already there", FALSE, TRUE, {NIM_ADD, NIM_MODIFY}, true},
      {"no shell", FALSE, FALSE, {NIM_ADD, NIM_MODIFY}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FakeShell::addAnswer = c.add;
    FakeShell::modifyAnswer = c.modify;
    TrayIcon tray(owner, WM_USER, FakeShell::Shell());
    EXPECT_EQ(tray.Add(green, L"first tip"), c.shown);
    EXPECT_EQ(tray.Shown(), c.shown);
    EXPECT_EQ(Messages(), c.messages);
    // Each call carries the whole icon: picture, tip and callback.
    for (const FakeShell::Sent& s : FakeShell::sent) {
      EXPECT_EQ(s.flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
      EXPECT_EQ(s.icon, green);
      EXPECT_EQ(s.tip, L"first tip");
    }
  }
}

TEST_F(TrayIconTest, AnIconFoundByModificationKeepsChanging) {
  FakeShell::addAnswer = FALSE;
  TrayIcon tray(owner, WM_USER, FakeShell::Shell());
  tray.Add(green, L"first tip");
  FakeShell::sent.clear();
  tray.Update(red, L"25% szabad");
  ASSERT_EQ(Messages(), std::vector<DWORD>{NIM_MODIFY});
  EXPECT_EQ(FakeShell::sent[0].flags, static_cast<UINT>(NIF_ICON | NIF_TIP));
  EXPECT_EQ(FakeShell::sent[0].icon, red);
  EXPECT_EQ(FakeShell::sent[0].tip, L"25% szabad");
}

// At another density the same level comes as another icon: the picture
// alone is sent, once, and the tip stays.
TEST_F(TrayIconTest, ANewPictureAloneLeavesTheTip) {
  TrayIcon tray(owner, WM_USER, FakeShell::Shell());
  tray.Add(green, L"first tip");
  FakeShell::sent.clear();
  const HICON largerGreen = reinterpret_cast<HICON>(0x30);
  tray.SetIcon(largerGreen);
  tray.SetIcon(largerGreen);
  ASSERT_EQ(Messages(), std::vector<DWORD>{NIM_MODIFY});
  EXPECT_EQ(FakeShell::sent[0].flags, static_cast<UINT>(NIF_ICON));
  EXPECT_EQ(FakeShell::sent[0].icon, largerGreen);
  EXPECT_EQ(FakeShell::sent[0].tip, L"first tip");
}

TEST_F(TrayIconTest, WithoutTheIconInTheShellChangesWaitForTheNextAddition) {
  FakeShell::addAnswer = FALSE;
  FakeShell::modifyAnswer = FALSE;
  TrayIcon tray(owner, WM_USER, FakeShell::Shell());
  tray.Add(green, L"first tip");
  FakeShell::sent.clear();
  tray.Update(red, L"25% szabad");
  EXPECT_TRUE(FakeShell::sent.empty());
  FakeShell::addAnswer = TRUE;
  EXPECT_TRUE(tray.AddAgain());
  ASSERT_EQ(Messages(), std::vector<DWORD>{NIM_ADD});
  EXPECT_EQ(FakeShell::sent[0].icon, red);
  EXPECT_EQ(FakeShell::sent[0].tip, L"25% szabad");
}

// An elevated copy must still hear a standard Explorer: its restart
// announcement and the clicks on the icon.
TEST_F(TrayIconTest, LetsTheShellsMessagesThroughToAnElevatedWindow) {
  TrayIcon tray(owner, WM_USER, FakeShell::Shell());
  ASSERT_EQ(FakeShell::allowed.size(), 2u);
  std::vector<UINT> messages;
  for (const FakeShell::Allowed& a : FakeShell::allowed) {
    EXPECT_EQ(a.window, owner);
    EXPECT_EQ(a.action, static_cast<DWORD>(MSGFLT_ALLOW));
    EXPECT_EQ(a.status, nullptr);
    messages.push_back(a.message);
  }
  EXPECT_NE(TrayIcon::TaskbarCreatedMessage(), 0u);
  EXPECT_EQ(messages, (std::vector<UINT>{TrayIcon::TaskbarCreatedMessage(), WM_USER}));
}

TEST_F(TrayIconTest, WorksWhereTheSystemHasNoMessageFilter) {
  TrayIcon tray(owner, WM_USER, {&FakeShell::NotifyIcon, nullptr});
  EXPECT_TRUE(tray.Add(green, L"first tip"));
  EXPECT_TRUE(FakeShell::allowed.empty());
}

TEST_F(TrayIconTest, TheSystemsShellHasBothCalls) {
  const TrayShell shell = TrayShell::System();
  EXPECT_EQ(shell.notifyIcon, &Shell_NotifyIconW);
  // Wine's user32, as Windows 7 and later, has the filter call.
  EXPECT_NE(shell.changeMessageFilter, nullptr);
}

}  // namespace
}  // namespace pirkamero::win
