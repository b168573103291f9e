#pragma once
#include <mutex>

namespace quarn {

// LibTorch's global generators are seeded and then drawn from in separate steps; every code path
// that seeds and then draws (rand, a seeded model run) holds this lock across both, so another
// thread cannot reseed in between. Recursive, so a holder may call rand.
std::recursive_mutex& randomGeneratorMutex();

}  // namespace quarn
