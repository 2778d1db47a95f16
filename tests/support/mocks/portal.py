'''The desktop portal's Inhibit: each call makes a request object, whose Close withdraws
it. Calls are logged with their arguments, and each request's path when made and closed.'''

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Inhibit'
SYSTEM_BUS = False

INHIBIT = '''
self.next_request += 1
path = "/org/freedesktop/portal/desktop/request/1_1/t%d" % self.next_request
self.AddObject(path, "org.freedesktop.portal.Request", {},
               [("Close", "", "", 'self.log("closed " + self.path)')])
self.log("request " + path)
ret = dbus.ObjectPath(path)
'''


def load(mock, _parameters):
    mock.next_request = 0
    mock.AddMethods(MAIN_IFACE, [('Inhibit', 'sua{sv}', 'o', INHIBIT)])
