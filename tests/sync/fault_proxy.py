#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A proxy in front of a DAV server for fault tests: forwards every request to the server and, as the rules
file says, answers some itself with an error status, or closes the connection without an answer (before or
after the server has had the request).

    fault_proxy.py PORTFILE UPSTREAM_PORT RULES_FILE

The port it listens on (127.0.0.1, chosen by the system) is written to PORTFILE once it listens. The rules file
is read again for every request (a new text starts the counts afresh); it holds JSON:

    {"rules": [{"method": "PUT", "body": "Gus", "skip": 1, "status": 503, "times": 0}], "count": true}

A rule matches a request by method, by a piece of the path ("path") and of the body ("body"), each optional;
"skip" lets that many matching requests through first; "times" how many it fails (0: every one after);
"delay" waits that many seconds first (then forwards, unless told more);
"status" answers with that status, "drop": "before" closes the connection unanswered, "drop": "after"
forwards the request and then closes unanswered. Every request is counted in PORTFILE + ".count".
"""

import http.client
import http.server
import json
import os
import sys
import threading
import time

port_file, upstream_port, rules_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lock = threading.Lock()
state = {"text": None, "rules": [], "seen": [], "failed": [], "count": 0}


def rules_for(method, path, body):
    """The rule that fails this request, or None."""
    try:
        with open(rules_file, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        text = ""
    with lock:
        state["count"] += 1
        with open(port_file + ".count", "w", encoding="ascii") as f:
            f.write(str(state["count"]))
        if text != state["text"]:
            state["text"] = text
            state["rules"] = json.loads(text).get("rules", []) if text.strip() else []
            state["seen"] = [0] * len(state["rules"])
            state["failed"] = [0] * len(state["rules"])
        for i, rule in enumerate(state["rules"]):
            if rule.get("method", method) != method:
                continue
            if rule.get("path", "") not in path:
                continue
            if rule.get("body", "").encode("utf-8") not in body:
                continue
            state["seen"][i] += 1
            if state["seen"][i] <= rule.get("skip", 0):
                continue
            times = rule.get("times", 0)
            if times and state["failed"][i] >= times:
                continue
            state["failed"][i] += 1
            return rule
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def forward(self):
        length = int(self.headers.get("Content-Length", 0) or 0)
        body = self.rfile.read(length) if length else b""
        rule = rules_for(self.command, self.path, body)
        if rule and "delay" in rule:
            time.sleep(rule["delay"])
        if rule and rule.get("drop") == "before":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if rule and "status" in rule:
            text = b"refused by the test\n"
            self.send_response(rule["status"])
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(text)))
            self.end_headers()
            self.wfile.write(text)
            return
        upstream = http.client.HTTPConnection("127.0.0.1", upstream_port, timeout=60)
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("connection", "keep-alive")}
        upstream.request(self.command, self.path, body=body, headers=headers)
        answer = upstream.getresponse()
        data = answer.read()
        upstream.close()
        if rule and rule.get("drop") == "after":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        self.send_response_only(answer.status, answer.reason)
        for k, v in answer.getheaders():
            if k.lower() not in ("connection", "keep-alive", "transfer-encoding", "content-length"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def __getattr__(self, name):
        if name.startswith("do_"):
            return self.forward
        raise AttributeError(name)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w", encoding="ascii") as f:
    f.write(str(server.server_address[1]))
os.replace(port_file + ".tmp", port_file)
server.serve_forever()
