#!/usr/bin/env python3
"""Ctrl-C while the bank tool reads a password without echo leaves the terminal echoing.

Runs `orlivane-bank config start-password DIR` on a pseudo-terminal, waits for the prompt,
sends Ctrl-C through the terminal (the line discipline raises SIGINT) and checks that the
process died of SIGINT and that the terminal has echo on again.
Usage: secret_echo.py ORLIVANE_BANK
"""
import os
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

tool = sys.argv[1]


def wait_for(fd, text, timeout=20.0):
    seen = b""
    end = time.monotonic() + timeout
    while text not in seen.decode("utf-8", "replace"):
        left = end - time.monotonic()
        if left <= 0:
            sys.exit(f"no prompt {text!r} within {timeout} s; saw {seen!r}")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            seen += os.read(fd, 4096)
    return seen


with tempfile.TemporaryDirectory() as folder:
    subprocess.run([tool, "init", folder], check=True, stdout=subprocess.DEVNULL)
    master, slave = os.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[3] |= termios.ECHO | termios.ISIG
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    child = subprocess.Popen(
        [tool, "config", "start-password", folder],
        stdin=slave, stdout=slave, stderr=slave,
        start_new_session=True,
        # The terminal becomes the child's controlling terminal, so Ctrl-C reaches it.
        preexec_fn=lambda: __import__("fcntl").ioctl(0, termios.TIOCSCTTY, 0),
    )
    wait_for(master, "请输入考试开始密码")
    if termios.tcgetattr(slave)[3] & termios.ECHO:
        sys.exit("echo is still on while the password is typed")
    os.write(master, b"half-typed")
    os.write(master, attrs[6][termios.VINTR])
    code = child.wait(timeout=20)
    if code != -signal.SIGINT:
        sys.exit(f"the tool ended with {code}, not by SIGINT")
    if not termios.tcgetattr(slave)[3] & termios.ECHO:
        sys.exit("echo stayed off after Ctrl-C")
    print("echo restored after Ctrl-C")
