#!/usr/bin/env bash
# Builds the unpack fuzzer with clang if needed and runs it for a bounded time.
#
#   host/fuzz/run.sh SECONDS [libFuzzer options...]
#   NUV_FUZZ_BUILD_DIR=/tmp/fuzz host/fuzz/run.sh 60
#
# The corpus grows in $NUV_FUZZ_BUILD_DIR/corpus (default build/fuzz/corpus)
# and is reused by the next run; crashes are written to $NUV_FUZZ_BUILD_DIR/crashes/.
# Exits non-zero when the fuzzer finds a crash, a leak, a hang or a write outside the target.
set -euo pipefail

seconds=${1:?usage: run.sh SECONDS [libFuzzer options...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${NUV_FUZZ_BUILD_DIR:-$root/build/fuzz}

if [[ ! -f $build/CMakeCache.txt ]]; then
  generator=()
  command -v ninja > /dev/null && generator=(-G Ninja)
  cmake -S "$here/project" -B "$build" "${generator[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
fi
cmake --build "$build" --target unpack_fuzzer > /dev/null

# Seeds: small, valid packages of every shape the reader accepts.
seeds=$build/seeds
mkdir -p "$seeds" "$build/corpus" "$build/crashes"
python3 - "$seeds" <<'PY'
import io, os, sys, zipfile
out = sys.argv[1]
def save(name, entries, method=zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as z:
        for entry, data in entries:
            z.writestr(entry, data)
    open(os.path.join(out, name), "wb").write(buffer.getvalue())
doc = b'{"meta":{"title":"t"},"cuts":[]}'
save("deflated.zip", [("project.json", doc), ("assets/a.jpg", b"\xff\xd8" + bytes(range(256)) * 4)])
save("stored.zip", [("project.json", doc), ("assets/", b""), ("notes.txt", b"x" * 100)], zipfile.ZIP_STORED)
save("names.zip", [("project.json", doc), ("分鏡/鏡頭 01.txt", b"a"), ("caf\u00e9.txt", b"b"), ("a/../b.txt", b"c")])
save("bzip2.zip", [("project.json", doc)], zipfile.ZIP_BZIP2)
# Written to a pipe-like stream: sizes come in data descriptors after the data.
class Unseekable(io.RawIOBase):
    def __init__(self): self.data = bytearray()
    def writable(self): return True
    def write(self, b): self.data += b; return len(b)
stream = Unseekable()
with zipfile.ZipFile(stream, "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("project.json", "w") as f: f.write(doc)
open(os.path.join(out, "descriptor.zip"), "wb").write(bytes(stream.data))
PY

cd "$build/crashes"
exec "$build/unpack_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -dict="$here/zip.dict" -print_final_stats=1 "$@" "$build/corpus" "$seeds"
