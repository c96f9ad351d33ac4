// Unit tests of the Windows program's own pieces, run under Wine: the typed message map, the
// seven JIS twins, texts of any size on their way to and from the controls, and what the
// package's programs carry (manifest, version resource).
//
// Set by CTest: TILEMO_EXE and TILEMO_CLI_EXE, the two programs whose resources are read.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "controls.h"
#include "dialog.h"
#include "fixed_pitch_pane.h"
#include "jis_twins.h"
#include "text/cp932_wide.h"
#include "text/shift_jis.h"
#include "version.h"

namespace {

// --- The message map: a handler must have its message's signature. ---

class ProbeDialog : public CDialog {
 public:
  ProbeDialog() : CDialog(0) {}
  void OnPaint() {}
  void OnSysCommand(UINT, LPARAM) {}
  HICON OnQueryDragIcon() { return nullptr; }
  BOOL OnHelpInfo(HELPINFO*) { return TRUE; }
  void OnDpiChanged(UINT, const RECT*) {}
};

template <UINT Message, class Handler>
constexpr bool kRowCompiles =
    std::is_constructible_v<MessageMapEntry<ProbeDialog>, MessageName<Message>, UINT, UINT, Handler>;

// Each message with its own handler shape makes a row ...
static_assert(kRowCompiles<WM_PAINT, decltype(&ProbeDialog::OnPaint)>);
static_assert(kRowCompiles<WM_SYSCOMMAND, decltype(&ProbeDialog::OnSysCommand)>);
static_assert(kRowCompiles<WM_QUERYDRAGICON, decltype(&ProbeDialog::OnQueryDragIcon)>);
static_assert(kRowCompiles<WM_HELP, decltype(&ProbeDialog::OnHelpInfo)>);
static_assert(kRowCompiles<WM_DPICHANGED, decltype(&ProbeDialog::OnDpiChanged)>);
static_assert(kRowCompiles<WM_COMMAND, decltype(&ProbeDialog::OnPaint)>);
// ... and a handler of another message's shape does not: WM_PAINT with a WM_SYSCOMMAND handler
// once compiled and would have been called with parameters it never gets.
static_assert(!kRowCompiles<WM_PAINT, decltype(&ProbeDialog::OnSysCommand)>);
static_assert(!kRowCompiles<WM_SYSCOMMAND, decltype(&ProbeDialog::OnPaint)>);
static_assert(!kRowCompiles<WM_HELP, decltype(&ProbeDialog::OnQueryDragIcon)>);
static_assert(!kRowCompiles<WM_QUERYDRAGICON, decltype(&ProbeDialog::OnHelpInfo)>);
static_assert(!kRowCompiles<WM_COMMAND, decltype(&ProbeDialog::OnSysCommand)>);
static_assert(!kRowCompiles<WM_DPICHANGED, decltype(&ProbeDialog::OnSysCommand)>);
// A message the framework does not know how to crack cannot be named at all.
static_assert(!kRowCompiles<WM_TIMER, decltype(&ProbeDialog::OnPaint)>);

// A map walks to the row of its message and hands the handler its cracked parameters.
class RecordingDialog : public CDialog {
 public:
  RecordingDialog() : CDialog(0) {}
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return DispatchMessageMap(message, wParam, lParam, result);
  }
  std::vector<std::wstring> calls;

 protected:
  bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    static constexpr MessageMapEntry<RecordingDialog> kMessageMap[] = {
        {Message<WM_SYSCOMMAND>, 0, 0, &RecordingDialog::OnSysCommand},
        {Message<WM_QUERYDRAGICON>, 0, 0, &RecordingDialog::OnQueryDragIcon},
        {Message<WM_DPICHANGED>, 0, 0, &RecordingDialog::OnDpiChanged},
        {Message<WM_COMMAND>, 7, BN_CLICKED, &RecordingDialog::OnClicked},
    };
    return WalkMessageMap(*this, kMessageMap, message, wParam, lParam, result);
  }

 private:
  void OnSysCommand(UINT id, LPARAM position) {
    calls.push_back(L"syscommand " + std::to_wstring(id) + L" " + std::to_wstring(position));
  }
  HICON OnQueryDragIcon() { return reinterpret_cast<HICON>(static_cast<LONG_PTR>(42)); }
  void OnDpiChanged(UINT dpi, const RECT* suggested) {
    calls.push_back(L"dpi " + std::to_wstring(dpi) + L" " + std::to_wstring(suggested->right));
  }
  void OnClicked() { calls.push_back(L"clicked"); }
};

TEST(MessageMap, CallsTheRowOfTheMessageWithItsParameters) {
  RecordingDialog dialog;
  LRESULT result = -1;
  EXPECT_TRUE(dialog.Dispatch(WM_SYSCOMMAND, 0x10, 5, result));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(dialog.Dispatch(WM_QUERYDRAGICON, 0, 0, result));
  EXPECT_EQ(result, 42);
  RECT suggested{0, 0, 640, 480};
  EXPECT_TRUE(dialog.Dispatch(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested), result));
  EXPECT_TRUE(dialog.Dispatch(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0, result));
  EXPECT_FALSE(dialog.Dispatch(WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0, result)) << "another control";
  EXPECT_FALSE(dialog.Dispatch(WM_COMMAND, MAKEWPARAM(7, BN_SETFOCUS), 0, result)) << "another code";
  EXPECT_FALSE(dialog.Dispatch(WM_PAINT, 0, 0, result)) << "no row";
  EXPECT_EQ(dialog.calls, (std::vector<std::wstring>{L"syscommand 16 5", L"dpi 144 640", L"clicked"}));
}

// --- The seven JIS twins. ---

TEST(WithCp932Twins, MapsTheSevenJisFormsToTheirCodePage932Twins) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"〜", L"～"}, {L"−", L"－"}, {L"‖", L"∥"}, {L"—", L"―"},
      {L"¢", L"￠"}, {L"£", L"￡"}, {L"¬", L"￢"},
      {L"日本〜語", L"日本～語"},
      {L"〜−‖—¢£¬", L"～－∥―￠￡￢"},
      // The twins themselves, and everything else, stay.
      {L"～－∥―￠￡￢", L"～－∥―￠￡￢"},
      {L"あ~-|a", L"あ~-|a"},
      {L"", L""},
  };
  for (const auto& [jis, cp932] : cases) {
    EXPECT_EQ(WithCp932Twins(jis), cp932) << testing::PrintToString(std::wstring(jis));
  }
}

TEST(WithCp932Twins, MakesJisMappedTextFullWidthInCodePage932) {
  for (const wchar_t* text : {L"日本〜語", L"−", L"‖", L"—", L"¢", L"£", L"¬"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    // Without the mapping the character has no code page 932 form and becomes '?'.
    EXPECT_FALSE(tilemo::IsFullWidthText(tilemo::WideToCp932(text)));
    EXPECT_TRUE(tilemo::IsFullWidthText(tilemo::WideToCp932(WithCp932Twins(text))));
  }
  // Nothing else changes in the full-width check.
  EXPECT_FALSE(tilemo::IsFullWidthText(tilemo::WideToCp932(WithCp932Twins(L"日本~語"))));
  EXPECT_EQ(tilemo::WideToCp932(WithCp932Twins(L"日本〜語")), tilemo::WideToCp932(L"日本～語"));
}

// --- Texts of any size to and from the controls. ---

// Single- and double-byte characters mixed; ソ's second byte is a backslash.
const std::string kMixedCp932 = "a\x93\xfa\x96\x7b" "b\x8c\xea" "\x81\x60" "cd\x83\x5c";  // a日本b語～cdソ
const std::wstring kMixedWide = L"a日本b語～cdソ";

TEST(Cp932Wide, TextsConvertWholeInPiecesOfAnySize) {
  for (std::size_t piece : {1u, 2u, 3u, 4u, 5u, 100u}) {
    SCOPED_TRACE(piece);
    std::wstring wide;
    ASSERT_TRUE(tilemo::Cp932ToWidePieces(kMixedCp932, wide, piece));
    EXPECT_EQ(wide, kMixedWide);
    EXPECT_EQ(tilemo::WideToCp932Pieces(kMixedWide, piece), kMixedCp932);
  }
  // A surrogate pair is never split: one '?' for the one character, as whole.
  const std::wstring astral = L"a\U0001F600b";
  for (std::size_t piece : {2u, 3u}) {
    EXPECT_EQ(tilemo::WideToCp932Pieces(astral, piece), tilemo::WideToCp932(astral)) << piece;
  }
  std::wstring wide = L"x";
  EXPECT_FALSE(tilemo::Cp932ToWidePieces("a\x81", wide, 1)) << "a lone lead byte";
}

// A window whose text keeps at most eight characters, as a control short of memory would.
LRESULT CALLBACK ShortWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT && lParam != 0) {
    const std::wstring kept = std::wstring(reinterpret_cast<const wchar_t*>(lParam)).substr(0, 8);
    return DefWindowProcW(window, message, wParam, reinterpret_cast<LPARAM>(kept.c_str()));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ControlText, TextTheWindowCannotTakeWholeIsOutOfMemoryNotCutShort) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ShortWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TilemoShortText";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  const HWND shortWindow = CreateWindowW(L"TilemoShortText", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, windowClass.hInstance, nullptr);
  const HWND edit = CreateWindowW(L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 10, 10, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(shortWindow, nullptr);
  ASSERT_NE(edit, nullptr);

  const CWnd cut(shortWindow);
  EXPECT_NO_THROW(cut.SetWindowText(L"12345678"));
  EXPECT_THROW(cut.SetWindowText(L"123456789"), std::bad_alloc);

  // An edit control takes text set by the program past its typing limit (30,000 here).
  const CEdit pane(edit);
  const std::wstring art(100000, L'■');
  EXPECT_NO_THROW(pane.SetWindowText(art));
  EXPECT_EQ(pane.GetWindowText(), art);
  EXPECT_NO_THROW(pane.SetWindowText(L""));
  EXPECT_EQ(pane.GetWindowText(), L"");

  DestroyWindow(edit);
  DestroyWindow(shortWindow);
  UnregisterClassW(L"TilemoShortText", windowClass.hInstance);
}

// --- The output pane's fixed-pitch font through a DPI change. ---

// Under per-monitor awareness v2 the dialog manager's default handling of WM_DPICHANGED sends
// each control the rescaled dialog font; Wine sends none, so the default handling is stood in
// for here by a callback that does what Windows does to the pane.
TEST(FixedPitchPane, KeepsItsOwnFontAfterTheDefaultDpiHandling) {
  const HWND edit = CreateWindowW(L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  LOGFONTW proportional{};
  proportional.lfHeight = -18;
  proportional.lfCharSet = SHIFTJIS_CHARSET;
  proportional.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  wcscpy(proportional.lfFaceName, L"MS UI Gothic");
  const CFont dialogFont(proportional);
  ASSERT_NE(dialogFont.GetSafeHandle(), nullptr);
  {
    CFixedPitchPane pane;
    pane.Attach(edit);  // Wine lacks the opt-out: it must simply report so
    pane.SetFont(-12);
    bool defaultRan = false;
    pane.OnDpiChanged(144, [&] {
      defaultRan = true;
      SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont.GetSafeHandle()), TRUE);
    });
    EXPECT_TRUE(defaultRan);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    EXPECT_NE(font, dialogFont.GetSafeHandle()) << "the dialog font won";
    LOGFONTW got{};
    ASSERT_NE(GetObjectW(font, sizeof got, &got), 0);
    EXPECT_EQ(got.lfPitchAndFamily & 3, FIXED_PITCH);
    EXPECT_EQ(got.lfHeight, -18) << "9 points at 144 dpi";
    EXPECT_EQ(std::wstring(got.lfFaceName), L"MS Gothic");
    DestroyWindow(edit);  // before the pane's font goes
  }
}

// --- What the programs carry. ---

std::wstring ProgramPath(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return {};
  std::string path = value;
  if (path[0] == '/') {  // a Unix path: Wine's drive Z: is the root
    for (char& c : path) c = c == '/' ? '\\' : c;
    path = "Z:" + path;
  }
  return std::wstring(path.begin(), path.end());
}

std::string Manifest(const std::wstring& program) {
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return "<cannot load>";
  std::string text = "<no manifest>";
  if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */)) {
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    text.assign(bytes, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

std::wstring VersionValue(const std::wstring& program, const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  if (size == 0) return L"<no version resource>";
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return L"<unreadable>";
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return L"<none>";
  return static_cast<const wchar_t*>(value);
}

std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

TEST(Package, BothProgramsCarryTheManifestAndTheVersionResource) {
  for (const char* variable : {"TILEMO_EXE", "TILEMO_CLI_EXE"}) {
    SCOPED_TRACE(variable);
    const std::wstring program = ProgramPath(variable);
    if (program.empty()) GTEST_SKIP() << variable << " names no program";
    const std::string manifest = Manifest(program);
    for (const char* id : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
      EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;
    }
    EXPECT_NE(manifest.find(">PerMonitorV2, System</dpiAwareness>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(std::string("version=\"") + TILEMO_VERSION_TEXT), std::string::npos) << manifest;

    EXPECT_EQ(VersionValue(program, L"FileVersion"), Wide(TILEMO_VERSION_TEXT));
    EXPECT_EQ(VersionValue(program, L"ProductVersion"), Wide(TILEMO_VERSION_TEXT));
    EXPECT_EQ(VersionValue(program, L"LegalCopyright"), Wide(TILEMO_COPYRIGHT));
    EXPECT_EQ(VersionValue(program, L"CompanyName"), Wide(TILEMO_AUTHORS));
    EXPECT_EQ(VersionValue(program, L"CompanyName"), L"The Tilemo Maker authors") << "as LICENSE names them";
    EXPECT_EQ(VersionValue(program, L"ProductName"), L"Tilemo Maker");
  }
}

}  // namespace
