// Command, broadcast and help-context numbers the whole program shares.
//
// Commands below 256 can be switched on and off; from 1000 on they are always
// available. The framework's own numbers (quit 1, menu 3, close 4, zoom 5,
// move/resize 6, next 7, previous 8, help 9, OK 10, cancel 11, yes 12, no 13,
// tile 25, cascade 26) come from the framework.
#pragma once

#include <cstdint>

namespace app {

using CommandId = std::uint16_t;
using HelpContext = std::uint16_t;

// Switchable commands.
inline constexpr CommandId cmSaveFileAs = 100, cmSaveFile = 101, cmImport = 102,
                           cmLoadByText = 103, cmPackFile = 104, cmExport = 105,
                           cmMarkPriority = 106, cmRemoveCalendar = 107,
                           cmCalendarNewDate = 108, cmCalendarInfo = 109, cmVideoMode = 110,
                           cmEditWeekdays = 111, cmEditHolidays = 112, cmSaveCalendar = 113,
                           cmSaveCalendarAs = 114, cmPrintYearCalendar = 115,
                           cmPrintDailyOverview = 116, cmShowCalendar = 117, cmWindowList = 118,
                           cmEditMonths = 119, cmEditWeekend = 120,
                           cmCalendarCalculations = 121, cmMarkText = 122, cmLoadToday = 123,
                           cmLoadDate = 124, cmLoadFrom = 125, cmLoadUntil = 126,
                           cmLoadPeriod = 127, cmFindText = 128, cmEditDate = 129,
                           cmEditTime = 130, cmEditOther = 131, cmEditTimeGrid = 132,
                           cmChooseCalendar = 133, cmFileStatus = 134, cmPassword = 135,
                           cmInsertAppointment = 137, cmCopyAppointment = 138,
                           cmDeleteLine = 139, cmDeleteMarked = 140, cmDeleteAll = 141,
                           cmToggleMark = 142, cmMarkAll = 143, cmUnmarkAll = 144,
                           cmPrintMarked = 145, cmPrintAll = 146, cmCopyListAll = 147,
                           cmCopyListMarked = 148, cmRecurDaily = 149,
                           cmRecurMonthlyDate = 150, cmRecurMonthlyWeek = 151,
                           cmRecurYearly = 152, cmRecurWeekly = 153, cmRecurDateWeekday = 154,
                           cmRecurHoliday = 155, cmRecurPreview = 156, cmRecurDelete = 157,
                           cmRecurMonthlyWeekday = 158, cmPlanFile = 159, cmPlanList = 160,
                           cmPlanLine = 161, cmPlanMarked = 162, cmEditAppointment = 163,
                           cmHelpNextPage = 164, cmHelpPrevPage = 165, cmCheckTimeGrid = 167,
                           cmMonthTimes = 168, cmMonthCount = 169, cmDeleteNote = 170,
                           cmEditNote = 171, cmNewNoteNumber = 172;

// Commands that are always available.
inline constexpr CommandId cmAbout = 1000, cmLoadFile = 1001, cmNewFile = 1002,
                           cmDosShell = 1003, cmLoadCalendar = 1005, cmNewCalendar = 1006,
                           cmPrinterDriver = 1007, cmPrinterPort = 1008,
                           cmSavePrintSettings = 1009, cmLoadPrintSettings = 1010,
                           cmSystemInfo = 1011, cmColours = 1012, cmDocumentation = 1013,
                           cmYearLayout = 1028, cmYearWeeksMonths = 1029,
                           cmYearHolidays = 1030, cmDailyPeriod = 1031, cmDailyLayout = 1032,
                           cmDailyHead = 1033, cmDailyHeadAttributes = 1034,
                           cmDailyInfoFirst = 1035, cmDailyInfoOther = 1036,
                           cmDailyFormat = 1037, cmDailyInfoFirstAttributes = 1038,
                           cmDailyInfoOtherAttributes = 1039, cmMouse = 1056,
                           cmStatusLine = 1057, cmChangeDir = 1058, cmConfigFile = 1059,
                           cmAutoexec = 1060, cmCalculator = 1068, cmAsciiTable = 1069,
                           cmHelpContents = 1073, cmHelpIndex = 1074, cmHelpPrevious = 1075,
                           cmSaveDesktop = 1078, cmLoadDesktop = 1079;

// Inside the window-list dialog: delete the chosen window.
inline constexpr CommandId cmWindowListDelete = 1027;

// Broadcasts between the application and the windows.
inline constexpr CommandId cmCalendarChanged = 1015,     // payload: the calendar
                           cmWhoShowsCalendar = 1016,    // question, payload: the calendar
                           cmListFocusChanged = 1042,    // a list viewer's focus moved
                           cmCloseFileHandles = 1044,    // before another appointment file opens
                           cmFindAsciiTable = 1070,      // question
                           cmFindCalculator = 1071,      // question
                           cmFindHelpWindow = 1072,      // question
                           cmDesktopLoaded = 1081;

// Help contexts the application itself uses.
inline constexpr HelpContext hcDesktop = 1001, hcAppointmentList = 1180,
                             hcAsciiTable = 1220, hcCalculator = 1221,
                             hcMonthTimes = 1230, hcMonthCount = 1231, hcHelpWindow = 1298,
                             hcOkButton = 1300, hcBackButton = 1301, hcWindowList = 1415,
                             hcWindowListDelete = 1416, hcCalendarType = 1425,
                             hcConfigEditor = 1530, hcStartupEntry = 1531, hcColourDialog = 1540,
                             hcInfoLineDialog = 1650;

// Wait notices: the hint of these contexts is shown while a long operation runs.
inline constexpr HelpContext hcWaitLoadCalendar = 1700, hcWaitSaveCalendar = 1701,
                             hcWaitRebuildIndex = 1703, hcWaitLoadAppointments = 1704,
                             hcWaitRecipher = 1705, hcWaitRecurrence = 1706,
                             hcWaitSaveDesktop = 1713, hcWaitDeleteNotes = 1715;

}  // namespace app
