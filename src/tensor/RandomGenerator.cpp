/*
 * One process-wide mutex, built thread-safely on the first call.
 */
#include "tensor/RandomGenerator.h"

namespace quarn {

std::recursive_mutex& randomGeneratorMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace quarn
