#!/usr/bin/env bash
# Boots Debian's Linux kernel in qemu (plain emulation) with two IDE CD-ROM
# drives, one holding a data disc made here and one empty, and runs
# trackwright-discid and the drive probe inside. The guest reports on the
# serial console; this script compares that with what the disc image implies.
# Usage: run_kernel_test.sh --discid PROGRAM --probe PROGRAM --work DIRECTORY
# Exit: 0 passed, 1 failed, 77 skipped (this host cannot run qemu at all).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
discid="" probe="" work=""
while [ $# -gt 0 ]; do
  case "$1" in
    --discid) discid=$2; shift 2 ;;
    --probe) probe=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "usage: $0 --discid PROGRAM --probe PROGRAM --work DIRECTORY" >&2; exit 2 ;;
  esac
done
[ -x "$discid" ] && [ -x "$probe" ] && [ -n "$work" ] || {
  echo "usage: $0 --discid PROGRAM --probe PROGRAM --work DIRECTORY" >&2
  exit 2
}

say() { echo "kernel_cdrom: $*"; }
skip() { say "SKIP: $*"; exit 77; }
failures=0
fail() { say "FAIL: $*"; failures=$((failures + 1)); }
pass() { say "ok: $*"; }

# ---- Tools ----------------------------------------------------------------------

need_packages=()
for pair in qemu-system-x86:qemu-system-x86_64 busybox-static:busybox cpio:cpio xorriso:xorriso \
            xz-utils:xz gzip:gzip coreutils:timeout; do
  command -v "${pair#*:}" >/dev/null 2>&1 || need_packages+=("${pair%%:*}")
done
compgen -G "/boot/vmlinuz-*" >/dev/null || need_packages+=(linux-image-amd64)
if [ ${#need_packages[@]} -gt 0 ]; then
  say "installing ${need_packages[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo -n)
  if command -v apt-get >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq >/dev/null 2>&1
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need_packages[@]}" >/dev/null 2>&1 ||
      say "apt-get could not install ${need_packages[*]}"
  fi
fi
command -v qemu-system-x86_64 >/dev/null 2>&1 || skip "qemu-system-x86_64 is not installed and cannot be installed"
for tool in busybox cpio xorriso xz gzip timeout; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed and cannot be installed"
done

# The newest installed kernel that has its modules.
kver=""
for image in $(ls /boot/vmlinuz-* 2>/dev/null | sort -V); do
  v=${image#/boot/vmlinuz-}
  [ -f "/lib/modules/$v/modules.dep" ] && kver=$v
done
[ -n "$kver" ] || skip "no kernel image in /boot with modules in /lib/modules"
bzimage=/boot/vmlinuz-$kver

mkdir -p "$work"
work=$(cd "$work" && pwd)

# ---- Kernel image ------------------------------------------------------------------

# The uncompressed kernel starts faster under emulation. It is the ELF file
# packed inside the bzImage: find the compressed payload by its magic bytes
# and unpack until an ELF header comes out.
extract_vmlinux() {
  local image=$1 out=$2 pair magic tool offset
  for pair in 'fd377a585a00:xz -dc --single-stream' '1f8b08:gzip -dc' '28b52ffd:zstd -qdc' \
              '5d000000:xz -dc --format=lzma'; do
    magic=${pair%%:*} tool=${pair#*:}
    command -v "${tool%% *}" >/dev/null 2>&1 || continue
    for offset in $(od -An -v -tx1 "$image" | tr -d ' \n' | grep -ob "$magic" | cut -d: -f1); do
      [ $((offset % 2)) -eq 0 ] || continue
      tail -c +$((offset / 2 + 1)) "$image" | $tool >"$out" 2>/dev/null
      if [ "$(head -c 4 "$out" | od -An -tx1 | tr -d ' ')" = "7f454c46" ]; then
        return 0
      fi
    done
  done
  rm -f "$out"
  return 1
}
vmlinux=$work/vmlinux-$kver
if [ ! -s "$vmlinux" ] || [ "$bzimage" -nt "$vmlinux" ]; then
  extract_vmlinux "$bzimage" "$vmlinux" || say "no uncompressed kernel in $bzimage; booting the bzImage"
fi

# ---- The disc -------------------------------------------------------------------------

# One data track at 00:02:00; its lead-out lies 150 frames plus the image's
# sectors from the start, which gives the identifier.
rm -rf "$work/disc" "$work/disc.iso"
mkdir -p "$work/disc"
echo "Trackwright kernel test disc" >"$work/disc/README.TXT"
head -c 23456789 /dev/zero | tr '\0' 'x' >"$work/disc/DATA.BIN"
xorriso -as mkisofs -quiet -V TW_KERNEL_TEST -o "$work/disc.iso" "$work/disc" >/dev/null 2>&1 ||
  { fail "xorriso could not make the disc image"; exit 1; }
size=$(stat -c %s "$work/disc.iso")
sectors=$((size / 2048))
leadout=$((150 + sectors))
expected_id=$(printf '%08x' $(((2 << 24) | ((leadout / 75 - 2) << 8) | 1)))
leadout_msf=$(printf '%02X %02X %02X' $((leadout / 4500)) $((leadout / 75 % 60)) $((leadout % 75)))
last_lba=$(printf '%02X %02X %02X %02X' $(((sectors - 1) >> 24 & 255)) $(((sectors - 1) >> 16 & 255)) \
  $(((sectors - 1) >> 8 & 255)) $(((sectors - 1) & 255)))
say "disc: $sectors sectors, lead-out $leadout frames ($leadout_msf), identifier $expected_id"

# ---- What the guest runs ----------------------------------------------------------------

cat >"$work/cases.sh" <<EOF
run disc-probe /bin/kernel_drive_probe /dev/sr0 inquiry tur capacity toc cdtext
run disc-discid /bin/trackwright-discid /dev/sr0
run generic-node /bin/kernel_drive_probe /dev/sg0 inquiry toc
run device-name /bin/kernel_drive_probe a1ide.device inquiry
run empty-probe /bin/kernel_drive_probe /dev/sr1 tur capacity toc sense
run empty-discid /bin/trackwright-discid /dev/sr1
run eject /bin/kernel_drive_probe /dev/sr0 eject tur
run load /bin/kernel_drive_probe /dev/sr0 load tur tur toc
run eject-again /bin/kernel_drive_probe /dev/sr0 eject
run after-eject-discid /bin/trackwright-discid /dev/sr0
# The leak checker of sanitizer builds cannot stop the world after a change
# of user; the case is about the refusal line, not leaks.
run user env LSAN_OPTIONS=detect_leaks=0 /bin/kernel_drive_probe --uid 65534 /dev/sr0 inquiry
# A node the user may read but not write: the drive opens read-only.
chmod 0644 /dev/sr0
run readonly-user env LSAN_OPTIONS=detect_leaks=0 /bin/kernel_drive_probe --uid 65534 /dev/sr0 inquiry toc eject tur load tur
EOF

"$here/make_initramfs.sh" "$kver" "$work/initramfs.gz" "$here/guest_init.sh" "$work/cases.sh" \
  "$discid" "$probe" || { fail "could not build the initramfs"; exit 1; }

# ---- Booting ---------------------------------------------------------------------------

log=$work/serial.log
qemu_pid_file=$work/qemu.pid
runner=""
stop_qemu() {
  if [ -n "$runner" ] && kill -0 "$runner" 2>/dev/null; then kill "$runner" 2>/dev/null; fi
  if [ -s "$qemu_pid_file" ]; then
    local pid
    pid=$(cat "$qemu_pid_file" 2>/dev/null)
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
    rm -f "$qemu_pid_file"
  fi
  if [ -n "$runner" ]; then wait "$runner" 2>/dev/null; fi
  runner=""
}
trap 'stop_qemu' EXIT
trap 'stop_qemu; exit 1' INT TERM HUP

# boot KERNEL: runs the guest until it powers off or 240 s have passed; gives
# up after 60 s when the kernel never reaches its first command.
boot() {
  local kernel=$1 waited=0
  say "booting $kernel"
  rm -f "$log" "$qemu_pid_file"
  timeout -k 5 240 qemu-system-x86_64 -accel tcg -machine pc -m 512 -smp 1 \
    -nodefaults -no-user-config -nographic -serial stdio -no-reboot \
    -pidfile "$qemu_pid_file" \
    -kernel "$kernel" -initrd "$work/initramfs.gz" \
    -append "console=ttyS0 rdinit=/init quiet loglevel=3 panic=-1" \
    -drive if=ide,index=0,media=cdrom,format=raw,file="$work/disc.iso" \
    -drive if=ide,index=1,media=cdrom \
    </dev/null >"$log" 2>&1 &
  runner=$!
  while kill -0 "$runner" 2>/dev/null; do
    if ! grep -q "TW-BOOTED" "$log" 2>/dev/null && [ $waited -ge 60 ]; then
      say "$kernel did not start within 60 s"
      stop_qemu
      return 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
  wait "$runner"
  runner=""
  grep -q "TW-BOOTED" "$log"
}

started=$(date +%s)
booted=no
if [ -s "$vmlinux" ] && boot "$vmlinux"; then
  booted=yes
elif boot "$bzimage"; then
  booted=yes
fi
say "guest ran for $(($(date +%s) - started)) s"
tr -d '\r' <"$log" >"$log.txt"
if [ $booted != yes ]; then
  fail "the guest never started; its console:"
  tail -n 40 "$log.txt"
  exit 1
fi
grep -q "TW-DONE" "$log.txt" || fail "the guest did not finish its cases in time"
if grep -q "TW-INSMOD-FAILED" "$log.txt"; then fail "$(grep TW-INSMOD-FAILED "$log.txt" | tr '\n' ' ')"; fi
grep "TW-NODES" "$log.txt"

# ---- Checking ---------------------------------------------------------------------------

# section NAME: the lines a case printed; rc NAME: its exit status.
section() { awk -v n="$1" '$0 == "TW-BEGIN " n {on = 1; next} $0 ~ "^TW-END " n " rc=" {on = 0} on' "$log.txt"; }
rc() { sed -n "s/^TW-END $1 rc=\\([0-9]*\\)\$/\\1/p" "$log.txt"; }
# probe NAME STEP [N]: the N-th (default first) PROBE line of a step.
probe() { section "$1" | grep "^O: PROBE $2 " | sed -n "${3:-1}p"; }
expect_line() {  # expect_line WHAT LINE EXTENDED-REGEX
  if grep -qE "$3" <<<"$2"; then pass "$1"; else fail "$1: expected /$3/ in '$2'"; fi
}
# Fixed-format sense (70h, F0h with its valid bit), key 2, ASC 3Ah.
sense_bytes='[7F]0 00 02 00 00 00 00 0A 00 00 00 00 3A'
sense_not_ready="sense=18:$sense_bytes "

# The disc, through the block node.
expect_line "disc: drive opens" "$(probe disc-probe open)" 'err=0'
expect_line "disc: INQUIRY says CD-ROM by QEMU" "$(probe disc-probe inquiry)" \
  'err=0 status=00 sense=0 data=[0-9]+:05 [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2} ([0-9A-F]{2} ){3}51 45 4D 55'
expect_line "disc: TEST UNIT READY is GOOD" "$(probe disc-probe tur)" 'err=0 status=00 sense=0 data=0$'
expect_line "disc: READ CAPACITY gives last block and 2048" "$(probe disc-probe capacity)" \
  "err=0 status=00 sense=0 data=8:$last_lba 00 00 08 00\$"
expect_line "disc: READ TOC is one data track at 00:02:00 and the lead-out" "$(probe disc-probe toc)" \
  "err=0 status=00 sense=0 data=20:00 12 01 01 00 14 01 00 00 00 02 00 00 1[46] AA 00 00 $leadout_msf\$"
[ "$(rc disc-probe)" = 0 ] || fail "disc: probe exit status $(rc disc-probe)"
# The drive's answer to READ TOC format 5 (a data disc without CD-TEXT):
# whatever it is, a disc read must stay quiet about it (checked below).
cdtext_answer=$(probe disc-probe cdtext)
if [ -n "$cdtext_answer" ]; then
  pass "disc: READ TOC format 5 answered: $cdtext_answer"
else
  fail "disc: no answer to READ TOC format 5"
fi

# The same drive through its SCSI generic node, and by a device name.
expect_line "sg node: INQUIRY" "$(probe generic-node inquiry)" 'err=0 status=00 sense=0 data=[0-9]+:05 '
expect_line "sg node: READ TOC" "$(probe generic-node toc)" "err=0 status=00 sense=0 data=20:00 12 01 01 .* $leadout_msf\$"
expect_line "device name: a1ide.device unit 0 is /dev/sr0" "$(probe device-name inquiry)" 'err=0 status=00 sense=0 data=[0-9]+:05 '

# The empty drive: opens, and every command ends with CHECK CONDITION and
# the sense "medium not present".
expect_line "empty: drive opens" "$(probe empty-probe open)" 'err=0'
for step in tur capacity toc; do
  expect_line "empty: $step is CHECK CONDITION, medium not present" "$(probe empty-probe $step)" \
    "err=45 status=02 $sense_not_ready"
done
expect_line "empty: REQUEST SENSE returns the same sense" "$(probe empty-probe sense)" \
  "err=0 status=00 sense=0 data=18:$sense_bytes 00 "

# Eject, then load: the tray opens, the disc comes back.
expect_line "eject: START STOP UNIT eject succeeds" "$(probe eject eject)" 'err=0 status=00'
expect_line "eject: the open tray has no medium" "$(probe eject tur)" "err=45 status=02 $sense_not_ready"
expect_line "load: START STOP UNIT load succeeds" "$(probe load load)" 'err=0 status=00'
second_tur=$(probe load tur 2)
expect_line "load: the drive is ready again" "$second_tur" 'err=0 status=00'
expect_line "load: the same table of contents" "$(probe load toc)" "err=0 status=00 sense=0 data=20:.* $leadout_msf\$"

# An ordinary user without access to the node gets one line and no drive.
expect_line "user: open refused" "$(probe user open)" 'err=218'
user_err=$(section user | grep '^E: ')
if [ "$(grep -c . <<<"$user_err")" = 1 ] && grep -q '/dev/sr0.*Permission denied' <<<"$user_err"; then
  pass "user: one line names the node and the reason"
else
  fail "user: expected one line with /dev/sr0 and 'Permission denied', got '$user_err'"
fi

# Read-only: the drive opens read-only and still reads and moves its tray
# (the kernel counts START STOP UNIT among the commands safe for readers).
expect_line "read-only: drive opens" "$(probe readonly-user open)" 'err=0'
expect_line "read-only: INQUIRY" "$(probe readonly-user inquiry)" 'err=0 status=00 sense=0 data=[0-9]+:05 '
expect_line "read-only: READ TOC" "$(probe readonly-user toc)" "err=0 status=00 sense=0 data=20:.* $leadout_msf\$"
expect_line "read-only: eject" "$(probe readonly-user eject)" 'err=0 status=00 sense=0'
expect_line "read-only: the open tray has no medium" "$(probe readonly-user tur)" "err=45 status=02 $sense_not_ready"
expect_line "read-only: load" "$(probe readonly-user load)" 'err=0 status=00 sense=0'
expect_line "read-only: ready again" "$(probe readonly-user tur 2)" 'err=0 status=00'

# trackwright-discid on the disc, on the empty drive and on the ejected drive
# (which it loads itself before reading). Its line: the identifier, the number
# of tracks, each track's start frame and the disc length in seconds.
expected_line="$expected_id 1 150 $((leadout / 75))"
discid_line() { section "$1" | sed -n 's/^O: //p' | grep -iE '^[0-9a-f]{8}( |$)' | head -n 1; }
for case in disc-discid after-eject-discid; do
  got=$(discid_line $case)
  if [ "$(rc $case)" = 0 ] && [ "$got" = "$expected_line" ]; then
    pass "$case: '$got'"
  else
    fail "$case: rc=$(rc $case), line '$got', expected '$expected_line'"
    section $case
  fi
done
disc_err=$(section disc-discid | grep '^E: ')
if [ -z "$disc_err" ]; then
  pass "disc-discid: no diagnostics, the CD-TEXT request included"
else
  fail "disc-discid: diagnostics on standard error: $disc_err"
fi
empty_rc=$(rc empty-discid)
empty_last=$(section empty-discid | grep '^E: ' | tail -n 1)
if [ -n "$empty_rc" ] && [ "$empty_rc" != 0 ] && grep -q '/dev/sr1' <<<"$empty_last" &&
   ! section empty-discid | grep -qiE '^O: [0-9a-f]{8}( |$)'; then
  pass "empty-discid: exit $empty_rc, no identifier, '${empty_last#E: }'"
else
  fail "empty-discid: rc=$empty_rc, last line '$empty_last'"
  section empty-discid
fi
# The sense dump breaks its lines; joined again it reads as the bytes did.
dump=$(section empty-discid | sed 's/^[OE]: //' | tr -d '\t\n')
if grep -qE "Sense Data is:$sense_bytes" <<<"$dump"; then
  pass "empty-discid: shows the sense bytes of 'medium not present'"
else
  fail "empty-discid: no sense dump with key 2, ASC 3Ah"
fi

if [ $failures -gt 0 ]; then
  say "$failures check(s) failed; the guest's console is in $log.txt"
  exit 1
fi
say "all checks passed"
exit 0
