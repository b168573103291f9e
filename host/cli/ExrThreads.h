#pragma once

namespace quarn::cli {

// The threads EXR files are compressed on in a render of `frames` frames at LibTorch's
// `threads`: as many as `threads`, and never fewer than the files written at once (see
// writerThreads). The writers share OpenEXR's one pool and wait for its threads, so a pool
// smaller than the writers compresses fewer files at once than the writers would on their own
// threads without one, and a clip takes longer at two threads than at one. To measure it: time
// `velmora render --size 1920x1080 --frames 0-29 --depth 32 --out f-##.exr` at --threads 1, 2,
// 4 and 8.
int exrThreads(int threads, int frames);

// The threads OpenEXR compresses and decompresses an EXR file's blocks of lines on, for every
// EXR file the renderer reads or writes (OpenCV's codec runs on OpenEXR's process-wide pool and
// leaves it at none, which compresses a float frame's blocks one after another on the writer's
// own thread; time a clip as exrThreads says to see it). The files are the same bytes whatever
// the count.
void setExrThreads(int threads);

}  // namespace quarn::cli
