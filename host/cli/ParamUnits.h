#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/HostTypes.h"

// Conversions between the values a user types and the units the host stores.
namespace quarn::cli {

// Names of choices and parameters are matched ignoring case (ASCII).
bool equalIgnoringCase(std::string_view a, std::string_view b);

// The whole text as a finite number (no trailing characters); nothing otherwise.
std::optional<double> parseNumber(std::string_view text);
// The whole text as a decimal integer that fits 32 bits; nothing otherwise.
std::optional<A_long> parseInteger(std::string_view text);

// The host's 16.16 fixed-point angles hold less than this many degrees either way.
inline constexpr double maxAngleDegrees = 32768.0;

// Degrees to the host's 16.16 fixed-point angle, rounded to the nearest step. Nothing when the
// angle does not fit.
std::optional<PF_Fixed> degreesToFixed(double degrees);
double fixedToDegrees(PF_Fixed value);

// The choices of a popup from its "|"-separated text (null gives none).
std::vector<std::string> splitChoices(const char* names);

// The 1-based choice a text names: its number, or its name ignoring case. Nothing when the text
// names no choice of `count`.
std::optional<A_long> popupChoice(std::string_view text, const std::vector<std::string>& choices,
                                  A_long count);

}  // namespace quarn::cli
