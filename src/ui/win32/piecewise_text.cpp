#include "ui/win32/piecewise_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/text_pieces.h"
#include "ui/win32/script_breaks.h"

namespace sfx::ui::win32 {
namespace {

// Where lines may wrap, by the same analysis the box's own rule makes, but
// of the stretch around the place asked about: the box's rule analyses its
// whole text again after every change, which for a long text added piece by
// piece costs more than laying the pieces out. Positions this near the start
// of a stretch lack the characters before them that the analysis may need.
constexpr int kContext = 8;

std::vector<SCRIPT_LOGATTR> Breaks(const wchar_t* text, int from, int to) {
  std::vector<SCRIPT_LOGATTR> attrs(static_cast<std::size_t>(to - from));
  FindScriptBreaks(text + from, to - from, attrs.data());
  return attrs;
}

int CALLBACK NearbyWordBreak(LPWSTR text, int index, int count, int action) {
  if (text == nullptr || count <= 0) return 0;
  index = std::clamp(index, 0, count);
  switch (action) {
    case WB_LEFT: {
      if (index > 0) --index;
      for (int reach = 64;; reach *= 2) {
        const int from = std::max(0, index - reach);
        const auto attrs = Breaks(text, from, std::min(count, index + kContext + 1));
        const int known = from == 0 ? 0 : from + kContext;
        int at = index;
        while (at > known && !attrs[static_cast<std::size_t>(at - from)].fSoftBreak) --at;
        if (at > known || from == 0) return at;
      }
    }
    case WB_RIGHT:
      for (int reach = 64;; reach *= 2) {
        const int from = std::max(0, index - kContext);
        const int to = std::min(count, index + reach);
        const auto attrs = Breaks(text, from, to);
        const int known = to == count ? count : to - kContext;
        int at = index;
        while (at < known && text[at] != 0 && !attrs[static_cast<std::size_t>(at - from)].fSoftBreak) ++at;
        if (at < known || to == count) return at;
      }
    case WB_ISDELIMITER: {
      if (index >= count) return 0;
      const int from = std::max(0, index - kContext);
      const auto attrs = Breaks(text, from, std::min(count, index + kContext + 1));
      return attrs[static_cast<std::size_t>(index - from)].fWhiteSpace;
    }
    default:
      return 0;
  }
}

}  // namespace

void PiecewiseText::UseNearbyBreaks(const EditBox& box, bool nearby) {
  if (nearby == nearbyBreaks_) return;
  // Changing the rule lays the box's text out again: done while it is empty.
  box.SetText(std::wstring());
  SendMessageW(box.Handle(), EM_SETWORDBREAKPROC, 0,
               reinterpret_cast<LPARAM>(nearby ? &NearbyWordBreak : nullptr));
  nearbyBreaks_ = nearby;
}

bool PiecewiseText::Set(const EditBox& box, std::wstring text) {
  pieces_ = text.size() > ui::kWholeTextCharacters;
  UseNearbyBreaks(box, pieces_);
  if (!pieces_) {
    text_.clear();
    inBox_ = 0;
    box.SetText(text);
    return false;
  }
  text_ = std::move(text);
  inBox_ = ui::PieceEnd(std::wstring_view(text_), 0, ui::kFirstPieceCharacters);
  box.SetText(text_.substr(0, inBox_));
  return inBox_ < text_.size();
}

bool PiecewiseText::AddNextPiece(const EditBox& box) {
  if (!pieces_ || inBox_ >= text_.size()) return false;
  // Not while the mouse is held on the box (a selection being dragged, the
  // scroll thumb being pulled): the next tick comes soon enough.
  if (GetCapture() != nullptr) return true;
  const HWND h = box.Handle();
  const std::size_t end = ui::PieceEnd(std::wstring_view(text_), inBox_, ui::kLaterPieceCharacters);
  const std::wstring piece = text_.substr(inBox_, end - inBox_);
  DWORD selStart = 0, selEnd = 0;
  SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
  const LRESULT top = SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0);
  // Replacing the selection moves the caret and the view to the new end;
  // both are put back before the box is drawn again.
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(inBox_), static_cast<LPARAM>(inBox_));
  SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
  SendMessageW(h, EM_SETSEL, selStart, selEnd);
  const LRESULT now = SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0);
  if (now != top) SendMessageW(h, EM_LINESCROLL, 0, top - now);
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  inBox_ = end;
  return inBox_ < text_.size();
}

std::wstring PiecewiseText::TakeOut(const EditBox& box) {
  if (!pieces_) return {};
  pieces_ = false;
  inBox_ = 0;
  box.SetText(std::wstring());
  return std::move(text_);
}

}  // namespace sfx::ui::win32
