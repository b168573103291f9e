/*
 * Turns label numbers into names, channel counts and dimension counts. orderName answers for any
 * number, so error messages can use it; the other functions refuse unknown ones. Their switches
 * have no default, so an unlisted value drops to the failure at the end, and a new enumerator
 * needs its own case in each.
 */
#include "tensor/TensorEnums.h"

#include <map>
#include <stdexcept>

#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

std::string orderName(DataOrder order) {
    // Keyed by the plain number, so a value outside the enumeration is just not found.
    const std::map<std::int32_t, std::string> names = {
        {orderNonInit, "non init"}, {orderBchw, "bchw"}, {orderBhwc, "bhwc"},  {orderBwhc, "bwhc"},
        {orderChw, "chw"},          {orderHwc, "hwc"},   {orderHw, "hw"},      {orderWc, "wc"},
        {orderW, "w"},              {orderC, "c"},       {orderBc, "bc"},      {orderBhw, "bhw"},
        {orderBch, "bch"},          {orderCh, "ch"},     {orderEmpty, "empty"}, {orderRaw, "raw order"},
    };
    const auto found = names.find(order);
    return found == names.end() ? "UNKNOWN" : found->second;
}

std::string deviceName(DeviceType device) {
    switch (device) {
        case deviceCpu: return "cpu";
        case deviceCuda: return "cuda";
    }
    failWith("device type not known");
}

std::string tensorTypeName(TensorType type) {
    switch (type) {
        case typeByte: return "byte";
        case typeShort: return "short";
        case typeFp16: return "fp16";
        case typeFp32: return "fp32";
        case typeBool: return "bool";
        case typeInt: return "int";
    }
    // The failure text lacks the number, so it is logged first.
    logError("{}", static_cast<std::int32_t>(type));
    failWith("tensor type not known");
}

std::int32_t channelsOfFormat(ColorFormat format) {
    switch (format) {
        case colorArgb:
        case colorBgra: return 4;
        case colorRgb:
        case colorBgr:
        case colorLab:
        case colorXyz:
        case colorYcrcb:
        case colorBrg: return 3;
        case colorAb: return 2;
        case colorAlpha:
        case colorLightness:
        // Raw data counts as one channel, whatever the tensor holds.
        case colorRaw:
        case colorGray:
        case colorLuma:
        case colorSingle: return 1;
        case colorUnset:
        case colorKeep: break;
    }
    failWith("can't get number of channels for this format");
}

std::int32_t expectedDims(DataOrder order) {
    switch (order) {
        case orderBchw:
        case orderBhwc:
        case orderBwhc: return 4;
        case orderChw:
        case orderHwc:
        case orderBhw:
        case orderBch: return 3;
        case orderHw:
        case orderBc:
        case orderCh: return 2;
        case orderW:
        case orderC: return 1;
        // Zero is a valid answer here, not an error.
        case orderEmpty: return 0;
        case orderNonInit:
        case orderWc:
        case orderRaw: break;
    }
    // Throws std::invalid_argument where the functions above use failWith, so a caller that
    // catches must expect this type.
    throw std::invalid_argument("not implemented in expected dims");
}

}  // namespace quarn
