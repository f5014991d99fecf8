// The error window's memo and the captions of its buttons.
#include "platform/error_window_form.h"

#include <cctype>

namespace vrun {

std::string ButtonLabel(std::string_view caption) {
  std::string label;
  for (char c : caption)
    if (c != '&') label += c;
  return label;
}

char ButtonShortcut(std::string_view caption) {
  const std::size_t marker = caption.find('&');
  if (marker == std::string_view::npos || marker + 1 >= caption.size()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[marker + 1])));
}

void TErrorForm::AddMessage(std::string_view message) {
  lines_.emplace_back();
  lines_.emplace_back(kErrorFormSeparator);
  // A message ending in CR ends with an empty line, as a memo shows it.
  std::string line;
  for (char c : message) {
    if (c == '\r') {
      lines_.push_back(std::move(line));
      line.clear();
    } else if (c != '\n') {
      line += c;
    }
  }
  lines_.push_back(std::move(line));
}

std::string TErrorForm::Text(std::string_view lineEnd) const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += lineEnd;
    text += lines_[i];
  }
  return text;
}

}  // namespace vrun
