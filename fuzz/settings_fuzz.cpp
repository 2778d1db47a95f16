// Any bytes as a settings file: reading them must not crash, and saving what was read into the
// same document must read back the same, with the document's other lines untouched.
#include "settings/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace quenmark::settings;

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

    // Keys of another section are not disturbed.
    for (const char* key : {"Color", "Font Name", "Bold", "x"}) {
        if (IniFile(bytes).readString("Other", key) != reparsed.readString("Other", key))
            std::abort();
    }
    return 0;
}
