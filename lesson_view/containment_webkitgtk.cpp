#include "containment_webkitgtk.h"

namespace lesson_view {

namespace {

// The engine's own handler would choose the downloads folder, or the home
// folder where there is none, and write there at once.
gboolean decideNoDestination(WebKitDownload*, gchar*, gpointer) {
    return TRUE;
}

// A page's script can click a link with a download attribute itself, and
// the engine starts a download without asking anyone: cancelled before it
// has a destination, it has nowhere to write.
void cancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(&decideNoDestination), nullptr);
    webkit_download_cancel(download);
}

}  // namespace

void refuseDownloads(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(&cancelDownload), nullptr);
}

}  // namespace lesson_view
