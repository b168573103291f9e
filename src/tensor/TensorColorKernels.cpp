/*
 * Converts images between RGB, XYZ, Lab and YCbCr with tensor arithmetic on whole planes. Each
 * conversion brings the tensor to bchw, computes there, stacks channels with join where they are
 * mixed, sets the colour label and returns to the caller's order. Piecewise curves go through
 * blend with a 0/1 mask instead of a choice per pixel. rgbToLab and labToRgb chain the XYZ steps
 * and add a scaling of the Lab values.
 */
#include <ATen/ATen.h>

#include "tensor/ChannelSelection.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

namespace {

QuarnTensor channel(const QuarnTensor& t, std::int64_t index) { return channelRange(t, index, index + 1, colorRaw); }

// cat brings the parts to bchw, so dimension 1 is the channel dimension; device and dtype come
// from like.
QuarnTensor join(std::vector<QuarnTensor> parts, const QuarnTensor& like, ColorFormat label) {
    return cat(std::move(parts), 1, like.device, like.dtype, label);
}

QuarnTensor power(const QuarnTensor& t, double exponent) {
    QuarnTensor result(t);
    result.tensor = at::pow(t.tensor, exponent);
    return result;
}

// branch1 where mask is 1, branch2 where it is 0; both are computed everywhere.
QuarnTensor blend(const QuarnTensor& branch1, const QuarnTensor& branch2, const QuarnTensor& mask) {
    return branch1.mul(mask).add(branch2.mul(mask.affine()));
}

// a * x + b * y + c * z, summed left to right.
QuarnTensor weighted(const QuarnTensor& x, const QuarnTensor& y, const QuarnTensor& z, double a, double b, double c) {
    return x.mulScalar(a).add(y.mulScalar(b)).add(z.mulScalar(c));
}

// D65 reference white, built for each call on the tensor's device.
QuarnTensor whitePoint(const QuarnTensor& like) {
    const at::Tensor white = at::tensor({0.95047f, 1.0f, 1.08883f}, at::kFloat).view({1, 3, 1, 1});
    return QuarnTensor(white, orderBchw, colorRgb).toDevice(like.device);
}

QuarnTensor relabel(QuarnTensor t, ColorFormat label) {
    t.colorFormat = label;
    return t;
}

constexpr double labOffset = 0.13793103448275862;  // 16 / 116

}  // namespace

QuarnTensor QuarnTensor::rgbToXyz() const {
    const QuarnTensor t = convertOrder(orderBchw);
    const QuarnTensor mask = t.greaterThan(0.04045);
    // The sRGB decoding curve: 0.5 lies above 0.04045 and gives (0.555 / 1.055)^2.4, about 0.214,
    // while 0.04 takes the linear part and gives 0.04 / 12.92, about 0.0031.
    const QuarnTensor lin = blend(power(t.addScalar(0.055).divScalar(1.055), 2.4), t.divScalar(12.92), mask);
    const QuarnTensor r = channel(lin, 0), g = channel(lin, 1), b = channel(lin, 2);
    // The rows sum to about 0.9505, 1 and 1.0888, so RGB white lands on the reference white that
    // xyzToLab divides by.
    return join({weighted(r, g, b, 0.412453, 0.35758, 0.180423), weighted(r, g, b, 0.212671, 0.71516, 0.072169),
                 weighted(r, g, b, 0.019334, 0.119193, 0.950227)},
                t, colorXyz)
        .convertOrder(order);
}

QuarnTensor QuarnTensor::xyzToRgb() const {
    const QuarnTensor t = convertOrder(orderBchw);
    const QuarnTensor x = channel(t, 0), y = channel(t, 1), z = channel(t, 2);
    // Colours outside the RGB gamut come out negative here. The clamp must precede power: a
    // negative base with exponent 1 / 2.4 gives NaN, and blend would keep it, since NaN times a 0
    // mask is still NaN.
    const QuarnTensor lin = join({weighted(x, y, z, 3.24048134, -1.53715152, -0.49853633),
                                  weighted(x, y, z, -0.96925495, 1.87599, 0.04155593),
                                  weighted(x, y, z, 0.05564664, -0.20404134, 1.05731107)},
                                 t, colorRgb)
                                .clamp(0.0, 10000.0);
    const QuarnTensor mask = lin.greaterThan(0.0031308);
    const QuarnTensor encoded = power(lin, 1.0 / 2.4).mulScalar(1.055).addScalar(-0.055);
    return relabel(blend(encoded, lin.mulScalar(12.92), mask), colorRgb).convertOrder(order);
}

QuarnTensor QuarnTensor::xyzToLab() const {
    const QuarnTensor t = convertOrder(orderBchw);
    const QuarnTensor n = t.div(whitePoint(t));
    const QuarnTensor mask = n.greaterThan(0.008856);
    // At Y = 0 the linear part leaves just labOffset, so L is 116 * 16 / 116 - 16 = 0; at the
    // white point fn is 1, which gives L = 100 and a = b = 0.
    const QuarnTensor fn = blend(power(n, 1.0 / 3.0), n.mulScalar(7.787).addScalar(labOffset), mask);
    const QuarnTensor fx = channel(fn, 0), fy = channel(fn, 1), fz = channel(fn, 2);
    return join({fy.mulScalar(116.0).addScalar(-16.0), fx.sub(fy).mulScalar(500.0), fy.sub(fz).mulScalar(200.0)},
                t, colorLab)
        .convertOrder(order);
}

QuarnTensor QuarnTensor::labToXyz() const {
    const QuarnTensor t = convertOrder(orderBchw);
    const QuarnTensor l = channel(t, 0), a = channel(t, 1), b = channel(t, 2);
    const QuarnTensor fy = l.addScalar(16.0).divScalar(116.0);
    const QuarnTensor fx = a.divScalar(500.0).add(fy);
    // A large b can push fz below 0. The clamp stops it there, and the linear part then gives
    // about -0.0177.
    const QuarnTensor fz = fy.sub(b.divScalar(200.0)).clamp(0.0, 1000000.0);
    const QuarnTensor f = join({fx, fy, fz}, t, colorXyz);
    // About the cube root of the 0.008856 in xyzToLab, so both directions switch curves at the
    // same point.
    const QuarnTensor mask = f.greaterThan(0.2068966);
    const QuarnTensor g = blend(power(f, 3.0), f.addScalar(-labOffset).divScalar(7.787), mask);
    return relabel(g.mul(whitePoint(t)), colorXyz).convertOrder(order);
}

// Returns (L - p1) / p0 and ab / p2: with p0 = 50 and p1 = 50, L = 75 becomes 0.5. labToRgb needs
// the same three numbers to undo it.
QuarnTensor QuarnTensor::rgbToLab(double p0, double p1, double p2) const {
    const QuarnTensor t = convertOrder(orderBchw);
    const QuarnTensor lab = t.rgbToXyz().xyzToLab();
    const QuarnTensor l = channelRange(lab, 0, 1, colorRaw).addScalar(-p1).divScalar(p0);
    const QuarnTensor ab = channelRange(lab, 1, 3, colorRaw).divScalar(p2);
    return relabel(join({l, ab}, t, colorRaw), colorLab).convertOrder(order);
}

QuarnTensor QuarnTensor::labToRgb(double p0, double p1, double p2) const {
    const QuarnTensor t = convertOrder(orderBchw);
    const QuarnTensor l = channelRange(t, 0, 1, colorRaw).mulScalar(p0).addScalar(p1);
    const QuarnTensor ab = channelRange(t, 1, 3, colorRaw).mulScalar(p2);
    const QuarnTensor lab = join({l, ab}, t, colorLab);
    return relabel(lab.labToXyz().xyzToRgb(), colorRgb).convertOrder(order);
}

// Works on the RGB values as they are, without the decoding curve of rgbToXyz. Grey has b - y and
// r - y at 0, so Cb and Cr sit at 0.5; pure red gives Y 0.299, Cb about 0.331 and Cr about 1.
QuarnTensor QuarnTensor::rgbToYcrcb() const {
    const QuarnTensor t = convertOrder(orderBchw);
    const QuarnTensor r = channel(t, 0), g = channel(t, 1), b = channel(t, 2);
    const QuarnTensor y = weighted(r, g, b, 0.299, 0.587, 0.114);
    const QuarnTensor cb = b.sub(y).mulScalar(0.564).addScalar(0.5);
    const QuarnTensor cr = r.sub(y).mulScalar(0.713).addScalar(0.5);
    return join({y, cb, cr}, t, colorYcrcb).convertOrder(order);
}

}  // namespace quarn
