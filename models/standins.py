"""Small deterministic TorchScript models that keep the contracts of the trained models.

Every model is scripted with torch.jit.script. Integer constants live in int or List attributes,
never in tensor buffers, because LibTorch's Module::to(kHalf) converts every buffer; the float
buffers are drawn from fixed seeds and fit in fp16.
"""
import math
from typing import List

import torch
import torch.nn.functional as F
from torch import Tensor, nn

SEED = 20240611
VOCABULARY = 2048
CONTEXT = 77
EMBEDDING = 512
LATENT_CHANNELS = 3 * 8 * 8


def generator(offset: int) -> torch.Generator:
    g = torch.Generator()
    g.manual_seed(SEED + offset)
    return g


def paint(size: int, c1: Tensor, c2: Tensor, freq: Tensor, angle: Tensor, phases: Tensor,
          contrast: Tensor) -> Tensor:
    """A smooth picture of two colours: stripes at `angle` with `freq` cycles per image, a coarse
    pattern of blobs and a diagonal wave. Sampled at pixel centres of the unit square, so a
    bigger picture average-pooled down is close to a smaller one."""
    coords = (torch.arange(size, dtype=c1.dtype, device=c1.device) + 0.5) / size
    v = coords.view(size, 1)
    u = coords.view(1, size)
    tau = 2.0 * math.pi
    along = u * torch.cos(angle) + v * torch.sin(angle)
    stripes = torch.sin(tau * freq * along + phases[0])
    blobs = torch.sin(tau * 2.0 * u + phases[1]) * torch.cos(tau * 2.0 * v + phases[2])
    wave = torch.sin(tau * (u + v) + phases[3])
    s = contrast * (0.7 * stripes + 0.3 * blobs) + 0.1 * wave
    m = 0.5 + 0.5 * torch.tanh(2.0 * s)
    img = c1.view(3, 1, 1) * m + c2.view(3, 1, 1) * (1.0 - m)
    return img.unsqueeze(0)


def palette(e: Tensor):
    """Two distinct colours in [-1, 1], a stripe frequency and an angle from 8 numbers."""
    c1 = torch.tanh(1.5 * e[0:3])
    c2 = 0.5 * torch.tanh(1.5 * e[3:6]) - 0.5 * c1
    freq = 2.0 + 6.0 * torch.sigmoid(e[6])
    angle = math.pi * torch.tanh(e[7])
    return c1, c2, freq, angle


class ClassPicture(nn.Module):
    """"bg N": a class-conditioned picture of N x N pixels in [-1, 1]."""

    def __init__(self, size: int):
        super().__init__()
        self.size = size
        # The same draws for every size, so the three sizes paint the same picture.
        self.register_buffer("classEmbedding", torch.rand(1000, 8, generator=generator(1)) * 2.0 - 1.0)
        self.register_buffer("noiseProjection", torch.randn(128, 4, generator=generator(2)) / math.sqrt(128.0))

    def forward(self, noise: Tensor, cls: Tensor, variety: Tensor) -> Tensor:
        assert noise.dim() == 2 and noise.size(0) == 1 and noise.size(1) == 128, "bg: noise must be {1,128}"
        assert cls.dim() == 2 and cls.size(0) == 1 and cls.size(1) == 1000, "bg: cls must be {1,1000}"
        assert variety.numel() == 1, "bg: variety must hold one number"
        e = (torch.nan_to_num(cls) @ self.classEmbedding)[0]
        c1, c2, freq, angle = palette(e)
        phases = math.pi * (noise @ self.noiseProjection)[0]
        contrast = 0.4 + 0.6 * torch.sigmoid(variety.reshape(-1)[0])
        return paint(self.size, c1, c2, freq, angle, phases, contrast)


class PromptPicture(nn.Module):
    """"laf": a 256 x 256 picture in [-1, 1] whose palette follows the text embedding."""

    def __init__(self):
        super().__init__()
        self.size = 256
        self.embedding = EMBEDDING
        self.register_buffer("embeddingProjection", torch.randn(EMBEDDING, 8, generator=generator(3)))
        self.register_buffer("noiseProjection", torch.randn(512, 4, generator=generator(4)) / math.sqrt(512.0))

    def forward(self, noise: Tensor, z: Tensor, emb: Tensor) -> Tensor:
        assert noise.dim() == 2 and noise.size(0) == 1 and noise.size(1) == 512, "laf: noise must be {1,512}"
        assert z.dim() == 2 and z.size(0) == 1 and z.size(1) == 1, "laf: z must be {1,1}"
        assert emb.dim() == 2 and emb.size(0) == 1 and emb.size(1) == self.embedding, "laf: emb must be {1,512}"
        direction = emb[0] / (torch.linalg.vector_norm(emb[0]) + 1e-6)
        e = direction @ self.embeddingProjection
        c1, c2, freq, angle = palette(e)
        phases = math.pi * (noise @ self.noiseProjection)[0]
        contrast = 0.8 + z.reshape(-1)[0]
        return paint(self.size, c1, c2, freq, angle, phases, contrast)


class SuperResolution(nn.Module):
    """"rsda": exactly 4x larger. Bilinear upsampling, then one back-projection step per 4 x 4
    block that moves the block's mean onto the input pixel while staying within [0, 1], so
    average-pooling the output by 4 gives the input back."""

    def forward(self, img: Tensor) -> Tensor:
        assert img.dim() == 4 and img.size(1) == 3, "rsda: image must be {B,3,h,w} rgb"
        h = img.size(2)
        w = img.size(3)
        up = F.interpolate(img, size=[4 * h, 4 * w], mode="bilinear", align_corners=False)
        down = F.avg_pool2d(up, 4)
        raise_by = (img - down) / torch.clamp(1.0 - down, min=1e-6)
        scale_by = img / torch.clamp(down, min=1e-6)
        target = self.blocks(img)
        raised = up + (1.0 - up) * self.blocks(raise_by)
        scaled = up * self.blocks(scale_by)
        return torch.where(target >= self.blocks(down), raised, scaled)

    def blocks(self, t: Tensor) -> Tensor:
        return t.repeat_interleave(4, dim=2).repeat_interleave(4, dim=3)


class EncoderDecoder(nn.Module):
    """"encdec": pixel-unshuffle by 8 and an orthogonal 1x1 mix; decoding is the exact inverse."""

    def __init__(self):
        super().__init__()
        q, _ = torch.linalg.qr(torch.randn(LATENT_CHANNELS, LATENT_CHANNELS, generator=generator(5)))
        self.register_buffer("mix", q.contiguous())
        self.channels = LATENT_CHANNELS

    def forward(self, x: Tensor, flag: Tensor) -> Tensor:
        assert flag.numel() == 1, "encdec: flag must hold one value"
        assert x.dim() == 4, "encdec: input must be {B,C,h,w}"
        c = self.channels
        mix = self.mix.to(x.dtype)
        if bool(flag.reshape(-1)[0]):
            assert x.size(1) == 3, "encdec: encoding needs an rgb image"
            assert x.size(2) % 8 == 0 and x.size(3) % 8 == 0, "encdec: height and width must be multiples of 8"
            z = F.pixel_unshuffle(x, 8)
            return F.conv2d(z, mix.view(c, c, 1, 1))
        assert x.size(1) == c, "encdec: decoding needs a latent of 192 channels"
        z = F.conv2d(x, mix.t().contiguous().view(c, c, 1, 1))
        return F.pixel_shuffle(z, 8)


class Interpolator(nn.Module):
    """"if": the frame between a and b at t, (1 - t) a + t b."""

    def forward(self, a: Tensor, b: Tensor, t: Tensor) -> Tensor:
        assert a.dim() == 4 and a.size(1) == 3, "if: frames must be {1,3,H,W} rgb"
        assert a.shape == b.shape, "if: both frames must have the same sizes"
        assert a.size(2) % 32 == 0 and a.size(3) % 32 == 0, "if: height and width must be multiples of 32"
        assert t.numel() == 1, "if: t must hold one number"
        return (1.0 - t) * a + t * b


class Tokenizer(nn.Module):
    """"cl to": a start token, one hashed token per lower-cased word, an end token, zeros."""

    def __init__(self):
        super().__init__()
        self.vocabulary = VOCABULARY
        self.context = CONTEXT

    def forward(self, text: str) -> Tensor:
        tokens: List[int] = [1]
        for word in text.lower().split():
            if len(tokens) >= self.context - 1:
                break
            h = 0
            for c in word:
                # Bytes that are not UTF-8 reach TorchScript as single characters; only their
                # low 8 bits count.
                h = (h * 131 + (ord(c) & 255)) % 1000003
            tokens.append(3 + h % (self.vocabulary - 3))
        tokens.append(2)
        out = torch.zeros([1, self.context], dtype=torch.int32)
        out[0, 0:len(tokens)] = torch.tensor(tokens, dtype=torch.int32)
        return out


class TextEncoder(nn.Module):
    """"cl vtb 32": a bag of words, the sum of one fixed vector per token that is not padding."""

    def __init__(self):
        super().__init__()
        self.vocabulary = VOCABULARY
        self.context = CONTEXT
        self.register_buffer("table", torch.rand(VOCABULARY, EMBEDDING, generator=generator(6)) * 2.0 - 1.0)

    def forward(self, tokens: Tensor) -> Tensor:
        return self.encode_text(tokens)

    @torch.jit.export
    def encode_text(self, tokens: Tensor) -> Tensor:
        assert tokens.dim() == 2 and tokens.size(1) == self.context, "cl vtb 32: tokens must be {B,77}"
        ids = tokens.long().clamp(0, self.vocabulary - 1)
        valid = (ids != 0).to(self.table.dtype).unsqueeze(2)
        return (F.embedding(ids, self.table) * valid).sum(1)


class Keyer(nn.Module):
    """"d i s": a matte, the weighted distance of every pixel from the mean of the border."""

    def __init__(self):
        super().__init__()
        # Unequal weights for the b, r, g channels, so an image in another channel order keys
        # differently.
        self.weights: List[float] = [0.6, 0.3, 0.1]

    def forward(self, k: Tensor) -> Tensor:
        assert k.dim() == 4 and k.size(1) == 3, "d i s: input must be {B,3,H,W} brg minus 0.5"
        h = k.size(2)
        w = k.size(3)
        border = torch.cat([k[:, :, 0, :], k[:, :, h - 1, :], k[:, :, :, 0], k[:, :, :, w - 1]], dim=2)
        background = border.mean(dim=2).view(k.size(0), 3, 1, 1)
        weights = torch.tensor(self.weights, dtype=k.dtype, device=k.device).view(1, 3, 1, 1)
        distance = torch.sqrt((weights * (k - background) ** 2).sum(dim=1, keepdim=True) + 1e-8)
        smooth = F.avg_pool2d(F.pad(distance, [1, 1, 1, 1], mode="replicate"), 3, stride=1)
        ramp = torch.arange(w, dtype=k.dtype, device=k.device).view(1, 1, 1, w) * (1e-3 / max(w, 1))
        return smooth + ramp


def build(name: str) -> nn.Module:
    """The stand-in of a catalogue name, not yet scripted."""
    factories = {
        "bg 128": lambda: ClassPicture(128),
        "bg 256": lambda: ClassPicture(256),
        "bg 512": lambda: ClassPicture(512),
        "rsda": SuperResolution,
        "encdec": EncoderDecoder,
        "if": Interpolator,
        "cl to": Tokenizer,
        "cl vtb 32": TextEncoder,
        "laf": PromptPicture,
        "d i s": Keyer,
    }
    if name not in factories:
        raise KeyError(f"no stand-in model for {name!r}")
    return factories[name]().eval()
