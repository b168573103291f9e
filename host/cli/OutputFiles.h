#pragma once
#include <opencv2/core/mat.hpp>
#include <string>

#include "host/cli/FileLayer.h"
#include "host/cli/FrameRange.h"
#include "host/pixels/Image.h"

namespace quarn::cli {

// Before anything renders: refuses, as a wrong command line, an output name of the frames that
// is taken by something no file can be written over (a folder, a named pipe, a device, a
// socket, also behind a symbolic link), then prepares the first frame's file as
// prepareOutputFolder does, so that a render does not run only to fail at its first file.
void checkOutputs(const std::string& pattern, const FrameSpan& frames);

// Makes the folder that the file goes to and checks that the file can be written there
// (checkWritable), blocking on nothing. Throws a render error otherwise.
void prepareOutputFolder(const std::string& path);

// Writes the BGRA image as a file of the format of its path's extension, whole or not at all
// (writeWholeFile), creating missing folders. Throws a render error on failure.
void writeImageFile(const std::string& path, const cv::Mat& image,
                    FileLayer& files = systemFiles());

// A rendered frame as the file its path names (see outputImage), as writeImageFile writes it.
void writeFrameFile(const std::string& path, const host::Image& frame, int depth,
                    FileLayer& files = systemFiles());

}  // namespace quarn::cli
