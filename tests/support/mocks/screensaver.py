'''The idle inhibition service as desktops serve it: Inhibit hands out a new cookie
each time, UnInhibit takes one back. Calls are logged with their arguments.'''

BUS_NAME = 'org.freedesktop.ScreenSaver'
MAIN_OBJ = '/org/freedesktop/ScreenSaver'
MAIN_IFACE = 'org.freedesktop.ScreenSaver'
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.next_cookie = 7001
    mock.AddMethods(MAIN_IFACE, [
        ('Inhibit', 'ss', 'u',
         'ret = self.next_cookie; self.next_cookie += 1; self.log("cookie %d" % ret)'),
        ('UnInhibit', 'u', '', ''),
    ])
