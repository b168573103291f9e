#include "common/JitterTables.h"

#include <stdexcept>

#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

constexpr std::array<JitterTable, 4> radicalInverseTables = {
    generateJitterTable(2), generateJitterTable(3), generateJitterTable(5), generateJitterTable(7)};

double radicalInverse(std::uint32_t base, std::int32_t index) {
    int table = 0;
    switch (base) {
        case 2: table = 0; break;
        case 3: table = 1; break;
        case 5: table = 2; break;
        case 7: table = 3; break;
        default: throw std::invalid_argument("not implemented");
    }
    if (index < 0 || index >= jitterTableSize) {
        failWith("jitter index {} outside the tables", index);
    }
    return radicalInverseTables[table][static_cast<std::size_t>(index)];
}

}  // namespace quarn
