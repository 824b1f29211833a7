// The configuration of a shell command, read as the program reads it at a start:
// MV4.CFG (the first of its places that has one), then --preview like "/x" and the
// --config file like "/c", then the calendars they name ("LadeKalender=",
// "ZeigeKalender=") into the command's calendar set. Errors go to standard error.
// The printer lines ("Druckertreiber=", "Druckerdefinition=") are only read into the
// settings: a print command loads them itself, after its own options.
#pragma once

#include "app/app_config.h"
#include "batch/batch_context.h"
#include "batch/batch_options.h"

namespace batch {

enum class WithCalendars { load, skip };

app::AppConfig readConfiguration(BatchContext& context, const BatchOptions& options,
                                 WithCalendars calendars = WithCalendars::load);

}  // namespace batch
