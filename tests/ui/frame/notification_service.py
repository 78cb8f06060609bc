# SPDX-License-Identifier: GPL-3.0-or-later
# A notification service for the tests: takes the bus name on the session bus the environment names and
# writes each notice it is given, as a line of JSON, to the file named on the command line.
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = 'org.freedesktop.Notifications'

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName(IFACE, bus)
out = open(sys.argv[1], 'a')


class Notices(dbus.service.Object):
    @dbus.service.method(IFACE, in_signature='susssasa{sv}i', out_signature='u')
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        out.write(json.dumps({'app': str(app), 'icon': str(icon), 'summary': str(summary), 'body': str(body),
                              'entry': str(hints.get('desktop-entry', ''))}) + '\n')
        out.flush()
        return dbus.UInt32(1)

    @dbus.service.method(IFACE, out_signature='as')
    def GetCapabilities(self):
        return ['body']

    @dbus.service.method(IFACE, out_signature='ssss')
    def GetServerInformation(self):
        return ('test', 'ostrel', '1', '1.2')


Notices(bus, '/org/freedesktop/Notifications')
print('ready', flush=True)
GLib.MainLoop().run()
