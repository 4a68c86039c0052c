# What the trash benchmarks share; sourced once $n (files a case) and $work (a temporary
# folder) are set.

# Makes N files under $1 and lists their paths in $1.list: distinct names, or one name in
# N folders.
make_files() {
  python3 - "$1" "$n" "$2" <<'PY'
import os, sys
root, n, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
os.makedirs(root)
with open(root + ".list", "w") as out:
    for i in range(n):
        if kind == "one":
            folder = os.path.join(root, "d%06d" % i)
            os.mkdir(folder)
            path = os.path.join(folder, "same name.log")
        else:
            path = os.path.join(root, "file %06d.log" % i)
        with open(path, "wb") as f:
            f.write(b"x" * 100)
        out.write(path + "\n")
PY
}
per_file() { [[ -n $1 ]] && awk -v s="$1" -v n="$n" 'BEGIN { printf "%.1f", s * 1e6 / n }' || echo "-"; }
