#!/bin/sh
# The guest's first process: loads the CD-ROM drivers, waits for the drives,
# runs the cases of /cases.sh and powers the machine off. Everything it reports
# goes to the serial console between markers the host script reads.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
echo "TW-BOOTED"

while read -r module; do
  insmod "/lib/modules/$module.ko" || echo "TW-INSMOD-FAILED $module"
done </modules.list

# Both drives are announced within a second or two after the drivers load.
i=0
while { [ ! -e /dev/sr0 ] || [ ! -e /dev/sr1 ] || [ ! -e /dev/sg1 ]; } && [ $i -lt 150 ]; do
  sleep 0.1
  i=$((i + 1))
done
echo "TW-NODES $(cd /dev && echo sr[0-9]* sg[0-9]*)"

# run NAME COMMAND...: the command's standard output as "O: " lines, its
# standard error as "E: " lines, then its exit status.
run() {
  name=$1
  shift
  "$@" >/tmp/out 2>/tmp/err
  rc=$?
  echo "TW-BEGIN $name"
  sed 's/^/O: /' /tmp/out
  sed 's/^/E: /' /tmp/err
  echo "TW-END $name rc=$rc"
}

. /cases.sh

echo "TW-DONE"
poweroff -f
# Should poweroff not end the machine, the host's timeout will.
echo o >/proc/sysrq-trigger
sleep 60
