/*
 * Copies each stored definition and lists pointers to the copies, ending with a null.
 */
#include "host/session/ParamArray.h"

namespace quarn::host {

ParamArray::ParamArray(const ParamStore& store) {
    defs_.reserve(static_cast<std::size_t>(store.count()));
    for (A_long i = 0; i < store.count(); ++i) defs_.push_back(store.def(i));
    // Only now, since growing defs_ would move its elements.
    for (PF_ParamDef& def : defs_) pointers_.push_back(&def);
    pointers_.push_back(nullptr);
}

}  // namespace quarn::host
