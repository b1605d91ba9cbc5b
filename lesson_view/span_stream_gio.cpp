#include "span_stream_gio.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace lesson_view {

namespace {

// The engine reads what we serve as fast as it can and passes it on to the
// page's web process, 8 KiB a message, with no regard for how fast the page
// takes it: when the page is slower (ten ranges of 200 MB at once, say), the
// messages wait in this process, which grew by 400 MB in ten seconds, and
// the web process, flooded, answered nothing else. So the spans larger than
// any lesson file are served together at most kLargeSpansBytesPerSecond,
// which a web process takes as it comes (here it took four times as much):
// a lesson's own files are never held back, and what a page asks for
// beyond them waits in the file, not in memory. (The program's memory
// itself was tried as the measure: it does not come down again soon enough
// after a burst to steer by.)
constexpr std::uint64_t kLargeSpanBytes = std::uint64_t(4)
                                          << 20;  // every lesson file is far smaller
constexpr double kLargeSpansBytesPerSecond = 128.0 * (1 << 20);

// When the next byte of a large span may be read: each read of one moves it
// on by the read's share of the rate.
class Pace {
public:
    void take(std::size_t bytes) {
        std::chrono::steady_clock::time_point start;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            start = std::max(m_next, std::chrono::steady_clock::now());
            m_next = start +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(double(bytes) / kLargeSpansBytesPerSecond));
        }
        std::this_thread::sleep_until(start);
    }

private:
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_next{};
};

Pace largeSpans;

// A stream of the first `left` bytes of another. Reads are the base
// stream's own blocking reads; GIO runs the engine's asynchronous reads of
// it on its worker threads, so the file is read off the main loop.
struct SpanStream {
    GInputStream parent;
    GInputStream* base;
    std::uint64_t left;
    bool large;
};

struct SpanStreamClass {
    GInputStreamClass parent;
};

GType spanStreamType();

SpanStream* asSpan(GInputStream* stream) {
    return G_TYPE_CHECK_INSTANCE_CAST(stream, spanStreamType(), SpanStream);
}

gssize readSpan(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                GError** error) {
    SpanStream* span = asSpan(stream);
    if (span->left == 0) return 0;
    const gsize asked = static_cast<gsize>(std::min<std::uint64_t>(count, span->left));
    if (span->large) largeSpans.take(asked);
    const gssize read = g_input_stream_read(span->base, buffer, asked, cancellable, error);
    if (read > 0) span->left -= static_cast<std::uint64_t>(read);
    return read;
}

gboolean closeSpan(GInputStream* stream, GCancellable* cancellable, GError** error) {
    return g_input_stream_close(asSpan(stream)->base, cancellable, error);
}

void finalizeSpan(GObject* object) {
    SpanStream* span = asSpan(G_INPUT_STREAM(object));
    g_object_unref(span->base);
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

void initSpanClass(gpointer klass, gpointer) {
    G_OBJECT_CLASS(klass)->finalize = finalizeSpan;
    G_INPUT_STREAM_CLASS(klass)->read_fn = readSpan;
    G_INPUT_STREAM_CLASS(klass)->close_fn = closeSpan;
}

GType spanStreamType() {
    static const GType type = g_type_register_static_simple(
        G_TYPE_INPUT_STREAM, "TagwiseSpanStream", sizeof(SpanStreamClass), initSpanClass,
        sizeof(SpanStream), nullptr, GTypeFlags(0));
    return type;
}

}  // namespace

GInputStream* openFileSpan(GFile* file, std::uint64_t start, std::uint64_t length, GError** error) {
    GFileInputStream* in = g_file_read(file, nullptr, error);
    if (!in) return nullptr;
    if (start > 0 &&
        !g_seekable_seek(G_SEEKABLE(in), static_cast<goffset>(start), G_SEEK_SET, nullptr, error)) {
        g_object_unref(in);
        return nullptr;
    }
    auto* span = static_cast<SpanStream*>(g_object_new(spanStreamType(), nullptr));
    span->base = G_INPUT_STREAM(in);
    span->left = length;
    span->large = length > kLargeSpanBytes;
    return G_INPUT_STREAM(span);
}

}  // namespace lesson_view
