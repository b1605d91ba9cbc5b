#include "links.h"

#include "platform/product.h"
#include "platform/uri_escape.h"

namespace about_window {

std::string mailUrl(std::string_view contactAddress) {
    std::string url = "mailto:";
    url += contactAddress;
    url += "?subject=";
    url += platform::kProductName;
    return url;
}

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string toUri(std::string_view url) {
    // The platform's escaper would encode the "%" of an existing escape too:
    // it gets the text between them.
    std::string uri;
    std::size_t done = 0;
    for (std::size_t i = 0; i + 2 < url.size(); ++i) {
        if (url[i] != '%' || !isHexDigit(url[i + 1]) || !isHexDigit(url[i + 2])) continue;
        uri += platform::escapeForUri(url.substr(done, i - done));
        uri += url.substr(i, 3);
        i += 2;
        done = i + 1;
    }
    uri += platform::escapeForUri(url.substr(done));
    return uri;
}

}  // namespace about_window
