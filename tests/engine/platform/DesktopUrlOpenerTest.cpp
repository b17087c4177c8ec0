/*
 * Runs one table of addresses through the web address check, an opener that only logs and an
 * opener that would launch a browser. The check and the logging opener must agree on each address,
 * and each call must leave exactly one log line. The launching opener is handed only addresses
 * expected to be refused. A second test goes through the engine, which can open an address only
 * once an opener has been added as a system.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using testing::LogCapture;

// The address is a std::string, not a C string, so that a case can carry a NUL byte. The case that
// does passes its length, 22: 20 characters of address, the NUL and one more. Without the length
// the text would end at the NUL and look like an ordinary address.
struct AddressCase {
    std::string url;
    bool accepted;
};

const std::vector<AddressCase>& Addresses() {
    static const std::vector<AddressCase> cases = {
        {"https://holdout-game.example.com/privacy-policy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Terms?lang=en#top", true},
        {"https://example.com:8443", true},
        {"https://", false},
        {"http:///path", false},
        {"https:/example.com", false},
        {"httpx://example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"example.com", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {std::string("https://example.com/\0x", 22), false},
        {"-https://example.com", false},
    };
    return cases;
}

TEST(DesktopUrlOpener, OpensOnlyWebAddresses) {
    LogCapture log;
    DesktopUrlOpener headless(DesktopUrlOpener::Mode::LogOnly);
    // Refusal comes before any launch, so the real desktop path can be asked about refused ones safely.
    DesktopUrlOpener desktop(DesktopUrlOpener::Mode::LaunchBrowser);
    for (const AddressCase& c : Addresses()) {
        SCOPED_TRACE("'" + c.url + "'");
        EXPECT_EQ(IUrlOpener::IsWebAddress(c.url), c.accepted);
        EXPECT_EQ(headless.OpenUrl(c.url), c.accepted);
        const auto lines = log.Take();
        // Stops the test here on a wrong count, because lines[0] below needs at least one line.
        ASSERT_EQ(lines.size(), 1u);
        if (c.accepted) {
            EXPECT_EQ(lines[0], "info: open url: " + c.url);
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test that leaves the rest of the message free.
            EXPECT_EQ(lines[0].rfind("warning: open url: refused", 0), 0u) << lines[0];
            EXPECT_FALSE(desktop.OpenUrl(c.url));
            EXPECT_EQ(log.Take().size(), 1u) << "the desktop opener logs its refusal too";
        }
    }
}

TEST(DesktopUrlOpener, EngineWithoutAnOpenerOpensNothing) {
    LogCapture log;
    Engine engine;
    EXPECT_FALSE(IUrlOpener::Open(engine, "https://example.com"));
    engine.AddSystem(std::make_unique<DesktopUrlOpener>(DesktopUrlOpener::Mode::LogOnly), {});
    // Drops whatever the failed attempt and the setup logged, so the last comparison sees the
    // successful call alone.
    log.Take();
    EXPECT_TRUE(IUrlOpener::Open(engine, "https://example.com"));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"info: open url: https://example.com"});
}

} // namespace
} // namespace holdout
