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
#   FIXTURE_FOLDER/state/        what the shell's file commands keep between
#                                sessions: the boot loader's environment
#                                ("fw_env", lines "name=value") and the root
#                                file system's write flag ("root_writable")
#
# A few shell forms are interpreted (never run) on the jail: commands joined
# by "&&", one output redirection, and the auto-select file's "if [ -f ]"
# test. Writes below /etc and /usr/local are refused while "/" is mounted
# read-only, as it is at the start.
#
# A reply may carry "flood": {"stream": "stdout"|"stderr", "bytes": N}, N
# bytes of "x" lines before its other output (for ever when N < 0), and
# "drop_connection": true, after its "stdout" the connection's sshd process
# is killed, so that the controller's end of the TCP connection goes away in
# the middle of the answer.
# replies.json knobs besides "replies", "short_downloads", "failing_uploads":
#   "prefix_replies": {start of a command: reply}, for commands that carry a
#                     changing part (the time "/bin/date -s" sets)
#   "routes": "default_first" (default), "other_first" or "empty"
#   "interfaces_without_inet": interface names whose ifconfig shows no address
#   "hostname": what "hostname" prints (else the jail's /etc/hostname)
#   "awk_fails": the interfaces script writes nothing and exits with 2
#   "var_sizes": the sizes of the lsblk lines that name /var (default one)
#   "swupdate": {"lines": [[stream, text], ...], "interval": seconds,
#                "exit": code}: what swupdate prints on "stdout" or "stderr",
#                one line per interval, the last one just before it exits
#                (with "2>&1" every line goes to standard output); a package
#                missing in the jail fails with exit 1
#   "failing_packages": MD5 digests of packages whose swupdate fails with
#                       exit 1 whatever "swupdate" says
#   "damaged_uploads": remote paths whose received copy gets one byte changed
#   "temperatures": what a sensor file holds, by name ("temp1_input": "abc")
#   "temperature_delay": seconds a sensor read takes; the reads under way at
#                        once are counted, their most in state/temperature_reads
#   "rescue_lands_normal": a reboot with "rescueboot" set still starts the
#                          normal system
#   "fwctl_after": the polls for "fwctl" after a reboot into the normal system
#                  that find nothing before it shows (default 0); null: never
# Every swupdate run appends "<package> <MD5 of its content>" to
# state/swupdate_packages ("-" for a missing package).
# "/sbin/reboot" chooses the system that the next sessions see (state/system:
# "rescue" while "rescueboot" is "true", else "normal"); "hostname" adds
# "_rescue" in the rescue system.
# The production-number pipeline reads the jail's /dev/mtd6 as xxd would.

import fcntl
import fnmatch
import hashlib
import io
import json
import os
import posixpath
import re
import shlex
import shutil
import signal
import subprocess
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
    "cat /proc/cpuinfo": {"stdout": CPUINFO},
    "/etc/init.d/telvorfw start": {"stdout": "Starting telvorfw: OK\n"},
    "/etc/init.d/telvorfw stop": {"stdout": "Stopping telvorfw: OK\n"},
    "/etc/init.d/telvorfw restart": {"stdout": "Restarting telvorfw: OK\n"},
    "mount / -o remount,ro": {},
    "mount / -o remount,rw": {},
    "/sbin/reboot": {},
    "/sbin/halt": {},
    "/etc/init.d/S60swupdate stop": {"stdout": "Stopping swupdate: OK\n"},
    "df -h /var | tail -n1 | awk '{ print $4 }'": {"stdout": "1.2G\n"},
    "rm -rf /var/crash/* && rm -rf /var/tmp/supportinfo*": {},
    "rm -rf /var/tmp/supportinfo*": {},
    "cat /tmp/version_report.txt": {"stdout": "\n\nQOR system 4.2.1\nFirmware 3.9.0\nFPGA 1.7\n\n"},
    "/usr/local/telvor/bin/generateSupportInfo.sh": {
        "stdout": "Support information written to /var/tmp/supportinfo.tar.gz\n",
        "support_archive": "/var/tmp/supportinfo.tar.gz",
    },
}

IFCONFIG = {
    "eth0": ("00:1A:2B:3C:4D:50", "inet addr:10.0.0.5  Bcast:10.0.0.255  Mask:255.0.0.0"),
    "eth1": ("00:1A:2B:3C:4D:51", "inet addr:192.168.100.7  Bcast:192.168.100.255  Mask:255.255.255.0"),
}

ROUTES = {
    "default_first": "default via 10.0.0.1 dev eth0 \n10.0.0.0/8 dev eth0 scope link  src 10.0.0.5 \n",
    "other_first": "10.0.0.0/8 dev eth0 scope link  src 10.0.0.5 \ndefault via 10.0.0.1 dev eth0 \n",
    "empty": "",
}

DEFAULT_HOSTNAME = "qor-7\n"
READ_ONLY_FOLDERS = ("/etc", "/usr/local")
# Folders every controller has.
STANDARD_FOLDERS = ("/root", "/tmp", "/etc/network", "/usr/local/telvor/etc", "/var/lib/telvor/etc",
                    "/var/data/jobs/autoload")
INTERFACES_SCRIPT = "/usr/local/telvor/bin/changeInterface.awk"
SWUPDATE_PROGRAMS = ("/usr/bin//swupdate", "/usr/bin/swupdate", "swupdate")
MD5SUM_PROGRAMS = ("/usr/bin/md5sum", "/bin/md5sum")
DEFAULT_SWUPDATE = {
    "lines": [["stdout", "SWUpdate v2021.04.0"],
              ["stderr", "[TRACE] : SWUPDATE running :  [extract_files] : Found file"],
              ["stdout", "Software updated successfully"]],
    "interval": 0.02,
    "exit": 0,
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


def send_short_download(path, plan, times):
    # Announces more bytes (or a negative count) than it sends, then ends the
    # session. Asked for the times ("-p"), scp sends them before the header,
    # and libssh2 refuses a header without them.
    if not read_until_nul_ack():
        sys.exit(1)
    if times:
        out(sys.stdout, "T1765700000 0 1765700000 0\n")
        if not read_until_nul_ack():
            sys.exit(1)
    name = os.path.basename(path)
    out(sys.stdout, "C0644 %d %s\n" % (plan["announce"], name))
    if not read_until_nul_ack():
        sys.exit(1)
    sys.stdout.buffer.write(b"x" * plan["send"])
    sys.stdout.flush()
    sys.exit(1)


def failing_sink(plan):
    # Accepts the file header, reads a little of the data, then gives up.
    out(sys.stdout, "\0")
    header = sys.stdin.buffer.readline()
    if not header.startswith(b"C"):
        sys.exit(1)
    out(sys.stdout, "\0")
    sys.stdin.buffer.read(plan["accept"])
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
        send_short_download(remote, config["short_downloads"][remote], "p" in flags)
    if "t" in flags and remote in config.get("failing_uploads", {}):
        failing_sink(config["failing_uploads"][remote])
    if "t" in flags:
        os.makedirs(os.path.dirname(local), exist_ok=True)
    # The mode that the client sends arrives unchanged.
    os.umask(0)
    os.chdir(jail)
    if "t" in flags and remote in config.get("damaged_uploads", []):
        # The copy is spoilt after scp stored it, before the client hears the end.
        code = subprocess.call(["/usr/bin/scp", "-" + flags, local])
        if code == 0 and os.path.getsize(local) > 0:
            with open(local, "r+b") as copy:
                first = copy.read(1)
                copy.seek(0)
                copy.write(bytes([first[0] ^ 0xff]))
        sys.exit(code)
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


def flood_output(plan):
    """{"stream": "stdout"|"stderr", "bytes": N}: N bytes of lines of "x" (for
    ever when N is negative); ends quietly once the client stops reading."""
    target = sys.stdout if plan.get("stream", "stdout") == "stdout" else sys.stderr
    line = b"x" * 63 + b"\n"
    chunk = line * 1024
    left = plan["bytes"]
    try:
        while left != 0:
            part = chunk if left < 0 else chunk[:left]
            target.buffer.write(part)
            if left > 0:
                left -= len(part)
        target.flush()
    except (BrokenPipeError, OSError):
        os._exit(141)


def drop_connection():
    # The session's own sshd, which holds the connection: the first ancestor
    # named sshd.
    pid = os.getppid()
    while pid > 1:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)
        name = fields[0].split("(", 1)[1]
        if name == "sshd":
            os.kill(pid, signal.SIGKILL)
            break
        pid = int(fields[1].split()[1])
    os._exit(0)


def answer(reply):
    if reply.get("drop_connection"):
        out(sys.stdout, reply.get("stdout", ""))
        drop_connection()
    # A controller that is slow to answer: "delay" seconds before any output.
    if reply.get("delay"):
        time.sleep(reply["delay"])
    if "support_archive" in reply:
        write_support_archive(reply["support_archive"])
    flood = reply.get("flood")
    if flood:
        flood_output(flood)
    stream = reply.get("stream")
    if stream:
        for i in range(stream["lines"]):
            out(sys.stdout, "line %d\n" % (i + 1))
            time.sleep(stream["interval"])
    out(sys.stdout, reply.get("stdout", ""))
    out(sys.stderr, reply.get("stderr", ""))
    sys.exit(reply.get("exit", 0))


class Failure(Exception):
    def __init__(self, message, code=1):
        Exception.__init__(self, message)
        self.message = message
        self.code = code


def state_path(name):
    return os.path.join(fixture, "state", name)


def read_state(name):
    try:
        with open(state_path(name), encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def boot_variable(name):
    value = None
    for line in read_state("fw_env").splitlines():
        key, _, text = line.partition("=")
        if key == name:
            value = text
    return value


def write_state(name, text):
    with open(state_path(name), "w", encoding="utf-8") as f:
        f.write(text)


def reboot(config):
    rescue = boot_variable("rescueboot") == "true" and not config.get("rescue_lands_normal")
    write_state("system", "rescue" if rescue else "normal")
    write_state("fwctl_polls", "0")
    # A reboot helper that watches the log has the server down before the
    # command returns, as a controller goes away while its reboot runs (and
    # back up, when the controller is to answer again at once).
    if os.path.exists(state_path("reboots_watched")):
        # The helper restarts the server only once the next system is written:
        # the command is logged before it runs, so the log alone comes too early.
        write_state("reboot_ready", "")
        deadline = time.monotonic() + 10
        while not os.path.exists(state_path("reboot_seen")) and time.monotonic() < deadline:
            time.sleep(0.01)
        try:
            os.remove(state_path("reboot_seen"))
        except OSError:
            pass


FWCTL_COMMAND = "/bin/ps -ef | /bin/grep -v grep | /bin/grep fwctl"


def fwctl_reply(config):
    """The firmware control runs once the normal system has been polled often enough."""
    if read_state("system") == "rescue":
        return {"exit": 1}
    polls = int(read_state("fwctl_polls") or "0")
    write_state("fwctl_polls", str(polls + 1))
    after = config.get("fwctl_after", 0)
    if after is None or polls < after:
        return {"exit": 1}
    return {"stdout": "root       412     1  2 10:00 ?        00:00:01 /usr/local/telvor/bin/fwctl\n"}


def root_writable():
    return os.path.exists(state_path("root_writable"))


def set_root_writable(on):
    if on:
        open(state_path("root_writable"), "w").close()
    elif root_writable():
        os.remove(state_path("root_writable"))


def absolute(path, cwd):
    return posixpath.normpath(posixpath.join(cwd, path))


def in_jail(remote, tool):
    local = jail_path(remote)
    if local is None:
        raise Failure("%s: %s: path outside the jail" % (tool, remote))
    return local


def writable(remote, tool, verb="create"):
    local = in_jail(remote, tool)
    if not root_writable() and any(remote == f or remote.startswith(f + "/") for f in READ_ONLY_FOLDERS):
        raise Failure("%s: can't %s '%s': Read-only file system" % (tool, verb, remote))
    return local


def read_file(remote, tool):
    try:
        with open(in_jail(remote, tool), encoding="utf-8", errors="surrogateescape") as f:
            return f.read()
    except OSError:
        raise Failure("%s: can't open '%s': No such file or directory" % (tool, remote))


def interfaces_with_eth1(text, address, netmask):
    # What the controller's script does: eth1's stanza replaced by a static one.
    kept = []
    skipping = False
    for line in text.splitlines():
        words = line.split()
        if words[:1] in (["auto"], ["iface"], ["allow-hotplug"]):
            skipping = len(words) > 1 and words[1] == "eth1"
        if not skipping:
            kept.append(line)
    kept += ["auto eth1", "iface eth1 inet static", "    address " + address, "    netmask " + netmask]
    return "\n".join(kept) + "\n"


def simple_command(words, cwd, config):
    """Runs one interpreted command; returns (stdout, exit) or raises Failure."""
    tool = words[0]
    args = words[1:]
    if tool == "mount" and args in (["-o", "remount,rw", "/"], ["-o", "remount,ro", "/"]):
        set_root_writable(args[1] == "remount,rw")
        return "", 0
    if tool == "echo":
        # As the controller's shell does: leading -n, -e, -E are options, not text.
        newline = True
        while args and re.fullmatch(r"-[neE]+", args[0]):
            newline = newline and "n" not in args[0]
            args = args[1:]
        return " ".join(args) + ("\n" if newline else ""), 0
    if tool == "printf" and args and args[0] == "%s\\n":
        return "".join(arg + "\n" for arg in args[1:]), 0
    if tool in ("fw_setenv", "/usr/sbin/fw_setenv") and len(args) == 2:
        with open(state_path("fw_env"), "a", encoding="utf-8") as env:
            env.write("%s=%s\n" % (args[0], args[1]))
        return "", 0
    if tool in ("fw_setenv", "/usr/sbin/fw_setenv") and len(args) == 1:
        # Without a value the variable is removed.
        kept = [line for line in read_state("fw_env").splitlines() if line.split("=", 1)[0] != args[0]]
        with open(state_path("fw_env"), "w", encoding="utf-8") as env:
            env.write("".join(line + "\n" for line in kept))
        return "", 0
    if tool == "cp" and len(args) == 2:
        source = read_file(absolute(args[0], cwd), "cp")
        with open(writable(absolute(args[1], cwd), "cp"), "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(source)
        return "", 0
    if tool == "rm" and len(args) == 2 and args[0] == "-rf":
        remote = absolute(args[1], cwd)
        local = in_jail(remote, "rm")
        if os.path.isdir(local) and not os.path.islink(local):
            writable(remote, "rm", "remove")
            shutil.rmtree(local)
        elif os.path.lexists(local):
            writable(remote, "rm", "remove")
            os.remove(local)
        return "", 0
    if tool in MD5SUM_PROGRAMS and len(args) == 1:
        remote = absolute(args[0], cwd)
        local = in_jail(remote, "md5sum")
        try:
            with open(local, "rb") as f:
                digest = hashlib.md5(f.read()).hexdigest()
        except OSError:
            raise Failure("md5sum: %s: No such file or directory" % args[0])
        return "%s  %s\n" % (digest, args[0]), 0
    if tool == "rm" and len(args) == 2 and args[0] == "-f":
        remote = absolute(args[1], cwd)
        local = in_jail(remote, "rm")
        if os.path.lexists(local):
            writable(remote, "rm", "remove")
            os.remove(local)
        return "", 0
    if tool == "cat" and len(args) == 1:
        remote = absolute(args[0], cwd)
        if remote == "/etc/hostname" and not os.path.exists(in_jail(remote, "cat")):
            return DEFAULT_HOSTNAME, 0
        return read_file(remote, "cat"), 0
    if tool == "hostname" and not args:
        if "hostname" in config:
            return config["hostname"], 0
        name, code = simple_command(["cat", "/etc/hostname"], "/", config)
        if read_state("system") == "rescue":
            name = name.strip() + "_rescue\n"
        return name, code
    if tool == "ls" and len(args) == 1 and "/" not in args[0]:
        folder = in_jail(cwd, "ls")
        names = sorted(n for n in os.listdir(folder) if fnmatch.fnmatchcase(n, args[0])) \
            if os.path.isdir(folder) else []
        if not names:
            raise Failure("ls: %s: No such file or directory" % args[0])
        return "".join(n + "\n" for n in names), 0
    if tool == "ifconfig" and len(args) == 1 and args[0] in IFCONFIG:
        hardware, inet = IFCONFIG[args[0]]
        text = "%s      Link encap:Ethernet  HWaddr %s  \n" % (args[0], hardware)
        if args[0] not in config.get("interfaces_without_inet", []):
            text += "          %s\n" % inet
        text += "          UP BROADCAST RUNNING MULTICAST  MTU:1500  Metric:1\n"
        return text, 0
    if tool == "ip" and args == ["route", "list"]:
        return ROUTES[config.get("routes", "default_first")], 0
    if tool == "/usr/bin/awk" and args[:3] == ["-f", INTERFACES_SCRIPT, "/etc/network/interfaces"]:
        settings = dict(a.split("=", 1) for a in args[3:] if "=" in a)
        if config.get("awk_fails") or len(settings) != len(args) - 3:
            raise Failure("awk: %s: cannot change the interfaces" % INTERFACES_SCRIPT, 2)
        try:
            current = read_file("/etc/network/interfaces", "awk")
        except Failure:
            current = ""
        return interfaces_with_eth1(current, settings.get("address", ""), settings.get("netmask", "")), 0
    if tool in ("/bin/date", "/sbin/hwclock"):
        # Only recorded: the test machine's clock is not the controller's.
        return "", 0
    raise Failure("fake controller shell: no canned reply", 127)


SENSOR_FOLDER = "cat /sys/class/hwmon/hwmon0/device/"
SENSORS = {"temp1_input": "45250\n", "temp2_input": "51000\n"}


def count_temperature_read(step):
    """Adds step to the reads under way; keeps the most there ever were."""
    with open(state_path("temperature.lock"), "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            with open(state_path("temperature_reads"), encoding="utf-8") as f:
                running, most = (int(word) for word in f.read().split())
        except (OSError, ValueError):
            running, most = 0, 0
        running += step
        most = max(most, running)
        with open(state_path("temperature_reads"), "w", encoding="utf-8") as f:
            f.write("%d %d\n" % (running, most))


def temperature_reply(key, config):
    if not key.startswith(SENSOR_FOLDER) or key[len(SENSOR_FOLDER):] not in SENSORS:
        return None
    sensor = key[len(SENSOR_FOLDER):]
    count_temperature_read(1)
    try:
        time.sleep(config.get("temperature_delay", 0))
    finally:
        count_temperature_read(-1)
    return {"stdout": config.get("temperatures", {}).get(sensor, SENSORS[sensor])}


VAR_SIZES_COMMAND = "lsblk | grep '/var' | awk '{ print $4 }'"
PRODUCTION_NUMBER_COMMAND = "cd /tmp && xxd /dev/mtd6 | head -n 1 | cut --b 11-32 | tr -d ' '"


def run_swupdate(words, config):
    """swupdate -v -i PACKAGE [2>&1]: prints its lines over time straight to the
    client and returns its exit code."""
    merged = words[-3:] == ["2", ">&", "1"]
    if merged:
        words = words[:-3]
    if len(words) != 4 or words[1:3] != ["-v", "-i"]:
        raise Failure("swupdate: unsupported invocation", 2)
    plan = dict(DEFAULT_SWUPDATE)
    plan.update(config.get("swupdate", {}))
    lines = plan["lines"]
    code = plan["exit"]
    local = jail_path(words[3])
    digest = "-"
    if local is None or not os.path.isfile(local):
        lines = [["stderr", "[ERROR] : SWUPDATE failed [0] ERROR : Image %s not found" % words[3]]]
        code = 1
    else:
        with open(local, "rb") as package:
            digest = hashlib.md5(package.read()).hexdigest()
        if digest in config.get("failing_packages", []):
            lines = [["stderr", "[ERROR] : SWUPDATE failed [0] ERROR : Installation failed"]]
            code = 1
    with open(state_path("swupdate_packages"), "a", encoding="utf-8") as record:
        record.write("%s %s\n" % (words[3], digest))
    for index, (stream, text) in enumerate(lines):
        if index:
            time.sleep(plan["interval"])
        out(sys.stdout if merged or stream == "stdout" else sys.stderr, text + "\n")
    return code


def pipeline_reply(key, config):
    """The replies of the fixed pipelines that depend on the fixture."""
    if key == FWCTL_COMMAND:
        return fwctl_reply(config)
    if key == VAR_SIZES_COMMAND:
        return {"stdout": "".join(size + "\n" for size in config.get("var_sizes", ["3.5G"]))}
    if key == PRODUCTION_NUMBER_COMMAND:
        try:
            with open(jail_path("/dev/mtd6"), "rb") as partition:
                data = partition.read(16)
        except OSError:
            return {"stderr": "xxd: /dev/mtd6: No such file or directory\n"}
        if not data:
            return {"stdout": ""}
        digits = data.hex()
        # xxd's first line, its columns 11 to 32, without blanks.
        line = "00000000: " + " ".join(digits[i:i + 4] for i in range(0, len(digits), 4))
        return {"stdout": line[10:32].replace(" ", "") + "\n"}
    return None


def interpret(command, config):
    """Runs the interpreted shell forms; None when the command is none of them."""
    try:
        lexer = shlex.shlex(command, posix=True, punctuation_chars=True)
        lexer.whitespace_split = True
        tokens = list(lexer)
    except ValueError:
        return None
    if not tokens:
        return None
    # if [ -f FILE ]; then cat FILE; fi
    if len(tokens) == 11 and tokens[:3] == ["if", "[", "-f"] and tokens[4:8] == ["]", ";", "then", "cat"] \
            and tokens[9:] == [";", "fi"]:
        local = jail_path(tokens[3])
        if local is None or not os.path.isfile(local):
            return "", "", 0
        tokens = ["cat", tokens[8]]
    chain = [[]]
    for token in tokens:
        if token == "&&":
            chain.append([])
        elif token in (";", "|", "||", "&", "<", ">>", "(", ")"):
            return None
        else:
            chain[-1].append(token)
    stdout = ""
    stderr = ""
    code = 0
    cwd = "/"
    for words in chain:
        target = None
        if ">" in words:
            at = words.index(">")
            if at != len(words) - 2 or at == 0:
                return None
            target = absolute(words[-1], cwd)
            words = words[:at]
        if not words:
            return None
        try:
            if target is not None:
                # The shell creates the target before the command runs.
                local = writable(target, "sh")
                open(local, "w").close()
            if words[0] == "cd" and len(words) == 2:
                remote = absolute(words[1], cwd)
                if not os.path.isdir(in_jail(remote, "cd")):
                    raise Failure("sh: cd: can't cd to %s: No such file or directory" % words[1], 2)
                cwd = remote
                text, code = "", 0
            elif words[0] in SWUPDATE_PROGRAMS and target is None and not stdout:
                # Its lines go out while it runs, as the real program's do.
                text, code = "", run_swupdate(words, config)
            else:
                text, code = simple_command(words, cwd, config)
            if target is not None:
                with open(local, "w", encoding="utf-8", errors="surrogateescape") as f:
                    f.write(text)
            else:
                stdout += text
            # "&&" goes on only after success.
            if code != 0:
                break
        except Failure as failure:
            if failure.code == 127 and len(chain) == 1:
                return None
            stderr += failure.message + "\n"
            code = failure.code
            break
        except OSError as error:
            stderr += "sh: %s\n" % error.strerror
            code = 1
            break
    return stdout, stderr, code


def main():
    command = os.environ.get("SSH_ORIGINAL_COMMAND", "")
    record(command)
    for folder in STANDARD_FOLDERS:
        os.makedirs(jail_path(folder), exist_ok=True)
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
    if key not in config.get("replies", {}):
        sensor = temperature_reply(key, config)
        if sensor is not None:
            answer(sensor)
    if key == "/sbin/reboot":
        reboot(config)
    replies = dict(REPLIES)
    replies.update(config.get("replies", {}))
    if key in replies:
        answer(replies[key])
    for prefix, reply in config.get("prefix_replies", {}).items():
        if key.startswith(prefix):
            answer(reply)
    piped = pipeline_reply(key, config)
    if piped is not None:
        answer(piped)
    interpreted = interpret(key, config)
    if interpreted is not None:
        answer({"stdout": interpreted[0], "stderr": interpreted[1], "exit": interpreted[2]})
    if words[:3] == ["PATH=/bin:/sbin:/usr/bin:/usr/sbin", "&&", "swupdate"]:
        answer({"stdout": "Software updated successfully\n"})
    out(sys.stderr, "fake controller shell: no canned reply\n")
    sys.exit(127)


main()
