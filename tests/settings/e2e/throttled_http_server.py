"""A local web server for the update end-to-end test.

    python3 throttled_http_server.py <folder>

Serves <folder>/www on 127.0.0.1 at a free port, which it writes to
<folder>/port.txt. While <folder>/slow exists, file bodies go out in pieces
of 8 KiB every 50 ms, so a download can be watched and cancelled. Stops when
<folder>/stop appears, and after three minutes in any case; port.txt is
removed once it has stopped.
"""
import functools
import http.server
import os
import sys
import time

folder = sys.argv[1]
www = os.path.join(folder, "www")
deadline = time.monotonic() + 180


class ThrottledHandler(http.server.SimpleHTTPRequestHandler):
    def copyfile(self, source, outputfile):
        while True:
            slow = os.path.exists(os.path.join(folder, "slow"))
            piece = source.read(8 * 1024 if slow else 1024 * 1024)
            if not piece:
                return
            try:
                outputfile.write(piece)
                outputfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                return  # the client cancelled
            if slow:
                time.sleep(0.05)

    def log_message(self, format, *args):
        with open(os.path.join(folder, "requests.log"), "a") as log:
            log.write(format % args + "\n")


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(ThrottledHandler, directory=www))
server.daemon_threads = True
server.timeout = 0.1
with open(os.path.join(folder, "port.tmp"), "w") as port:
    port.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port.txt"))
while not os.path.exists(os.path.join(folder, "stop")) and time.monotonic() < deadline:
    server.handle_request()
server.server_close()
try:
    os.remove(os.path.join(folder, "port.txt"))  # tells the test it has stopped
except FileNotFoundError:
    pass  # the test has already removed its folder
