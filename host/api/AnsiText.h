#pragma once
#include "platform/hostapi/HostTypes.h"

namespace quarn::host {

// The host's sprintf and strcpy (in_data utils and the ANSI Suite). They behave as the C
// functions, except that a text aimed at out_data's return_msg is cut at its end and the
// overflow reported.
A_long hostSprintf(A_char* buffer, const A_char* format, ...) __attribute__((format(printf, 2, 3)));
A_char* hostStrcpy(A_char* dest, const A_char* src);

}  // namespace quarn::host
