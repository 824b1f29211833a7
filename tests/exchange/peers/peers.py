#!/usr/bin/python3
# The other programs' side of the exchange tests, with the libraries Debian ships:
#   peers.py read-ics FILE    the events of an .ics as python3-icalendar reads them
#   peers.py read-dbf FILE    the records of a .dbf as python3-dbfread reads them
#   peers.py write-ics FILE   an .ics with time zones, all-day events and RRULEs
import datetime
import sys


def read_ics(path):
    import icalendar
    with open(path, 'rb') as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    rows = []
    for event in calendar.walk('VEVENT'):
        start = event['DTSTART'].dt
        if isinstance(start, datetime.datetime):
            when = start.strftime('%Y-%m-%d %H:%M') + ' ' + str(start.tzinfo)
        else:
            when = start.strftime('%Y-%m-%d') + ' --:--'
        rule = event.get('RRULE')
        rows.append('%s|%s|%s|%s' % (when, event.get('DURATION').to_ical().decode(), event['SUMMARY'],
                                     rule.to_ical().decode() if rule else ''))
    print('\n'.join(sorted(rows)))


def read_dbf(path):
    import dbfread
    table = dbfread.DBF(path)
    print('encoding ' + table.encoding)
    for record in table:
        print('%s %s|%s' % (record['DATUM'].strftime('%Y-%m-%d'), record['ZEIT'] or '--:--', record['TERMIN']))


def write_ics(path):
    import icalendar
    import pytz
    berlin = pytz.timezone('Europe/Berlin')
    new_york = pytz.timezone('America/New_York')
    calendar = icalendar.Calendar()
    calendar.add('prodid', '-//Peer test//python3-icalendar//EN')
    calendar.add('version', '2.0')

    def event(uid, summary, start, **more):
        e = icalendar.Event()
        e.add('uid', uid)
        e.add('dtstamp', datetime.datetime(2024, 1, 1, tzinfo=pytz.utc))
        e.add('summary', summary)
        e.add('dtstart', start)
        for key, value in more.items():
            e.add(key.replace('_', '-'), value)
        calendar.add_component(e)
        return e

    event('allday', 'Maifeiertag', datetime.date(2024, 5, 1), dtend=datetime.date(2024, 5, 2))
    event('ny', 'Anruf New York', new_york.localize(datetime.datetime(2024, 3, 10, 18, 0)),
          duration=datetime.timedelta(minutes=45))
    event('utc', 'Sommer in UTC', datetime.datetime(2024, 7, 15, 8, 30, tzinfo=pytz.utc),
          dtend=datetime.datetime(2024, 7, 15, 10, 0, tzinfo=pytz.utc))
    event('weekly', 'Chor \u201eFreitag\u201c', berlin.localize(datetime.datetime(2024, 1, 5, 19, 30)),
          rrule={'freq': 'weekly', 'count': 5})
    event('birthday', 'Geburtstag Jürgen', datetime.date(2024, 2, 12), rrule={'freq': 'yearly'})
    event('twice', 'Training', berlin.localize(datetime.datetime(2024, 1, 1, 18, 0)),
          rrule={'freq': 'weekly', 'byday': ['MO', 'WE']},
          exdate=[berlin.localize(datetime.datetime(2024, 1, 3, 18, 0))])
    event('cost', 'Beitrag 20 \u20ac', datetime.date(2024, 1, 20), description='Überweisung\nbis Monatsende')
    with open(path, 'wb') as f:
        f.write(calendar.to_ical())


if __name__ == '__main__':
    {'read-ics': read_ics, 'read-dbf': read_dbf, 'write-ics': write_ics}[sys.argv[1]](sys.argv[2])
