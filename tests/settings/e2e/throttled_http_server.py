"""A local web server for the update end-to-end test.

    python3 throttled_http_server.py <folder>

Serves <folder>/www on 127.0.0.1 at a free port, which it writes to
<folder>/port.txt. While <folder>/slow exists, file bodies go out in pieces
of 8 KiB every 50 ms, so a download can be watched and cancelled; otherwise
as fast as the client takes them. Once a body has gone out, or the client
broke the connection, a line "<path> <bytes written> whole|broken" is added
to <folder>/sent.log. Stops when <folder>/stop appears, and after three
minutes in any case; port.txt is removed once it has stopped.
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
        written = 0
        ending = "whole"
        while True:
            slow = os.path.exists(os.path.join(folder, "slow"))
            # Small pieces at full speed too, so that the count stops close
            # to where the client broke off.
            piece = source.read(8 * 1024 if slow else 64 * 1024)
            if not piece:
                break
            try:
                outputfile.write(piece)
                outputfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                ending = "broken"  # the client cancelled
                break
            written += len(piece)
            if slow:
                time.sleep(0.05)
        with open(os.path.join(folder, "sent.log"), "a") as log:
            log.write("%s %d %s\n" % (self.path, written, ending))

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
