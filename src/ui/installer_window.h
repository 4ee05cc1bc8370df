#pragma once
// The installer window as its logic sees it: controls by their design
// names, numbered properties, MoveControl, and the events it delivers.
// The real one is the Win32 window (ui/win32/); tests use a double that
// stores every property and records every call, with the same clamps and
// the same move rule, so the page logic runs natively.
#include <cstdint>
#include <optional>
#include <variant>

#include "text/ansi_text.h"

namespace sfx::ui {

// The window itself and its controls, in the design's list order (that
// order decides the z-order and ties in the tab order).
enum class Control {
  窗口,
  超级链接框1,
  ZIP压缩,
  进度条1,
  标签2,
  按钮浏览,
  编辑框路径,
  标签1,
  图片框选择目录,
  画板版权图片,
  按钮拒绝,
  按钮接受,
  编辑框显示内容,
};

// Property numbers as stored designs and the logic address them; 0 to 7
// are common to every kind, 8 upwards belong to the kind.
enum class Property : int {
  kLeft = 0,
  kTop = 1,
  kWidth = 2,
  kHeight = 3,
  kTag = 4,
  kVisible = 5,
  kDisabled = 6,
  kMousePointer = 7,
  kCaption = 8,            // the window's title-bar text
  kText = 8,               // an edit box's text
  kButtonCaption = 10,     // a button's caption
  kBackgroundPicture = 10, // the canvas's picture file bytes
  kWebAddress = 11,        // the hyperlink's address
  kPosition = 13,          // the progress bar's kept value
  kIcon = 20,              // the window's icon file bytes
};

// Picture and icon file bytes, kept apart from texts (both are byte strings).
struct PictureBytes {
  ByteView bytes;
};

// Texts, 32-bit numbers, truth values, picture bytes.
using PropertyValue = std::variant<AnsiText, std::int32_t, bool, PictureBytes>;

// Clamps of the common position and size properties.
inline constexpr std::int32_t kPositionLimit = 32627;
// The progress bar keeps 0…32767 and shows 0…100.
inline constexpr std::int32_t kProgressKeptMax = 32767;
inline constexpr std::int32_t kProgressBarMax = 100;

class InstallerWindow {
 public:
  virtual ~InstallerWindow() = default;

  // A property the kind does not have reads as its kind's empty value
  // (empty text, 0, false); writes of it are ignored.
  virtual PropertyValue GetProperty(Control control, Property property) = 0;
  virtual void SetProperty(Control control, Property property, const PropertyValue& value) = 0;
  // Each argument left out keeps that edge; a width or height of -1 too.
  virtual void MoveControl(Control control, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                           std::optional<std::int32_t> width = std::nullopt,
                           std::optional<std::int32_t> height = std::nullopt) = 0;

  // False once the user has closed the window (it is destroyed at once,
  // also inside a wait of a running handler).
  virtual bool Exists() = 0;
  // The id of the process that owns the window, from its handle.
  virtual std::uint32_t OwnerProcessId() = 0;
  // Lets pending repaints through, and nothing else (no input), so the
  // progress bar moves while the ZIP component extracts.
  virtual void HandlePendingPaints() = 0;

  // Typed reads; a value of another kind reads as the empty one.
  AnsiText GetText(Control control, Property property) {
    auto v = GetProperty(control, property);
    const auto* t = std::get_if<AnsiText>(&v);
    return t ? *t : AnsiText();
  }
  std::int32_t GetNumber(Control control, Property property) {
    auto v = GetProperty(control, property);
    const auto* n = std::get_if<std::int32_t>(&v);
    return n ? *n : 0;
  }
  bool GetTruth(Control control, Property property) {
    auto v = GetProperty(control, property);
    const auto* b = std::get_if<bool>(&v);
    return b ? *b : false;
  }
};

// The handlers the window's events go to, each named as the design names it.
class InstallerEvents {
 public:
  virtual ~InstallerEvents() = default;
  virtual void OnInstallerWindowCreated() = 0;
  virtual void OnAcceptClicked() = 0;
  virtual void OnRejectClicked() = 0;
  virtual void OnBrowseClicked() = 0;
  // x and y in the canvas's client coordinates (0…65535); keys: 1 Ctrl,
  // 2 Shift, 4 Alt.
  virtual void OnCoverClicked(std::int32_t x, std::int32_t y, std::int32_t keys) = 0;
};

}  // namespace sfx::ui
