/*
 * Starts the program as a separate process, finds its main dialog and works it through window
 * messages, queued input and the screen. Free functions read windows, message boxes and the
 * clipboard, and AppDriver applies them to the one main window and thread found by its
 * constructor. Since the program runs on its own time, most steps that depend on it poll through
 * WaitUntil. What messages cannot fetch from another process comes through Probe, which hooks a
 * DLL into the program's thread and reads back a file from the working folder. Methods that use
 * the main window need Started() to be true first.
 */
#include "app_driver.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "resource.h"

namespace tilemo::uitest {

// The condition is called at least once, even with a zero timeout. The timeout is looked at
// between calls, so a condition that blocks can make the wait longer.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    // One last look after the deadline: this thread may itself have been held up since the check
    // above, while the condition came true.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

std::wstring ToWindowsPath(const std::string& path) {
  std::wstring wide;
  // With -1 as the length the size counts the terminating null, which the second resize takes off
  // again. Text that cannot be converted gives size 0 and an empty result.
  const int size = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  if (size > 0) {
    wide.resize(size);
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), size);
    wide.resize(size - 1);
  }
  if (wide.empty() || wide[0] != L'/') return wide;
  // "/tmp/a" becomes "Z:\tmp\a".
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return L"Z:" + wide;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::wstring WindowText(HWND window) {
  // WM_GETTEXT rather than GetWindowText: the latter does not ask another process's control
  // for its text, only for its caption.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &length)) return {};
  // One more than the reported length, because WM_GETTEXT counts the terminating null in the
  // buffer size but not in its result.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_NORMAL, 10000, &copied);
  // The text may change between the two messages, so the smaller of the two counts is kept.
  text.resize(std::min<size_t>(copied, length));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// EnumChildWindows also visits the children of children, so nested controls are in the list. The
// callback runs before the call returns, which lets it fill a local vector through the LPARAM.
std::vector<ChildInfo> Children(HWND window) {
  std::vector<ChildInfo> children;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM param) -> BOOL {
        auto* list = reinterpret_cast<std::vector<ChildInfo>*>(param);
        list->push_back({child, GetDlgCtrlID(child), ClassName(child), WindowText(child),
                         GetWindowLongW(child, GWL_STYLE)});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

std::vector<HWND> OwnedDialogs(HWND owner) {
  struct Search {
    HWND owner;
    std::vector<HWND> found;
  } search{owner, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        // GW_OWNER is compared rather than the parent, since a dialog is a top-level window that
        // is owned, not contained. The class name #32770 is the system's own for dialogs, message
        // boxes included.
        if (window != s->owner && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s->owner &&
            ClassName(window) == L"#32770") {
          s->found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

const char* ToString(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None: return "none";
    case BoxIcon::Stop: return "stop";
    case BoxIcon::Exclamation: return "exclamation";
    case BoxIcon::Information: return "information";
    case BoxIcon::Question: return "question";
  }
  return "?";
}

namespace {

// Pixels, 0x00RRGGBB, top row first, of a width x height bitmap after `draw` has painted into
// it (a memory device context compatible with the screen); empty when drawing fails.
template <typename Draw>
std::vector<uint32_t> PixelsDrawnBy(int width, int height, Draw draw) {
  std::vector<uint32_t> pixels;
  if (width <= 0 || height <= 0) return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run from the top down, so that index y * width + x addresses
  // a pixel directly.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    auto* data = static_cast<uint32_t*>(bits);
    if (draw(screen, memory, data)) {
      // GDI may queue its drawing; it has to be finished before the bitmap's memory is read
      // directly.
      GdiFlush();
      pixels.assign(data, data + static_cast<size_t>(width) * height);
      // The top byte of a 32-bit BI_RGB pixel carries no colour and may hold anything, so it is
      // cleared before pixels are compared.
      for (auto& p : pixels) p &= 0xFFFFFF;
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Pixels of a screen rectangle.
std::vector<uint32_t> CaptureScreen(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  return PixelsDrawnBy(width, height, [&](HDC screen, HDC memory, uint32_t*) {
    return BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
  });
}

// Pixels of `icon` drawn over a plain background, as CaptureScreen returns them.
std::vector<uint32_t> RenderIcon(HICON icon, int size, uint32_t background) {
  return PixelsDrawnBy(size, size, [&](HDC, HDC memory, uint32_t* data) {
    // The background is filled in first because the icon's transparent parts leave it showing, as
    // they do in the message box.
    std::fill(data, data + size * size, background);
    DrawIcon(memory, 0, 0, icon);
    return true;
  });
}

// Sum of the differences of the three colour channels over all pixels, or -1 for pictures of
// different size. For the single pixels 0x102030 and 0x112230 it is 1 + 2 + 0 = 3.
long long Distance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  long long sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
    }
  }
  return sum;
}

// An icon handle belongs to the process that loaded it, so the box's icon cannot be asked
// for its bitmap from here; its pixels on the screen are compared with the system icons
// drawn by this process instead.
BoxIcon JudgeIcon(HWND iconStatic) {
  RECT rect;
  GetWindowRect(iconStatic, &rect);
  const int size = GetSystemMetrics(SM_CXICON);
  // The control's own size is replaced by the system icon size, so that the captured picture has
  // as many pixels as the icons RenderIcon draws.
  rect.right = rect.left + size;
  rect.bottom = rect.top + size;
  const auto shown = CaptureScreen(rect);
  if (shown.empty()) return BoxIcon::None;
  const uint32_t background = GetSysColor(COLOR_3DFACE);
  // GetSysColor gives 0x00BBGGRR while the pixels are 0x00RRGGBB, so red and blue change places:
  // 0xC8D0D4 becomes 0xD4D0C8.
  const uint32_t backgroundRgb =
      ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
  struct Candidate {
    BoxIcon kind;
    LPCWSTR id;
  };
  const Candidate candidates[] = {{BoxIcon::Stop, IDI_HAND},
                                  {BoxIcon::Exclamation, IDI_EXCLAMATION},
                                  {BoxIcon::Information, IDI_ASTERISK},
                                  {BoxIcon::Question, IDI_QUESTION}};
  BoxIcon best = BoxIcon::None;
  // The empty background is the mark to beat. An icon must be strictly nearer to the screen than
  // that, so an area not yet painted, at distance 0, gives None.
  long long bestDistance = Distance(shown, std::vector<uint32_t>(shown.size(), backgroundRgb));
  for (const auto& candidate : candidates) {
    const long long distance =
        Distance(shown, RenderIcon(LoadIconW(nullptr, candidate.id), size, backgroundRgb));
    if (distance >= 0 && distance < bestDistance) {
      bestDistance = distance;
      best = candidate.kind;
    }
  }
  return best;
}

}  // namespace

MessageBoxInfo ReadMessageBox(HWND box) {
  MessageBoxInfo info;
  info.caption = WindowText(box);
  for (const auto& child : Children(box)) {
    if (!IsWindowVisible(child.window)) continue;
    if (child.className == L"Button") {
      info.buttons.push_back(child.text);
    } else if (child.className == L"Static") {
      // The type is a number in the low style bits, so it is masked out and compared whole. If no
      // icon is recognised before the wait ends, the field stays None.
      if ((child.style & SS_TYPEMASK) == SS_ICON) {
        // The box may be on the screen before its icon is painted: look until it shows.
        WaitUntil([&] { return (info.icon = JudgeIcon(child.window)) != BoxIcon::None; });
      } else if (!child.text.empty()) {
        // With several non-empty static texts the last one enumerated is kept.
        info.text = child.text;
      }
    }
  }
  return info;
}

std::wstring ClipboardText() {
  std::wstring text;
  // The program may still hold the clipboard open for a moment.
  if (!WaitUntil([] { return OpenClipboard(nullptr) != FALSE; })) return L"<clipboard busy>";
  // The handle stays the clipboard's property: its text is copied while locked and the handle is
  // not freed. Without Unicode text the result is empty, which differs from the marker for a busy
  // clipboard.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::wstring& text) {
  if (!WaitUntil([] { return OpenClipboard(nullptr) != FALSE; })) return;
  EmptyClipboard();
  // Counts the terminating null, by which readers such as ClipboardText find the end.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    // On success the system owns the memory and it must not be freed here; on failure it still
    // belongs to this function.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

namespace {
INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}
}  // namespace

// Modifiers go down in the order given and come up in reverse: Ctrl and Shift with A give Ctrl
// down, Shift down, A down, A up, Shift up, Ctrl up. One SendInput call sends them all, so no
// other input can fall between them.
void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    inputs.push_back(KeyInput(*it, true));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

namespace {
INPUT MouseInput(HWND window, DWORD flags) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int x = (rect.left + rect.right) / 2;
  const int y = (rect.top + rect.bottom) / 2;
  INPUT input{};
  input.type = INPUT_MOUSE;
  // The middle of the pixel, so that either rounding of the 0..65535 scale lands on it.
  input.mi.dx = static_cast<LONG>((x * 2 + 1) * 65536LL / (GetSystemMetrics(SM_CXSCREEN) * 2));
  // On a screen 1080 high, y = 540 gives 1081 * 65536 / 2160 = 32798, which scales back to 540.49
  // and so lies near the middle of row 540.
  input.mi.dy = static_cast<LONG>((y * 2 + 1) * 65536LL / (GetSystemMetrics(SM_CYSCREEN) * 2));
  // The position goes with the press and the release too: the cursor may have been moved in
  // between by a late pointer event from the X server.
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}
}  // namespace

bool SaveWindowBitmap(HWND window, const std::wstring& path) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return false;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // This copies the screen, so whatever covers the window is in the picture too.
  const auto pixels = CaptureScreen(rect);
  if (pixels.empty()) return false;
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16, width 4
  // needs 12 and takes 12.
  const int rowBytes = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;  // bottom row first
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = rowBytes * height;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = file.bfOffBits + header.biSizeImage;
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&header), sizeof(header));
  std::vector<char> row(rowBytes, 0);
  // The captured pixels start with the top row, but a positive biHeight means the file starts with
  // the bottom one, so the rows are written backwards. Each pixel goes out as blue, green, red;
  // the padding keeps its zeros from the row's creation.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row[x * 3] = static_cast<char>(p & 0xFF);
      row[x * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
    }
    out.write(row.data(), rowBytes);
  }
  // A file that could not be opened leaves the stream failed, so the writes do nothing and the
  // result is false.
  return static_cast<bool>(out);
}

AppDriver::AppDriver(const std::wstring& exePath, const std::wstring& workDir) : workDir_(workDir) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // The quotes keep a path with spaces together as one argument. The string is a local copy
  // because CreateProcessW may write to its command line.
  std::wstring commandLine = L"\"" + exePath + L"\"";
  if (!CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workDir.c_str(), &startup, &process_)) {
    // A null process handle is what the destructor and Running() take as "nothing was started".
    process_ = {};
    return;
  }
  // Being idle does not mean that the main window is already visible, so the search below still
  // polls for it.
  WaitForInputIdle(process_.hProcess, static_cast<DWORD>(kPatience.count()));
  struct Search {
    DWORD processId;
    HWND found;
  } search{process_.dwProcessId, nullptr};
  WaitUntil([&] {
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD processId = 0;
          GetWindowThreadProcessId(window, &processId);
          // The process id keeps out the window of another running copy. It is tested first, so
          // the title, which takes messages to the window, is asked for last.
          if (processId == s->processId && IsWindowVisible(window) &&
              ClassName(window) == L"#32770" && WindowText(window) == L"Tilemo Maker") {
            s->found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  // Stays null if the window did not appear in time; the process may then still be running, and
  // the destructor ends it.
  main_ = search.found;
  if (main_) threadId_ = GetWindowThreadProcessId(main_, nullptr);
}

AppDriver::~AppDriver() {
  if (!process_.hProcess) return;
  if (Running()) {
    TerminateProcess(process_.hProcess, 1);
    // Termination is only begun by the call above. Waiting for it means the process has ended by
    // the time the caller goes on, for example to reuse the working folder.
    WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kPatience.count()));
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND AppDriver::Control(int id) const { return GetDlgItem(main_, id); }

std::wstring AppDriver::Text(int id) const { return WindowText(Control(id)); }

void AppDriver::SetText(int id, const std::wstring& text) {
  SendMessageTimeoutW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_NORMAL, static_cast<UINT>(kPatience.count()), nullptr);
}

HWND AppDriver::Focus() const {
  // GetFocus answers for the calling thread, so the focus of the program's thread is asked for
  // here. GetGUIThreadInfo fails unless cbSize is filled in.
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(threadId_, &info) ? info.hwndFocus : nullptr;
}

void AppDriver::Press(WORD key, std::initializer_list<WORD> modifiers, HWND window) {
  HWND target = window ? window : main_;
  // Queued keys go to whichever window is in front. SetForegroundWindow may take effect later than
  // it returns, hence the wait before the key is sent.
  if (GetForegroundWindow() != target) {
    SetForegroundWindow(target);
    WaitUntil([&] { return GetForegroundWindow() == target; }, 5s);
  }
  PressKey(key, modifiers);
}

void AppDriver::ClickControl(int id) {
  if (GetForegroundWindow() != main_) {
    SetForegroundWindow(main_);
    WaitUntil([&] { return GetForegroundWindow() == main_; }, 5s);
  }
  // Wine routes mouse input to the window that has the capture when the input is queued, not
  // when it is handled: a click sent while the control of an earlier one still holds the
  // capture would land there. So each press waits until the control has taken the capture
  // (edits and buttons take it on the press) and each release until it has let go.
  const auto capture = [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(threadId_, &info) ? info.hwndCapture : nullptr;
  };
  WaitUntil([&] { return capture() == nullptr; }, 5s);
  HWND target = Control(id);
  // The cursor is moved to the control first, then the button goes down at the same point.
  INPUT press[2] = {MouseInput(target, 0), MouseInput(target, MOUSEEVENTF_LEFTDOWN)};
  SendInput(2, press, sizeof(INPUT));
  // A control that does not take the capture on a press lets this wait run its full five seconds
  // before the button is released.
  WaitUntil([&] { return capture() != nullptr; }, 5s);
  INPUT release = MouseInput(target, MOUSEEVENTF_LEFTUP);
  SendInput(1, &release, sizeof(INPUT));
  WaitUntil([&] { return capture() == nullptr; }, 5s);
}

std::pair<int, int> AppDriver::Selection(int id) const {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(Control(id), EM_GETSEL, 0, 0, SMTO_NORMAL,
                      static_cast<UINT>(kPatience.count()), &result);
  // EM_GETSEL packs both positions into one result, start in the low word and end in the high:
  // 0x00050002 is (2, 5). Positions above 65535 do not fit.
  return {LOWORD(result), HIWORD(result)};
}

void AppDriver::Select(int id, int start, int end) {
  SendMessageTimeoutW(Control(id), EM_SETSEL, start, end, SMTO_NORMAL,
                      static_cast<UINT>(kPatience.count()), nullptr);
}

std::vector<std::wstring> AppDriver::FontEntries() const {
  HWND list = Control(IDC_FONT_LIST);
  std::vector<std::wstring> entries;
  // A combo box error is -1, which runs the loop no times and gives an empty list. These messages
  // have no time-out, so the call lasts until the program answers.
  const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const auto length = SendMessageW(list, CB_GETLBTEXTLEN, i, 0);
    // The reported length leaves out the terminating null that CB_GETLBTEXT writes, so the buffer
    // has room for it and is cut back afterwards.
    std::wstring entry(length + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(length);
    entries.push_back(entry);
  }
  return entries;
}

int AppDriver::FontSelection() const {
  // -1 when no entry is selected.
  return static_cast<int>(SendMessageW(Control(IDC_FONT_LIST), CB_GETCURSEL, 0, 0));
}

void AppDriver::SelectFont(const std::wstring& name) {
  // Searches from the top for the first entry that begins with `name`, ignoring case, so a name
  // that begins several entries picks the first of them.
  SendMessageW(Control(IDC_FONT_LIST), CB_SELECTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(name.c_str()));
}

// Index -1 clears the selection. CB_SETCURSEL does not send the program a CBN_SELCHANGE, so it
// gets no notice of the change.
void AppDriver::SelectNoFont() { SendMessageW(Control(IDC_FONT_LIST), CB_SETCURSEL, static_cast<WPARAM>(-1), 0); }

std::vector<std::wstring> AppDriver::Probe(const wchar_t* message, const wchar_t* fileName) const {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dll = self;
  // The DLL is expected beside the running test executable, whatever the current folder is.
  dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"program_probe.dll";
  HMODULE module = LoadLibraryW(dll.c_str());
  if (!module) return {L"<cannot load " + dll + L">"};
  auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, "ProbeProgram")));
  // The hook is set for the main window's thread alone; the system loads the DLL into the program
  // when that thread next takes a message from its queue.
  HHOOK hook = proc ? SetWindowsHookExW(WH_GETMESSAGE, proc, module, threadId_) : nullptr;
  std::vector<std::wstring> lines;
  if (hook) {
    const std::wstring file = workDir_ + L"\\" + fileName;
    // A file left by an earlier probe would already finish with "end" and be taken for the answer.
    DeleteFileW(file.c_str());
    // Posted, not sent, because a WH_GETMESSAGE hook sees messages taken from the queue.
    // RegisterWindowMessageW gives the same number for the same string in every process, so the
    // two sides can agree on it.
    PostMessageW(main_, RegisterWindowMessageW(message), 0, 0);
    std::wstring text;
    WaitUntil([&] {
      std::ifstream in(std::filesystem::path(file), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
      // The file can be read while half written; its closing "end" line shows that it is complete.
      // The contents are taken as wide characters, without conversion.
      return text.size() >= 4 && text.compare(text.size() - 4, 4, L"end\n") == 0;
    });
    // Removed after the wait, since the hook must be in place until the program has handled the
    // message.
    UnhookWindowsHookEx(hook);
    size_t start = 0;
    // "a\nb\nend\n" gives the lines a and b. After a time-out the complete lines that had arrived
    // are returned, and text after the last LF is dropped.
    for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
      if (text.compare(start, end - start, L"end") != 0) lines.push_back(text.substr(start, end - start));
    }
  } else {
    lines.push_back(L"<cannot hook>");
  }
  FreeLibrary(module);
  return lines;
}

std::vector<std::wstring> AppDriver::SystemMenu() const {
  return Probe(L"TilemoSystemMenuProbe", L"system-menu.txt");
}

std::map<std::wstring, unsigned long> AppDriver::ResourceFigures() const {
  std::map<std::wstring, unsigned long> figures;
  for (const auto& line : Probe(L"TilemoResourceProbe", L"resources.txt")) {
    const size_t space = line.find(L' ');
    // A line "gdi 42" sets "gdi" to 42; lines without a space are skipped.
    if (space != std::wstring::npos) figures[line.substr(0, space)] = std::wcstoul(line.c_str() + space + 1, nullptr, 10);
  }
  return figures;
}

HCURSOR AppDriver::WaitCursor() const {
  for (const auto& line : Probe(L"TilemoCursorProbe", L"cursor.txt")) {
    if (line.rfind(L"wait ", 0) == 0) {
      // The number is a handle value carried over as text, and 5 is the length of "wait ". Without
      // such a line the result is null.
      return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(std::wcstoull(line.c_str() + 5, nullptr, 10)));
    }
  }
  return nullptr;
}

bool AppDriver::Responsive(std::chrono::milliseconds timeout) const {
  DWORD_PTR result = 0;
  // WM_NULL asks for nothing, so an answer shows just that the thread is handling messages. The
  // return value is tested, because `result` is 0 for an answered WM_NULL as well.
  return SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeout.count()),
                             &result) != 0;
}

HWND AppDriver::WaitForOwnedDialog(std::chrono::milliseconds timeout) const {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        const auto dialogs = OwnedDialogs(main_);
        // Windows are enumerated from the top of the Z order, so the first is the uppermost. Each
        // poll sets `found` afresh, and a time-out returns null.
        found = dialogs.empty() ? nullptr : dialogs.front();
        return found != nullptr;
      },
      timeout);
  return found;
}

bool AppDriver::WaitForNoOwnedDialog(std::chrono::milliseconds timeout) const {
  // Holds at once when no dialog is open yet, so first wait for the dialog to appear if one is
  // expected.
  return WaitUntil([&] { return OwnedDialogs(main_).empty(); }, timeout);
}

bool AppDriver::WaitForExit(std::chrono::milliseconds timeout) const {
  return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

bool AppDriver::Running() const {
  // A zero time-out asks without waiting: a process handle is signalled once the process ends, so
  // WAIT_TIMEOUT means it is still running.
  return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

}  // namespace tilemo::uitest
