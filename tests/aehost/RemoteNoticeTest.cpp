/*
 * Runs the remote notice fetch and the HTTP helper against a loopback server whose replies each
 * test lists by path. A notice takes two requests: the answer to /info decides whether /msg is
 * asked for at all. The fetch reports no error for a refused connection or a bad answer, so the
 * tests judge it by what it leaves in the host's out record and by the paths the server saw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LoopbackHttpServer.h"
#include "aehost/HttpGet.h"
#include "aehost/RemoteNotice.h"

namespace {

using aehosttest::LoopbackHttpServer;
using Response = LoopbackHttpServer::Response;

struct NoticeResult {
    bool shown = false;
    std::string text;
    std::vector<std::string> paths;
};

// The records are zeroed locals, so a flag or text found afterwards can only come from this one
// call. Everything is copied into the result because both records end with the function.
NoticeResult fetchFrom(LoopbackHttpServer& server) {
    PF_InData in{};
    PF_OutData out{};
    quarn::CommandContext context;
    context.inData = &in;
    context.outData = &out;
    const quarn::StepResult result = quarn::fetchRemoteNoticeFrom(&context, server.baseAddress());
    EXPECT_EQ(result.err, 0u);
    NoticeResult r;
    r.shown = (out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0;
    // Assigning from the message field stops at its first zero, so the text holds only what a host
    // would display.
    r.text = out.return_msg;
    r.paths = server.requestedPaths();
    return r;
}

}  // namespace

TEST(RemoteNotice, OnlyTheExactWordEnableFetchesTheMessage) {
    struct Case {
        const char* info;
        bool shown;
    };
    // The near misses each rule out a looser comparison: a trimmed newline, ignored case, an empty
    // answer and a prefix match.
    const Case cases[] = {{"enable", true}, {"enable\n", false}, {"Enable", false}, {"", false}, {"enabled", false}};
    for (const auto& c : cases) {
        LoopbackHttpServer server({{"/info", {200, c.info, ""}}, {"/msg", {200, "Velmora 1.6 is out", ""}}});
        const auto r = fetchFrom(server);
        EXPECT_EQ(r.shown, c.shown) << '"' << c.info << '"';
        EXPECT_EQ(r.text, c.shown ? "Velmora 1.6 is out" : "") << '"' << c.info << '"';
        // A count of 1 proves that a wrong word stops the fetch after /info, before any message is
        // requested.
        EXPECT_EQ(r.paths.size(), c.shown ? 2u : 1u);
    }
}

TEST(RemoteNotice, MessageIsCutAtItsFirstZeroAndAt255AndNeverAFormat) {
    {
        // The length 15 is 10 characters of text, the zero and the 4 of "tail". Without it the
        // string would end at the zero and the tail would never be sent.
        LoopbackHttpServer server({{"/info", {200, "enable", ""}}, {"/msg", {200, std::string("50% off %s\0tail", 15), ""}}});
        EXPECT_EQ(fetchFrom(server).text, "50% off %s");
    }
    {
        LoopbackHttpServer server({{"/info", {200, "enable", ""}}, {"/msg", {200, std::string(300, 'n'), ""}}});
        EXPECT_EQ(fetchFrom(server).text, std::string(255, 'n'));
    }
}

TEST(RemoteNotice, AFailingEndpointShowsNothingOrAnEmptyMessage) {
    {
        LoopbackHttpServer server({{"/info", {200, "enable", ""}}});  // /msg answers 404 with no body
        const auto r = fetchFrom(server);
        // The flag follows from the word at /info alone, so the 404 only leaves the text empty.
        EXPECT_TRUE(r.shown);
        EXPECT_EQ(r.text, "");
    }
    {
        // A refused connection: the port of a server that is gone.
        std::string base;
        { LoopbackHttpServer gone({}); base = gone.baseAddress(); }
        PF_OutData out{};
        quarn::CommandContext context;
        context.outData = &out;
        EXPECT_EQ(quarn::fetchRemoteNoticeFrom(&context, base).err, 0u);
        EXPECT_EQ(out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
    }
}

TEST(RemoteNotice, RedirectsAreNotFollowed) {
    // The target would answer "enable", so following the redirect would show up in the list of
    // paths.
    LoopbackHttpServer server({{"/info", {302, "", "Location: /elsewhere\r\n"}}, {"/elsewhere", {200, "enable", ""}}});
    const auto r = fetchFrom(server);
    EXPECT_FALSE(r.shown);
    EXPECT_EQ(r.paths, std::vector<std::string>{"/info"});
}

TEST(HttpGet, BodyIsCappedAndOtherProtocolsRefused) {
    // Three times the limit forces a cut, and a size equal to the limit shows that the body is
    // shortened, not thrown away.
    LoopbackHttpServer server({{"/big", {200, std::string(3 * quarn::maxResponseBytes, 'b'), ""}}});
    EXPECT_EQ(quarn::httpGet(server.baseAddress() + "/big").size(), quarn::maxResponseBytes);
    EXPECT_EQ(quarn::httpGet("file:///etc/hostname"), "");
}

TEST(HttpGet, ASilentPeerCannotHoldTheCaller) {
    LoopbackHttpServer silent({}, /*silent=*/true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(quarn::httpGet(silent.baseAddress() + "/info"), "");
    // The request gives up at its own time limit instead of waiting for the peer forever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(HttpGet, AppendToStringCountsWhatItKeeps) {
    std::string target;
    char data[] = "abcdef";
    // Size 2 times count 3 makes 6 bytes, and the return value counts bytes, not items.
    EXPECT_EQ(quarn::appendToString(data, 2, 3, &target), 6u);
    EXPECT_EQ(target, "abcdef");
}
