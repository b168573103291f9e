"""The packer: scrambles a TorchScript archive into a model file.

File format: every whole 8-byte little-endian word of the archive has the scramble word added
to it modulo 2^64; the last (size mod 8) bytes are stored as they are; there is no header or
marker. The scramble word is the sum, modulo 2^64, of the key's characters 0-7, 8-15, 16-23 and
24-31, each chunk zero-padded to 8 bytes and read as a little-endian number. A key needs at
least 24 characters; characters after the 32nd are ignored.
"""
import hashlib
import os
import sys

import numpy as np

MASK = (1 << 64) - 1


def fold_key(key: str) -> int:
    if len(key) < 24:
        raise ValueError(f"scramble key {key!r} has fewer than 24 characters")
    raw = key.encode("latin-1")
    word = 0
    for start in (0, 8, 16, 24):
        word += int.from_bytes(raw[start:start + 8].ljust(8, b"\0"), "little")
    return word & MASK


def scramble(data: bytes, word: int, direction: int) -> bytes:
    """Direction 0 scrambles (adds the word), direction 1 unscrambles (subtracts it)."""
    if direction not in (0, 1):
        raise ValueError("not implemented")
    whole = len(data) // 8 * 8
    words = np.frombuffer(data[:whole], dtype="<u8")
    with np.errstate(over="ignore"):
        step = np.uint64(word)
        changed = words + step if direction == 0 else words - step
    return changed.astype("<u8").tobytes() + data[whole:]


def digest(archive: bytes) -> str:
    """The SHA-256 digest of a model's unscrambled bytes, as the plug-in checks it."""
    return hashlib.sha256(archive).hexdigest()


def write_atomically(path: str, data: bytes) -> None:
    partial = path + ".partial"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, path)


def main(argv):
    if len(argv) == 4 and argv[1] == "--digest":
        # A model file as shipped: its digest setting is the digest of its unscrambled bytes.
        with open(argv[2], "rb") as f:
            print(digest(scramble(f.read(), fold_key(argv[3]), 1)))
        return 0
    if len(argv) != 4:
        print("usage: pack.py ARCHIVE KEY OUTPUT\n       pack.py --digest MODEL_FILE KEY", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    write_atomically(argv[3], scramble(data, fold_key(argv[2]), 0))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
