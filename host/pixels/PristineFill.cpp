#include "host/pixels/PristineFill.h"

#include <new>

#include "host/pixels/RowBands.h"

namespace quarn::host {

bool operator==(const LayerContent& a, const LayerContent& b) {
    const auto sameScale = [](PF_RationalScale p, PF_RationalScale q) {
        return p.num == q.num && p.den == q.den;
    };
    const auto sameRect = [](const PF_LRect& p, const PF_LRect& q) {
        return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
    };
    return a.serial == b.serial && a.frame == b.frame && sameScale(a.downsampleX, b.downsampleX) &&
           sameScale(a.downsampleY, b.downsampleY) && a.cut == b.cut &&
           (!a.cut || sameRect(a.region, b.region));
}

bool PristineFill::worthACopy(PF_PixelFormat format) {
    return bytesPerPixel(format) < 4 * sizeof(float);
}

bool PristineFill::restores(const HostWorld& world, const LayerContent& content) const {
    return rows_ && content_ == content && size_ == world.rowsSize();
}

void PristineFill::settle(const HostWorld& world, const LayerContent& content) {
    if (content_ != content) {
        rows_.reset();
        content_ = content;
        return;
    }
    // A float world's rows hold the picture's own values (a GPU world's in reverse order): its
    // conversion moves no more bytes than a copy would, and a second buffer would only take
    // memory.
    if (!worthACopy(world.format())) return;
    // Without the memory for a copy the world is converted every frame, as without a copy.
    rows_.reset(new (std::nothrow) unsigned char[world.rowsSize()]);
    if (!rows_) return;
    size_ = world.rowsSize();
    copyRowBands(world.pixels(), rows_.get(), world.height(),
                 static_cast<std::size_t>(world.rowbytes()));
}

}  // namespace quarn::host
