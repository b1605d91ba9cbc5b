#include "layout.h"

namespace about_window {

std::string displayCaption(std::string_view stored) {
    std::string shown;
    shown.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '&') {
            shown += stored[i];
        } else if (i + 1 < stored.size() && stored[i + 1] == '&') {
            shown += '&';
            ++i;
        }
    }
    return shown;
}

}  // namespace about_window
