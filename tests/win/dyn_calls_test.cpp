// The functions found at run time: each name is one its library exports, so
// a misspelt one does not quietly turn its feature into the fallback; and a
// library that is not there gives null functions rather than ones looked up
// elsewhere. Every check walks its library's list, so an entry added there
// is checked here too.
#include <gtest/gtest.h>

#include "dyn_calls.h"

namespace pirkamero::win::dyn {
namespace {

#define PIRKAMERO_EXPECT_FOUND(Name) EXPECT_NE(calls.Name, nullptr) << #Name;
#define PIRKAMERO_EXPECT_NULL(Name) EXPECT_EQ(calls.Name, nullptr) << #Name;

TEST(DynCallsTest, FindsEveryFunctionInItsLibrary) {
  {
    const Oleacc& calls = GetOleacc();
    PIRKAMERO_OLEACC_CALLS(PIRKAMERO_EXPECT_FOUND)
    EXPECT_TRUE(calls.Loaded());
  }
  {
    const User32& calls = GetUser32();
    PIRKAMERO_USER32_CALLS(PIRKAMERO_EXPECT_FOUND)
  }
  {
    const Shcore& calls = GetShcore();
    PIRKAMERO_SHCORE_CALLS(PIRKAMERO_EXPECT_FOUND)
  }
  const UniqueModule comctl32 = LoadComctl32();
  ASSERT_TRUE(comctl32);
  const Comctl32 calls = Comctl32Of(comctl32.Get());
  PIRKAMERO_COMCTL32_CALLS(PIRKAMERO_EXPECT_FOUND)
  // Once mapped, the library is found without loading it again.
  EXPECT_EQ(MappedComctl32().InitCommonControlsEx, calls.InitCommonControlsEx);
}

TEST(DynCallsTest, AbsentLibraryOrFunctionGivesNull) {
  {
    SCOPED_TRACE("no library");
    const Comctl32 calls = Comctl32Of(nullptr);
    PIRKAMERO_COMCTL32_CALLS(PIRKAMERO_EXPECT_NULL)
  }
  {
    SCOPED_TRACE("a library that lacks them");
    const Comctl32 calls = Comctl32Of(GetModuleHandleW(L"kernel32.dll"));
    PIRKAMERO_COMCTL32_CALLS(PIRKAMERO_EXPECT_NULL)
  }
}

#undef PIRKAMERO_EXPECT_FOUND
#undef PIRKAMERO_EXPECT_NULL

}  // namespace
}  // namespace pirkamero::win::dyn
