#!/usr/bin/env bash
# Builds the guest's initramfs: busybox, the kernel's CD-ROM modules in the
# order they must be loaded, the given programs with the shared libraries they
# need, the init script and a case list.
# Usage: make_initramfs.sh KERNEL_VERSION OUTPUT INIT_SCRIPT CASES_SCRIPT PROGRAM...
set -euo pipefail

kver=$1 out=$2 init_script=$3 cases_script=$4
shift 4

moddir=/lib/modules/$kver
[ -f "$moddir/modules.dep" ] || { echo "make_initramfs: no $moddir/modules.dep" >&2; exit 1; }
busybox=$(command -v busybox) || { echo "make_initramfs: busybox not installed" >&2; exit 1; }
if ! { LC_ALL=C ldd "$busybox" 2>&1 || true; } | grep -q "not a dynamic executable"; then
  echo "make_initramfs: $busybox is not static (install busybox-static)" >&2
  exit 1
fi

stage=$(mktemp -d)
chmod 755 "$stage"  # the guest's root directory: ordinary users must reach /dev and /bin
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage"/{bin,dev,proc,sys,tmp,lib/modules,etc}
cp "$busybox" "$stage/bin/busybox"
ln -s busybox "$stage/bin/sh"
cp "$init_script" "$stage/init"
cp "$cases_script" "$stage/cases.sh"
chmod 755 "$stage/init" "$stage/cases.sh"
echo "root:x:0:0:root:/:/bin/sh" >"$stage/etc/passwd"
echo "nobody:x:65534:65534:nobody:/:/bin/sh" >>"$stage/etc/passwd"

# The PIIX IDE controller of the emulated PC, the CD-ROM driver and the SCSI
# generic driver, each after the modules it needs (modules.dep lists them).
declare -A loaded=()
order=()
load_module() {
  local name=$1 line rel dep
  line=$(grep -E "(^|/)${name}\.ko(\.[a-z]+)?:" "$moddir/modules.dep" || true)
  if [ -z "$line" ]; then
    if grep -qE "(^|/)${name}\.ko$" "$moddir/modules.builtin" 2>/dev/null; then return 0; fi
    echo "make_initramfs: module $name not found for $kver" >&2
    exit 1
  fi
  rel=${line%%:*}
  [ -n "${loaded[$rel]:-}" ] && return 0
  for dep in ${line#*:}; do
    dep=$(basename "$dep")
    load_module "${dep%%.ko*}"
  done
  loaded[$rel]=1
  order+=("$rel")
}
for m in ata_piix sr_mod sg; do load_module "$m"; done

: >"$stage/modules.list"
for rel in "${order[@]}"; do
  base=$(basename "$rel")
  name=${base%%.ko*}
  case "$base" in
    *.ko) cp "$moddir/$rel" "$stage/lib/modules/$name.ko" ;;
    *.ko.xz) xz -dc "$moddir/$rel" >"$stage/lib/modules/$name.ko" ;;
    *.ko.zst) zstd -qdc "$moddir/$rel" >"$stage/lib/modules/$name.ko" ;;
    *.ko.gz) gzip -dc "$moddir/$rel" >"$stage/lib/modules/$name.ko" ;;
    *) echo "make_initramfs: cannot unpack $rel" >&2; exit 1 ;;
  esac
  echo "$name" >>"$stage/modules.list"
done

# The programs, and every shared library they load at the same path.
for program in "$@"; do
  cp "$program" "$stage/bin/$(basename "$program")"
  while read -r lib; do
    [ -n "$lib" ] || continue
    mkdir -p "$stage$(dirname "$lib")"
    cp -L "$lib" "$stage$lib"
  done < <(LC_ALL=C ldd "$program" | grep -oE '/[^ ]+' | sort -u)
done

(cd "$stage" && find . | LC_ALL=C sort | cpio -o -H newc --quiet) | gzip -1 >"$out"
