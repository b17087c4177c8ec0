/*
 * Hands web addresses to the system browser by starting a separate process, or only logs them in
 * log-only mode. The address check comes before the mode check, so both modes refuse the same
 * addresses. Started process ids collect in _children, and each later launch, and the destructor,
 * clears out those that have finished.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h> // environ (g++ builds with _GNU_SOURCE)

#include "engine/core/Log.h"

namespace holdout {

DesktopUrlOpener::~DesktopUrlOpener() {
    // Collects without waiting, so a launcher still running does not hold up shutdown.
    ReapFinished();
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("open url: refused '{}': only http:// and https:// addresses are opened", url);
        return false;
    }
    if (_mode == Mode::LogOnly) {
        Log::Info("open url: {}", url);
        return true;
    }
    ReapFinished();
    return Launch(url);
}

// True means the process started, not that a page was shown.
bool DesktopUrlOpener::Launch(std::string_view url) {
    // argv needs writable, null-terminated strings, which a string_view does not promise, hence
    // the local copies.
    std::string program = "xdg-open";
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};

    // The launcher's chatter must not end up in stdout, which carries what scripts read.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t child = 0;
    const int result = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is built from result and not
    // from errno.
    if (result != 0) {
        Log::Error("open url: could not start {} for {}: {}", program, url, std::strerror(result));
        return false;
    }
    Log::Info("open url: {}", url);
    _children.push_back(child);
    return true;
}

void DesktopUrlOpener::ReapFinished() {
    std::erase_if(_children, [](pid_t child) {
        int status = 0;
        // WNOHANG gives 0 for a child still running, which keeps it in the list. ECHILD means
        // there is nothing left to wait for, so that id is dropped too.
        const pid_t done = waitpid(child, &status, WNOHANG);
        return done == child || (done < 0 && errno == ECHILD);
    });
}

} // namespace holdout
