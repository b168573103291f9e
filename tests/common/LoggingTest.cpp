/*
 * Checks the logging setup through real output: each scenario runs in a forked child, and the
 * parent inspects the captured standard output, the exit code and the log files left on disk. The
 * child's body returns its verdict as an exit code, because a check that failed inside the child
 * would not reach the parent's test result. Environment changes are made in the child too, so they
 * end with it. Temporary folders belong to the parent and outlive the child, so its files can be
 * read afterwards.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/Logging.h"

namespace fs = std::filesystem;

namespace {

// The loggers are process-wide and initLogging keeps its first file logger, so each scenario
// runs in a child process of its own; its standard output comes back as text.
struct ChildResult {
    // Stays -1 when no pipe could be made, and is set to -1 when the child ended by a signal. A
    // normal exit gives 0 to 255, so the two can't be confused.
    int exitCode = -1;
    std::string out;
};

// Forks, points the child's standard output at a pipe, runs the body there and gathers everything
// written until the pipe closes.
ChildResult runInChild(const std::function<int()>& body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    // Text still buffered at the fork would exist in both processes, and the child's own flush
    // would then send it into the captured output.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDOUT_FILENO);
        const int code = body();
        std::fflush(stdout);
        // Leaves without running the exit handlers and static destructors inherited from the test
        // program. It need not flush stdio, hence the explicit flush before it.
        _exit(code);
    }
    // The read loop ends only when no write end is open any more; with this one left open the
    // parent would wait forever.
    close(pipeFds[1]);
    ChildResult result;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) result.out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waits only after the pipe has been drained: a child with more output than the pipe holds
    // blocks until someone reads, so waiting first could leave both processes stuck.
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id keeps parallel test runs apart, and leftovers of the same name are cleared first.
// The child leaves through _exit, so only the parent's destructor removes the folder.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& name) {
        path = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// Moves on by one character per hit, so overlapping matches count: "aa" occurs twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// The whole line of `text` that contains `needle`, or "" when none does.
std::string lineWith(const std::string& text, const std::string& needle) {
    const auto at = text.find(needle);
    if (at == std::string::npos) return {};
    // For "a\nbc\nd" and needle "c" the hit is at 3, the line breaks are at 1 and 4, and the
    // result is the two characters from 2, "bc". A missing break on either side means the start or
    // end of the text.
    const auto start = text.rfind('\n', at);
    const auto end = text.find('\n', at);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       (end == std::string::npos ? text.size() : end) - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

TEST(Logging, BeforeGlobalSetupOnlyInfoAndAboveWithVersionZero) {
    auto r = runInChild([] {
        quarn::logTrace("trace {}", 1);
        quarn::logDebug("debug line");
        quarn::logInfo("info {} {}", "x", 2);
        return 0;
    });
    EXPECT_EQ(r.out.find("trace"), std::string::npos);
    EXPECT_EQ(r.out.find("debug line"), std::string::npos);
    EXPECT_NE(r.out.find("[console] [info] [0.0.0] ["), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("] info x 2"), std::string::npos) << r.out;
}

TEST(Logging, PrefixBracesAndLevelMapping) {
    auto r = runInChild([] {
        // Debug lines are dropped by default, and the lines with levels 7 and 1 are both expected
        // as debug.
        quarn::logging_detail::mainLogger()->set_level(spdlog::level::trace);
        // Without arguments the text isn't treated as a format string, so its braces survive.
        quarn::logInfo("braces {} stay");
        quarn::logWithPrefix(quarn::logging_detail::mainLogger(), 7, "level seven {}", true);
        quarn::logWithPrefix(quarn::logging_detail::mainLogger(), 1, "level one");
        quarn::logError("{}", "an error text");
        quarn::logInfo("types {} {} {} {}", static_cast<std::int16_t>(-3), 4.5f, std::string("s"),
                       std::vector<std::int64_t>{1, 3});
        quarn::logInfo("too few {} {}", 1);  // spdlog's error handler reports it; the caller goes on
        quarn::logInfo("after the bad line");
        return 0;
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("] after the bad line"), std::string::npos) << r.out;
    // Each line carries its own level and the prefix before the caller's text.
    EXPECT_NE(lineWith(r.out, "] braces {} stay").find("[info] [0.0.0] ["), std::string::npos) << r.out;
    EXPECT_NE(lineWith(r.out, "] level seven true").find("[debug] [0.0.0] ["), std::string::npos) << r.out;
    EXPECT_NE(lineWith(r.out, "] level one").find("[debug] [0.0.0] ["), std::string::npos) << r.out;
    EXPECT_NE(lineWith(r.out, "] an error text").find("[error] [0.0.0] ["), std::string::npos) << r.out;
    // The list formatter puts a separator after every element, the last included.
    EXPECT_NE(r.out.find("types -3 4.5 s (1, 3, )"), std::string::npos) << r.out;
}

TEST(Logging, FileLoggingDuringAndAfterGlobalSetup) {
    TempFolder folder("velmora-log");
    const fs::path appData = folder.path / "d\xc3\xa9j\xc3\xa0";  // a non-ASCII folder name
    const fs::path file = appData / "quarn-plugins" / "Velmora" / "logfile.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "an earlier session\n";
    auto r = runInChild([&] {
        setenv("LOCALAPPDATA", appData.c_str(), 1);
        quarn::initLogging(L"Velmora", 1, 5, 4);
        // Logged before any level is set, so it shows that initLogging itself lets trace lines
        // through. setLogLevels then cuts them off, and the second initLogging opens the way
        // again.
        quarn::logTrace("during setup {}", 1);
        quarn::setLogLevels(quarn::logLevelWarn);
        quarn::logTrace("after setup trace");
        quarn::logError("after setup error");
        quarn::initLogging(L"Velmora", 1, 5, 4);  // a second Global Setup keeps the file logger
        quarn::logTrace("second setup trace");
        // Whether file logging is on is known only inside the child, so the exit code carries it
        // out.
        return quarn::fileLoggingOn() ? 0 : 1;
    });
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(file.string()), std::string::npos) << r.out;
    const std::string logged = readFile(file);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // check.
    EXPECT_EQ(logged.rfind("an earlier session\n", 0), 0u) << "the file is appended to, not rotated";
    EXPECT_NE(logged.find("[file_logger] [trace] [1.5.4] ["), std::string::npos) << logged;
    EXPECT_NE(logged.find("] during setup 1"), std::string::npos);
    EXPECT_EQ(logged.find("after setup trace"), std::string::npos);
    EXPECT_NE(logged.find("[file_logger] [error] [1.5.4]"), std::string::npos);
    EXPECT_NE(logged.find("second setup trace"), std::string::npos);
    EXPECT_NE(r.out.find("] during setup 1"), std::string::npos);
    EXPECT_EQ(r.out.find("after setup trace"), std::string::npos);
    EXPECT_NE(r.out.find("after setup error"), std::string::npos);
}

TEST(Logging, RotatesAt524288BytesIntoTwoOlderFiles) {
    TempFolder folder("velmora-rotate");
    const fs::path dir = folder.path / "quarn-plugins" / "Velmora";
    auto r = runInChild([&] {
        setenv("LOCALAPPDATA", folder.path.c_str(), 1);
        quarn::initLogging(L"Velmora", 1, 5, 4);
        quarn::setLogLevels(quarn::logLevelErr);  // keep the console quiet
        const std::string filler(200, 'x');
        for (int i = 0; i < 9000; ++i) quarn::logError("line {} {}", i, filler);
        return 0;
    });
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(fs::exists(dir / "logfile.txt"));
    ASSERT_TRUE(fs::exists(dir / "logfile.1.txt"));
    ASSERT_TRUE(fs::exists(dir / "logfile.2.txt"));
    // Together with the checks above: one current file and two older ones, never a third.
    EXPECT_FALSE(fs::exists(dir / "logfile.3.txt"));
    EXPECT_LE(fs::file_size(dir / "logfile.1.txt"), 524288u);
    // 9000 lines of about 280 bytes fill almost five files: the oldest were dropped.
    const std::string oldest = readFile(dir / "logfile.2.txt");
    EXPECT_EQ(oldest.find("] line 0 "), std::string::npos);
    EXPECT_NE(readFile(dir / "logfile.txt").find("] line 8999 "), std::string::npos);
    // As many line ends as prefixes means that no line was split between two files by the
    // rotation.
    EXPECT_EQ(count(oldest, "\n"), count(oldest, "[file_logger] [error]"));
}

TEST(Logging, AFolderThatCannotBeCreatedLeavesTheConsoleOnly) {
    TempFolder folder("velmora-nolog");
    // A regular file where a folder is needed makes creation fail whatever the user's permissions,
    // even for root.
    const fs::path blocker = folder.path / "file";
    std::ofstream(blocker) << "not a folder";
    auto r = runInChild([&] {
        setenv("LOCALAPPDATA", blocker.c_str(), 1);
        quarn::initLogging(L"Velmora", 1, 5, 4);
        quarn::logError("still on the console");
        // Reversed compared with the file logging test: here 0 means that file logging stayed off.
        return quarn::fileLoggingOn() ? 1 : 0;
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Log init failed: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("still on the console"), std::string::npos);
}

TEST(Logging, NoPerUserFolderLeavesFileLoggingOff) {
    auto r = runInChild([] {
        unsetenv("LOCALAPPDATA");
        unsetenv("XDG_STATE_HOME");
        unsetenv("HOME");
        quarn::initLogging(L"Velmora", 1, 5, 4);
        return quarn::fileLoggingOn() ? 1 : 0;
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Log init failed: "), std::string::npos) << r.out;
}
