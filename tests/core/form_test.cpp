#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "form.h"

namespace pirkamero::form {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Where two controls share pixels on purpose. The main window's interval
// slider is taller than its row: its channel lies between the row of the
// button and the boxes above it and the transparency's label below, which
// its unused edges reach under. The About window's texts and button lie
// over its tall picture, which the logo overlaps too.
struct WindowCase {
  const Window& window;
  std::set<Pair> overlaps;  // each pair in drawing order
};

const WindowCase& Form1Case() {
  static const WindowCase c{kForm1,
                            {{"Label3", "TrackBar1"},
                             {"TrackBar1", "Button1"},
                             {"TrackBar1", "CheckBox1"},
                             {"TrackBar1", "CheckBox2"}}};
  return c;
}

const WindowCase& Form2Case() {
  static const WindowCase c{kForm2,
                            {{"Image2", "Label1"},
                             {"Image2", "Label2"},
                             {"Image2", "Image1"},
                             {"Image2", "Label3"},
                             {"Image2", "Label5"},
                             {"Image2", "Label4"},
                             {"Image2", "Button1"}}};
  return c;
}

class FormWindowTest : public ::testing::TestWithParam<const WindowCase*> {};

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_P(FormWindowTest, EveryBoxLiesInsideTheClientArea) {
  const Window& window = GetParam()->window;
  EXPECT_GT(window.client.width, 0);
  EXPECT_GT(window.client.height, 0);
  for (const Control& c : window.controls) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_GT(c.box.width, 0);
    EXPECT_GT(c.box.height, 0);
    EXPECT_GE(c.box.left, 0);
    EXPECT_GE(c.box.top, 0);
    EXPECT_LE(c.box.left + c.box.width, window.client.width);
    EXPECT_LE(c.box.top + c.box.height, window.client.height);
  }
}

TEST_P(FormWindowTest, NamesAreUnique) {
  std::set<std::string_view> names;
  for (const Control& c : GetParam()->window.controls) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
  }
}

TEST_P(FormWindowTest, ControlsOverlapOnlyWhereTheyMayAndAllThatMayDo) {
  const auto& controls = GetParam()->window.controls;
  std::set<Pair> found;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (Overlap(controls[i].box.Bounds(), controls[j].box.Bounds())) {
        found.insert({controls[i].name, controls[j].name});
      }
    }
  }
  // Both ways: a pair listed that no longer overlaps belongs off the list.
  EXPECT_EQ(found, GetParam()->overlaps);
}

TEST_P(FormWindowTest, TextsWhereTheKindShowsOneAndNoneElsewhere) {
  for (const Control& c : GetParam()->window.controls) {
    SCOPED_TRACE(std::string(c.name));
    const bool shows = c.kind == Kind::Label || c.kind == Kind::Button || c.kind == Kind::CheckBox;
    EXPECT_EQ(!c.text.empty(), shows);
    if (c.kind != Kind::Label) {
      EXPECT_EQ(c.fit, Fit::Box);
    }
  }
}

TEST_P(FormWindowTest, TabOrderIsAPermutationOfTheControlsThatTakeTheFocus) {
  std::vector<int> order;
  for (const Control& c : GetParam()->window.controls) {
    SCOPED_TRACE(std::string(c.name));
    const bool focusable =
        c.kind == Kind::Slider || c.kind == Kind::Button || c.kind == Kind::CheckBox;
    EXPECT_EQ(c.tab != kNoTabStop, focusable);
    if (c.tab != kNoTabStop) order.push_back(c.tab);
  }
  ASSERT_FALSE(order.empty());
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i));
}

INSTANTIATE_TEST_SUITE_P(Windows, FormWindowTest, ::testing::Values(&Form1Case(), &Form2Case()),
                         [](const auto& info) { return std::string(info.param->window.name); });

// One letter's small and capital forms as one key: Latin-1's differ by
// 0x20, Latin Extended-A's (ő, ű) by one.
char32_t Folded(char32_t key) {
  if ((key >= U'A' && key <= U'Z') || (key >= 0xC0 && key <= 0xDE && key != 0xD7)) return key + 32;
  if (key >= 0x100 && key <= 0x17F && key % 2 == 0) return key + 1;
  return key;
}

bool IsLetter(char32_t key) {
  return (key >= U'A' && key <= U'Z') || (key >= U'a' && key <= U'z') ||
         (key >= 0xC0 && key <= 0x17F && key != 0xD7 && key != 0xF7);
}

struct Keyed {
  std::string_view name, text;
  char32_t key;
};

// The keys that work together: each a letter of its text, none twice.
void ExpectKeysUsable(const std::vector<Keyed>& group) {
  std::map<char32_t, std::string_view> taken;
  for (const Keyed& k : group) {
    SCOPED_TRACE(std::string(k.name));
    EXPECT_FALSE(k.text.empty());
    if (k.key == kNoKey) continue;
    EXPECT_TRUE(IsLetter(k.key));
    EXPECT_NE(k.text.find(KeyText(k.key)), std::string_view::npos);
    const auto [at, fresh] = taken.emplace(Folded(k.key), k.name);
    EXPECT_TRUE(fresh) << "the key of " << at->second;
  }
}

TEST(FormKeysTest, EachWindowsKeysAreLettersOfTheirTextsAndUnique) {
  // The main window's controls share Alt with its menu bar's titles.
  std::vector<Keyed> form1;
  for (const Control& c : kForm1.controls) {
    if (!c.text.empty() && c.kind != Kind::Label) form1.push_back({c.name, c.text, c.key});
  }
  for (const Menu& m : kMainMenu1) form1.push_back({m.name, m.text, m.key});
  ExpectKeysUsable(form1);

  std::vector<Keyed> form2;
  for (const Control& c : kForm2.controls) {
    if (!c.text.empty() && c.kind != Kind::Label) form2.push_back({c.name, c.text, c.key});
  }
  ExpectKeysUsable(form2);
  // A label takes no key: it cannot take the focus.
  for (const Window* window : {&kForm1, &kForm2}) {
    for (const Control& c : window->controls) {
      if (c.kind == Kind::Label) {
        EXPECT_EQ(c.key, kNoKey) << c.name;
      }
    }
  }
}

TEST(FormKeysTest, EachMenusKeysAreLettersOfTheirTextsAndUnique) {
  const auto group = [](std::span<const MenuItem> items) {
    std::vector<Keyed> keyed;
    for (const MenuItem& item : items) keyed.push_back({item.name, item.text, item.key});
    return keyed;
  };
  for (const Menu& m : kMainMenu1) {
    SCOPED_TRACE(std::string(m.name));
    EXPECT_NE(m.key, kNoKey);
    ExpectKeysUsable(group(m.items));
  }
  SCOPED_TRACE("PopupMenu1");
  ExpectKeysUsable(group(kPopupMenu1));
  for (const MenuItem& item : kPopupMenu1) EXPECT_NE(item.key, kNoKey) << item.name;
}

TEST(FormMenusTest, EveryCommandHasOneItemAndEveryItemItsOwnName) {
  std::map<Command, int> commands;
  std::set<std::string_view> names;
  const auto add = [&](const MenuItem& item) {
    ++commands[item.command];
    EXPECT_TRUE(names.insert(item.name).second) << item.name;
  };
  for (const Menu& m : kMainMenu1) {
    EXPECT_TRUE(names.insert(m.name).second) << m.name;
    for (const MenuItem& item : m.items) add(item);
  }
  for (const MenuItem& item : kPopupMenu1) add(item);
  for (const Command command :
       {Command::About, Command::Help, Command::Logging, Command::Show, Command::Exit}) {
    EXPECT_EQ(commands[command], 1) << static_cast<int>(command);
  }
}

TEST(FormKeysTest, AccessKeyMarksTheFirstOccurrenceOfItsLetter) {
  struct Case {
    std::string_view text;
    char32_t key;
    std::string_view expected;
  };
  const Case cases[] = {
      {"Súgó", U'S', "&Súgó"},
      {"Ablakban", U'b', "A&blakban"},        // the first of two
      {"Átlátszóság", U'á', "Átl&átszóság"},  // a letter of two bytes
      {"Átlátszóság", U'Á', "&Átlátszóság"},  // a capital is its own letter
      {"Kilép", U'x', "Kilép"},               // not in the text: unmarked
      {"Nulláz", kNoKey, "Nulláz"},
      {"A & B", kNoKey, "A && B"},  // an ampersand of the text's own
      {"A & B", U'B', "A && &B"},
      {"", U'S', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(WithAccessKey(c.text, c.key), c.expected);
  }
}

TEST(FormKeysTest, KeyTextIsTheKeysUtf8) {
  EXPECT_EQ(KeyText(U'K'), "K");
  EXPECT_EQ(KeyText(U'ő'), "ő");
  EXPECT_EQ(KeyText(U'€'), "€");
  EXPECT_EQ(KeyText(U'😀'), "😀");
}

TEST(FormTest, NamedFindsTheControlOfThatName) {
  static_assert(Named(kForm1, "Gauge1").kind == Kind::Gauge);
  // The same name in two windows is two controls.
  EXPECT_EQ(Named(kForm1, "Button1").text, text::kButton1);
  EXPECT_EQ(Named(kForm2, "Button1").text, text::kOk);
}

}  // namespace
}  // namespace pirkamero::form
