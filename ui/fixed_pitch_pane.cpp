#include "fixed_pitch_pane.h"

#include <algorithm>
#include <iterator>

namespace {

// Windows knows the font by its English name too.
constexpr wchar_t kFace[] = L"MS Gothic";

// The pane's font at the given height in pixels (negative: the character height).
LOGFONTW PaneFont(LONG height) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  // Should the face be missing, the font mapper still picks a fixed-pitch one.
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  static_assert(sizeof kFace <= sizeof font.lfFaceName);
  std::copy(std::begin(kFace), std::end(kFace), font.lfFaceName);
  return font;
}

}  // namespace

bool CFixedPitchPane::Attach(HWND pane) {
  m_pane.Attach(pane);
  // Under per-monitor awareness v2 the dialog manager sends every control the rescaled dialog
  // font on WM_DPICHANGED, the proportional MS UI Gothic among them, unless the control opts
  // out. The call came with Windows 10 1703; looked up, so that older systems and Wine start.
  using SetBehavior = BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto setBehavior = reinterpret_cast<SetBehavior>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "SetDialogControlDpiChangeBehavior")));
  return setBehavior != nullptr && setBehavior(pane, DCDC_DISABLE_FONT_UPDATE, DCDC_DISABLE_FONT_UPDATE);
}

void CFixedPitchPane::SetFont(LONG height) {
  CFont font(PaneFont(height));
  if (font.GetSafeHandle() == nullptr) return;
  m_pane.SetFont(font.GetSafeHandle());
  // The pane has let go of the old font: it is deleted here, the new one with the dialog.
  m_font = std::move(font);
}

void CFixedPitchPane::OnDpiChanged(UINT dpi, const std::function<void()>& defaultHandling) {
  // Where the opt-out is missing or ignored, the default handling's font would win if the
  // pane's were set first.
  defaultHandling();
  SetFont(-MulDiv(kPoints, static_cast<int>(dpi), 72));
}
