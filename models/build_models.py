"""Builds the stand-in models into scrambled model files.

usage: build_models.py OUTPUT_DIR STAMP "name|key"...

Each model is scripted, saved as a TorchScript archive, scrambled with its key into
OUTPUT_DIR/<key>.bin, then read back and checked (check_models.py).
"""
import io
import os
import sys

import torch

import check_models
import pack
import standins


def archive_of(name: str) -> bytes:
    buffer = io.BytesIO()
    torch.jit.save(torch.jit.script(standins.build(name)), buffer)
    return buffer.getvalue()


def load_packed(path: str, key: str):
    with open(path, "rb") as f:
        data = pack.scramble(f.read(), pack.fold_key(key), 1)
    return torch.jit.load(io.BytesIO(data), map_location="cpu")


def main(argv) -> int:
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir, stamp, pairs = argv[1], argv[2], argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    torch.manual_seed(0)
    written = {}
    for pair in pairs:
        name, sep, key = pair.partition("|")
        if not sep or not name or not key:
            print(f"build_models: expected name|key, got {pair!r}", file=sys.stderr)
            return 2
        path = os.path.join(out_dir, key + ".bin")
        pack.write_atomically(path, pack.scramble(archive_of(name), pack.fold_key(key), 0))
        written[name] = (path, key)
    loaded = {name: load_packed(path, key) for name, (path, key) in written.items()}
    try:
        check_models.check_all(loaded)
    except check_models.CheckFailed as failure:
        print(f"build_models: check failed: {failure}", file=sys.stderr)
        return 1
    with open(stamp, "w") as f:
        f.write("\n".join(sorted(written)) + "\n")
    print(f"build_models: {len(written)} models in {out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
