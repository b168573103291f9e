"""Expected Generative frames, computed straight from the stand-in generator with Python torch.

usage: generative_oracle.py MODELS_SOURCE_DIR PLUGIN_DIR CASES_FILE OUT_DIR STAMP "name|key"...

Each case line of CASES_FILE holds a name, the effect layer's width and height, and parameter
values by the effect's parameter ids in the parameters' own units; every other parameter has its
default. For each case OUT_DIR/<name>.argb receives the frame as an 8-bit host world holds it:
A, R, G, B bytes row by row, values truncated, never rounded. The "name|key" pairs name the model
files. STAMP is written last.
"""
import io
import math
import os
import sys

import torch
import torch.nn.functional as F

# The effect's defaults, by parameter id.
DEFAULTS = {
    1023: 1,      # Number of Classes
    1031: 1,      # Normalize
    1025: 1,      # Noise Type: Generated
    1028: 0.0,    # Noise Offset, degrees
    1032: 1,      # Noise Seed
    1024: 1,      # Resolution: Low
    11: 100.0,    # Variety, percent
    1027: 1.0,    # Content Multiplicator
    1026: 0.0,    # Content Addition
    12: 0.0,      # Noise Multiplicator
    13: 0.0,      # Noise Addition
    1029: 1,      # Scaling: Inside
    1030: 2,      # Interpolation: Bilinear
    14: 0,        # Use Superresolution
}


def class_id(i: int) -> int:
    return 24 + 10 * i


def influence_id(i: int) -> int:
    return 25 + 10 * i


class Case:
    def __init__(self, line: str):
        fields = line.split()
        self.name = fields[0]
        values = dict(field.split("=", 1) for field in fields[1:])
        self.width = int(values.pop("width"))
        self.height = int(values.pop("height"))
        self.p = dict(DEFAULTS)
        for i in range(100):
            self.p[class_id(i)] = 948 if i == 0 else 1
            self.p[influence_id(i)] = 100.0 if i == 0 else 0.0
        self.p.update({int(k): float(v) for k, v in values.items()})
        if self.p[1025] != 1:
            raise ValueError(f"{self.name}: the oracle makes generated noise only")


def f32(x: float) -> float:
    return torch.tensor(x, dtype=torch.float32).item()


class Models:
    def __init__(self, models_dir: str, plugin_dir: str, pairs):
        sys.path.insert(0, models_dir)
        import pack
        self.pack = pack
        self.plugin_dir = plugin_dir
        self.keys = dict(pair.split("|", 1) for pair in pairs)

    def load(self, name: str):
        key = self.keys[name]
        with open(os.path.join(self.plugin_dir, key + ".bin"), "rb") as f:
            data = self.pack.scramble(f.read(), self.pack.fold_key(key), 1)
        return torch.jit.load(io.BytesIO(data), map_location="cpu")


def noise_vector(p) -> torch.Tensor:
    n = 128
    turns = f32(round(p[1028] * 65536) / 23592960.0)
    seed = int(p[1032])
    x = torch.arange(n, dtype=torch.float32) * (seed * 2.0 * math.pi / n)
    phase = torch.ones(1, n) * (2.0 * turns * math.pi)
    base = torch.sin(torch.fmod(x.view(1, n) + phase, 2.0 * math.pi))
    v = base * f32(p[11] / 100.0)
    v = v * (f32(p[12]) + 1.0)
    return v + f32(p[13])


def class_vector(p) -> torch.Tensor:
    weights = torch.zeros(1, 1000)
    total = torch.tensor(0.0)
    for i in range(int(p[1023])):
        influence = f32(p[influence_id(i)] / 100.0)
        weights[0, int(p[class_id(i)]) - 1] += influence
        total += influence
    if p[1031] != 0 and total.item() != 0.0:
        weights = weights / total
    return weights * f32(p[1027]) + f32(p[1026])


def resized(img: torch.Tensor, h: int, w: int, interpolation: int) -> torch.Tensor:
    if interpolation == 2:
        return F.interpolate(img, size=(h, w), mode="bilinear", align_corners=False, antialias=True)
    if interpolation == 3:
        return F.interpolate(img, size=(h, w), mode="bicubic", align_corners=False, antialias=True)
    return F.interpolate(img, size=(h, w), mode="nearest")


def with_alpha(rgb: torch.Tensor) -> torch.Tensor:
    return torch.cat([torch.ones_like(rgb[:, :1]), rgb], 1)


def fitted(img: torch.Tensor, case: Case) -> torch.Tensor:
    w, h = case.width, case.height
    scaling, interpolation = int(case.p[1029]), int(case.p[1030])
    if w == h or scaling == 3:
        return with_alpha(resized(img, h, w, interpolation))
    small, large = min(w, h), max(w, h)
    if scaling == 1:  # Inside: letterboxed with transparent black
        square = with_alpha(resized(img, small, small, interpolation))
        before, after = math.floor((large - small) * 0.5), math.ceil((large - small) * 0.5)
        if w > h:
            return torch.cat([torch.zeros(1, 4, h, before), square, torch.zeros(1, 4, h, after)], 3)
        return torch.cat([torch.zeros(1, 4, before, w), square, torch.zeros(1, 4, after, w)], 2)
    square = resized(img, large, large, interpolation)  # Outside: covered, cut centred
    o = math.floor((large - small) * 0.5)
    cut = square[:, :, :, o:o + small] if w < h else square[:, :, o:o + small, :]
    return with_alpha(cut)


def frame(case: Case, models: Models) -> bytes:
    generator = models.load({1: "bg 128", 2: "bg 256"}.get(int(case.p[1024]), "bg 512"))
    variety = torch.tensor([f32(case.p[11] / 100.0)], dtype=torch.float32)
    with torch.no_grad():
        img = (generator(noise_vector(case.p), class_vector(case.p), variety) + 1.0) * 0.5
        if case.p[14] != 0:
            img = models.load("rsda")(img)
        argb = fitted(img, case)
    pixels = (argb * 255.0).clamp(0.0, 255.0).to(torch.uint8)
    return pixels[0].permute(1, 2, 0).contiguous().numpy().tobytes()


def main(argv) -> int:
    if len(argv) < 7:
        print(__doc__, file=sys.stderr)
        return 2
    models_dir, plugin_dir, cases_file, out_dir, stamp = argv[1:6]
    models = Models(models_dir, plugin_dir, argv[6:])
    os.makedirs(out_dir, exist_ok=True)
    with open(cases_file) as f:
        cases = [Case(line) for line in f if line.strip() and not line.startswith("#")]
    for case in cases:
        with open(os.path.join(out_dir, case.name + ".argb"), "wb") as out:
            out.write(frame(case, models))
    with open(stamp, "w") as f:
        f.write("\n".join(case.name for case in cases) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
