#pragma once

namespace quarn {

// Loads a torchtext library, whose TorchScript classes and operators register themselves as it
// loads, so that models embedding them can be parsed. Looks at the build's setting first, then
// for libtorchtext.so beside the module. Without one it logs and goes on: only such models then
// fail, with the loader's usual message. Loads at most once; returns whether one is loaded.
bool loadTorchText();

}  // namespace quarn
