/*
 * Holds the texts the test effect shows or throws and the one set of knobs it shares with the
 * tests.
 */
#include "TestKnobs.h"

namespace aehosttest {

// Entry n is the Action with value n, counting from 1, so both lists must change together.
const char* const actionChoices =
    "Identity|Half|Copy Input|Cancel|Out Of Memory|Message|Long Message|Plain Failure|Bad Variant|Host Code|"
    "Unknown Throw|Layer Param|Empty Tensor|Small Tensor|Collect Masks|Node Hashes";

// The percent sign reveals a caller that uses the text as a printf format.
const char* const messageText = "The test effect has a message for you: 100% of it.";

// 30 tens of characters.
const char* const longMessageText =
    "0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEFGHIJ"
    "0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEFGHIJ"
    "0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEFGHIJ"
    "0123456789abcdefghijABCDEFGHIJ";

Knobs& knobs() {
    // One object for the whole process: a test's settings stay until they are changed.
    static Knobs k;
    return k;
}

}  // namespace aehosttest
