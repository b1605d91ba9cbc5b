// The lesson scheme's answers in WebKitGTK: which file a request gets, and
// how much of it, is lesson_scheme's decision; here it is typed and sent as
// a stream, whole or as the byte range asked for, with the page policy on
// every answer.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "lesson_scheme.h"
#include "lesson_scheme_webkitgtk.h"
#include "span_stream_gio.h"

namespace lesson_view {

namespace {

// Owned by the web context, which may outlive the WebBrowser that made it.
struct SchemeState {
    std::string folder;
};

// What pages may load, sent with every lesson file and inherited by the
// examples' srcdoc frames: lesson files and what pages make in memory,
// their own scripts inline or not, and nothing from the network (no http,
// ws, beacon or prefetch) or from file: URLs.
constexpr const char* kContentPolicy = "default-src tagwise: data: blob: 'unsafe-inline' 'unsafe-eval'";

// Every answer of the scheme carries the policy. Examples run in sandboxed
// frames of no origin; they read the lesson's media through fetch, which
// needs the answer to admit any origin.
SoupMessageHeaders* responseHeaders(const char* contentType) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", kContentPolicy);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
    soup_message_headers_append(headers, "Accept-Ranges", "bytes");
    soup_message_headers_append(headers, "Content-Type", contentType);
    return headers;
}

void finishWithError(WebKitURISchemeRequest* request, const char* message) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// The type a file is served with: lesson pages are HTML; anything else as
// the system's MIME database names it by its file name.
std::string contentTypeOf(const std::string& path) {
    if (lesson_scheme::isLessonPage(path)) return "text/html";
    gchar* guessed = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
    gchar* mime = g_content_type_get_mime_type(guessed);
    std::string type = mime ? mime : "application/octet-stream";
    g_free(mime);
    g_free(guessed);
    return type;
}

// The single range a request asks for, as it applies to a file of
// `length` bytes (libsoup reads the header and fits the range to the file);
// nothing when it asks for none, for several, or for none that fits: then
// the whole file is the answer.
std::optional<std::pair<std::uintmax_t, std::uintmax_t>> rangeAsked(WebKitURISchemeRequest* request,
                                                                    std::uintmax_t length) {
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    SoupRange* ranges = nullptr;
    int count = 0;
    if (!headers || !soup_message_headers_get_ranges(headers, static_cast<goffset>(length), &ranges, &count))
        return std::nullopt;
    const SoupRange range = ranges[0];
    soup_message_headers_free_ranges(headers, ranges);
    if (count != 1 || range.start < 0 || range.end < range.start) return std::nullopt;
    return std::pair<std::uintmax_t, std::uintmax_t>(range.start, range.end);
}

// Finishes the request: the file (or, for media seeking in it, the byte
// range asked for, with 206) as a stream of just those bytes, which the
// engine reads on GIO's threads as it sends them on. Nothing of the file is
// held here, whatever its size.
void serve(WebKitURISchemeRequest* request, const SchemeState& state) {
    const std::optional<std::string> path =
        lesson_scheme::resolve(webkit_uri_scheme_request_get_uri(request), state.folder);
    if (!path) return finishWithError(request, "No such lesson file");
    std::error_code ec;
    const std::uintmax_t length = std::filesystem::file_size(*path, ec);
    if (ec) return finishWithError(request, "No such lesson file");
    const auto range = rangeAsked(request, length);
    const std::optional<lesson_scheme::Span> span = lesson_scheme::answerSpan(length, range);
    if (!span) return finishWithError(request, "The lesson file is too large to be read");
    const std::string contentType = contentTypeOf(*path);

    GFile* file = g_file_new_for_path(path->c_str());
    GError* error = nullptr;
    GInputStream* stream = openFileSpan(file, span->start, span->length, &error);
    g_object_unref(file);
    if (!stream) {
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(span->length));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
    SoupMessageHeaders* headers = responseHeaders(contentType.c_str());
    if (range) {
        webkit_uri_scheme_response_set_status(response, 206, nullptr);
        soup_message_headers_set_content_range(headers, static_cast<goffset>(span->start),
                                               static_cast<goffset>(span->start + span->length - 1),
                                               static_cast<goffset>(length));
        soup_message_headers_set_content_length(headers, static_cast<goffset>(span->length));
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

// The engine calls this from its main loop, in C: an exception that left it
// would end the program. Every one of ours (memory for a string, say) is
// answered as an error instead; they all come before the request is
// finished.
void serveLessonFile(WebKitURISchemeRequest* request, gpointer data) {
    try {
        serve(request, *static_cast<const SchemeState*>(data));
    } catch (...) {
        finishWithError(request, "The lesson file could not be read");
    }
}
}  // namespace

void registerLessonScheme(WebKitWebContext* context, const std::string& applicationFolder) {
    const std::string scheme(lesson_scheme::kScheme);
    auto* state = new SchemeState{applicationFolder};
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serveLessonFile, state,
                                           [](gpointer p) { delete static_cast<SchemeState*>(p); });
    // Secure, so that pages get the same features as from a local file;
    // not local, which would let pages load any file: URL. CORS-enabled,
    // so that scripts (the injected media script) may read lesson files.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace lesson_view
