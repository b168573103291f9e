#pragma once
#include <cstdint>
#include <string>

namespace quarn {

// The four labels of a tensor are plain 32-bit values: any number may be stored (a label can
// disagree with the data, or hold a value outside the named ones) and every function that reads
// one refuses the values it does not know. The enumerations only give the numbers names.

// Layout of the dimensions, outermost first (b batch, c channel, h height, w width).
enum DataOrder : std::int32_t {
    orderNonInit = -1,
    orderBchw = 0,
    orderBhwc = 1,
    orderBwhc = 2,
    orderChw = 3,
    orderHwc = 4,
    orderHw = 5,
    orderWc = 6,
    orderW = 7,
    orderC = 8,
    orderBc = 9,
    orderBhw = 10,
    orderBch = 11,
    orderCh = 12,
    orderEmpty = 13,
    orderRaw = 14,
};

enum DeviceType : std::int32_t {
    deviceCpu = 0,
    deviceCuda = 1,
};

enum TensorType : std::int32_t {
    typeByte = 0,   // unsigned 8-bit
    typeShort = 1,  // signed 16-bit
    typeFp16 = 2,
    typeFp32 = 3,
    typeBool = 4,
    typeInt = 5,    // signed 32-bit
};

// Meaning of the channels, in their order along the channel dimension.
enum ColorFormat : std::int32_t {
    colorUnset = -1,
    colorArgb = 0,
    colorRgb = 1,   // the hub of every conversion
    colorAlpha = 2,
    colorBgra = 3,
    colorBgr = 4,
    colorLab = 5,
    colorAb = 6,
    colorLightness = 7,
    colorXyz = 8,
    colorRaw = 9,   // data without colour meaning; never converted
    colorGray = 10,
    colorYcrcb = 11,  // channels Y, Cb, Cr in this order
    colorLuma = 12,
    colorBrg = 13,
    colorSingle = 14,
    colorKeep = 15,  // not a format: tells indexTensor and cat to keep the current one
};

// Resampling modes of QuarnTensor::interpolate; any other value leaves the size unchanged.
enum InterpolationMode : std::int32_t {
    interpNearest = 0,
    interpLinear = 1,
    interpBilinear = 2,
    interpBicubic = 3,
    interpTrilinear = 4,
    interpArea = 5,
    interpPilBicubic = 6,  // retired: refused
};

// Border modes of QuarnTensor::pad.
inline constexpr std::int32_t padReplicate = 0;
inline constexpr std::int32_t padReflect = 1;

// "bchw", "non init", ...; "UNKNOWN" for a value outside the enumeration.
std::string orderName(DataOrder order);
// "cpu" or "cuda"; any other value is an error.
std::string deviceName(DeviceType device);
// "byte", "short", "fp16", "fp32", "bool", "int"; any other value is an error.
std::string tensorTypeName(TensorType type);
// Channel count of a format; unset, keep and unknown values are errors.
std::int32_t channelsOfFormat(ColorFormat format);
// Number of dimensions a tensor of this order has; throws std::invalid_argument for orders
// without a fixed count.
std::int32_t expectedDims(DataOrder order);

}  // namespace quarn
