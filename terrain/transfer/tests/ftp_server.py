#!/usr/bin/python3
"""A small FTP server for the SRTM download tests, on loopback only.

Serves ROOT read-only to the anonymous account and to one user, logs every
command (a password as "****") to LOG, writes READY once it listens, and
stops by itself after LIFETIME seconds. With --tls it offers AUTH TLS with
the given certificate and key; with --break NAME the data of that file
stops half-way (its announced size stays the whole); with --stall NAME the
server answers the file's RETR and opens the data connection, then sends
nothing, and leaves QUIT unanswered; with --no-connect-back it takes the
client's PORT or EPRT and never connects to it.
"""
import argparse
import os
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--port", type=int, default=21)
    parser.add_argument("--user", default="kunde")
    parser.add_argument("--password", default="geheim")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--break", dest="broken", default="")
    parser.add_argument("--stall", default="")
    parser.add_argument("--no-connect-back", dest="no_connect_back", action="store_true")
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(args.root, perm="elr")
    authorizer.add_user(args.user, args.password, args.root, perm="elr")

    class HalfFile:
        def __init__(self, f):
            self._f = f
            self._left = os.fstat(f.fileno()).st_size // 2
            self.name = f.name
            self.closed = False

        def read(self, n=-1):
            if self._left <= 0:
                return b""
            data = self._f.read(min(n if n > 0 else self._left, self._left))
            self._left -= len(data)
            return data

        def seek(self, *a):
            return self._f.seek(*a)

        def fileno(self):
            return self._f.fileno()

        def close(self):
            self.closed = True
            self._f.close()

    class Filesystem(AbstractedFS):
        def open(self, filename, mode):
            f = super().open(filename, mode)
            if args.broken and os.path.basename(filename) == args.broken:
                return HalfFile(f)
            return f

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    log = open(args.log, "a", buffering=1)

    class Handler(base):
        stalled = False

        def pre_process_command(self, line, cmd, arg):
            log.write(("PASS ****" if cmd == "PASS" else line) + "\n")
            if cmd == "QUIT" and self.stalled:
                return  # never answered
            return super().pre_process_command(line, cmd, arg)

        def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
            name = os.path.basename(getattr(file, "name", "") or "")
            if args.stall and name == args.stall:
                self.stalled = True
                self.respond("150 File status okay. About to open data connection.")
                return  # the data connection stays open and silent
            return super().push_dtp_data(data, isproducer, file, cmd)

        def ftp_PORT(self, line):
            if args.no_connect_back:
                self.respond("200 Active data connection established.")
                return
            return super().ftp_PORT(line)

        def ftp_EPRT(self, line):
            if args.no_connect_back:
                self.respond("200 Active data connection established.")
                return
            return super().ftp_EPRT(line)

    Handler.authorizer = authorizer
    Handler.abstracted_fs = Filesystem
    Handler.permit_foreign_addresses = False
    Handler.use_sendfile = False
    if args.tls:
        Handler.certfile = args.tls[0]
        Handler.keyfile = args.tls[1]
        Handler.tls_control_required = False
        Handler.tls_data_required = False

    server = FTPServer(("127.0.0.1", args.port), Handler)
    with open(args.ready, "w") as ready:
        ready.write(str(os.getpid()))
    deadline = time.time() + args.lifetime
    while time.time() < deadline:
        server.serve_forever(timeout=0.2, blocking=False)
    server.close_all()


if __name__ == "__main__":
    main()
