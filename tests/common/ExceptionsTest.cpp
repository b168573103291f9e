/*
 * Throws the project's exceptions through nested and ordered handlers and checks which handler
 * takes them and what they still carry.
 */
#include <gtest/gtest.h>

#include "common/Exceptions.h"

namespace {
const char* const userText = "model file missing";
}

TEST(Exceptions, UserTextKeepsItsPointerThroughACopiedRethrow) {
    const char* seen = nullptr;
    try {
        try {
            throw MessageToUserException(userText);
        } catch (const MessageToUserException& e) {
            // Throws a new object copied from the caught one, which a bare rethrow would not do.
            throw MessageToUserException(e);
        }
    } catch (const quarn::PFInterruptCancelException&) {
        FAIL();
    } catch (const MessageToUserException& e) {
        seen = e.userText;
        // The user text never leaks through what(): handlers of std::exception show their own.
        EXPECT_STREQ(e.what(), std::exception().what());
    }
    // Compares addresses, not characters: the copy must carry the very same pointer.
    EXPECT_EQ(seen, userText);
}

TEST(Exceptions, CancelIsCaughtAsItsOwnTypeBeforeStdException) {
    int which = 0;
    try {
        throw quarn::PFInterruptCancelException();
    } catch (const quarn::PFOutOfMemoryException&) {
        which = 1;
    } catch (const quarn::PFInterruptCancelException&) {
        which = 2;
    } catch (const std::exception&) {
        // Stands last because handlers are tried in order and a base class handler would take
        // derived types first.
        which = 3;
    }
    EXPECT_EQ(which, 2);
}
