#include "host/cli/SequenceRange.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "host/cli/CliError.h"
#include "host/cli/FramePattern.h"
#include "host/cli/PathText.h"
#include "platform/os/RegularFile.h"

namespace quarn::cli {

namespace {

// The file numbers of a sequence's files on disk: the entries of the folder before the frame
// number whose name is the pattern's name for some number (its own padding, its own text
// after the number), in order. A special file counts: it is refused with its reason when read.
std::set<std::int64_t> fileNumbersOnDisk(const std::string& pattern) {
    const std::string before = textBeforeNumber(pattern);
    const auto slash = before.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : before.substr(0, slash + 1);
    const std::string namePrefix = before.substr(folder.size());
    std::set<std::int64_t> numbers;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, namePrefix.size(), namePrefix) != 0) continue;
        const char* digits = name.data() + namePrefix.size();
        const char* nameEnd = name.data() + name.size();
        std::int64_t number = 0;
        const auto [end, failed] = std::from_chars(digits, nameEnd, number);
        if (failed != std::errc() || end == digits || *digits == '-' || *digits == '+') continue;
        // The entry is the number's file, or the folder it lies in when the number names one.
        const std::string file = framePath(pattern, number);
        const std::string entryPath = folder + name;
        const bool names =
            file == entryPath ||
            (file.size() > entryPath.size() && file.compare(0, entryPath.size(), entryPath) == 0 &&
             file[entryPath.size()] == '/');
        if (names && os::pathKindOf(file) != os::PathKind::missing) numbers.insert(number);
    }
    return numbers;
}

// How many files from `start` on are there without a gap, at most `most`.
std::int64_t runLength(const std::set<std::int64_t>& numbers, std::int64_t start,
                       std::int64_t most) {
    std::int64_t length = 0;
    for (auto at = numbers.find(start);
         at != numbers.end() && length < most && *at == start + length; ++at)
        ++length;
    return length;
}

}  // namespace

SequenceRange sequenceRange(const std::vector<std::string>& patterns,
                            std::optional<std::int64_t> start, int lastFrame) {
    std::vector<std::set<std::int64_t>> numbers;
    for (const auto& pattern : patterns) numbers.push_back(fileNumbersOnDisk(pattern));
    SequenceRange range;
    if (start) {
        range.start = *start;
    } else if (numbers.front().empty()) {
        throw usageError(fmt::format("cannot read the sequence {}: none of its files is there",
                                     pathText(patterns.front())));
    } else {
        range.start = *numbers.front().begin();
    }
    // File numbers stay within 64 bits, frames within the composition's clock.
    const std::int64_t roomAfterStart = std::numeric_limits<std::int64_t>::max() - range.start;
    const std::int64_t most =
        roomAfterStart < lastFrame ? roomAfterStart + 1 : std::int64_t{lastFrame} + 1;
    std::int64_t count = most;
    for (const auto& files : numbers) count = std::min(count, runLength(files, range.start, most));
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (count == 0 && runLength(numbers[i], range.start, most) == 0) {
            const std::string origin =
                start
                    ? fmt::format("from --start {}", range.start)
                    : fmt::format("whose frame 0 is file {}, the first of {}; --start sets another",
                                  range.start, pathText(patterns.front()));
            throw usageError(
                fmt::format("cannot read image {}: no such file (frame 0 of the "
                            "sequence {} {})",
                            pathText(framePath(patterns[i], range.start)),
                            pathText(patterns[i]), origin));
        }
        // A sequence that ends the frames at a gap, with files after it.
        const std::int64_t missing = range.start + count;
        if (runLength(numbers[i], range.start, most) == count && count < most &&
            numbers[i].upper_bound(missing) != numbers[i].end()) {
            range.warnings.push_back(fmt::format(
                "{} is missing, so the frames end at frame {} (file {}), though {} has files "
                "after it",
                pathText(framePath(patterns[i], missing)), count - 1, missing - 1,
                pathText(patterns[i])));
        }
    }
    range.frames = {0, static_cast<int>(count - 1)};
    return range;
}

}  // namespace quarn::cli
