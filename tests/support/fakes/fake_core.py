#!/usr/bin/python3
"""A stand-in for the core with the three command lines the client uses, for tests.

  version                              prints ORVIK_FAKE_CORE_VERSION (or a real core's first line)
  run -config PATH                     behaves as ORVIK_FAKE_CORE_MODE says:
      serve        listens on every inbound of the document; the "http" one is a small HTTP proxy
                   (plain requests and CONNECT) to loopback targets only
      exit         writes its output and exits with ORVIK_FAKE_CORE_EXIT_CODE (default 1)
      silent       writes its output and waits, never listening
    ORVIK_FAKE_CORE_OUTPUT / ORVIK_FAKE_CORE_STDERR   text written first, exactly (say "\r\n" ends)
    ORVIK_FAKE_CORE_IGNORE_TERM=1      SIGTERM is ignored
    ORVIK_FAKE_CORE_EXIT_AFTER_MS=N    exits with code 3 on its own after N ms
  api statsquery -s ADDR -pattern P    answers from the JSON file ORVIK_FAKE_CORE_STATS:
      {"form": "number"|"string"|"raw", "counters": {name: value}, "raw": text,
       "delayMs": N, "exitCode": N}
    "number" leaves zero values out and prints {} when nothing matches, as current cores do;
    "string" prints every value as a string, as older cores do.

Every call is appended to ORVIK_FAKE_CORE_CALLS (one JSON object per line: args, cwd) when set.
"""
import fcntl
import json
import os
import signal
import socket
import sys
import threading
import time

env = os.environ


def record_call():
    path = env.get("ORVIK_FAKE_CORE_CALLS")
    if not path:
        return
    with open(path, "a", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        f.write(json.dumps({"args": sys.argv[1:], "cwd": os.getcwd(), "pid": os.getpid()}) + "\n")


def write_raw(stream, text):
    if text:
        stream.buffer.write(text.encode("utf-8"))
        stream.flush()


def version():
    print(env.get("ORVIK_FAKE_CORE_VERSION",
                  "Xray 26.6.1 (Xray, Penetrates Everything.) 9f96d16 (go1.26.3 linux/amd64)"))
    print("A unified platform for anti-censorship.")
    return 0


def statsquery(args):
    if len(args) != 4 or args[0] != "-s" or args[2] != "-pattern":
        sys.stderr.write("usage: api statsquery -s ADDR -pattern P\n")
        return 2
    pattern = args[3]
    path = env.get("ORVIK_FAKE_CORE_STATS")
    script = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            script = json.load(f)
    time.sleep(script.get("delayMs", 0) / 1000)
    form = script.get("form", "number")
    if form == "raw":
        sys.stdout.write(script.get("raw", ""))
    else:
        stats = []
        for name, value in script.get("counters", {}).items():
            if pattern not in name:
                continue
            entry = {"name": name}
            if form == "string":
                entry["value"] = str(value)
            elif value != 0:
                entry["value"] = value
            stats.append(entry)
        print(json.dumps({"stat": stats} if stats else {}, indent=2))
    return script.get("exitCode", 0)


def pipe(source, target):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    finally:
        for s in (source, target):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def loopback(host):
    return host in ("127.0.0.1", "localhost", "::1")


def refuse(client, status):
    client.sendall(b"HTTP/1.1 " + status + b"\r\nContent-Length: 0\r\n\r\n")
    client.close()


def serve_proxy_client(client):
    try:
        head = b""
        while b"\r\n\r\n" not in head:
            data = client.recv(65536)
            if not data:
                client.close()
                return
            head += data
        head, rest = head.split(b"\r\n\r\n", 1)
        lines = head.split(b"\r\n")
        method, target, version_text = lines[0].decode("latin-1").split(" ", 2)
        if method == "CONNECT":
            host, _, port = target.rpartition(":")
            if not loopback(host):
                return refuse(client, b"403 Forbidden")
            upstream = socket.create_connection((host, int(port)), timeout=5)
            upstream.settimeout(None)
            client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            if rest:
                upstream.sendall(rest)
        else:
            if not target.startswith("http://"):
                return refuse(client, b"400 Bad Request")
            authority, _, path = target[len("http://"):].partition("/")
            host, _, port = authority.rpartition(":") if ":" in authority else (authority, "", "80")
            if not loopback(host):
                return refuse(client, b"403 Forbidden")
            upstream = socket.create_connection((host, int(port)), timeout=5)
            upstream.settimeout(None)
            headers = [l for l in lines[1:] if not l.lower().startswith(b"proxy-")]
            request = "{} /{} {}".format(method, path, version_text).encode("latin-1")
            upstream.sendall(b"\r\n".join([request] + headers) + b"\r\n\r\n" + rest)
        threading.Thread(target=pipe, args=(upstream, client), daemon=True).start()
        pipe(client, upstream)
    except (OSError, ValueError):
        client.close()


def listen(address, port, handler):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((address, port))
    server.listen(64)

    def loop():
        while True:
            client, _ = server.accept()
            threading.Thread(target=handler, args=(client,), daemon=True).start()

    threading.Thread(target=loop, daemon=True).start()


def run(args):
    if len(args) != 2 or args[0] != "-config":
        sys.stderr.write("usage: run -config PATH\n")
        return 2
    with open(args[1], encoding="utf-8") as f:
        document = json.load(f)
    if env.get("ORVIK_FAKE_CORE_IGNORE_TERM") == "1":
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
    write_raw(sys.stdout, env.get("ORVIK_FAKE_CORE_OUTPUT", ""))
    write_raw(sys.stderr, env.get("ORVIK_FAKE_CORE_STDERR", ""))
    mode = env.get("ORVIK_FAKE_CORE_MODE", "serve")
    if mode == "exit":
        return int(env.get("ORVIK_FAKE_CORE_EXIT_CODE", "1"))
    if mode == "serve":
        for inbound in document.get("inbounds", []):
            handler = serve_proxy_client if inbound.get("protocol") == "http" else (lambda c: c.close())
            listen(inbound.get("listen", "127.0.0.1"), int(inbound["port"]), handler)
    exit_after = env.get("ORVIK_FAKE_CORE_EXIT_AFTER_MS")
    deadline = time.monotonic() + int(exit_after) / 1000 if exit_after else None
    while deadline is None or time.monotonic() < deadline:
        time.sleep(0.05)
    return 3


def main():
    record_call()
    args = sys.argv[1:]
    if args == ["version"]:
        return version()
    if args[:2] == ["api", "statsquery"]:
        return statsquery(args[2:])
    if args[:1] == ["run"]:
        return run(args[1:])
    sys.stderr.write("unknown command\n")
    return 2


if __name__ == "__main__":
    sys.exit(main())
