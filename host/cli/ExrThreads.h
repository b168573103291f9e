#pragma once

namespace quarn::cli {

// The threads OpenEXR compresses and decompresses an EXR file's blocks of lines on, for every
// EXR file the renderer reads or writes (OpenCV's codec runs on OpenEXR's process-wide pool and
// leaves it at none: one 1920 x 1080 float frame then takes about 0.4 s to write). The files are
// the same bytes whatever the count.
void setExrThreads(int threads);

}  // namespace quarn::cli
