/*
 * Finds a picture's pixels by walking the build-time table until both name and side match.
 */
#include "PrerenderedPictures.h"

namespace quenmark::ui {

const std::uint32_t* findPrerendered(std::string_view name, int side) {
    for (const PrerenderedPicture& picture : prerenderedPictures())
        if (picture.side == side && name == picture.name)
            return picture.pixels;
    return nullptr;
}

} // namespace quenmark::ui
