#pragma once
#include <cstddef>
#include <memory>
#include <optional>

#include "host/pixels/HostWorld.h"

namespace quarn::host {

// What a layer's world shows: the same for the same bytes (in a world of one layout). The
// source's serial and frame name the picture, as the layer's state does; the render scale and
// the region asked for name the part of it shown.
struct LayerContent {
    A_long serial = 0;
    std::size_t frame = 0;
    PF_RationalScale downsampleX{1, 1};
    PF_RationalScale downsampleY{1, 1};
    bool cut = false;
    PF_LRect region{};  // with `cut`
};

bool operator==(const LayerContent& a, const LayerContent& b);
inline bool operator!=(const LayerContent& a, const LayerContent& b) { return !(a == b); }

// The rows a kept layer world held when it was filled with its content, so that the next
// frames showing the same content copy them back instead of converting the picture again; the
// plug-in's writes into the world are gone just as after a conversion. The copy is made the
// second time the same content is asked for (a layer that changes every frame never pays for
// one) and dropped when the world is filled with another.
class PristineFill {
public:
    // Whether worlds of the format keep a copy: their pixels take fewer bytes than the picture's.
    static bool worthACopy(PF_PixelFormat format);

    PristineFill() = default;
    // A world just made showing `content`; nothing copied yet.
    explicit PristineFill(const LayerContent& content) : content_(content) {}

    // Renews a reused world (its guards intact) to show `content`: from the copy when it holds
    // that content, else converted from `picture()` (and then copied when the content is the
    // one it showed before).
    template <typename Picture>
    void renew(HostWorld& world, const LayerContent& content, Picture&& picture) {
        if (restores(world, content)) {
            world.renewFrom(rows_.get());
            return;
        }
        world.renew(picture());
        settle(world, content);
    }
    bool kept() const { return rows_ != nullptr; }

private:
    // Whether the world, made for this fill, is refilled from the copy for `content`.
    bool restores(const HostWorld& world, const LayerContent& content) const;
    // After a conversion: keeps a copy of the world's rows when it showed `content` already,
    // else forgets the old copy and content.
    void settle(const HostWorld& world, const LayerContent& content);

    std::optional<LayerContent> content_;
    std::unique_ptr<unsigned char[]> rows_;
    std::size_t size_ = 0;
};

}  // namespace quarn::host
