"""Damaged model archives for the model-file load path.

usage:
  mutate_models.py seeds OUT_DIR PLUGIN_DIR "name|key"...   unscrambled stand-ins, the seed corpus
  mutate_models.py damage KIND MODEL_FILE KEY OUT           one damage of a model file as shipped:
      shrink         its largest storage cut to 10 elements
      short-record   the record of its largest storage cut to 40 bytes, the pickle unchanged
      compile-error  a call to an unknown operator, its debug records cut short
  mutate_models.py random SEED_DIR OUT_DIR COUNT [SEED]     COUNT random mutants of the seeds

The archives are unscrambled: the damage lands in the zip records, the pickles and the code the
loader reads. A mutation that changes a record rewrites the archive with fresh checksums, as a
damaged file that is still a valid zip holds it; the others change raw bytes.
"""
import io
import os
import random
import re
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "models"))
import pack  # noqa: E402


def records(archive: bytes):
    with zipfile.ZipFile(io.BytesIO(archive)) as z:
        return [(info.filename, info.compress_type, z.read(info.filename)) for info in z.infolist()]


def rebuilt(entries) -> bytes:
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, compression, data in entries:
            z.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), data, compress_type=compression)
    return out.getvalue()


def with_record(archive: bytes, name: str, change) -> bytes:
    return rebuilt([(n, c, change(d) if n == name else d) for n, c, d in records(archive)])


# The persistent id of a storage in the pickle: its key, the location (text or memo lookup), and
# its element count as BININT1, BININT2 or BININT.
STORAGE_ID = re.compile(rb"X\x01\x00\x00\x00(?P<key>\d)(?:q.)?(?:X\x03\x00\x00\x00cpu|h.|j....)(?:q.)?"
                        rb"(?P<count>K.|M..|J....)", re.DOTALL)


def shrink_storage(archive: bytes, elements: int = 10) -> bytes:
    """The largest storage cut to `elements`, in the pickle and in its record alike: the loader
    then builds a storage far smaller than the tensor over it."""
    entries = records(archive)
    prefix = entries[0][0].split("/", 1)[0]
    sizes = {n.rsplit("/", 1)[1]: len(d) for n, _, d in entries if n.startswith(prefix + "/data/")}
    key = max(sizes, key=sizes.get)
    itemsize = None
    changed = []
    for name, compression, data in entries:
        if name == prefix + "/data.pkl":
            def replace(match):
                if match.group("key").decode() != key:
                    return match.group(0)
                return match.group(0)[:match.start("count") - match.start()] + b"K" + bytes([elements])
            for match in STORAGE_ID.finditer(data):
                if match.group("key").decode() == key:
                    op = match.group("count")
                    count = op[1] if op[:1] == b"K" else int.from_bytes(op[1:], "little")
                    itemsize = sizes[key] // count
            data = STORAGE_ID.sub(replace, data)
        changed.append((name, compression, data))
    if itemsize is None:
        raise ValueError(f"no storage id of record {key} in the pickle")
    return rebuilt([(n, c, d[:elements * itemsize] if n == f"{prefix}/data/{key}" else d) for n, c, d in changed])


def short_record(archive: bytes) -> bytes:
    """The largest storage's record cut to 40 bytes: the pickle still declares the whole storage."""
    entries = records(archive)
    prefix = entries[0][0].split("/", 1)[0]
    largest = max((e for e in entries if e[0].startswith(prefix + "/data/")), key=lambda e: len(e[2]))[0]
    return rebuilt([(n, c, d[:40] if n == largest else d) for n, c, d in entries])


def compile_error(archive: bytes) -> bytes:
    """A call of an operator that does not exist in the largest code record, and every debug
    record cut short: the loader's compile error reads them when its text is asked for."""
    entries = records(archive)
    code = max((e for e in entries if e[0].endswith(".py") and re.search(rb"torch\.\w+\(", e[2])),
               key=lambda e: len(e[2]))[0]
    damaged = []
    for name, compression, data in entries:
        if name == code:
            # The last call lies in a function the others call: the error then carries the
            # call's place in the caller, which is what sends it to the debug records.
            last = list(re.finditer(rb"torch\.(\w+)\(", data))[-1]
            data = data[:last.end(1)] + b"_unknown" + data[last.end(1):]
        elif name.endswith(".debug_pkl"):
            data = data[:len(data) // 2]
        damaged.append((name, compression, data))
    return rebuilt(damaged)


DAMAGES = {"shrink": shrink_storage, "short-record": short_record, "compile-error": compile_error}


def flip_bytes(rng, data: bytes) -> bytes:
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
    return bytes(data)


def mutate(rng, archive: bytes) -> bytes:
    kind = rng.choice(["flip", "truncate", "record", "record", "shrink", "code", "nest"])
    if kind == "flip" or len(archive) < 2:
        return flip_bytes(rng, archive) if archive else b"PK"
    if kind == "truncate":
        return archive[:rng.randrange(len(archive))]
    try:
        return mutate_records(rng, kind, archive)
    except Exception:  # an archive that an earlier mutation left unreadable as a zip
        return flip_bytes(rng, archive)


def mutate_records(rng, kind: str, archive: bytes) -> bytes:
    if kind == "shrink":
        return shrink_storage(archive, rng.randint(0, 20))
    entries = records(archive)
    if kind == "code":
        names = [n for n, _, _ in entries if n.endswith(".py")] or [entries[0][0]]
        return with_record(archive, rng.choice(names), lambda d: d.replace(b"(", b"((", rng.randint(1, 3)))
    if kind == "nest":
        names = [n for n, _, _ in entries if n.endswith(".py")] or [entries[0][0]]
        depth = rng.choice([100, 1000, 10000])
        return with_record(archive, rng.choice(names),
                           lambda d: d.replace(b"return ", b"return " + b"(" * depth + b"1" + b")" * depth + b" + ", 1))
    name = rng.choice([n for n, _, _ in entries])
    return with_record(archive, name, lambda d: flip_bytes(rng, d) if d else b"\x80")


def main(argv) -> int:
    if len(argv) >= 4 and argv[1] == "seeds":
        out_dir, plugin_dir = argv[2], argv[3]
        os.makedirs(out_dir, exist_ok=True)
        for pair in argv[4:]:
            name, _, key = pair.partition("|")
            with open(os.path.join(plugin_dir, key + ".bin"), "rb") as f:
                archive = pack.scramble(f.read(), pack.fold_key(key), 1)
            pack.write_atomically(os.path.join(out_dir, name.replace(" ", "_") + ".pt"), archive)
        return 0
    if len(argv) == 6 and argv[1] == "damage" and argv[2] in DAMAGES:
        with open(argv[3], "rb") as f:
            archive = pack.scramble(f.read(), pack.fold_key(argv[4]), 1)
        pack.write_atomically(argv[5], DAMAGES[argv[2]](archive))
        return 0
    if len(argv) in (5, 6) and argv[1] == "random":
        seed_dir, out_dir, count = argv[2], argv[3], int(argv[4])
        rng = random.Random(int(argv[5]) if len(argv) == 6 else 0)
        seeds = sorted(os.path.join(seed_dir, n) for n in os.listdir(seed_dir))
        os.makedirs(out_dir, exist_ok=True)
        for i in range(count):
            path = rng.choice(seeds)
            with open(path, "rb") as f:
                archive = f.read()
            for _ in range(rng.choice([1, 1, 2])):
                archive = mutate(rng, archive)
            stem = os.path.splitext(os.path.basename(path))[0]
            pack.write_atomically(os.path.join(out_dir, f"{stem}-{i:06d}.pt"), archive)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
