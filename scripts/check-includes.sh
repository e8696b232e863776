#!/usr/bin/env bash
# Checks that every source file of the layers (the static libraries Varav*) compiles on its own,
# with clang: a file compiled in a batch of others (the unity build) sees the headers the files
# before it included, so a missing include goes unseen until a build batches it otherwise or
# another compiler reads it. The fuzz targets' sources are checked too: only clang builds them
# for fuzzing. Each file is parsed alone (-fsyntax-only, no code made), with the flags of its
# target, from the compile commands of a configured and built tree (its generated headers).
# Warnings are the builds' business: the files are parsed without them (-w), which spares the
# compiler the analyses behind them; only an error fails a file.
#   scripts/check-includes.sh BUILD_DIR [-jN]
# Prints each file that fails with its first errors, and fails if any does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:?usage: check-includes.sh BUILD_DIR [-jN]}
jobs=${2:--j2}
compiler=${VARAV_CHECK_CXX:-clang++-14}
[ -f "$tree/compile_commands.json" ] || { echo "check-includes.sh: $tree is not a configured tree" >&2; exit 2; }
list=$(mktemp)
trap 'rm -f "$list"' EXIT
python3 - "$tree/compile_commands.json" "$root" "$compiler" >"$list" <<'EOF'
import json, os, re, shlex, sys
commands, root, compiler = sys.argv[1], sys.argv[2], sys.argv[3]
fuzz = os.path.join(root, 'Tests', 'Fuzz') + os.sep
seen = set()
for entry in json.load(open(commands)):
    args = shlex.split(entry['command'])
    target = re.search(r'CMakeFiles/([^/]+)\.dir/', entry.get('output', '') or entry['command'])
    target = target.group(1) if target else ''
    source = entry['file']
    if re.search(r'/Unity/unity_\d+_cxx\.cxx$', source):
        files = re.findall(r'^#include "([^"]+\.cpp)"', open(source).read(), re.M)
    else:
        files = [source]
    if not (target.startswith('Varav') or source.startswith(fuzz)):
        continue
    # The target's own flags, less what makes code or names the batch: defines, include paths,
    # the language and warning options stay.
    flags = []
    skip = False
    for i, arg in enumerate(args[1:], 1):
        if skip:
            skip = False
            continue
        if arg in ('-o', '-c', '-MF', '-MT', '-MQ'):
            skip = True
            continue
        if arg == '-include':
            skip = True
            continue
        if (arg.startswith('-fsanitize') or arg.startswith('-g') or arg.startswith('-O') or arg in ('-MD', '-MMD')
                or arg.startswith('-Wno-subobject') or arg == '-Winvalid-pch' or arg.endswith('.cxx')
                or arg == source or arg.startswith('-m32')):
            continue
        flags.append(arg)
    if '-m32' in args:
        flags.append('-m32')
    for f in files:
        if f in seen or not f.endswith(('.cpp', '.cc')) or not f.startswith(root) or '/build/' in f[len(root):]:
            continue
        seen.add(f)
        print(shlex.join([compiler] + flags + ['-fsyntax-only', '-w', f]))
EOF
count=$(wc -l <"$list")
echo "check-includes: $count files, each compiled alone with $compiler"
failed=0
# One line per file; a failing file prints its name and its first errors.
xargs -d '\n' -P "${jobs#-j}" -I{} bash -c 'out=$(cd "$0" && eval "$1" 2>&1) || { f=${1##* }; printf "FAILED %s\n%s\n" "$f" "$(printf "%s\n" "$out" | grep -m5 "error")"; exit 1; }' "$tree" {} <"$list" || failed=1
if [ "$failed" -ne 0 ]; then
  echo "check-includes: some files do not compile on their own (above)"
  exit 1
fi
echo "check-includes: every file compiles on its own"
