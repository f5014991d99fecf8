// Draws TErrorForm with the GUI toolkit into the current frame: the memo of messages in a
// monospace font with the Courier New metrics where one is installed, the buttons below it
// with their hints as tooltips. The SDL error window owns the frame and the event loop.
#pragma once

#include <optional>
#include <string>

#include "platform/error_window_form.h"

struct ImFont;

namespace vrun {

// The memo's font file: the first installed monospace font from a short list of faces with
// Courier New's metrics; empty when none is, and the toolkit's own font is used.
std::string ErrorMemoFontPath();

class CErrorFormView {
 public:
  // Adds the fonts to the current context's atlas, so it comes before the context's first frame.
  CErrorFormView();

  // Lays the form over the whole display; gives the button clicked in this frame, if any.
  // The memo is scrolled to its end in the first frame.
  std::optional<ErrorFormButton> Draw(const TErrorForm& form, bool allowIgnore);

 private:
  void DrawMemo(const TErrorForm& form, float height);
  std::optional<ErrorFormButton> DrawButtons(bool allowIgnore);

  ImFont* memoFont_ = nullptr;
  bool scrollToEnd_ = true;
};

}  // namespace vrun
