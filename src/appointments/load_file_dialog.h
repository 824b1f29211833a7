// "Termine laden": asks for the name of an appointment file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace appointments {

struct LoadFileDialogHooks {
  // The framework's file dialog with a wildcard, a title and an input label: the
  // name chosen or typed, nothing when cancelled. None: the prompter's text question.
  std::function<std::optional<std::string>(std::string_view mask, std::string_view title, std::string_view label)>
      fileDialog;
};
LoadFileDialogHooks& loadFileDialogHooks();

// The absolute name (".TQ7" added to a name without extension), or empty when the
// dialog was cancelled. With mustExist a name that does not exist shows
// "Datei nicht gefunden!" and gives empty.
std::string askLoadFileName(bool mustExist);

// The completion alone: ".TQ7" added to a name without extension, made absolute.
std::string completeAppointmentFileName(std::string_view typed);

}  // namespace appointments
