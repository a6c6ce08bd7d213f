// The functions found at run time: each name is one its library exports, so
// a misspelt one does not quietly turn its feature into the fallback; and a
// library that is not there gives null functions rather than ones looked up
// elsewhere.
#include <gtest/gtest.h>

#include "dyn_calls.h"

namespace pirkamero::win::dyn {
namespace {

TEST(DynCallsTest, FindsEveryFunctionInItsLibrary) {
  const Oleacc& oleacc = GetOleacc();
  EXPECT_NE(oleacc.CreateStdAccessibleObject, nullptr);
  EXPECT_NE(oleacc.LresultFromObject, nullptr);
  EXPECT_NE(oleacc.AccessibleObjectFromWindow, nullptr);
  EXPECT_TRUE(oleacc.Loaded());

  const User32& user32 = GetUser32();
  EXPECT_NE(user32.ChangeWindowMessageFilterEx, nullptr);
  EXPECT_NE(user32.GetDpiForWindow, nullptr);
  EXPECT_NE(user32.GetSystemMetricsForDpi, nullptr);
  EXPECT_NE(user32.AdjustWindowRectExForDpi, nullptr);
  EXPECT_NE(GetShcore().GetDpiForMonitor, nullptr);

  const UniqueModule comctl32 = LoadComctl32();
  ASSERT_TRUE(comctl32);
  const Comctl32 calls = Comctl32Of(comctl32.Get());
  EXPECT_NE(calls.InitCommonControlsEx, nullptr);
  EXPECT_NE(calls.TaskDialogIndirect, nullptr);
  EXPECT_NE(calls.LoadIconWithScaleDown, nullptr);
  // Once mapped, the library is found without loading it again.
  EXPECT_EQ(MappedComctl32().InitCommonControlsEx, calls.InitCommonControlsEx);
}

TEST(DynCallsTest, AbsentLibraryOrFunctionGivesNull) {
  const Comctl32 none = Comctl32Of(nullptr);
  EXPECT_EQ(none.InitCommonControlsEx, nullptr);
  EXPECT_EQ(none.TaskDialogIndirect, nullptr);
  EXPECT_EQ(none.LoadIconWithScaleDown, nullptr);

  // A library that lacks them.
  const Comctl32 elsewhere = Comctl32Of(GetModuleHandleW(L"kernel32.dll"));
  EXPECT_EQ(elsewhere.InitCommonControlsEx, nullptr);
  EXPECT_EQ(elsewhere.TaskDialogIndirect, nullptr);
}

}  // namespace
}  // namespace pirkamero::win::dyn
