// The Windows program as a person uses it: the real TilemoMaker.exe in a real window, fonts in
// its font folder, keys and clicks through the input queue, and what it shows read back.
//
// Set by the runner script: TILEMO_EXE (the program), TILEMO_UI_OUT (a folder for working
// folders and screenshots), TILEMO_REAL_FONT (optional: a real BDF font to list and convert).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_driver.h"
#include "resource.h"
#include "version.h"

namespace tilemo::uitest {
namespace {

namespace fs = std::filesystem;

const std::wstring kNoSource = L"変換する文字列が入力されていません。";
const std::wstring kNotFullWidth = L"全角で入力してください。";
const std::wstring kNoForeground = L"文字が入力されていません。";
const std::wstring kNoBackground = L"背景が入力されていません。";
const std::wstring kNoFont = L"フォントが選択されていません。";
const std::wstring kNoGlyph = L"文字がフォントファイルにありません。";
const std::wstring kInkOutsideSjis = L"文字はシフトJISにある文字で入力してください。";
const std::wstring kBlankOutsideSjis = L"背景はシフトJISにある文字で入力してください。";

// Two glyphs four pixels wide, so every row is trimmed by four blank cells: あ (2422) and
// い (2424). う (2426) is missing.
constexpr char kTinyFont[] =
    "STARTFONT 2.1\n"
    "FONT -test-tiny\n"
    "SIZE 4 75 75\n"
    "FONTBOUNDINGBOX 4 3 0 0\n"
    "CHARS 2\n"
    "STARTCHAR 2422\n"
    "ENCODING 9250\n"
    "SWIDTH 1000 0\n"
    "DWIDTH 4 0\n"
    "BBX 4 3 0 0\n"
    "BITMAP\n"
    "90\n"
    "60\n"
    "F0\n"
    "ENDCHAR\n"
    "STARTCHAR 2424\n"
    "ENCODING 9252\n"
    "SWIDTH 1000 0\n"
    "DWIDTH 4 0\n"
    "BBX 4 3 0 0\n"
    "BITMAP\n"
    "f0\n"
    "00\n"
    "90\n"
    "ENDCHAR\n"
    "ENDFONT\n";

// あい in the tiny font with the default cells.
const std::wstring kTinyArt =
    L"■□□■■■■■\r\n"
    L"□■■□□□□□\r\n"
    L"■■■■■□□■\r\n";

// The same pixels with the cells given: each row of bits "1001" etc. becomes cells.
std::wstring Art(const std::vector<std::string>& rows, const std::wstring& ink, const std::wstring& blank) {
  std::wstring art;
  for (const auto& row : rows) {
    for (char bit : row) art += bit == '1' ? ink : blank;
    art += L"\r\n";
  }
  return art;
}
const std::vector<std::string> kTinyBits = {"10011111", "01100000", "11111001"};

// A font of one-row glyphs four pixels wide, each with its own pattern: the n-th key (from 0)
// is drawn as the bits of n + 1, so that no two glyphs look alike.
std::string OneRowFont(const std::vector<std::string>& keys) {
  std::string font = "STARTFONT 2.1\nFONT -test-one-row\nSIZE 4 75 75\nFONTBOUNDINGBOX 4 1 0 0\nCHARS " +
                     std::to_string(keys.size()) + "\n";
  for (std::size_t n = 0; n < keys.size(); ++n) {
    const char* const kDigits = "0123456789abcdef";
    font += "STARTCHAR " + keys[n] + "\nSWIDTH 1000 0\nDWIDTH 4 0\nBBX 4 1 0 0\nBITMAP\n";
    font += std::string(1, kDigits[(n + 1) & 0xF]) + "0\nENDCHAR\n";
  }
  return font + "ENDFONT\n";
}

enum class Trigger { Button, Enter, AltT };
const char* ToString(Trigger trigger) {
  switch (trigger) {
    case Trigger::Button: return "Convert button";
    case Trigger::Enter: return "Enter";
    case Trigger::AltT: return "Alt+T";
  }
  return "?";
}
constexpr Trigger kTriggers[] = {Trigger::Button, Trigger::Enter, Trigger::AltT};

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// std::filesystem cannot remove read-only files on Windows.
void RemoveTree(const fs::path& folder) {
  std::error_code error;
  if (!fs::exists(folder, error)) return;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  fs::remove_all(folder, error);
}

fs::path OutputFolder() {
  const std::string out = Environment("TILEMO_UI_OUT");
  return out.empty() ? fs::current_path() : fs::path(ToWindowsPath(out));
}

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

// More fonts for a start: file name and contents.
using FontFiles = std::vector<std::pair<std::wstring, std::string>>;

// A fresh working folder for one program start; with `fonts`, its font folder holds the
// fixtures (and a copy of the real font when one is given), a file and a folder that must
// not be listed, a read-only font that must be, and the `extra` fonts.
fs::path MakeWorkFolder(bool fonts, const FontFiles& extra = {}) {
  const fs::path folder = OutputFolder() / "work" / TestName();
  RemoveTree(folder);
  fs::create_directories(folder);
  if (fonts) {
    const fs::path font = folder / "font";
    fs::create_directories(font / "x.bdf");
    for (const wchar_t* name :
         {L"tiny.bdf", L"gone.bdf", L"locked.bdf", L"readonly.bdf", L"表示.bdf", L"きえた.bdf"}) {
      WriteBytes(font / name, kTinyFont);
    }
    WriteBytes(font / "notes.txt", kTinyFont);
    SetFileAttributesW((font / "readonly.bdf").c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string realFont = Environment("TILEMO_REAL_FONT");
    if (!realFont.empty()) {
      std::error_code error;
      fs::copy_file(fs::path(ToWindowsPath(realFont)), font / "jiskan16.bdf", error);
    }
    for (const auto& [name, bytes] : extra) WriteBytes(font / name, bytes);
  }
  return folder;
}

// A request the program refuses: the fields as typed, the font entry chosen and the status.
struct Refused {
  const char* what;
  std::wstring source, ink, blank;
  const wchar_t* font;  // nullptr: no entry selected
  std::wstring status;
};

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override { Start(true); }

  void Start(bool fonts, const FontFiles& extra = {}) {
    exe_ = ToWindowsPath(Environment("TILEMO_EXE"));
    ASSERT_FALSE(exe_.empty()) << "TILEMO_EXE names the program under test";
    work_ = MakeWorkFolder(fonts, extra);
    app_ = std::make_unique<AppDriver>(exe_, work_.wstring());
    ASSERT_TRUE(app_->Started()) << "no window \"Tilemo Maker\" appeared";
  }

  // Clicks a control and waits until it (or, for the font box, its edit field) has the focus.
  void ClickInto(int id) {
    app_->ClickControl(id);
    const HWND control = app_->Control(id);
    ASSERT_TRUE(WaitUntil([&] {
      HWND focus = app_->Focus();
      return focus == control || GetParent(focus) == control;
    })) << "a click did not focus control " << id << "; the focus is on control "
        << GetDlgCtrlID(app_->Focus());
  }

  bool HasRealFont() const { return fs::exists(work_ / "font" / "jiskan16.bdf"); }

  // Runs Convert and waits until it has finished: every Convert sets the status line (to a
  // message or to empty), so a placeholder put there first shows when it has run, and the
  // answered message shows that the handler has returned (or that a box is up).
  void Convert(Trigger trigger) {
    const std::wstring placeholder = L"(waiting for Convert)";
    app_->SetText(IDC_STATUS, placeholder);
    switch (trigger) {
      case Trigger::Button: app_->ClickControl(IDC_CONVERT); break;
      case Trigger::Enter: app_->Press(VK_RETURN); break;
      case Trigger::AltT: app_->Press('T', {VK_MENU}); break;
    }
    ASSERT_TRUE(WaitUntil([&] { return app_->Text(IDC_STATUS) != placeholder; }))
        << ToString(trigger) << " did not convert";
    ASSERT_TRUE(app_->Responsive());
  }

  void Fill(const std::wstring& source, const std::wstring& ink, const std::wstring& blank) {
    app_->SetText(IDC_SOURCE_TEXT, source);
    app_->SetText(IDC_FG_CELL, ink);
    app_->SetText(IDC_BG_CELL, blank);
  }

  // Puts known art in the output pane, so that "unchanged" means something.
  void ConvertTiny() {
    Fill(L"あい", L"■", L"□");
    app_->SelectFont(L"tiny.bdf");
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
    ASSERT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);
  }

  // Converts each refused request in turn, by the three ways of converting: each shows its
  // status, leaves the art in the pane as it was and raises no box. `fieldKept` is the field
  // that must keep its text as typed.
  void ExpectRefusals(const std::vector<Refused>& cases, int fieldKept) {
    int round = 0;
    for (const Refused& c : cases) {
      SCOPED_TRACE(c.what);
      Fill(c.source, c.ink, c.blank);
      if (c.font) {
        app_->SelectFont(c.font);
      } else {
        app_->SelectNoFont();
      }
      const std::wstring& typed = fieldKept == IDC_FG_CELL ? c.ink : fieldKept == IDC_BG_CELL ? c.blank : c.source;
      const Trigger trigger = kTriggers[round++ % 3];
      SCOPED_TRACE(ToString(trigger));
      ASSERT_NO_FATAL_FAILURE(Convert(trigger));
      EXPECT_EQ(app_->Text(IDC_STATUS), c.status);
      EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt) << "the output pane must keep its text";
      EXPECT_EQ(app_->Text(fieldKept), typed) << "the field keeps the text as typed";
      EXPECT_TRUE(OwnedDialogs(app_->Main()).empty());
    }
  }

  // Types z into the focused `field`, whose text is `before`, and waits until it shows: input
  // is handled in order, so every key pressed earlier has been handled by then.
  void TypeMarker(int field, const std::wstring& before) {
    app_->Press('Z');
    ASSERT_TRUE(WaitUntil([&] { return app_->Text(field) != before; })) << "marker key not seen";
  }

  // Waits for the box a command raised, checks what it says and closes it with Enter.
  void ExpectBox(const std::wstring& text, BoxIcon icon) {
    HWND box = app_->WaitForOwnedDialog();
    ASSERT_NE(box, nullptr) << "no box";
    const MessageBoxInfo info = ReadMessageBox(box);
    EXPECT_EQ(info.caption, L"TilemoMaker");
    EXPECT_EQ(info.text, text);
    EXPECT_EQ(info.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_STREQ(ToString(info.icon), ToString(icon));
    app_->Press(VK_RETURN, {}, box);
    ASSERT_TRUE(app_->WaitForNoOwnedDialog()) << "OK did not close the box";
    EXPECT_TRUE(app_->Running());
  }

  // The x position, in the pane's pixels, at which character `index` of the pane's text starts.
  int PaneX(int index) const {
    const LRESULT at = SendMessageW(app_->Control(IDC_ART_OUTPUT), EM_POSFROMCHAR, index, 0);
    return static_cast<short>(LOWORD(at));
  }

  void SaveScreenshot(HWND window, const std::string& name) {
    const fs::path path = OutputFolder() / (name + ".bmp");
    EXPECT_TRUE(SaveWindowBitmap(window, path.wstring())) << name;
  }

  std::wstring exe_;
  fs::path work_;
  std::unique_ptr<AppDriver> app_;
};

TEST_F(MainWindow, OpensWithDefaultsListsTheFontFolderAndEndsOnEsc) {
  EXPECT_EQ(WindowText(app_->Main()), L"Tilemo Maker");
  EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), L"");
  EXPECT_EQ(app_->Text(IDC_FG_CELL), L"■");
  EXPECT_EQ(app_->Text(IDC_BG_CELL), L"□");
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), L"");
  EXPECT_EQ(app_->Text(IDC_STATUS), L"");
  EXPECT_EQ(app_->Text(IDC_CONVERT), L"変換(&T)");
  EXPECT_EQ(app_->Text(IDC_CLEAR), L"消去(&K)");
  EXPECT_EQ(app_->Text(IDC_COPY), L"COPY(&C)");
  EXPECT_EQ(app_->Focus(), app_->Control(IDC_SOURCE_TEXT));
  EXPECT_EQ(app_->FontSelection(), CB_ERR);

  // Sorted, bare names; the read-only font is listed, the folder x.bdf and notes.txt are not.
  std::vector<std::wstring> expected = {L"gone.bdf",  L"locked.bdf", L"readonly.bdf",
                                        L"tiny.bdf",  L"きえた.bdf", L"表示.bdf"};
  if (HasRealFont()) expected.insert(expected.begin() + 1, L"jiskan16.bdf");
  EXPECT_EQ(app_->FontEntries(), expected);

  // A font added while the program runs is not listed until the next start.
  WriteBytes(work_ / "font" / "later.bdf", kTinyFont);
  EXPECT_EQ(app_->FontEntries(), expected);

  // A second start opens a second, independent window.
  {
    AppDriver second(exe_, work_.wstring());
    ASSERT_TRUE(second.Started());
    EXPECT_NE(second.Main(), app_->Main());
    second.Press(VK_ESCAPE);
    EXPECT_TRUE(second.WaitForExit());
  }
  EXPECT_TRUE(app_->Running());
  EXPECT_TRUE(IsWindow(app_->Main()));

  app_->Press(VK_ESCAPE);
  EXPECT_TRUE(app_->WaitForExit()) << "Esc did not end the program";
  EXPECT_FALSE(IsWindow(app_->Main()));
}

TEST_F(MainWindow, ConvertReportsEachOutcomeInOrder) {
  ASSERT_NO_FATAL_FAILURE(ConvertTiny());
  EXPECT_EQ(app_->Text(IDC_STATUS), L"");

  ExpectRefusals(
      {
        {"all fields empty", L"", L"", L"", nullptr, kNoSource},
        {"source empty", L"", L"■", L"□", L"tiny.bdf", kNoSource},
        {"half-width digit beats empty cell", L"あ1", L"", L"", L"tiny.bdf", kNotFullWidth},
        {"half-width letter first", L"aあ", L"■", L"□", L"tiny.bdf", kNotFullWidth},
        {"half-width katakana", L"ｱ", L"■", L"□", L"tiny.bdf", kNotFullWidth},
        {"foreground empty", L"あい", L"", L"□", L"tiny.bdf", kNoForeground},
        {"background empty", L"あい", L"■", L"", L"tiny.bdf", kNoBackground},
        {"no font selected", L"あい", L"■", L"□", nullptr, kNoFont},
        {"first character has no glyph", L"うあ", L"■", L"□", L"tiny.bdf", kNoGlyph},
      },
      IDC_SOURCE_TEXT);

  // Cells are taken as typed: a single half-width space, or three characters against one.
  struct Success {
    const char* what;
    std::wstring ink, blank;
    const wchar_t* font;
  };
  const Success successes[] = {
      {"success after a failure clears the status", L"■", L"□", L"tiny.bdf"},
      {"half-width space as ink", L" ", L"□", L"tiny.bdf"},
      {"read-only font file", L"■", L"□", L"readonly.bdf"},
      // 表 is 95 5C in code page 932: its second byte is a backslash.
      {"font file with a Japanese name", L"■", L"□", L"表示.bdf"},
      {"cells of different lengths", L"###", L".", L"tiny.bdf"},
  };
  for (const auto& c : successes) {
    SCOPED_TRACE(c.what);
    Fill(L"あい", c.ink, c.blank);
    app_->SelectFont(c.font);
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
    EXPECT_EQ(app_->Text(IDC_STATUS), L"");
    EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), Art(kTinyBits, c.ink, c.blank));
    EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), L"あい") << "the source field keeps the text as typed";
  }
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), L"###..###############\r\n.######.....\r\n###############..###\r\n");

  // The same request twice gives the same art: the font is read again, so a changed file
  // shows on the next Convert.
  Fill(L"いあ", L"■", L"□");
  app_->SelectFont(L"tiny.bdf");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  const std::wstring first = app_->Text(IDC_ART_OUTPUT);
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), first);
  EXPECT_EQ(first, L"■■■■■□□■\r\n□□□□□■■□\r\n■□□■■■■■\r\n");
  std::string changed = kTinyFont;
  changed.replace(changed.find("90\n60\n"), 6, "60\n60\n");
  WriteBytes(work_ / "font" / "tiny.bdf", changed);
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), L"■■■■□■■□\r\n□□□□□■■□\r\n■□□■■■■■\r\n");
}

TEST_F(MainWindow, CellsCodePage932LacksAreRefusedNamingTheCell) {
  ASSERT_NO_FATAL_FAILURE(ConvertTiny());
  SetClipboardText(L"before");
  // The art is code page 932 text: an emoji or a block element would become '?'. The text's
  // own checks come first, then each cell in turn (there, then whole), then the font.
  ExpectRefusals(
      {
        {"emoji cells", L"あい", L"🟥", L"⬜", L"tiny.bdf", kInkOutsideSjis},
        {"emoji blank cell", L"あい", L"■", L"⬜", L"tiny.bdf", kBlankOutsideSjis},
        {"block element as ink", L"あい", L"█", L" ", L"tiny.bdf", kInkOutsideSjis},
        {"block element as blank", L"あい", L"#", L"█", L"tiny.bdf", kBlankOutsideSjis},
        {"one such character among others", L"あい", L"■🟥■", L"□", L"tiny.bdf", kInkOutsideSjis},
        {"empty source first", L"", L"🟥", L"⬜", L"tiny.bdf", kNoSource},
        {"half-width source first", L"あ1", L"🟥", L"⬜", L"tiny.bdf", kNotFullWidth},
        {"emoji source is not full-width", L"🟥", L"■", L"□", L"tiny.bdf", kNotFullWidth},
        {"empty ink cell first", L"あい", L"", L"⬜", L"tiny.bdf", kNoForeground},
        {"ink cell before an empty blank cell", L"あい", L"🟥", L"", L"tiny.bdf", kInkOutsideSjis},
        {"cells before the font", L"あい", L"■", L"█", nullptr, kBlankOutsideSjis},
      },
      IDC_FG_CELL);
  // The window with the refusal shown.
  Fill(L"あい", L"🟥", L"⬜");
  app_->SelectFont(L"tiny.bdf");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  SaveScreenshot(app_->Main(), "unicode-cells-refused");

  // COPY still copies the art that was there, not a '?' in sight.
  const auto wholeArt = std::make_pair(0, static_cast<int>(kTinyArt.size()));
  app_->Press('C', {VK_MENU});
  EXPECT_TRUE(WaitUntil([&] { return app_->Selection(IDC_ART_OUTPUT) == wholeArt; })) << "Alt+C";
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == kTinyArt; })) << ClipboardText();

  // A '?' typed as a cell is a cell like any other.
  Fill(L"あい", L"?", L"□");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  EXPECT_EQ(app_->Text(IDC_STATUS), L"");
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), Art(kTinyBits, L"?", L"□"));
}

TEST_F(MainWindow, CtrlEndInThePaneGoesToTheEndOfTheLastRow) {
  // An empty pane: nowhere to go but its start.
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_ART_OUTPUT));
  app_->Press(VK_END, {VK_CONTROL});
  EXPECT_TRUE(app_->Responsive());
  EXPECT_EQ(app_->Selection(IDC_ART_OUTPUT), std::make_pair(0, 0));

  // Rows wider than the pane: the end of the last row is scrolled into sight.
  std::wstring source;
  for (int i = 0; i < 40; ++i) source += L"あい";
  Fill(source, L"■", L"□");
  app_->SelectFont(L"tiny.bdf");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  const std::wstring art = app_->Text(IDC_ART_OUTPUT);
  ASSERT_EQ(art.size(), 3 * (source.size() * 4 + 2));
  const int lastRowEnd = static_cast<int>(art.size()) - 2;  // before the final CR LF

  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_ART_OUTPUT));
  app_->Select(IDC_ART_OUTPUT, 0, 0);
  app_->Press(VK_END, {VK_CONTROL});
  EXPECT_TRUE(WaitUntil([&] { return app_->Selection(IDC_ART_OUTPUT) == std::make_pair(lastRowEnd, lastRowEnd); }))
      << "the caret is at " << app_->Selection(IDC_ART_OUTPUT).first << ", the last row ends at " << lastRowEnd;
  RECT client{};
  GetClientRect(app_->Control(IDC_ART_OUTPUT), &client);
  const int x = PaneX(lastRowEnd - 1);
  EXPECT_GE(x, 0) << "the last row's end is out of sight";
  EXPECT_LT(x, client.right) << "the last row's end is out of sight";
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), art);

  // Ctrl+Home still goes back to the start: the edit control's own keys are untouched.
  app_->Press(VK_HOME, {VK_CONTROL});
  EXPECT_TRUE(WaitUntil([&] { return app_->Selection(IDC_ART_OUTPUT) == std::make_pair(0, 0); }));
}

TEST_F(MainWindow, ConvertByButtonEnterAndAltTAlike) {
  Fill(L"あい", L"■", L"□");
  app_->SelectFont(L"tiny.bdf");
  // Enter converts from each single-line field, from the font box with its list closed and
  // from the output pane.
  for (int field : {IDC_SOURCE_TEXT, IDC_FG_CELL, IDC_BG_CELL, IDC_FONT_LIST, IDC_ART_OUTPUT}) {
    SCOPED_TRACE(field);
    app_->ClickControl(IDC_CLEAR);
    ASSERT_TRUE(WaitUntil([&] { return app_->Text(IDC_ART_OUTPUT).empty(); }));
    ASSERT_NO_FATAL_FAILURE(ClickInto(field));
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Enter));
    EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);
    EXPECT_EQ(app_->Text(IDC_STATUS), L"");
  }

  // Alt+T is the program's own shortcut: it converts and leaves the focus where it was (the
  // dialog manager's mnemonic would have moved it to the button).
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_SOURCE_TEXT));
  app_->ClickControl(IDC_CLEAR);
  ASSERT_TRUE(WaitUntil([&] { return app_->Text(IDC_ART_OUTPUT).empty(); }));
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_SOURCE_TEXT));
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::AltT));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);
  EXPECT_EQ(app_->Focus(), app_->Control(IDC_SOURCE_TEXT));

  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);

  if (HasRealFont()) {
    // A real 16-dot font: 16 rows of three 16-cell glyphs.
    Fill(L"日本語", L"■", L"□");
    app_->SelectFont(L"jiskan16.bdf");
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::AltT));
    EXPECT_EQ(app_->Text(IDC_STATUS), L"");
    std::wistringstream rows(app_->Text(IDC_ART_OUTPUT));
    std::wstring row;
    int count = 0;
    while (std::getline(rows, row)) {
      ++count;
      ASSERT_FALSE(row.empty());
      ASSERT_EQ(row.back(), L'\r') << "rows end with CR LF";
      row.pop_back();
      EXPECT_EQ(row.size(), 48u);
      EXPECT_EQ(row.find_first_not_of(L"■□"), std::wstring::npos);
    }
    EXPECT_EQ(count, 16);
  }
}

TEST_F(MainWindow, ArtColumnsLineUpInTheOutputPane) {
  // '#' and '.' differ in width in the dialog's proportional font (MS UI Gothic); in the pane's
  // fixed-pitch font every cell has one width, so the rows' columns line up.
  Fill(L"あい", L"#", L".");
  app_->SelectFont(L"tiny.bdf");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  ASSERT_EQ(app_->Text(IDC_ART_OUTPUT), Art(kTinyBits, L"#", L"."));
  // Rows of eight cells and CR LF start at 0, 10 and 20; row 0 is "#..#####", row 1 ".##.....".
  EXPECT_GT(PaneX(8), PaneX(0));
  for (int cell = 0; cell <= 8; ++cell) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(PaneX(cell), PaneX(10 + cell)) << "rows 0 and 1 part at cell " << cell;
    EXPECT_EQ(PaneX(cell), PaneX(20 + cell)) << "rows 0 and 2 part at cell " << cell;
    EXPECT_EQ(PaneX(cell) - PaneX(0), cell * (PaneX(1) - PaneX(0))) << "cells of unequal width";
  }

  // The picture of the main window: a word in the real font, in cells of unequal width in the
  // dialog's own font.
  if (HasRealFont()) {
    Fill(L"日本語", L"#", L".");
    app_->SelectFont(L"jiskan16.bdf");
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
    ASSERT_EQ(app_->Text(IDC_STATUS), L"");
    const std::wstring art = app_->Text(IDC_ART_OUTPUT);
    const int rowLength = static_cast<int>(art.find(L'\r'));
    ASSERT_EQ(rowLength, 48);
    EXPECT_EQ(PaneX(rowLength), PaneX(rowLength + 2 + rowLength)) << "rows 0 and 1 end apart";
  }
  SaveScreenshot(app_->Main(), "main-window");
}

TEST_F(MainWindow, KeyboardShortcutsAndCopyAndClear) {
  ASSERT_NO_FATAL_FAILURE(ConvertTiny());
  const HWND source = app_->Control(IDC_SOURCE_TEXT);

  // Ctrl+A selects the whole source text; the keystroke is consumed (no character typed).
  app_->SetText(IDC_SOURCE_TEXT, L"あいう");
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_SOURCE_TEXT));
  app_->Select(IDC_SOURCE_TEXT, 1, 1);
  app_->Press('A', {VK_CONTROL});
  EXPECT_TRUE(WaitUntil([&] { return app_->Selection(IDC_SOURCE_TEXT) == std::make_pair(0, 3); }))
      << "Ctrl+A in the source field";
  EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), L"あいう");

  // F1 in any form does nothing: no window appears, nothing changes. The marker key, handled
  // after them, replaces the selection, which shows they have all been handled.
  for (auto modifiers : {std::initializer_list<WORD>{}, {VK_SHIFT}, {VK_CONTROL}}) {
    app_->Press(VK_F1, modifiers);
  }
  ASSERT_NO_FATAL_FAILURE(TypeMarker(IDC_SOURCE_TEXT, L"あいう"));
  EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), L"z");
  EXPECT_TRUE(OwnedDialogs(app_->Main()).empty());
  EXPECT_EQ(app_->Focus(), source);
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);

  // Alt+C copies the whole art (CR LF kept) and leaves the focus in the field. The clipboard is
  // read only once the program has selected the art, which it does just before it copies:
  // polling the clipboard meanwhile would hold it open under the edit control's WM_COPY, whose
  // OpenClipboard fails at once instead of waiting, and the copy would be lost.
  const auto wholeArt = std::make_pair(0, static_cast<int>(kTinyArt.size()));
  SetClipboardText(L"before");
  app_->Press('C', {VK_MENU});
  EXPECT_TRUE(WaitUntil([&] { return app_->Selection(IDC_ART_OUTPUT) == wholeArt; })) << "Alt+C";
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == kTinyArt; })) << "Alt+C";
  EXPECT_EQ(app_->Focus(), source);

  // Alt+K clears the pane only and leaves the status line as it was.
  app_->SetText(IDC_STATUS, kNoGlyph);
  app_->Press('K', {VK_MENU});
  EXPECT_TRUE(WaitUntil([&] { return app_->Text(IDC_ART_OUTPUT).empty(); })) << "Alt+K";
  EXPECT_EQ(app_->Text(IDC_STATUS), kNoGlyph);
  EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), L"z");
  EXPECT_EQ(app_->Focus(), source);

  // The buttons do the same.
  Fill(L"あい", L"■", L"□");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  SetClipboardText(L"before");
  app_->Select(IDC_ART_OUTPUT, 0, 0);  // so the copy's own selection shows when it has been handled
  app_->ClickControl(IDC_COPY);
  EXPECT_TRUE(WaitUntil([&] { return app_->Selection(IDC_ART_OUTPUT) == wholeArt; })) << "COPY button";
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == kTinyArt; })) << "COPY button";
  app_->ClickControl(IDC_CLEAR);
  EXPECT_TRUE(WaitUntil([&] { return app_->Text(IDC_ART_OUTPUT).empty(); })) << "Clear button";

  // Ctrl+A on a focused push button is consumed and shows nothing.
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  ASSERT_EQ(app_->Focus(), app_->Control(IDC_CONVERT));
  app_->Press('A', {VK_CONTROL});
  app_->Press(VK_TAB);  // to the Clear button: shows that Ctrl+A has been handled
  EXPECT_TRUE(WaitUntil([&] { return app_->Focus() == app_->Control(IDC_CLEAR); }));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);

  // In the output pane: Ctrl+A selects the whole art; typing does not change it.
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_ART_OUTPUT));
  app_->Select(IDC_ART_OUTPUT, 0, 0);
  app_->Press('A', {VK_CONTROL});
  EXPECT_TRUE(WaitUntil([&] {
    return app_->Selection(IDC_ART_OUTPUT) == std::make_pair(0, static_cast<int>(kTinyArt.size()));
  })) << "Ctrl+A in the output pane";
  app_->Press('X');
  app_->Press(VK_DELETE);
  app_->Press(VK_BACK);
  EXPECT_TRUE(app_->Responsive());
  app_->Press(VK_TAB);  // leaves the pane once the keys before have been handled
  EXPECT_TRUE(WaitUntil([&] { return app_->Focus() != app_->Control(IDC_ART_OUTPUT); }));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt) << "the output pane is read-only";

  // In the font box, Ctrl+A selects the text of its edit field.
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_FONT_LIST));
  const HWND fontEdit = app_->Focus();
  ASSERT_EQ(GetParent(fontEdit), app_->Control(IDC_FONT_LIST));
  app_->SetText(IDC_FONT_LIST, L"typed.bdf");
  SendMessageW(app_->Control(IDC_FONT_LIST), CB_SETEDITSEL, 0, MAKELPARAM(2, 2));
  app_->Press('A', {VK_CONTROL});
  EXPECT_TRUE(WaitUntil([&] {
    const auto selection = SendMessageW(fontEdit, EM_GETSEL, 0, 0);
    return LOWORD(selection) == 0 && HIWORD(selection) == 9;
  })) << "Ctrl+A in the font box";
  EXPECT_EQ(WindowText(fontEdit), L"typed.bdf");

  // Convert takes the font from the selected list entry, never from the typed text.
  Fill(L"あい", L"■", L"□");
  const bool entrySelected = app_->FontSelection() != CB_ERR;
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::AltT));
  EXPECT_TRUE(OwnedDialogs(app_->Main()).empty()) << "typed.bdf was opened";
  EXPECT_EQ(app_->Text(IDC_STATUS), entrySelected ? L"" : kNoFont);
}

TEST_F(MainWindow, FontFileErrorsShowAStopBoxAndKeepTheWindow) {
  ASSERT_NO_FATAL_FAILURE(ConvertTiny());
  // Removed after the start: the list still shows it.
  ASSERT_TRUE(DeleteFileW((work_ / "font" / "gone.bdf").c_str()));
  ASSERT_TRUE(DeleteFileW((work_ / "font" / L"きえた.bdf").c_str()));
  // Held open by another program, even only for reading: the program asks for no sharing.
  HANDLE held = CreateFileW((work_ / "font" / "locked.bdf").c_str(), GENERIC_READ,
                            FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  struct Case {
    const wchar_t* font;
    std::wstring text;
  };
  const Case cases[] = {
      {L"gone.bdf", L"./font/gone.bdf was not found."},
      {L"きえた.bdf", L"./font/きえた.bdf was not found."},
      {L"locked.bdf", L"A sharing violation occurred while accessing ./font/locked.bdf."},
  };
  for (const auto& c : cases) {
    for (Trigger trigger : kTriggers) {
      SCOPED_TRACE(ToString(trigger));
      SCOPED_TRACE(testing::PrintToString(std::wstring(c.font)));
      Fill(L"あい", L"■", L"□");
      app_->SelectFont(c.font);
      ASSERT_NE(app_->FontSelection(), CB_ERR) << "the entry stays listed";
      if (trigger == Trigger::Enter) {
        ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_SOURCE_TEXT));
      }
      ASSERT_NO_FATAL_FAILURE(Convert(trigger));
      HWND box = app_->WaitForOwnedDialog();
      ASSERT_NE(box, nullptr) << "no error box";
      const MessageBoxInfo info = ReadMessageBox(box);
      EXPECT_EQ(info.caption, L"TilemoMaker");
      EXPECT_EQ(info.text, c.text);
      EXPECT_EQ(info.buttons, std::vector<std::wstring>{L"OK"});
      EXPECT_STREQ(ToString(info.icon), ToString(BoxIcon::Stop));
      EXPECT_EQ(app_->Text(IDC_STATUS), L"");
      EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);
      app_->Press(VK_RETURN, {}, box);
      ASSERT_TRUE(app_->WaitForNoOwnedDialog()) << "OK did not close the box";
      EXPECT_TRUE(app_->Running());
      EXPECT_TRUE(IsWindowVisible(app_->Main()));
      EXPECT_EQ(app_->Text(IDC_STATUS), L"");
      EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);
    }
  }
  CloseHandle(held);

  // Released, the font converts again.
  Fill(L"いあ", L"■", L"□");
  app_->SelectFont(L"locked.bdf");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), L"■■■■■□□■\r\n□□□□□■■□\r\n■□□■■■■■\r\n");
  EXPECT_TRUE(OwnedDialogs(app_->Main()).empty());
}

TEST_F(MainWindow, AboutBoxFromTheSystemMenu) {
  ASSERT_NO_FATAL_FAILURE(ConvertTiny());
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_SOURCE_TEXT));
  app_->Select(IDC_SOURCE_TEXT, 1, 1);
  app_->SetText(IDC_STATUS, L"status before");
  SetClipboardText(L"clipboard before");

  // The item is the last of the system menu, after a separator. (Wine puts an item of its own,
  // with the same mnemonic A, before it, so the keys below go to it by position.)
  const auto menu = app_->SystemMenu();
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu[menu.size() - 2], L"-");
  EXPECT_EQ(menu.back(), L"10\tバージョン情報 Tilemo Maker(&A)...");

  const auto openAbout = [&]() -> HWND {
    // Alt+Space opens the system menu; Up goes round to its last item.
    app_->Press(VK_SPACE, {VK_MENU});
    EXPECT_TRUE(WaitUntil([&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      return GetGUIThreadInfo(app_->ThreadId(), &info) && (info.flags & GUI_INMENUMODE);
    })) << "Alt+Space did not open the system menu";
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    return app_->WaitForOwnedDialog();
  };

  HWND about = openAbout();
  ASSERT_NE(about, nullptr) << "the last item of the system menu opened no box";
  EXPECT_EQ(WindowText(about), L"バージョン情報 Tilemo Maker");
  std::vector<std::wstring> texts;
  bool hasIcon = false;
  for (const auto& child : Children(about)) {
    if (child.className == L"Static" && (child.style & SS_TYPEMASK) == SS_ICON) {
      hasIcon = IsWindowVisible(child.window);
    } else if (!child.text.empty()) {
      texts.push_back(child.text);
    }
  }
  EXPECT_TRUE(hasIcon);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], L"Tilemo Maker Version " TILEMO_VERSION_TEXT);
  EXPECT_EQ(texts[1], L"" TILEMO_COPYRIGHT);
  EXPECT_EQ(texts[1], L"(C) 2026 The Tilemo Maker authors") << "the holder as LICENSE names it";
  EXPECT_EQ(texts.back(), L"OK");
  EXPECT_FALSE(IsWindowEnabled(app_->Main())) << "the main window takes no input meanwhile";
  SaveScreenshot(about, "about-box");

  // Nothing reaches the main window while the box is open; F1 shows no help.
  for (WORD key : {'A', 'C', 'K', 'T'}) {
    app_->Press(key, {key == 'A' ? static_cast<WORD>(VK_CONTROL) : static_cast<WORD>(VK_MENU)}, about);
  }
  app_->Press(VK_F1, {}, about);
  app_->Press(VK_F1, {VK_SHIFT}, about);
  EXPECT_TRUE(app_->Responsive());
  EXPECT_EQ(OwnedDialogs(app_->Main()), std::vector<HWND>{about}) << "F1 opened a window";
  app_->Press(VK_RETURN, {}, about);  // OK
  ASSERT_TRUE(app_->WaitForNoOwnedDialog()) << "OK did not close the About box";
  EXPECT_TRUE(IsWindowEnabled(app_->Main()));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);
  EXPECT_EQ(app_->Text(IDC_STATUS), L"status before");
  EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), L"あい");
  EXPECT_EQ(app_->Selection(IDC_SOURCE_TEXT), std::make_pair(1, 1));
  EXPECT_EQ(ClipboardText(), L"clipboard before");
  EXPECT_EQ(app_->Focus(), app_->Control(IDC_SOURCE_TEXT));

  // Esc closes it too, and the main window goes on working.
  about = openAbout();
  ASSERT_NE(about, nullptr);
  app_->Press(VK_ESCAPE, {}, about);
  ASSERT_TRUE(app_->WaitForNoOwnedDialog()) << "Esc did not close the About box";
  EXPECT_TRUE(app_->Running());
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::AltT));
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), kTinyArt);
}

TEST_F(MainWindow, LongPastesAreTakenWholeAndAFullFieldIsReported) {
  // An edit control takes 30,000 characters typed or pasted unless told otherwise.
  const std::wstring text(40000, L'あ');
  SetClipboardText(text);
  app_->SetText(IDC_SOURCE_TEXT, L"");
  ASSERT_NO_FATAL_FAILURE(ClickInto(IDC_SOURCE_TEXT));
  app_->Press('V', {VK_CONTROL});
  EXPECT_TRUE(WaitUntil([&] { return app_->Text(IDC_SOURCE_TEXT).size() == text.size(); }))
      << "the paste kept " << app_->Text(IDC_SOURCE_TEXT).size() << " characters";
  EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), text);

  // Whatever limit a field still has, a paste past it is reported, never cut silently.
  for (int field : {IDC_SOURCE_TEXT, IDC_FG_CELL, IDC_BG_CELL}) {
    SCOPED_TRACE(field);
    SendMessageW(app_->Control(field), EM_SETLIMITTEXT, 10, 0);
    app_->SetText(field, L"");
    ASSERT_NO_FATAL_FAILURE(ClickInto(field));
    SetClipboardText(std::wstring(20, L'い'));
    app_->Press('V', {VK_CONTROL});
    ASSERT_NO_FATAL_FAILURE(ExpectBox(L"Out of memory.", BoxIcon::Exclamation));
    EXPECT_EQ(app_->Text(field), std::wstring(10, L'い'));
  }
}

TEST_F(MainWindow, ALongConvertShowsTheWaitCursor) {
  const HCURSOR wait = app_->WaitCursor();
  ASSERT_NE(wait, nullptr);
  const auto cursor = [] {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
  };
  // 30,000 characters: long enough to be seen, with the pointer anywhere.
  std::wstring text;
  for (int i = 0; i < 15000; ++i) text += L"あい";
  Fill(text, L"#", L".");
  app_->SelectFont(L"tiny.bdf");
  const std::wstring placeholder = L"(waiting for Convert)";
  app_->SetText(IDC_STATUS, placeholder);
  EXPECT_NE(cursor(), wait) << "the wait cursor before Convert";
  app_->Press('T', {VK_MENU});
  // Only the cursor is looked at meanwhile: a message to the busy window would wait for it.
  EXPECT_TRUE(WaitUntil([&] { return cursor() == wait; }, 10s)) << "no wait cursor while Convert worked";
  ASSERT_TRUE(WaitUntil([&] { return app_->Text(IDC_STATUS) != placeholder; })) << "Convert did not end";
  ASSERT_TRUE(app_->Responsive());
  EXPECT_NE(cursor(), wait) << "the wait cursor stayed";
  EXPECT_EQ(app_->Text(IDC_STATUS), L"");
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT).size(), 3 * (text.size() * 4 + 2));
}

// Fonts whose names have no code page 932 form, and a font for the JIS twins.
class MoreFonts : public MainWindow {
 protected:
  void SetUp() override {
    FontFiles extra;
    for (const wchar_t* name : kWideNames) extra.emplace_back(name, kTinyFont);
    // あ and the code page 932 twins of the seven JIS forms, by their JIS codes.
    extra.emplace_back(L"twins.bdf", OneRowFont({"2422", "2141", "215d", "2142", "213d", "2171", "2172", "224c"}));
    Start(true, extra);
  }
  // 〜 U+301C, ß and Hangul have no code page 932 form.
  static constexpr const wchar_t* kWideNames[] = {L"波〜線.bdf", L"straße.bdf", L"한글.bdf"};
};

class LongFontName : public MainWindow {
 protected:
  void SetUp() override { Start(true, {{kLongName, kTinyFont}}); }
  static constexpr const wchar_t* kLongName = L"とても長い名前のフォントファイル_mincho_bold_24dot_2026年版.bdf";
};

TEST_F(LongFontName, FontListDropsDownAsWideAsItsLongestEntry) {
  const HWND box = app_->Control(IDC_FONT_LIST);
  RECT boxRect{};
  GetWindowRect(box, &boxRect);
  const int dropped = static_cast<int>(SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0));
  // The name measured in the dialog's font (9-point MS UI Gothic) at this DPI, in this process.
  const HDC screen = GetDC(nullptr);
  LOGFONTW description{};
  description.lfHeight = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
  description.lfCharSet = SHIFTJIS_CHARSET;
  wcscpy(description.lfFaceName, L"MS UI Gothic");
  const HFONT font = CreateFontIndirectW(&description);
  const HGDIOBJ previous = SelectObject(screen, font);
  SIZE name{};
  GetTextExtentPoint32W(screen, kLongName, static_cast<int>(wcslen(kLongName)), &name);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  EXPECT_GT(dropped, boxRect.right - boxRect.left) << "the list is no wider than the box";
  EXPECT_GE(dropped, name.cx + GetSystemMetrics(SM_CXVSCROLL)) << "the name is cut";
  EXPECT_LE(dropped, name.cx + GetSystemMetrics(SM_CXVSCROLL) + 40) << "wider than the name needs";

  // Dropped down, the list shows that width.
  SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
  // The dropped list is a top-level window of the class ComboLBox on the program's thread.
  HWND list = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    EnumThreadWindows(
        app_->ThreadId(),
        [](HWND window, LPARAM found) {
          if (ClassName(window) != L"ComboLBox" || !IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&list));
    return list != nullptr;
  })) << "the list did not drop down";
  RECT listRect{};
  GetWindowRect(list, &listRect);
  EXPECT_EQ(listRect.right - listRect.left, dropped);
  SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(MoreFonts, FontsAreOpenedByTheirRealNamesAndErrorsShowThem) {
  const auto entries = app_->FontEntries();
  for (const wchar_t* name : kWideNames) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    ASSERT_NE(std::find(entries.begin(), entries.end(), name), entries.end()) << "not listed";
    Fill(L"いあ", L"■", L"□");
    app_->SetText(IDC_ART_OUTPUT, L"");
    app_->SelectFont(name);
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
    EXPECT_TRUE(OwnedDialogs(app_->Main()).empty()) << "the font did not open";
    EXPECT_EQ(app_->Text(IDC_STATUS), L"");
    EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), L"■■■■■□□■\r\n□□□□□■■□\r\n■□□■■■■■\r\n");
  }
  // Gone after the start: the error names the file as it is called.
  for (const wchar_t* name : kWideNames) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    ASSERT_TRUE(DeleteFileW((work_ / "font" / name).c_str()));
    app_->SelectFont(name);
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::AltT));
    ASSERT_NO_FATAL_FAILURE(ExpectBox(std::wstring(L"./font/") + name + L" was not found.", BoxIcon::Stop));
  }
}

TEST_F(MoreFonts, JisFormsOfSevenCharactersDrawAsTheirCodePage932Twins) {
  app_->SelectFont(L"twins.bdf");
  struct Case {
    std::wstring jis, cp932;
  };
  const Case cases[] = {
      {L"あ〜", L"あ～"}, {L"−", L"－"}, {L"‖", L"∥"}, {L"—", L"―"},
      {L"¢", L"￠"}, {L"£", L"￡"}, {L"¬", L"￢"}, {L"〜−‖—¢£¬あ", L"～－∥―￠￡￢あ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.jis));
    Fill(c.cp932, L"#", L".");
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
    ASSERT_EQ(app_->Text(IDC_STATUS), L"");
    const std::wstring expected = app_->Text(IDC_ART_OUTPUT);
    ASSERT_EQ(expected.size(), c.cp932.size() * 4 + 2) << "one row of four cells a character";
    app_->SetText(IDC_ART_OUTPUT, L"");
    Fill(c.jis, L"#", L".");
    ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Enter));
    EXPECT_EQ(app_->Text(IDC_STATUS), L"");
    EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), expected);
    EXPECT_EQ(app_->Text(IDC_SOURCE_TEXT), c.jis) << "the field keeps the text as typed";
  }
  // Nothing else changes in the full-width check: the half-width tilde is still refused.
  Fill(L"あ~", L"#", L".");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Button));
  EXPECT_EQ(app_->Text(IDC_STATUS), kNotFullWidth);
}

class EmptyFontFolder : public MainWindow {
 protected:
  void SetUp() override { Start(false); }
};

TEST_F(EmptyFontFolder, ListsNothingAndAsksForAFont) {
  EXPECT_TRUE(app_->FontEntries().empty());
  Fill(L"あい", L"■", L"□");
  ASSERT_NO_FATAL_FAILURE(Convert(Trigger::Enter));
  EXPECT_EQ(app_->Text(IDC_STATUS), kNoFont);
  EXPECT_EQ(app_->Text(IDC_ART_OUTPUT), L"");
}

// Many rounds of Convert, COPY and Clear through the keyboard: the window keeps answering
// and holds no more handles at the end than after the first rounds.
class Soak : public MainWindow {};

TEST_F(Soak, ThousandRoundsOfConvertCopyClear) {
  // TILEMO_SOAK_ROUNDS shortens the run while working on the test.
  const int asked = std::atoi(Environment("TILEMO_SOAK_ROUNDS").c_str());
  const int kRounds = asked > 0 ? asked : 1000;
  constexpr int kWarmUp = 20;
  Fill(L"あいあい", L"■", L"□");
  app_->SelectFont(L"tiny.bdf");
  const std::wstring art = Art({"1001111110011111", "0110000001100000", "1111100111111001"}, L"■", L"□");
  const int artLength = static_cast<int>(art.size());

  std::map<std::wstring, unsigned long> start;
  DWORD slowestAnswerMs = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int round = 1; round <= kRounds; ++round) {
    app_->Press('T', {VK_MENU});
    ASSERT_TRUE(WaitUntil([&] { return app_->Text(IDC_ART_OUTPUT) == art; })) << "round " << round;
    app_->Press('C', {VK_MENU});
    ASSERT_TRUE(WaitUntil([&] { return app_->Selection(IDC_ART_OUTPUT) == std::make_pair(0, artLength); }))
        << "round " << round;
    app_->Press('K', {VK_MENU});
    ASSERT_TRUE(WaitUntil([&] { return app_->Text(IDC_ART_OUTPUT).empty(); })) << "round " << round;
    const DWORD sent = GetTickCount();
    ASSERT_TRUE(app_->Responsive(10s)) << "no answer in round " << round;
    slowestAnswerMs = std::max<DWORD>(slowestAnswerMs, GetTickCount() - sent);
    if (round == kWarmUp) start = app_->ResourceFigures();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  auto end = app_->ResourceFigures();
  EXPECT_EQ(ClipboardText(), art);
  EXPECT_EQ(app_->Text(IDC_STATUS), L"");

  std::printf("soak: %d rounds of Convert/COPY/Clear in %.1f s (%.1f ms a round), slowest answer %lu ms\n",
              kRounds, seconds, seconds * 1000 / kRounds, static_cast<unsigned long>(slowestAnswerMs));
  ASSERT_GT(start[L"gdi"], 0u) << "the program reported no figures";
  for (const char* name : {"gdi", "windows", "fds"}) {
    const std::wstring key(name, name + std::strlen(name));
    std::printf("soak: %s after round %d: %lu, after round %d: %lu\n", name, kWarmUp, start[key],
                kRounds, end[key]);
    // Small noise allowed; a leak of one object a round would show as hundreds.
    EXPECT_LE(end[key], start[key] + 10) << name;
  }
}

}  // namespace
}  // namespace tilemo::uitest
