// "Dateiformat:": the kind of an export whose target has another extension.
#pragma once

#include <optional>

namespace exchange {

enum class ExportKind;

// The radio buttons "~M~olvenda/Q7 (.TQ7)", "~d~Base (.DBF)", "~A~SCII (.TXT)" and
// "~i~Calendar (.ICS)" with "O~k~" and "~Z~urück" in a centred dialog; nothing for
// "~Z~urück" and Esc. Without a running application the prompter's choice is asked.
std::optional<ExportKind> askExportKind();

}  // namespace exchange
