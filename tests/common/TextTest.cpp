/*
 * Checks the text helpers: removing folder paths from messages, and converting between narrow
 * UTF-8 and wide strings. Path scrubbing is tested against fixed cases, against a regular
 * expression as reference and on a very long line. The conversions are tested for capacity limits
 * and malformed bytes.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "common/Text.h"
#include "platform/os/TextEncoding.h"

TEST(ScrubPaths, RemovesTheFolderPartOfEachLine) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Everything up to the last separator of a line goes, not just the path, so "open " disappears
    // too. Both kinds of slash count, and each line is handled on its own.
    const Case cases[] = {
        {"C:\\models\\abc.bin not found", "<> abc.bin not found"},
        {"open /tmp/a/b failed", "<> b failed"},
        {"x /a/b\ny C:\\d\\e", "<> b\n<> e"},
        {"no separator here", "no separator here"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(quarn::scrubPaths(c.in), c.out) << c.in;
}

TEST(ScrubPaths, AgreesWithTheRegularExpressionOnEveryLineShape) {
    // The oracle is the pattern itself, run by std::regex on texts short enough for it.
    const std::regex folderPart("(.*[\\\\/])(?!.*[\\\\/])", std::regex::ECMAScript);
    // The dot of the pattern matches neither \r nor \n, so both have to end a line for the helper
    // as well.
    const char* const texts[] = {
        "a/b/c",     "/",        "x/",        "//",          "a\\b/c\\d e", "\nx/y\n",
        "a/b\r\nc/d", "a/b\rc",    "no/\n\nend", "tail\nnone/", "a b c",          "\r\n",
    };
    for (const char* text : texts) EXPECT_EQ(quarn::scrubPaths(text), std::regex_replace(text, folderPart, "<> ")) << text;
}

TEST(ScrubPaths, ALongLineDoesNotExhaustTheStack) {
    // std::regex overflowed an 8 MB stack from about 30000 characters on one line.
    const std::string tail(200000, 'x');
    EXPECT_EQ(quarn::scrubPaths("failed in /models/" + tail), "<> " + tail);
}

TEST(WideToNarrow, ConvertsAndKeepsEmpty) {
    EXPECT_EQ(quarn::wideToNarrow(L""), "");
    EXPECT_EQ(quarn::wideToNarrow(L"C:/plug-ins/Velmora"), "C:/plug-ins/Velmora");
    EXPECT_EQ(quarn::wideToNarrow(L"caf\u00e9"), "caf\xc3\xa9");
}

TEST(CopyNarrowToWide, StopsAtTheBufferCapacity) {
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    // The capacity includes the terminator: 5 leaves room for "a bu", and the element after it
    // must stay untouched.
    quarn::copyNarrowToWide("a bubble pattern", buffer, 5);
    EXPECT_EQ(std::wstring(buffer), L"a bu");
    EXPECT_EQ(buffer[5], L'#');

    quarn::copyNarrowToWide("abc", buffer, 8);
    EXPECT_EQ(std::wstring(buffer), L"abc");
}

TEST(TextEncoding, Utf8RoundTripAndInvalidBytes) {
    const std::wstring wide = L"\u00e9\u4e2d\U0001F600x";
    EXPECT_EQ(quarn::os::wideFromNarrow(quarn::os::narrowFromWide(wide)), wide);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(quarn::os::wideFromNarrow("a\xff" "b"), L"a\uFFFDb");
    // The first two bytes of a three-byte character give one replacement character, not one per
    // byte.
    EXPECT_EQ(quarn::os::wideFromNarrow("\xe4\xb8"), L"\uFFFD");
}
