// Messages shown to the player: a modal message box when there is a display, otherwise the
// text on standard error. Which of the two is chosen once at start.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vrun {

enum class MessageOutput { Dialog, StandardError };

void SetMessageOutput(MessageOutput output);
// The caption of message boxes: the application title.
void SetMessageTitle(std::string_view title);
MessageOutput GetMessageOutput();

// Shows the text (8-bit, as the game data stores it) and waits until the player closes it.
void ShowMessage(std::string_view text);
// Shows the text with the buttons "Yes" and "No" and waits for the choice; true for "Yes".
// Without a dialog the text goes to standard error and the answer is the default button's,
// "Yes".
// A scripted answer left (SetQuestionAnswers) is taken instead of asking: "Yes" in any case
// means yes, anything else no; the text still goes to standard error when there is no dialog.
bool AskQuestion(std::string_view text);

// Where questions take scripted answers from (the input file), and where every answer given
// goes (the input record, as "Yes" or "No"); none: ask the player, record nothing. The
// functions must stay valid until they are replaced or cleared.
void SetQuestionAnswers(std::function<std::optional<std::string>()> nextAnswer);
void SetAnswerRecorder(std::function<void(std::string_view answer)> recordAnswer);

}  // namespace vrun
