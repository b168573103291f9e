"""Expected Generative frames, computed straight from the stand-in generator with Python torch.

usage: generative_oracle.py MODELS_SOURCE_DIR PLUGIN_DIR CASES_FILE OUT_DIR

Each line of CASES_FILE is a case name followed by key=value settings (see Case), among them the
key of the generator file the case expects the effect to run. For each case
OUT_DIR/<name>.argb receives the frame as 8-bit A, R, G, B bytes, row by row, as an 8-bit host
world holds it (values truncated, never rounded).
"""
import io
import math
import os
import sys

import torch
import torch.nn.functional as F

class Case:
    def __init__(self, line: str):
        fields = line.split()
        self.name = fields[0]
        values = dict(field.split("=", 1) for field in fields[1:])
        self.width = int(values["width"])
        self.height = int(values["height"])
        self.seed = int(values.get("seed", "1"))
        self.offset_degrees = float(values.get("offset", "0"))
        self.variety = float(values.get("variety", "100")) / 100.0
        self.noise_mul = float(values.get("noiseMul", "0"))
        self.noise_add = float(values.get("noiseAdd", "0"))
        self.content_mul = float(values.get("contentMul", "1"))
        self.content_add = float(values.get("contentAdd", "0"))
        self.normalize = values.get("normalize", "1") == "1"
        self.scaling = int(values.get("scaling", "0"))
        self.interpolation = int(values.get("interpolation", "1"))
        self.superres = values.get("superres", "0") == "1"
        # The model files' keys: settings of the build, handed over by the test.
        self.generator_key = values["generatorKey"]
        self.rsda_key = values.get("rsdaKey", "")
        self.classes = []
        for pair in values.get("classes", "948:100").split(","):
            cls, influence = pair.split(":")
            self.classes.append((int(cls), float(influence) / 100.0))


def f32(x: float) -> float:
    return torch.tensor(x, dtype=torch.float32).item()


def load_model(models_dir: str, plugin_dir: str, key: str):
    sys.path.insert(0, models_dir)
    import pack
    with open(os.path.join(plugin_dir, key + ".bin"), "rb") as f:
        data = pack.scramble(f.read(), pack.fold_key(key), 1)
    return torch.jit.load(io.BytesIO(data), map_location="cpu")


def noise_vector(case: Case) -> torch.Tensor:
    n = 128
    fixed = int(round(case.offset_degrees * 65536))
    turns = f32(fixed / 23592960.0)
    x = torch.arange(n, dtype=torch.float32) * (case.seed * 2.0 * math.pi / n)
    phase = torch.ones(1, n) * (2.0 * turns * math.pi)
    base = torch.sin(torch.fmod(x.view(1, n) + phase, 2.0 * math.pi))
    v = base * f32(case.variety)
    v = v * (f32(case.noise_mul) + 1.0)
    return v + f32(case.noise_add)


def class_vector(case: Case) -> torch.Tensor:
    weights = torch.zeros(1, 1000)
    total = torch.tensor(0.0)
    for cls, influence in case.classes:
        weights[0, cls - 1] += f32(influence)
        total += f32(influence)
    if case.normalize and total.item() != 0.0:
        weights = weights / total
    return weights * f32(case.content_mul) + f32(case.content_add)


def resized(img: torch.Tensor, h: int, w: int, interpolation: int) -> torch.Tensor:
    if interpolation == 1:
        return F.interpolate(img, size=(h, w), mode="bilinear", align_corners=False, antialias=True)
    if interpolation == 2:
        return F.interpolate(img, size=(h, w), mode="bicubic", align_corners=False, antialias=True)
    return F.interpolate(img, size=(h, w), mode="nearest")


def with_alpha(rgb: torch.Tensor) -> torch.Tensor:
    return torch.cat([torch.ones_like(rgb[:, :1]), rgb], 1)


def fitted(img: torch.Tensor, case: Case) -> torch.Tensor:
    w, h = case.width, case.height
    if w == h or case.scaling not in (0, 1):
        return with_alpha(resized(img, h, w, case.interpolation))
    small, large = min(w, h), max(w, h)
    if case.scaling == 0:
        square = with_alpha(resized(img, small, small, case.interpolation))
        before, after = math.floor((large - small) * 0.5), math.ceil((large - small) * 0.5)
        if w > h:
            return torch.cat([torch.zeros(1, 4, h, before), square, torch.zeros(1, 4, h, after)], 3)
        return torch.cat([torch.zeros(1, 4, before, w), square, torch.zeros(1, 4, after, w)], 2)
    square = resized(img, large, large, case.interpolation)
    o = math.floor((large - small) * 0.5)
    cut = square[:, :, :, o:o + small] if w < h else square[:, :, o:o + small, :]
    return with_alpha(cut)


def frame(case: Case, models_dir: str, plugin_dir: str) -> bytes:
    generator = load_model(models_dir, plugin_dir, case.generator_key)
    variety = torch.tensor([f32(case.variety)], dtype=torch.float32)
    with torch.no_grad():
        img = (generator(noise_vector(case), class_vector(case), variety) + 1.0) * 0.5
        if case.superres:
            img = load_model(models_dir, plugin_dir, case.rsda_key)(img)
        argb = fitted(img, case)
    pixels = (argb * 255.0).clamp(0.0, 255.0).to(torch.uint8)
    return pixels[0].permute(1, 2, 0).contiguous().numpy().tobytes()


def main(argv) -> int:
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    models_dir, plugin_dir, cases_file, out_dir = argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    with open(cases_file) as f:
        cases = [Case(line) for line in f if line.strip()]
    for case in cases:
        with open(os.path.join(out_dir, case.name + ".argb"), "wb") as out:
            out.write(frame(case, models_dir, plugin_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
