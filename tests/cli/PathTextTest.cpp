#include <gtest/gtest.h>

#include <string>

#include "host/cli/PathText.h"

namespace quarn::cli {
namespace {

TEST(PathText, ControlCharactersAndStrayBytesAreEscapedAndTheRestKept) {
    const struct {
        std::string path;
        std::string printed;
    } cases[] = {
        {"out/frame-0001.png", "out/frame-0001.png"},
        {"two\nlines.png", "two\\nlines.png"},
        {"tab\there\r.png", "tab\\there\\r.png"},
        {"\x1b[31mred.png", "\\x1b[31mred.png"},
        {std::string("nul\0.png", 8), "nul\\x00.png"},
        {"del\x7f.png", "del\\x7f.png"},
        {"a\\nb.png", "a\\\\nb.png"},  // a backslash and an n, not a newline
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\x9e.png",
         "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\x9e.png"},
        {"csi\xc2\x9b"
         "2J.png",
         "csi\\u009b2J.png"},  // C1 control in UTF-8
        {"nbsp\xc2\xa0.png", "nbsp\xc2\xa0.png"},
        {"latin1\xe9.png", "latin1\\xe9.png"},              // not UTF-8
        {"cut\xe6\x97", "cut\\xe6\\x97"},                   // a sequence cut short
        {"long\xc0\xaf.png", "long\\xc0\\xaf.png"},         // an overlong '/'
        {"sur\xed\xa0\x80.png", "sur\\xed\\xa0\\x80.png"},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(pathText(c.path), c.printed) << c.printed;
}

}  // namespace
}  // namespace quarn::cli
