// The file dialog for appointment files: "Termine laden" to open one, and the same
// dialog under the caller's title ("Speichern unter...") to name one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace appointments {

// The history list of the names typed for appointment files.
inline constexpr std::uint8_t appointmentFileHistory = 2;

struct LoadFileDialogHooks {
  // Stands in for the file dialog (wildcard, title, input label): the name chosen
  // or typed, nothing when cancelled. None: the framework's file dialog, or the
  // prompter's text question when no application runs.
  std::function<std::optional<std::string>(std::string_view mask, std::string_view title, std::string_view label)>
      fileDialog;
};
LoadFileDialogHooks& loadFileDialogHooks();

// The file dialog with the wildcard "*.TQ7", the title and the input label: the
// name as chosen or typed, nothing when cancelled.
std::optional<std::string> askAppointmentFileName(std::string_view title, std::string_view label);

// "Termine laden" with the label "~D~ateiname":
// the absolute name (".TQ7" added to a name without extension), or empty when the
// dialog was cancelled. With mustExist a name that does not exist shows
// "Datei nicht gefunden!" and gives empty.
std::string askLoadFileName(bool mustExist);

// The completion alone: ".TQ7" added to a name without extension, made absolute.
std::string completeAppointmentFileName(std::string_view typed);

}  // namespace appointments
