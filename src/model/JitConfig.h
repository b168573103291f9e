#pragma once

namespace quarn {

// Sets TorchScript's process-wide executor: fusion (dynamic, 1) then (static, 1), graph
// optimisation off. Called at the start of every render.
void configureJit();

}  // namespace quarn
