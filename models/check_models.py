"""Checks on the packed stand-in models: each keeps its contract and shows its own property.

Run by the build after packing, on the files as written (unscrambled again here), so a model
that breaks its contract fails the build instead of a render.
"""
import torch
import torch.nn.functional as F


class CheckFailed(Exception):
    pass


def expect(condition: bool, text: str) -> None:
    if not condition:
        raise CheckFailed(text)


def expect_raises(call, text: str) -> None:
    try:
        call()
    except Exception:
        return
    raise CheckFailed(text)


def check_buffers(name, module) -> None:
    for buffer_name, buffer in module.named_buffers():
        expect(buffer.is_floating_point(), f"{name}: buffer {buffer_name} is not float")
        expect(float(buffer.abs().max()) < 65504.0, f"{name}: buffer {buffer_name} does not fit fp16")


def one_hot(index: int) -> torch.Tensor:
    cls = torch.zeros(1, 1000)
    cls[0, index] = 1.0
    return cls


def check_bg(models) -> None:
    g = torch.Generator().manual_seed(7)
    noise = torch.randn(1, 128, generator=g)
    variety = torch.tensor([0.5])
    pictures = {}
    for n in (128, 256, 512):
        out = models[f"bg {n}"](noise, one_hot(42), variety)
        expect(list(out.shape) == [1, 3, n, n] and out.dtype == torch.float32, f"bg {n}: shape {list(out.shape)}")
        expect(float(out.abs().max()) <= 1.0, f"bg {n}: values outside [-1, 1]")
        pictures[n] = out
    for n, factor in ((256, 2), (512, 4)):
        pooled = F.avg_pool2d(pictures[n], factor)
        diff = float((pooled - pictures[128]).abs().mean())
        expect(diff < 0.02, f"bg {n} pooled by {factor} differs from bg 128 by {diff}")
    bg = models["bg 128"]
    other_class = bg(noise, one_hot(700), variety)
    expect(float((other_class - pictures[128]).abs().mean()) > 0.05, "bg: another class paints the same picture")
    other_noise = bg(torch.randn(1, 128, generator=g), one_hot(42), variety)
    expect(float((other_noise - pictures[128]).abs().mean()) > 0.05, "bg: another seed paints the same picture")
    expect(torch.equal(bg(noise, one_hot(42), variety), pictures[128]), "bg: not deterministic")
    with_nan = one_hot(42)
    with_nan[0, 5] = float("nan")
    expect(bool(torch.isfinite(bg(noise, with_nan, variety)).all()), "bg: NaN in cls reaches the picture")
    expect_raises(lambda: bg(torch.randn(1, 64), one_hot(1), variety), "bg: accepts a wrong noise size")


def check_rsda(models) -> None:
    rsda = models["rsda"]
    img = torch.rand(1, 3, 17, 23, generator=torch.Generator().manual_seed(3))
    img[0, 0, 0, 0] = 1.0
    img[0, 1, 0, 0] = 0.0
    out = rsda(img)
    expect(list(out.shape) == [1, 3, 68, 92], f"rsda: shape {list(out.shape)}")
    expect(float(out.min()) >= -1e-6 and float(out.max()) <= 1.0 + 1e-6, "rsda: values outside [0, 1]")
    error = float((F.avg_pool2d(out, 4) - img).abs().max())
    expect(error < 1e-5, f"rsda: pooling by 4 misses the input by {error}")
    expect_raises(lambda: rsda(torch.rand(1, 4, 8, 8)), "rsda: accepts four channels")


def check_encdec(models) -> None:
    encdec = models["encdec"]
    x = torch.rand(1, 3, 64, 48, generator=torch.Generator().manual_seed(4)) * 2.0 - 1.0
    latent = encdec(x, torch.ones(1, dtype=torch.bool))
    expect(list(latent.shape) == [1, 192, 8, 6], f"encdec: latent shape {list(latent.shape)}")
    back = encdec(latent, torch.zeros(1, dtype=torch.bool))
    error = float((back - x).abs().max())
    expect(list(back.shape) == [1, 3, 64, 48] and error < 1e-5, f"encdec: round trip misses by {error}")
    a = torch.rand(1, 3, 64, 48) * 2 - 1
    blend = encdec(0.25 * encdec(a, torch.ones(1, dtype=torch.bool)) + 0.75 * latent, torch.zeros(1, dtype=torch.bool))
    expect(float((blend - (0.25 * a + 0.75 * x)).abs().max()) < 1e-5, "encdec: latent blend is not linear")
    expect_raises(lambda: encdec(torch.rand(1, 3, 60, 48), torch.ones(1, dtype=torch.bool)),
                  "encdec: encodes a height that is no multiple of 8")


def check_if(models) -> None:
    model = models["if"]
    g = torch.Generator().manual_seed(5)
    a = torch.rand(1, 3, 64, 96, generator=g)
    b = torch.rand(1, 3, 64, 96, generator=g)
    mid = model(a, b, torch.full((1, 1, 1, 1), 0.5))
    expect(float((mid - (a + b) / 2).abs().max()) < 1e-6, "if: t = 0.5 is not the mean")
    expect(torch.allclose(model(a, b, torch.zeros(1, 1, 1, 1)), a), "if: t = 0 is not a")
    expect_raises(lambda: model(a[:, :, :60], b[:, :, :60], torch.zeros(1, 1, 1, 1)), "if: accepts a height of 60")


def check_text(models) -> None:
    tokenizer = models["cl to"]
    encoder = models["cl vtb 32"]
    tokens = tokenizer("A red  Fox")
    expect(list(tokens.shape) == [1, 77] and tokens.dtype == torch.int32, "cl to: not {1,77} int32")
    row = tokens[0].tolist()
    expect(row[0] == 1 and row[4] == 2 and all(v == 0 for v in row[5:]), f"cl to: layout {row[:6]}")
    expect(all(2 < v < 2048 for v in row[1:4]), "cl to: word tokens out of the vocabulary")
    expect(torch.equal(tokenizer("a RED fox"), tokens), "cl to: case changes the tokens")
    long_row = tokenizer(" ".join(f"w{i}" for i in range(100)))[0].tolist()
    expect(long_row[76] == 2 and all(v != 0 for v in long_row), "cl to: long prompts are not cut at 77")
    expect(tokenizer("")[0].tolist()[:3] == [1, 2, 0], "cl to: empty prompt")

    embedding = encoder.encode_text(tokens)
    expect(list(embedding.shape) == [1, 512] and embedding.dtype == torch.float32, "cl vtb 32: not {1,512} fp32")
    expect(torch.allclose(encoder.encode_text(tokenizer("fox red a")), embedding, atol=1e-5),
           "cl vtb 32: word order changes the embedding")
    expect(float((encoder.encode_text(tokenizer("a blue fox")) - embedding).abs().max()) > 0.1,
           "cl vtb 32: other words give the same embedding")
    expect(torch.allclose(encoder(tokens), embedding), "cl vtb 32: forward differs from encode_text")


def check_laf(models) -> None:
    laf = models["laf"]
    encoder = models["cl vtb 32"]
    tokenizer = models["cl to"]
    noise = torch.randn(1, 512, generator=torch.Generator().manual_seed(6))
    z = torch.zeros(1, 1)
    first = laf(noise, z, encoder.encode_text(tokenizer("a forest at dawn")))
    second = laf(noise, z, encoder.encode_text(tokenizer("neon city at night")))
    expect(list(first.shape) == [1, 3, 256, 256], f"laf: shape {list(first.shape)}")
    expect(float(first.abs().max()) <= 1.0, "laf: values outside [-1, 1]")
    palette_shift = float((first.mean(dim=(2, 3)) - second.mean(dim=(2, 3))).abs().max())
    expect(palette_shift > 0.05, f"laf: two prompts give palettes only {palette_shift} apart")


def check_dis(models) -> None:
    keyer = models["d i s"]
    image = torch.full((1, 3, 40, 56), 0.2)
    image[:, :, 10:30, 20:40] = torch.tensor([0.9, 0.1, 0.5]).view(1, 3, 1, 1)
    k = image - 0.5
    matte = keyer(k)
    expect(list(matte.shape) == [1, 1, 40, 56], f"d i s: shape {list(matte.shape)}")
    expect(float(matte.max()) > float(matte.min()), "d i s: flat matte")
    expect(float(matte[0, 0, 20, 30]) > float(matte[0, 0, 2, 2]) + 0.1, "d i s: the square is not keyed")
    swapped = keyer(k[:, [1, 2, 0]])
    expect(float((swapped - matte).abs().max()) > 0.01, "d i s: channel order does not matter")
    other = torch.rand(1, 3, 40, 56, generator=torch.Generator().manual_seed(8)) - 0.5
    batch = keyer(torch.cat([k, other]))
    expect(torch.allclose(batch[0:1], matte, atol=1e-6) and torch.allclose(batch[1:2], keyer(other), atol=1e-6),
           "d i s: batch items depend on each other")
    blank = keyer(torch.zeros(1, 3, 8, 8))
    expect(float(blank.max()) > float(blank.min()), "d i s: a blank image gives a flat matte")


def check_all(models) -> None:
    for name, module in models.items():
        check_buffers(name, module)
    with torch.no_grad():
        check_bg(models)
        check_rsda(models)
        check_encdec(models)
        check_if(models)
        check_text(models)
        check_laf(models)
        check_dis(models)
