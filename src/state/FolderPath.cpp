/*
 * Appends a closing '/' only where missing; an empty folder becomes "/".
 */
#include "state/FolderPath.h"

namespace sg {

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace sg
