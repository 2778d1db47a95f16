#include "SystemKeymap.h"

#include "KeyboardMap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <memory>
#include <xkbcommon/xkbcommon-x11.h>

namespace quenmark::ui {

namespace {

// The X server's keymap, fetched when first needed and again when a key shows that
// it changed (setxkbmap, a desktop's layout settings).
class X11Keymap {
public:
    const keys::KeyboardMap* mapFor(keys::Keycode key, keys::Keysym sym, int group) {
        if (map_ && map_->groupOf(key, sym, group) >= 0)
            return map_.get();
        // A key the keymap cannot give even after fetching it again would fetch it on
        // every press; one try for each such key in a row.
        if (map_ && key == missedKey_ && sym == missedSym_)
            return map_.get();
        fetch();
        if (map_ && map_->groupOf(key, sym, group) < 0) {
            missedKey_ = key;
            missedSym_ = sym;
        }
        return map_.get();
    }

private:
    void fetch() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return;
        if (!setUp_ && !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                                    XKB_X11_MIN_MINOR_XKB_VERSION,
                                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr,
                                                    nullptr, nullptr, nullptr))
            return;
        setUp_ = true;
        std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
            xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
        if (!context || device < 0)
            return;
        if (xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context.get(), connection, device,
                                                                XKB_KEYMAP_COMPILE_NO_FLAGS))
            map_ = std::make_unique<keys::KeyboardMap>(keymap);
    }

    std::unique_ptr<keys::KeyboardMap> map_;
    bool setUp_ = false;
    keys::Keycode missedKey_ = 0;
    keys::Keysym missedSym_ = 0;
};

} // namespace

int physicalVirtualKey(const QKeyEvent& event) {
    // NOTE: on xcb and on Qt's Wayland plugin alike, nativeScanCode() is the X keycode
    // (evdev + 8) and nativeVirtualKey() the keysym the key gave, modifiers applied;
    // with Ctrl held it stays the layout's own keysym (key() turns to a Latin one).
    const keys::Keycode key = event.nativeScanCode();
    const keys::Keysym sym = event.nativeVirtualKey();
    if (key == 0)
        return 0;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // NOTE: on xcb, nativeModifiers() is the X event's state, whose bits 13 and 14
        // hold the XKB group (the layout switched to), as the server sends it.
        const int group = static_cast<int>((event.nativeModifiers() >> 13) & 3U);
        static X11Keymap keymap;
        return keys::virtualKey(key, sym, keymap.mapFor(key, sym, group), group);
    }
    if (platform.startsWith(QLatin1String("wayland")))
        return keys::virtualKey(key, sym, nullptr);
    return 0;
}

} // namespace quenmark::ui
