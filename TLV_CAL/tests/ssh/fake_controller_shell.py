#!/usr/bin/python3
# The test sshd runs this for every session (ForceCommand) in place of the
# controller's shell. It never executes what it receives: it records the
# command line and answers from canned replies. Only scp's own server
# invocations ("scp -t PATH", "scp -f PATH") go on to /usr/bin/scp, with PATH
# mapped into the jail folder.
#
# Usage: fake_controller_shell.py FIXTURE_FOLDER
#   FIXTURE_FOLDER/commands.log  records, each "<byte count>:<command>\n"
#   FIXTURE_FOLDER/replies.json  optional, adds to or replaces the canned replies
#   FIXTURE_FOLDER/jail/         the controller's file system as scp sees it

import io
import json
import os
import shlex
import sys
import tarfile
import time

SYSTEM_PATH_PREFIX = "PATH=/bin:/sbin:/usr/bin:/usr/sbin && "

CPUINFO = "".join(
    "processor\t: %d\nmodel name\t: ARMv7 Processor rev 10 (v7l)\n\n" % i for i in range(4)
) + "Hardware\t: Freescale i.MX6 Quad/DualLite (Device Tree)\n"

# Command (without the search-path prefix and the line feed) -> reply.
REPLIES = {
    "echo hi; echo err >&2; exit 3": {"stdout": "hi\n", "stderr": "err\n", "exit": 3},
    "stream 50 lines": {"stream": {"lines": 50, "interval": 0.02}},
    "/bin/date --iso-8601=seconds": {"stdout": "2026-12-14T09:30:00+01:00\n"},
    "cat /sys/class/hwmon/hwmon0/device/temp1_input": {"stdout": "45250\n"},
    "cat /sys/class/hwmon/hwmon0/device/temp2_input": {"stdout": "51000\n"},
    "cat /proc/cpuinfo": {"stdout": CPUINFO},
    "/etc/init.d/telvorfw start": {"stdout": "Starting telvorfw: OK\n"},
    "/etc/init.d/telvorfw stop": {"stdout": "Stopping telvorfw: OK\n"},
    "/etc/init.d/telvorfw restart": {"stdout": "Restarting telvorfw: OK\n"},
    "mount / -o remount,ro": {},
    "mount / -o remount,rw": {},
    "/sbin/reboot": {},
    "/sbin/halt": {},
    "/usr/sbin/fw_setenv rescueboot true": {},
    "/usr/sbin/fw_setenv rescueboot": {},
    "/usr/local/telvor/bin/generateSupportInfo.sh": {
        "stdout": "Support information written to /var/tmp/supportinfo.tar.gz\n",
        "support_archive": "/var/tmp/supportinfo.tar.gz",
    },
}

fixture = sys.argv[1]
jail = os.path.join(fixture, "jail")


def record(command):
    data = command.encode("utf-8", "surrogateescape")
    with open(os.path.join(fixture, "commands.log"), "ab") as log:
        log.write(b"%d:" % len(data) + data + b"\n")


def load_config():
    try:
        with open(os.path.join(fixture, "replies.json"), encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


def out(stream, text):
    stream.buffer.write(text.encode("utf-8"))
    stream.flush()


def jail_path(path):
    parts = [p for p in path.split("/") if p not in ("", ".")]
    if not parts or ".." in parts:
        return None
    return os.path.join(jail, *parts)


def refuse(message):
    # scp's own way to refuse: the text behind a byte 1.
    out(sys.stdout, "\x01" + message + "\n")
    sys.exit(1)


def read_until_nul_ack():
    ack = sys.stdin.buffer.read(1)
    return ack == b"\0"


def send_short_download(path, spec):
    # Announces more bytes than it sends, then ends the session.
    if not read_until_nul_ack():
        sys.exit(1)
    name = os.path.basename(path)
    out(sys.stdout, "C0644 %d %s\n" % (spec["announce"], name))
    if not read_until_nul_ack():
        sys.exit(1)
    sys.stdout.buffer.write(b"x" * spec["send"])
    sys.stdout.flush()
    sys.exit(1)


def failing_sink(spec):
    # Accepts the file header, reads a little of the data, then gives up.
    out(sys.stdout, "\0")
    header = sys.stdin.buffer.readline()
    if not header.startswith(b"C"):
        sys.exit(1)
    out(sys.stdout, "\0")
    sys.stdin.buffer.read(spec["accept"])
    out(sys.stderr, "scp: write failed: No space left on device\n")
    sys.exit(1)


def run_scp(words, config):
    flags = ""
    paths = []
    for word in words[1:]:
        if word.startswith("-") and not paths:
            flags += word[1:]
        else:
            paths.append(word)
    if len(paths) != 1 or not flags or set(flags) - set("tfpdv") or \
            ("t" in flags) == ("f" in flags):
        refuse("fake controller shell: unsupported scp invocation")
    remote = paths[0]
    local = jail_path(remote)
    if local is None:
        refuse("fake controller shell: path outside the jail")
    if "f" in flags and remote in config.get("short_downloads", {}):
        send_short_download(remote, config["short_downloads"][remote])
    if "t" in flags and remote in config.get("failing_uploads", {}):
        failing_sink(config["failing_uploads"][remote])
    if "t" in flags:
        os.makedirs(os.path.dirname(local), exist_ok=True)
    # The mode that the client sends arrives unchanged.
    os.umask(0)
    os.chdir(jail)
    os.execv("/usr/bin/scp", ["scp", "-" + flags, local])


def write_support_archive(remote):
    local = jail_path(remote)
    os.makedirs(os.path.dirname(local), exist_ok=True)
    report = b"fake controller support information\n"
    entry = tarfile.TarInfo("supportinfo.txt")
    entry.size = len(report)
    entry.mtime = int(time.time())
    with tarfile.open(local, "w:gz") as archive:
        archive.addfile(entry, io.BytesIO(report))


def answer(reply):
    # A controller that is slow to answer: "delay" seconds before any output.
    if reply.get("delay"):
        time.sleep(reply["delay"])
    if "support_archive" in reply:
        write_support_archive(reply["support_archive"])
    stream = reply.get("stream")
    if stream:
        for i in range(stream["lines"]):
            out(sys.stdout, "line %d\n" % (i + 1))
            time.sleep(stream["interval"])
    out(sys.stdout, reply.get("stdout", ""))
    out(sys.stderr, reply.get("stderr", ""))
    sys.exit(reply.get("exit", 0))


def main():
    command = os.environ.get("SSH_ORIGINAL_COMMAND", "")
    record(command)
    config = load_config()

    try:
        words = shlex.split(command)
    except ValueError:
        words = []
    if words and words[0] == "scp":
        run_scp(words, config)

    key = command
    if key.startswith(SYSTEM_PATH_PREFIX):
        key = key[len(SYSTEM_PATH_PREFIX):]
    if key.endswith("\n"):
        key = key[:-1]
    replies = dict(REPLIES)
    replies.update(config.get("replies", {}))
    if key in replies:
        answer(replies[key])
    if words[:3] == ["PATH=/bin:/sbin:/usr/bin:/usr/sbin", "&&", "swupdate"]:
        answer({"stdout": "Software updated successfully\n"})
    out(sys.stderr, "fake controller shell: no canned reply\n")
    sys.exit(127)


main()
