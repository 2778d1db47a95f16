// Any bytes as a settings file: reading them must not crash, and saving what was read into the
// same document must read back the same, with the document's other lines untouched. The other
// way round, a record made from the bytes and saved into that document reads back equal.
#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace quenmark::settings;

namespace {

// A record of settings taken from the bytes, each field from its own stretch of them.
Settings recordFrom(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const auto next = [&]() -> std::uint32_t {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | (at < size ? data[at++] : 0u);
        return value;
    };
    Settings record;
    record.color = next();
    record.fontColor = next();
    record.fontSize = static_cast<int>(next());
    const std::uint32_t flags = next();
    record.bold = flags & 1;
    record.toolBar = flags & 2;
    record.statusBar = flags & 4;
    record.italic = flags & 8;
    record.stayOnTop = flags & 16;
    record.window = {static_cast<int>(next()), static_cast<int>(next()), static_cast<int>(next()),
                     static_cast<int>(next())};
    // A face name of printable characters, as a font dialog gives one.
    record.fontName.clear();
    for (; at < size && record.fontName.size() < 64; ++at)
        record.fontName += static_cast<char>(0x20 + data[at] % 0x5f);
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    IniFile document(bytes);
    if (document.text() != bytes)
        std::abort();

    const Settings read = readSettings(document);
    storeSettings(document, read);
    const IniFile reparsed(document.text());
    if (readSettings(reparsed) != read)
        std::abort();

    // Saving the same settings again must change nothing.
    IniFile again(reparsed.text());
    storeSettings(again, read);
    if (again.text() != reparsed.text())
        std::abort();

    const Settings record = recordFrom(data, size);
    IniFile written(bytes);
    storeSettings(written, record);
    if (readSettings(IniFile(written.text())) != record)
        std::abort();

    // Keys of another section are not disturbed.
    for (const char* key : {"Color", "Font Name", "Bold", "x"}) {
        if (IniFile(bytes).readString("Other", key) != reparsed.readString("Other", key))
            std::abort();
    }
    return 0;
}
