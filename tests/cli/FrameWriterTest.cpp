#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CliProcess.h"
#include "host/cli/CliError.h"
#include "host/cli/FrameWriter.h"

namespace quarn::cli {
namespace {

class FrameFiles : public ::testing::Test {
protected:
    testing::ScratchDir folder{"frame-writer"};
    std::string file(int frame) const { return folder.file("f-" + std::to_string(frame) + ".png"); }
};

host::Image grey(float value) { return host::Image::filled(4, 3, {1.0f, value, value, value}); }

// Files are named in frame order and each holds its own frame, written by one thread or by
// several; by one, a file is named when the next call takes it up.
TEST_F(FrameFiles, EachFileIsNamedByTheNextCallInFrameOrder) {
    for (const int writers : {1, 3}) {
        SCOPED_TRACE(writers);
        std::vector<std::pair<int, std::string>> named;
        FrameWriter writer(
            [&](int frame, const std::string& path) { named.emplace_back(frame, path); }, writers);
        writer.write(0, file(0), grey(0.0f), 8);
        if (writers == 1) {
            EXPECT_TRUE(named.empty());
        }
        writer.write(1, file(1), grey(0.5f), 8);
        if (writers == 1) {
            ASSERT_EQ(named.size(), 1u);
        }
        writer.write(2, file(2), grey(1.0f), 16);
        writer.finish();
        writer.finish();  // nothing left to take up
        const std::vector<std::pair<int, std::string>> expected{
            {0, file(0)}, {1, file(1)}, {2, file(2)}};
        EXPECT_EQ(named, expected);
        EXPECT_EQ(cv::imread(file(1), cv::IMREAD_UNCHANGED).at<cv::Vec4b>(2, 3),
                  cv::Vec4b(128, 128, 128, 255));
        EXPECT_EQ(cv::imread(file(2), cv::IMREAD_UNCHANGED).at<cv::Vec4w>(0, 0),
                  cv::Vec4w(65535, 65535, 65535, 65535));
    }
}

// A file whose folder check fails is refused at once, and nothing is started; the files before
// it are taken up first.
TEST_F(FrameFiles, AFileThatCannotBeMadeIsRefusedWhenHandedOver) {
    std::filesystem::create_directories(file(2));  // a folder where the file should go
    for (const int writers : {1, 3}) {
        SCOPED_TRACE(writers);
        std::vector<int> named;
        FrameWriter writer([&](int frame, const std::string&) { named.push_back(frame); }, writers);
        writer.write(0, file(0), grey(0.5f), 8);
        writer.write(1, file(1), grey(0.5f), 8);
        try {
            writer.write(2, file(2), grey(0.5f), 8);
            FAIL() << "no failure";
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), exitFailure);
            EXPECT_EQ(std::string(e.what()), "cannot write " + file(2) + ": it is a folder");
        }
        EXPECT_EQ(named, (std::vector<int>{0, 1}));
        writer.finish();
        EXPECT_EQ(named, (std::vector<int>{0, 1}));
    }
}

// With one writer, a file that fails while it is written is thrown by the next call, which then
// writes nothing.
TEST_F(FrameFiles, AFailureWhileWritingIsThrownByTheNextCall) {
    std::vector<int> named;
    FrameWriter writer([&](int frame, const std::string&) { named.push_back(frame); }, 1);
    writer.write(0, file(0), host::Image(0, 0), 8);  // no picture: PNG encoding refuses it
    EXPECT_THROW(writer.write(1, file(1), grey(0.5f), 8), CliError);
    writer.finish();
    EXPECT_TRUE(named.empty());
    EXPECT_FALSE(std::filesystem::exists(file(1)));
}

// Files the test makes instead of the encoder, each as its frame says: a held frame's file waits
// until the test lets it go, a failing frame's file throws "frame N failed".
class FakeFiles {
public:
    FakeFiles(std::set<int> held, std::set<int> failing)
        : held_(std::move(held)), failing_(std::move(failing)) {}

    FrameWriter::WriteFile writeFile() {
        return [this](const std::string& path, const host::FrameOutput&, int) {
            make(std::stoi(std::filesystem::path(path).stem().string().substr(2)));
        };
    }
    void let(int frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.erase(frame);
        changed_.notify_all();
    }
    // Until the files of these frames were made or failed.
    void awaitEnded(const std::set<int>& frames) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] {
            for (const int frame : frames)
                if (!ended_.count(frame)) return false;
            return true;
        });
    }
    std::vector<int> made() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return {made_.begin(), made_.end()};
    }

private:
    void make(int frame) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !held_.count(frame); });
        ended_.insert(frame);
        changed_.notify_all();
        if (failing_.count(frame))
            throw std::runtime_error("frame " + std::to_string(frame) + " failed");
        made_.insert(frame);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<int> held_;
    const std::set<int> failing_;
    std::set<int> ended_;
    std::set<int> made_;
};

// Later files written first are named only after the files before them, in frame order.
TEST_F(FrameFiles, FilesWrittenOutOfOrderAreNamedInFrameOrder) {
    FakeFiles files({0}, {});
    std::vector<int> named;
    FrameWriter writer([&](int frame, const std::string&) { named.push_back(frame); }, 3,
                       files.writeFile());
    for (int frame = 0; frame < 3; ++frame) writer.write(frame, file(frame), grey(0.5f), 8);
    files.awaitEnded({1, 2});
    writer.takeUp();
    EXPECT_TRUE(named.empty());  // frame 0 is still being written
    files.let(0);
    writer.write(3, file(3), grey(0.5f), 8);
    writer.finish();
    EXPECT_EQ(named, (std::vector<int>{0, 1, 2, 3}));
}

// Frame 1 fails after frame 3 did, while other files are in flight, and the clip goes on as the
// render loop does: handing over until a call throws, then finishing. Whichever call throws,
// frame 1's failure is thrown once, and exactly the files made are named, in frame order.
TEST_F(FrameFiles, TheFirstFailureInFrameOrderIsThrownOnceAndEveryFileMadeIsNamed) {
    FakeFiles files({1}, {1, 3});
    std::vector<int> named;
    std::vector<std::string> thrown;
    const auto attempt = [&](auto&& call) {
        try {
            call();
            return true;
        } catch (const std::runtime_error& e) {
            thrown.emplace_back(e.what());
            return false;
        }
    };
    {
        FrameWriter writer([&](int frame, const std::string&) { named.push_back(frame); }, 4,
                           files.writeFile());
        for (int frame = 0; frame < 4; ++frame) writer.write(frame, file(frame), grey(0.5f), 8);
        files.awaitEnded({0, 2, 3});
        files.let(1);
        for (int frame = 4; frame < 8; ++frame) {
            if (!attempt([&] { writer.write(frame, file(frame), grey(0.5f), 8); })) break;
        }
        attempt([&] { writer.finish(); });
        attempt([&] { writer.finish(); });
    }
    EXPECT_EQ(thrown, std::vector<std::string>{"frame 1 failed"});
    EXPECT_EQ(named, files.made());
    ASSERT_GE(named.size(), 2u);
    EXPECT_EQ(std::vector<int>(named.begin(), named.begin() + 2), (std::vector<int>{0, 2}));
}

// The files handed over are all made before the writer is gone; none is named then.
TEST_F(FrameFiles, TheWriterWaitsForEveryFileHandedOverWhenItGoes) {
    FakeFiles files({0, 1, 2}, {});
    std::vector<int> named;
    std::thread letGo;
    {
        FrameWriter writer([&](int frame, const std::string&) { named.push_back(frame); }, 3,
                           files.writeFile());
        for (int frame = 0; frame < 3; ++frame) writer.write(frame, file(frame), grey(0.5f), 8);
        letGo = std::thread([&] {
            // Later than the writer's end, mostly: then only a writer that waits makes them all.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (int frame = 0; frame < 3; ++frame) files.let(frame);
        });
    }
    letGo.join();
    EXPECT_EQ(files.made(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(named.empty());
}

}  // namespace
}  // namespace quarn::cli
