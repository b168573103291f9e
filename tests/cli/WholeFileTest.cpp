// Output files are whole or absent whichever call of their writing fails, and the list of files
// written is what is on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "CliProcess.h"
#include "host/cli/CliError.h"
#include "host/cli/FrameWriter.h"
#include "host/cli/OutputFiles.h"
#include "host/cli/WholeFile.h"

namespace quarn::cli {
namespace {

enum class Step { open, write, flush, close, rename };

// The system's own calls, except that one step of writing the files whose name holds `name`
// fails with `error`, as a full or failing disk has it: a write that fails has written part of
// its bytes, a close that fails has closed the file.
class FailingFiles : public FileLayer {
public:
    FailingFiles(std::string name, Step step, int error)
        : name_(std::move(name)), step_(step), error_(error) {}

    int open(const char* path, int flags, mode_t mode) override {
        const bool chosen = (flags & O_CREAT) && std::string(path).find(name_) != std::string::npos;
        if (chosen && step_ == Step::open) return failed();
        const int fd = FileLayer::open(path, flags, mode);
        if (chosen && fd >= 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            chosen_.insert(fd);
        }
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (!fails(fd, Step::write)) return FileLayer::write(fd, data, size);
        (void)FileLayer::write(fd, data, size / 2);
        return failed();
    }
    int flush(int fd) override { return fails(fd, Step::flush) ? failed() : FileLayer::flush(fd); }
    int close(int fd) override {
        const bool fail = fails(fd, Step::close);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            chosen_.erase(fd);
        }
        const int closed = FileLayer::close(fd);
        return fail ? failed() : closed;
    }
    int rename(const char* from, const char* to) override {
        if (step_ == Step::rename && std::string(from).find(name_) != std::string::npos)
            return failed();
        return FileLayer::rename(from, to);
    }

private:
    bool fails(int fd, Step step) {
        std::lock_guard<std::mutex> lock(mutex_);
        return step_ == step && chosen_.count(fd) > 0;
    }
    int failed() const {
        errno = error_;
        return -1;
    }

    const std::string name_;
    const Step step_;
    const int error_;
    std::mutex mutex_;
    std::set<int> chosen_;
};

std::string reason(int error) { return std::generic_category().message(error); }

// A clip of six frames on three writers, driven as the renderer drives it, where frame 3's
// file fails at each step of its writing, in every format: the failure names the file and the
// system's reason, once; the files named are exactly the files in the folder, each whole; no
// temporary is left.
TEST(WholeFiles, WhereverAFileFailsTheListAndTheDiskAgree) {
    const struct {
        const char* extension;
        int depth;
    } formats[] = {{"png", 8}, {"exr", 32}, {"tif", 32}};
    const struct {
        Step step;
        int error;
    } failures[] = {{Step::open, ENOSPC},
                    {Step::write, ENOSPC},
                    {Step::flush, EIO},
                    {Step::close, EDQUOT},
                    {Step::rename, EACCES}};
    for (const auto& format : formats) {
        for (const auto& failure : failures) {
            SCOPED_TRACE(::testing::Message()
                         << format.extension << " step " << static_cast<int>(failure.step));
            testing::ScratchDir dir("whole-files");
            const auto file = [&](int frame) {
                return dir.file("f-" + std::to_string(frame) + "." + format.extension);
            };
            FailingFiles files("f-3." + std::string(format.extension), failure.step, failure.error);
            std::vector<std::string> named;
            std::vector<std::string> thrown;
            {
                FrameWriter writer(
                    [&](int, const std::string& path) {
                        named.push_back(std::filesystem::path(path).filename().string());
                    },
                    3,
                    [&](const std::string& path, const host::FrameOutput& picture, int depth) {
                        writeFrameFile(path, *picture, depth, files);
                    });
                try {
                    for (int frame = 0; frame < 6; ++frame)
                        writer.write(frame, file(frame),
                                     host::Image::filled(40, 37, {1.0f, frame / 8.0f, 0.5f, 2.0f}),
                                     format.depth);
                    writer.finish();
                } catch (const CliError& e) {
                    thrown.emplace_back(e.what());
                    writer.finish();  // the files in flight, named
                }
            }
            EXPECT_EQ(thrown, std::vector<std::string>{"cannot write " + file(3) + ": " +
                                                       reason(failure.error)});
            std::sort(named.begin(), named.end());
            EXPECT_EQ(named, testing::namesIn(dir.path()));  // nothing else, no temporary
            EXPECT_FALSE(std::filesystem::exists(file(3)));
            ASSERT_GE(named.size(), 3u);
            for (const auto& name : named) {
                const cv::Mat back = cv::imread(dir.file(name), cv::IMREAD_UNCHANGED);
                EXPECT_EQ(back.size(), cv::Size(40, 37)) << name;
            }
        }
    }
}

// What stood at the name stays as it was when its new file fails; a file written over keeps
// its permissions.
TEST(WholeFiles, AFailedFileLeavesTheOldOneAsItWas) {
    testing::ScratchDir dir("whole-old");
    const std::string path = dir.file("frame.png");
    std::ofstream(path) << "the frame of an earlier render";
    ::chmod(path.c_str(), 0640);
    FailingFiles full("frame.png", Step::write, ENOSPC);
    try {
        writeWholeFile(path, std::vector<unsigned char>(100000, 7), full);
        ADD_FAILURE() << "no failure";
    } catch (const CliError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": No space left on device");
        EXPECT_EQ(e.exitCode(), exitFailure);
    }
    EXPECT_EQ(testing::bytesOf(path), "the frame of an earlier render");
    EXPECT_EQ(testing::namesIn(dir.path()), std::vector<std::string>{"frame.png"});

    writeWholeFile(path, {'n', 'e', 'w'});
    EXPECT_EQ(testing::bytesOf(path), "new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(testing::namesIn(dir.path()), std::vector<std::string>{"frame.png"});
}

// A symbolic link stays a link and its target is written, as ffmpeg and oiiotool do: a
// relative link from its own folder, a chain of links, a link to a file not made yet. A loop
// of links is refused with the system's reason.
TEST(WholeFiles, ALinkStaysAndItsTargetIsWritten) {
    testing::ScratchDir dir("whole-links");
    const auto& root = dir.path();
    std::filesystem::create_directories(root / "shots" / "real");
    std::ofstream(root / "shots" / "real" / "target.png") << "old";
    std::filesystem::create_symlink("real/target.png", root / "shots" / "o.png");
    std::filesystem::create_symlink("shots/o.png", root / "chain.png");
    std::filesystem::create_symlink(root / "later.png", root / "absolute.png");
    std::filesystem::create_symlink("loop-b.png", root / "loop-a.png");
    std::filesystem::create_symlink("loop-a.png", root / "loop-b.png");

    writeWholeFile((root / "shots" / "o.png").string(), {'1'});
    EXPECT_EQ(testing::bytesOf((root / "shots" / "real" / "target.png").string()), "1");
    writeWholeFile((root / "chain.png").string(), {'2'});
    EXPECT_EQ(testing::bytesOf((root / "shots" / "real" / "target.png").string()), "2");
    writeWholeFile((root / "absolute.png").string(), {'3'});
    EXPECT_EQ(testing::bytesOf((root / "later.png").string()), "3");
    for (const char* link : {"shots/o.png", "chain.png", "absolute.png"})
        EXPECT_TRUE(std::filesystem::is_symlink(root / link)) << link;
    EXPECT_EQ(testing::namesIn(root / "shots" / "real"), std::vector<std::string>{"target.png"});

    try {
        writeWholeFile((root / "loop-a.png").string(), {'4'});
        ADD_FAILURE() << "no failure";
    } catch (const CliError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write " + (root / "loop-a.png").string() + ": " + reason(ELOOP));
    }
    EXPECT_EQ(testing::namesIn(root),
              (std::vector<std::string>{"absolute.png", "chain.png", "later.png", "loop-a.png",
                                        "loop-b.png", "shots"}));
}

// Names taken by what no file is written over, also behind a link, are named for what they
// are, without opening them: neither a check nor a write waits for a pipe's reader.
TEST(WholeFiles, SpecialFilesAreNamedForWhatTheyAreAndNeverOpened) {
    testing::ScratchDir dir("whole-special");
    const auto& root = dir.path();
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0644), 0);
    std::filesystem::create_directories(root / "folder.png");
    std::filesystem::create_symlink("pipe.png", root / "to-pipe.png");
    std::filesystem::create_symlink("/dev/full", root / "full.png");
    std::ofstream(dir.file("plain.png")) << "a picture";
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"pipe.png", "a named pipe"}, {"to-pipe.png", "a named pipe"},
                 {"folder.png", "a folder"},   {"full.png", "a device"},
                 {"plain.png", nullptr},       {"absent.png", nullptr}};
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        const auto kind = specialFileKind(path);
        EXPECT_EQ(kind.value_or("none"), c.kind ? c.kind : "none") << c.name;
        if (!c.kind) continue;
        const std::string refused = "cannot write " + path + ": it is " + c.kind;
        for (const auto& attempt : {std::function<void()>([&] { checkWritable(path); }),
                                    std::function<void()>([&] { writeWholeFile(path, {'x'}); })}) {
            try {
                attempt();
                ADD_FAILURE() << c.name;
            } catch (const CliError& e) {
                EXPECT_EQ(std::string(e.what()), refused);
            }
        }
    }
    EXPECT_EQ(testing::namesIn(root),
              (std::vector<std::string>{"folder.png", "full.png", "pipe.png", "plain.png",
                                        "to-pipe.png"}));
}

}  // namespace
}  // namespace quarn::cli
