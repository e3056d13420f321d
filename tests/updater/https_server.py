"""Loopback HTTPS server for the updater tests.

Usage: https_server.py ROOT CERT KEY. Serves ROOT over HTTPS and plain HTTP on 127.0.0.1, prints
"PORTS <https> <http>" once both listen, and exits when its standard input closes. Under HTTPS a
path may start with a route that changes the answer for the rest of it:
  /redirect-http/REST  302 to http://127.0.0.1:<http>/REST
  /redirect/REST       302 to https://127.0.0.1:<https>/REST
  /nolength/REST       the file without a Content-Length header
  /stall/REST          headers and a few bytes, then nothing
"""

import http.server
import os
import ssl
import sys
import threading
import time

root, cert, key = sys.argv[1:4]
ports = {}


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, format, *args):
        pass

    def route(self, prefix):
        if self.path.startswith(prefix):
            return self.path[len(prefix) - 1:]
        return None

    def do_GET(self):
        if (rest := self.route("/redirect-http/")) is not None:
            self.redirect(f"http://127.0.0.1:{ports['http']}{rest}")
        elif (rest := self.route("/redirect/")) is not None:
            self.redirect(f"https://127.0.0.1:{ports['https']}{rest}")
        elif (rest := self.route("/nolength/")) is not None:
            self.send_without_length(rest)
        elif (rest := self.route("/stall/")) is not None:
            self.stall()
        else:
            super().do_GET()

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def send_without_length(self, rest):
        path = os.path.join(root, rest.lstrip("/"))
        try:
            with open(path, "rb") as f:
                body = f.read()
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def stall(self):
        self.send_response(200)
        self.send_header("Content-Length", "1000000")
        self.end_headers()
        self.wfile.write(b"\x1f\x8b")
        self.wfile.flush()
        time.sleep(60)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that refuse the certificate end their handshakes on purpose


def serve(server):
    server.serve_forever()


plain = Server(("127.0.0.1", 0), Handler)
secure = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
# The handshake then happens in the request's thread, so a failing one never holds up the rest.
secure.socket = context.wrap_socket(secure.socket, server_side=True, do_handshake_on_connect=False)
ports["http"] = plain.server_address[1]
ports["https"] = secure.server_address[1]
for server in (plain, secure):
    threading.Thread(target=serve, args=(server,), daemon=True).start()
print(f"PORTS {ports['https']} {ports['http']}", flush=True)
sys.stdin.read()
os._exit(0)
