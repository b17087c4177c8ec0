#pragma once

#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/platform/IUrlOpener.h"

namespace holdout {

// The desktop's way of opening an address: `xdg-open <url>`, started directly with an argument vector
// (no shell ever sees the address). Headless runs have no one to look at a browser, so there it only
// logs "open url: <url>". Either way only http:// and https:// addresses are accepted.
class DesktopUrlOpener final : public IUrlOpener {
public:
    enum class Mode { LaunchBrowser, LogOnly };

    explicit DesktopUrlOpener(Mode mode) : _mode(mode) {}
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    bool OpenUrl(std::string_view url) override;
    Mode GetMode() const { return _mode; }

private:
    bool Launch(std::string_view url);
    // xdg-open may outlive the call (some browsers keep it waiting); finished ones are collected here so
    // they do not linger as zombies, without ever blocking the frame.
    void ReapFinished();

    Mode _mode;
    std::vector<pid_t> _children;
};

} // namespace holdout
