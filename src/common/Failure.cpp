#include "common/Failure.h"

#include <exception>

#include "common/Logging.h"

namespace quarn {

void failWith(const char* reason) {
    logError("{}", reason);
    throw std::exception();
}

}  // namespace quarn
