// "Dateiformat:": the kind of an export whose target has another extension.
#pragma once

#include <cstdint>
#include <optional>

namespace exchange {

enum class ExportKind;

// The help page and status-line hint of the dialog.
inline constexpr std::uint16_t hcExportFormat = 1520;

// The radio buttons "~M~olvenda/Q7 (.TQ7)", "~d~Base (.DBF)", "~A~SCII (.TXT)" and
// "~i~Calendar (.ICS)" with "O~k~" and "~Z~urück" in a centred dialog; nothing for
// "~Z~urück" and Esc. Without a running application the prompter's choice is asked.
std::optional<ExportKind> askExportKind();

}  // namespace exchange
