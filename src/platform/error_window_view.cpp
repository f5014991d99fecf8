// The error window's widgets. Buttons sit in a row under the memo: Copy and Clear on the left,
// Ignore and the default Abort (drawn with a heavier frame) on the right, so Abort keeps its
// place whether or not Ignore is shown.
#include "platform/error_window_view.h"

#include <imgui.h>

#include <array>

#include "platform/file_read.h"
#include "platform/text_encoding.h"

namespace vrun {

namespace {

// Fonts with Courier New's advance widths and line spacing, best first.
constexpr std::array<const char*, 3> kMemoFontCandidates = {
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
};

// The toolkit sizes fonts by ascent plus descent; Courier New puts 1.133 em between them, so
// this gives the 12-pixel em the memo asks for.
constexpr float kMemoFontPixels = 13.6f;

// Latin-1 and the other characters of Windows-1252, which is what messages are written in.
// Pairs of first and last code points, then 0; 0x2013..0x2122 holds the dashes, quotes,
// bullet, ellipsis, per mille, the euro sign and the trade mark sign.
constexpr std::array<ImWchar, 19> kMemoGlyphRanges = {
    0x0020, 0x00FF, 0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x0178, 0x017D, 0x017E,
    0x0192, 0x0192, 0x02C6, 0x02C6, 0x02DC, 0x02DC, 0x2013, 0x2122, 0};

constexpr float kMargin = 8.0f;
constexpr float kButtonWidth = 75.0f;
constexpr float kButtonHeight = 25.0f;
constexpr float kButtonGap = 8.0f;
constexpr float kDefaultButtonBorder = 2.0f;

const ErrorFormButtonInfo& InfoOf(ErrorFormButton button) {
  for (const ErrorFormButtonInfo& info : kErrorFormButtons)
    if (info.button == button) return info;
  return kErrorFormButtons[0];
}

bool DrawButton(ErrorFormButton button, bool isDefault) {
  const ErrorFormButtonInfo& info = InfoOf(button);
  if (isDefault) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, kDefaultButtonBorder);
  const bool clicked =
      ImGui::Button(ButtonLabel(info.caption).c_str(), ImVec2(kButtonWidth, kButtonHeight));
  if (isDefault) ImGui::PopStyleVar();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(info.hint).c_str());
  return clicked;
}

}  // namespace

std::string ErrorMemoFontPath() {
  for (const char* candidate : kMemoFontCandidates) {
    if (CRegularFile(candidate).Open()) return candidate;
  }
  return {};
}

CErrorFormView::CErrorFormView() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->AddFontDefault();
  const std::string path = ErrorMemoFontPath();
  if (!path.empty()) {
    memoFont_ = io.Fonts->AddFontFromFileTTF(path.c_str(), kMemoFontPixels, nullptr,
                                             kMemoGlyphRanges.data());
  }
}

std::optional<ErrorFormButton> CErrorFormView::Draw(const TErrorForm& form, bool allowIgnore) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoBringToFrontOnFocus;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
  ImGui::Begin("Error Messages##form", nullptr, kFlags);
  const float memoHeight = io.DisplaySize.y - 3 * kMargin - kButtonHeight;
  DrawMemo(form, memoHeight > kButtonHeight ? memoHeight : kButtonHeight);
  std::optional<ErrorFormButton> clicked = DrawButtons(allowIgnore);
  ImGui::End();
  ImGui::PopStyleVar();
  return clicked;
}

void CErrorFormView::DrawMemo(const TErrorForm& form, float height) {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(255, 255, 255, 255));
  ImGui::BeginChild("memo", ImVec2(0, height), true, ImGuiWindowFlags_AlwaysVerticalScrollbar);
  if (memoFont_ != nullptr) ImGui::PushFont(memoFont_);
  // Long lines wrap, as in a memo without a horizontal scroll bar.
  ImGui::PushTextWrapPos(0.0f);
  const std::string text = Cp1252ToUtf8(form.Text("\n"));
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  if (scrollToEnd_) {
    ImGui::SetScrollHereY(1.0f);
    scrollToEnd_ = false;
  }
  if (memoFont_ != nullptr) ImGui::PopFont();
  ImGui::EndChild();
  ImGui::PopStyleColor();
}

std::optional<ErrorFormButton> CErrorFormView::DrawButtons(bool allowIgnore) {
  std::optional<ErrorFormButton> clicked;
  const float rowY = ImGui::GetWindowHeight() - kMargin - kButtonHeight;
  const float right = ImGui::GetWindowWidth() - kMargin;

  ImGui::SetCursorPos(ImVec2(kMargin, rowY));
  if (DrawButton(ErrorFormButton::Copy, false)) clicked = ErrorFormButton::Copy;
  ImGui::SameLine(0.0f, kButtonGap);
  if (DrawButton(ErrorFormButton::Clear, false)) clicked = ErrorFormButton::Clear;

  if (allowIgnore) {
    ImGui::SetCursorPos(ImVec2(right - 2 * kButtonWidth - kButtonGap, rowY));
    if (DrawButton(ErrorFormButton::Ignore, false)) clicked = ErrorFormButton::Ignore;
  }
  ImGui::SetCursorPos(ImVec2(right - kButtonWidth, rowY));
  if (DrawButton(ErrorFormButton::Abort, true)) clicked = ErrorFormButton::Abort;
  return clicked;
}

}  // namespace vrun
