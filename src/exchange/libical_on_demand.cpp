// libical, loaded when an iCalendar file is first read or written, not at every start:
// linked directly, it brings ICU and a second C++ runtime into every process, about
// four milliseconds of binding before main at each "molvenda --today" as much as at an
// import (platform/library_on_demand.h).
#include <libical/ical.h>

#include "platform/library_on_demand.h"
#include "textui/backend/terminal_restore.h"

// Fills in what is the same for the whole list, the library's file name and the function
// terminal_restore::restore, so that an entry gives only result type, name, parameters and
// arguments. The last two stand in parentheses of their own because the preprocessor splits macro
// arguments at commas outside parentheses: (icalcomponent * c, icalcomponent_kind k) arrives as
// one params and (c, k) as one args. A function without parameters is written (void), (). The args
// must name the parameters in their order: in icaltime_adjust days and hours are both int, so the
// compiler would not notice a swap.
#define MOLVENDA_ICAL(Result, name, params, args) \
  MOLVENDA_ON_DEMAND(MOLVENDA_LIBICAL_FILE, textui::terminal_restore::restore, Result, name, params, args)

// The types have to agree with ical.h, which callers compile against; a struct passed by value,
// such as icaltimetype, needs the same layout on both sides. Ownership is libical's: text from
// icalcomponent_as_ical_string_r is freed with icalmemory_free_buffer, components from
// icalparser_parse_string or icalcomponent_new_clone with icalcomponent_free, an iterator with
// icalrecur_iterator_free, while text from icalcomponent_get_summary belongs to its component.
// First and next share a position kept inside the component, so a second walk over the same
// component's children disturbs the first. A newly used libical function needs an entry here, as
// the library is not linked directly.
MOLVENDA_ICAL(char*, icalcomponent_as_ical_string_r, (icalcomponent * c), (c))
MOLVENDA_ICAL(void, icalcomponent_free, (icalcomponent * c), (c))
MOLVENDA_ICAL(const char*, icalcomponent_get_description, (icalcomponent * c), (c))
MOLVENDA_ICAL(icalcomponent*, icalcomponent_get_first_component, (icalcomponent * c, icalcomponent_kind k), (c, k))
MOLVENDA_ICAL(icalproperty*, icalcomponent_get_first_property, (icalcomponent * c, icalproperty_kind k), (c, k))
MOLVENDA_ICAL(icalcomponent*, icalcomponent_get_next_component, (icalcomponent * c, icalcomponent_kind k), (c, k))
MOLVENDA_ICAL(icalproperty*, icalcomponent_get_next_property, (icalcomponent * c, icalproperty_kind k), (c, k))
MOLVENDA_ICAL(enum icalproperty_status, icalcomponent_get_status, (icalcomponent * c), (c))
MOLVENDA_ICAL(const char*, icalcomponent_get_summary, (icalcomponent * c), (c))
MOLVENDA_ICAL(icaltimezone*, icalcomponent_get_timezone, (icalcomponent * c, const char* tzid), (c, tzid))
MOLVENDA_ICAL(const char*, icalcomponent_get_uid, (icalcomponent * c), (c))
MOLVENDA_ICAL(icalcomponent_kind, icalcomponent_isa, (const icalcomponent* c), (c))
MOLVENDA_ICAL(icalcomponent*, icalcomponent_new_clone, (icalcomponent * c), (c))
MOLVENDA_ICAL(int, icaldurationtype_as_int, (struct icaldurationtype d), (d))
MOLVENDA_ICAL(void, icalerror_set_errors_are_fatal, (int fatal), (fatal))
MOLVENDA_ICAL(void, icalmemory_free_buffer, (void* buffer), (buffer))
MOLVENDA_ICAL(const char*, icalparameter_get_tzid, (const icalparameter* p), (p))
MOLVENDA_ICAL(icalcomponent*, icalparser_parse_string, (const char* text), (text))
MOLVENDA_ICAL(struct icaltimetype, icalproperty_get_dtend, (const icalproperty* p), (p))
MOLVENDA_ICAL(struct icaltimetype, icalproperty_get_dtstart, (const icalproperty* p), (p))
MOLVENDA_ICAL(struct icaldurationtype, icalproperty_get_duration, (const icalproperty* p), (p))
MOLVENDA_ICAL(struct icaltimetype, icalproperty_get_exdate, (const icalproperty* p), (p))
MOLVENDA_ICAL(icalparameter*, icalproperty_get_first_parameter, (icalproperty * p, icalparameter_kind k), (p, k))
MOLVENDA_ICAL(int, icalproperty_get_priority, (const icalproperty* p), (p))
MOLVENDA_ICAL(struct icaldatetimeperiodtype, icalproperty_get_rdate, (const icalproperty* p), (p))
MOLVENDA_ICAL(struct icaltimetype, icalproperty_get_recurrenceid, (const icalproperty* p), (p))
MOLVENDA_ICAL(struct icalrecurrencetype, icalproperty_get_rrule, (const icalproperty* p), (p))
MOLVENDA_ICAL(struct icaltriggertype, icalproperty_get_trigger, (const icalproperty* p), (p))
MOLVENDA_ICAL(const char*, icalproperty_get_x, (const icalproperty* p), (p))
MOLVENDA_ICAL(const char*, icalproperty_get_x_name, (icalproperty * p), (p))
MOLVENDA_ICAL(const char*, icalproperty_get_xlicerror, (const icalproperty* p), (p))
MOLVENDA_ICAL(void, icalproperty_set_tzid, (icalproperty * p, const char* v), (p, v))
MOLVENDA_ICAL(void, icalrecur_iterator_free, (icalrecur_iterator * i), (i))
MOLVENDA_ICAL(icalrecur_iterator*, icalrecur_iterator_new, (struct icalrecurrencetype rule, struct icaltimetype start),
              (rule, start))
MOLVENDA_ICAL(struct icaltimetype, icalrecur_iterator_next, (icalrecur_iterator * i), (i))
MOLVENDA_ICAL(enum icalrecurrencetype_weekday, icalrecurrencetype_day_day_of_week, (short day), (day))
MOLVENDA_ICAL(int, icalrecurrencetype_day_position, (short day), (day))
MOLVENDA_ICAL(void, icaltime_adjust,
              (struct icaltimetype * t, const int days, const int hours, const int minutes, const int seconds),
              (t, days, hours, minutes, seconds))
MOLVENDA_ICAL(time_t, icaltime_as_timet, (const struct icaltimetype t), (t))
MOLVENDA_ICAL(time_t, icaltime_as_timet_with_zone, (const struct icaltimetype t, const icaltimezone* zone), (t, zone))
MOLVENDA_ICAL(int, icaltime_compare, (const struct icaltimetype a, const struct icaltimetype b), (a, b))
MOLVENDA_ICAL(struct icaltimetype, icaltime_convert_to_zone, (const struct icaltimetype t, icaltimezone* zone),
              (t, zone))
MOLVENDA_ICAL(int, icaltime_is_null_time, (const struct icaltimetype t), (t))
MOLVENDA_ICAL(int, icaltime_is_utc, (const struct icaltimetype t), (t))
MOLVENDA_ICAL(int, icaltime_is_valid_time, (const struct icaltimetype t), (t))
MOLVENDA_ICAL(struct icaltimetype, icaltime_normalize, (const struct icaltimetype t), (t))
MOLVENDA_ICAL(struct icaltimetype, icaltime_null_time, (void), ())
MOLVENDA_ICAL(icaltimezone*, icaltimezone_get_builtin_timezone, (const char* location), (location))
MOLVENDA_ICAL(icaltimezone*, icaltimezone_get_builtin_timezone_from_tzid, (const char* tzid), (tzid))
MOLVENDA_ICAL(icalcomponent*, icaltimezone_get_component, (icaltimezone * zone), (zone))
MOLVENDA_ICAL(icaltimezone*, icaltimezone_get_utc_timezone, (void), ())
