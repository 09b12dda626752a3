#!/bin/sh
# Runs a test program in a network namespace of its own, as root: lo is up
# (the controller simulator listens on 127.x) and a veth pair stands for the
# computer's network card. No traffic leaves the namespace.
set -e
# Exit code 77 tells CTest the test was skipped: a machine without root or
# without namespaces (an unprivileged container) cannot run it.
if [ "$(id -u)" -ne 0 ]; then
  echo "RunInNetworkNamespace.sh: needs root for unshare -n" >&2
  exit 77
fi
if ! unshare -n sh -c 'ip link add veth0 type veth peer name veth1' 2>/dev/null; then
  echo "RunInNetworkNamespace.sh: no network namespace with a veth pair here" >&2
  exit 77
fi
exec unshare -n sh -c '
  set -e
  ip link set lo up
  ip link add veth0 type veth peer name veth1
  ip link set veth0 address 00:11:22:33:44:55
  ip addr add 192.168.1.5/24 dev veth0
  ip link set veth0 up
  ip link set veth1 up
  VELTRANO_TEST_NETNS=1 exec "$@"
' sh "$@"
