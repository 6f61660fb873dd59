#!/usr/bin/env python3
"""A scriptable HTTP/1.1 server for the download and refresh tests.

Started by the C++ fixture (HttpTestServer), it prints one line "PORT <n>" once it listens and
then reads commands from stdin, one JSON object a line, answering each with one JSON line:

  {"cmd": "route", "path": "/a.xml", ...route fields...}  -> {"ok": true}
  {"cmd": "log"}                                           -> {"ok": true, "requests": [...]}
  {"cmd": "clear"}                                         -> {"ok": true}  (log and routes)

Route fields (all optional):
  status          status of GET (default 200)
  body            body text (UTF-8 unless body_latin1)
  body_latin1     the body text encoded as ISO-8859-1
  headers         extra response headers {name: value}
  last_modified   Last-Modified header for HEAD and GET
  etag            ETag header; a GET whose If-None-Match matches gets 304
  honour_ims      a GET whose If-Modified-Since equals last_modified gets 304
  head_status     status of HEAD (default: status); 405 or 501 to refuse HEAD
  location        Location header (for 301/302)
  gzip            send the body gzip-compressed (Content-Encoding: gzip)
  gzip_bomb_mib   send a gzip stream that inflates to this many MiB of zeros
  delay           seconds to wait before answering (HEAD and GET)
  hang            send the headers, then nothing more until the client goes
  hang_before_headers  accept and read the request, then never answer
  endless         send an unending body (no Content-Length, connection close): the body text
                  first when one is given, else the start of a feed, then endless_chunk (default:
                  feed items) again and again

--hosts 127.0.0.2-51 additionally listens on each of those loopback addresses (same port);
--latency S adds S seconds to every response (benchmark).
"""

import argparse
import functools
import gzip
import io
import json
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROUTES = {}
LOG = []
LOCK = threading.Lock()
LATENCY = 0.0
STOP = threading.Event()


@functools.lru_cache(maxsize=4)
def gzip_bomb(mib):
    compressor = zlib.compressobj(9, zlib.DEFLATED, 31)
    chunk = b"\0" * (1024 * 1024)
    out = io.BytesIO()
    for _ in range(mib):
        out.write(compressor.compress(chunk))
    out.write(compressor.flush())
    return out.getvalue()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "FeedServer/1.0"

    def log_message(self, *args):
        pass

    def record(self):
        with LOCK:
            LOG.append({
                "method": self.command,
                "path": self.path,
                "host": self.headers.get("Host", ""),
                "version": self.request_version,
                "headers": {k: v for k, v in self.headers.items()},
            })
            return dict(ROUTES.get(self.path.split("?")[0], {"status": 404, "body": "not found"}))

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def body_bytes(self, route):
        if "gzip_bomb_mib" in route:
            return gzip_bomb(int(route["gzip_bomb_mib"]))
        text = route.get("body", "")
        data = text.encode("latin-1") if route.get("body_latin1") else text.encode("utf-8")
        if route.get("gzip"):
            data = gzip.compress(data)
        return data

    def wait(self, seconds):
        STOP.wait(seconds)

    def answer(self, head):
        route = self.record()
        if LATENCY:
            self.wait(LATENCY)
        if route.get("delay"):
            self.wait(float(route["delay"]))
        if route.get("hang_before_headers"):
            self.hold_open()
            return

        status = int(route.get("status", 200))
        if head and "head_status" in route:
            status = int(route["head_status"])
        if not head and status == 200 and self.not_modified(route):
            status = 304

        headers = dict(route.get("headers", {}))
        if route.get("last_modified"):
            headers["Last-Modified"] = route["last_modified"]
        if route.get("etag"):
            headers["ETag"] = route["etag"]
        if route.get("location"):
            headers["Location"] = route["location"]
        if route.get("gzip") or "gzip_bomb_mib" in route:
            headers["Content-Encoding"] = "gzip"
        headers.setdefault("Content-Type", "application/xml")

        body = b"" if status == 304 else self.body_bytes(route)
        endless = route.get("endless") and not head and status == 200
        hang = route.get("hang") and not head
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        if endless or hang:
            self.send_header("Connection", "close")
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if head:
            return
        if hang:
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.hold_open()
        elif endless:
            self.stream_forever(route)
        else:
            self.wfile.write(body)

    def not_modified(self, route):
        etag = route.get("etag")
        if etag and self.headers.get("If-None-Match") == etag:
            return True
        ims = self.headers.get("If-Modified-Since")
        return bool(route.get("honour_ims") and ims and ims == route.get("last_modified"))

    def hold_open(self):
        # Keep the connection until the client closes it or the server stops.
        self.close_connection = True
        self.connection.settimeout(0.2)
        while not STOP.is_set():
            try:
                if self.connection.recv(1024) == b"":
                    return
            except OSError as error:
                if "timed out" not in str(error):
                    return

    def stream_forever(self, route):
        self.close_connection = True
        chunk = route.get("endless_chunk", "<item><title>x</title></item>\n").encode("utf-8") * 2048
        start = route["body"].encode("utf-8") if "body" in route else b"<?xml version=\"1.0\"?><rss><channel>"
        self.wfile.write(start)
        try:
            while not STOP.is_set():
                self.wfile.write(chunk)
        except OSError:
            return


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128


def serve(address, port):
    server = Server((address, port), Handler)
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    return server


def host_range(text):
    prefix, _, last = text.rpartition(".")
    first, _, end = last.partition("-")
    return [f"{prefix}.{n}" for n in range(int(first), int(end or first) + 1)]


def main():
    global LATENCY
    parser = argparse.ArgumentParser()
    parser.add_argument("--hosts", default="")
    parser.add_argument("--latency", type=float, default=0.0)
    args = parser.parse_args()
    LATENCY = args.latency

    main_server = serve("127.0.0.1", 0)
    port = main_server.server_address[1]
    servers = [main_server]
    if args.hosts:
        servers += [serve(address, port) for address in host_range(args.hosts)]
    print(f"PORT {port}", flush=True)

    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        command = json.loads(line)
        reply = {"ok": True}
        with LOCK:
            if command["cmd"] == "route":
                path = command.pop("path")
                command.pop("cmd")
                ROUTES[path] = command
            elif command["cmd"] == "log":
                reply["requests"] = list(LOG)
            elif command["cmd"] == "clear":
                LOG.clear()
                ROUTES.clear()
        print(json.dumps(reply), flush=True)
    STOP.set()
    for server in servers:
        server.shutdown()


if __name__ == "__main__":
    main()
