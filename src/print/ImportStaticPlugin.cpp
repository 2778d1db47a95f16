// Linked into the executables that carry the print module inside them (the tests), so
// that the program's loader finds it among Qt's static plugins.
#include <QtPlugin>

Q_IMPORT_PLUGIN(PrintPlugin)
