#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "common/Exceptions.h"
#include "common/Failure.h"
#include "support/LogCapture.h"

namespace {

// The err line of each call, and that what is thrown is a plain std::exception (no framework
// exception that the dispatcher would treat differently).
TEST(FailWith, OneErrLineFormattedAsTheLogFacadeDoesThenAPlainException) {
    struct Case {
        const char* name;
        void (*fail)();
        const char* line;
    };
    const Case cases[] = {
        {"arguments", [] { quarn::failWith("band {} of {}", 3, std::string("x")); }, "band 3 of x"},
        {"no arguments: braces stay", [] { quarn::failWith("dims {} don't match"); }, "dims {} don't match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quarn::testing::LogCapture log;
        bool plain = false;
        try {
            c.fail();
        } catch (const quarn::PFInterruptCancelException&) {
        } catch (const quarn::PFOutOfMemoryException&) {
        } catch (const MessageToUserException&) {
        } catch (const std::exception&) {
            plain = true;
        }
        EXPECT_TRUE(plain);
        EXPECT_EQ(log.lines(spdlog::level::err), std::vector<std::string>{c.line});
    }
}

}  // namespace
