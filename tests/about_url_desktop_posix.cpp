// The recorder as the XDG default for the schemes: a temporary tree with a
// desktop entry and mimeapps.list, and HOME and the XDG variables pointed
// into it. The recorder is a shell script; it keeps its environment too,
// before its arguments, so a run seen has both.
#include <cstdlib>
#include <filesystem>

#include "about_url_desktop.h"

namespace tagwise_test {

namespace fs = std::filesystem;

// Under /tmp, not $TMPDIR: the folder goes unquoted into an Exec line.
UrlDesktop::UrlDesktop() : m_root("tagwise-links", "/tmp") {
    const fs::path root = m_root.path();
    for (const char* sub : {"home", "config", "data/applications", "cache", "runs", "system"})
        fs::create_directories(root / sub);

    writeFile(root / "record-url",
              "#!/bin/sh\n"
              "dir=\"" + (root / "runs").string() + "\"\n"
              "env -0 > \"$dir/.env.$$\" && mv \"$dir/.env.$$\" \"$dir/env.$$\" &&\n"
              "printf '%s\\0' \"$@\" > \"$dir/.run.$$\" && mv \"$dir/.run.$$\" \"$dir/run.$$\"\n");
    // Run by a URL only if something evaluated it as shell code.
    writeFile(root / "pwn", "#!/bin/sh\ntouch \"" + marker() + "\"\n");
    for (const char* script : {"record-url", "pwn"})
        fs::permissions(root / script, fs::perms::owner_all, fs::perm_options::replace);

    writeFile(root / "data/applications/tagwise-test-recorder.desktop",
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=URL recorder\n"
              "Exec=" + (root / "record-url").string() + " %u\n"
              "MimeType=x-scheme-handler/mailto;x-scheme-handler/http;x-scheme-handler/https;\n"
              "NoDisplay=true\n");
    writeFile(root / "config/mimeapps.list",
              "[Default Applications]\n"
              "x-scheme-handler/mailto=tagwise-test-recorder.desktop\n"
              "x-scheme-handler/http=tagwise-test-recorder.desktop\n"
              "x-scheme-handler/https=tagwise-test-recorder.desktop\n");

    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    // The system's own defaults (a real browser) must not win.
    setenv("XDG_CONFIG_DIRS", (root / "system").c_str(), 1);
}

UrlDesktop::~UrlDesktop() = default;

std::string UrlDesktop::pwnCommand() const { return (m_root.path() / "pwn").string(); }

}  // namespace tagwise_test
