#!/usr/bin/env python3
"""A loopback HTTP proxy that stands in front of the test server and misbehaves on purpose.

Python standard library only. It listens on 127.0.0.1 (plain HTTP, or HTTPS with --tls-cert
and --tls-key), forwards requests to --upstream, and applies a fault mode to each request.
The mode comes from the file STATE/mode when it exists (read for every request, so a test can
switch modes without a restart), else from --mode. A mode line is

    MODE [when=TEXT] [kind=NAME] [after=N] [times=N]
                           (TEXT is looked for in the body and the "request" header)

where the fault applies only to requests whose body contains TEXT (e.g. "fetch": the JSON
request names and the protobuf message names both contain it), of the kind NAME when given
(the "kind" of the request log, in any letter case: "execute" is a JSON execute request and a
protobuf ExecuteRequest, never a prepareAndExecute), only after N such requests
went through untouched (after=), and to at most N requests (times=; e.g. "redirect:307:self
times=1" redirects the first request to the proxy itself and forwards the one that follows
the redirect). Requests the fault does not apply to are forwarded.

MODE is one of:
    forward              pass the request through (the default)
    hang                 read the request and never answer (until the client gives up)
    delay:SECONDS        forward, and answer after SECONDS
    overtaken            read the request and hold it unforwarded, never answering it (until
                         the client gives up); the server receives it once it has answered the
                         next request the proxy forwards, before that answer goes back, and its
                         own answer is dropped: a server that still runs a request the client
                         gave up finishes it as the client's next request begins
    close                accept and close the connection without an answer
    reset                read the request and reset the connection (TCP RST, no answer)
    cut:N                forward, then send the headers and only N bytes of the body, and
                         close the connection (a server killed mid-answer)
    status:CODE          answer CODE with an HTML body (500, 502, 503, 401, 403, 404, ...)
    truncate             forward, and answer 200 with the first half of the real body
    garbage              answer 200 with bytes that are neither protobuf nor JSON
    body:TEXT            answer 200 with TEXT, percent-decoded (e.g. body:%7B%7D for "{}")
    endless[:RATE]       answer 200 with a body that never ends (chunked), as fast as the
                         client reads, or RATE bytes a second
    huge                 answer 200 declaring a Content-Length of a terabyte, then send bytes
                         without end
    rows:N               forward, and answer with the frame of a fetch answer (protobuf or
                         JSON; or a protobuf execute or catalog answer's first frame) made N
                         rows long by repeating its rows (a frame of more rows than the
                         request asked for, each as short as the server's)
    digits:P:S           forward, and answer with every DECIMAL column of the signatures in
                         the answer (protobuf or JSON: a prepare, execute or catalog answer)
                         given precision P and scale S (e.g. 0 and 0, as for a DECIMAL
                         declared without digits; S may be negative)
    cells:TYPE:KIND      forward, and answer with every cell that is not NULL of each column
                         whose type is named TYPE (VARCHAR, VARBINARY, INTEGER, ...) replaced
                         by a cell of KIND, as a server whose cells are not of their columns'
                         kind sends it: text ("bee"), text=VALUE (VALUE percent-decoded, as
                         a server that writes a value as text sends it: "text=13:45:30%2B02:00"),
                         bytes (01 02; their base64 text "AQI="
                         in JSON, which has no bytes), integer (11), controls (text that holds
                         ESC [31m, NUL, BEL, CR LF and U+202E); in the first frames of
                         execute and catalog answers (the column types from their signatures)
                         and in fetch answers (from the signature of the fetched statement's
                         prepare or execute answer that went through this mode before)
    deep:N               answer 200 with a JSON answer nested N arrays deep:
                         {"response":"openConnection","x":[[...]]}
    headers              answer 200 with header lines without end
    stall                answer 200 with its headers (a Content-Length of 1000) and then
                         nothing, never closing (until the client gives up)
    redirect:CODE:WHERE  answer CODE (301, 302, 303, 307, 308) with a Location of WHERE:
                           server      the upstream URL (same host, another port)
                           localhost   the upstream URL with the host name localhost
                           self        this proxy's own URL (a redirect loop)
                           short       "/" (a value without "://")
                           tiny        "x" (shorter than three characters)
                           schemeless  "127.0.0.1:PORT/" of the upstream
                           url=VALUE   VALUE as written

When the server behind cannot be reached, a forwarded request gets 502 Bad Gateway.

Every request is recorded as one JSON line in STATE/requests.jsonl: method, path, the mode
applied, the request kind, body size, and the headers with credential values redacted
("authorization" keeps only the scheme, so tests can tell whether credentials came here).

--mode refuse binds a free port, writes its URL, closes the port and exits: connections to it
are refused.
"""

import argparse
import http.client
import json
import os
import re
import select
import socket
import struct
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HOP_HEADERS = {"connection", "keep-alive", "proxy-connection", "transfer-encoding", "te",
               "trailer", "upgrade", "expect", "host", "content-length"}
CREDENTIAL_HEADERS = {"authorization", "proxy-authorization", "cookie", "set-cookie"}
GARBAGE = b"\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff{\"response\":"
MAX_HANG_SECONDS = 600
ENDLESS_BLOCK = b"\x0a\x0b" * (32 * 1024)
RAW_NUMBER = "\u0000number:"


class UpstreamError(Exception):
    """The server behind the proxy could not be reached or did not answer."""


def redact(name, value):
    lower = name.lower()
    if lower in ("authorization", "proxy-authorization"):
        scheme = value.split(" ", 1)[0] if " " in value else ""
        return (scheme + " " if scheme else "") + "[redacted]"
    if lower in CREDENTIAL_HEADERS:
        return "[redacted]"
    return value


def request_kind(body):
    m = re.search(rb'"request"\s*:\s*"([A-Za-z]+)"', body)
    if m:
        return m.group(1).decode("ascii")
    m = re.search(rb"Requests\$([A-Za-z]+)Request", body)
    if m:
        return m.group(1).decode("ascii")
    return None


class Mode:
    def __init__(self, text):
        parts = text.split()
        self.text = text.strip() or "forward"
        self.name = parts[0] if parts else "forward"
        self.when = None
        self.kind = None
        self.after = 0
        self.times = None
        for p in parts[1:]:
            if p.startswith("when="):
                self.when = p[5:].encode()
            elif p.startswith("kind="):
                self.kind = p[5:].lower()
            elif p.startswith("after="):
                self.after = int(p[6:])
            elif p.startswith("times="):
                self.times = int(p[6:])
            else:
                raise ValueError("unknown mode option " + p)


class Proxy:
    def __init__(self, args):
        self.args = args
        self.upstream = urllib.parse.urlsplit(args.upstream)
        self.lock = threading.Lock()
        self.matched = {}
        self.url = None
        self.overtaken = []
        # The column types of each statement (connection id, statement id) that the mode "cells"
        # saw a signature of.
        self.columns = {}
        self.log_path = os.path.join(args.state_dir, "requests.jsonl")
        self.mode_path = os.path.join(args.state_dir, "mode")

    def mode(self):
        text = self.args.mode
        try:
            with open(self.mode_path, encoding="utf-8") as f:
                text = f.read().strip() or text
        except FileNotFoundError:
            pass
        return Mode(text)

    def applies(self, mode, body):
        if mode.name == "forward":
            return False
        if mode.when is not None and mode.when not in body:
            return False
        if mode.kind is not None and (request_kind(body) or "").lower() != mode.kind:
            return False
        with self.lock:
            seen = self.matched.get(mode.text, 0)
            self.matched[mode.text] = seen + 1
        return seen >= mode.after and (mode.times is None or seen < mode.after + mode.times)

    def remember_columns(self, connection, statement, types):
        with self.lock:
            self.columns[(str(connection), int(statement))] = types

    def columns_of(self, connection, statement):
        with self.lock:
            return self.columns.get((str(connection), int(statement)), [])

    def hold(self, method, path, headers, body):
        with self.lock:
            self.overtaken.append((method, path, dict(headers.items()), body))

    def run_overtaken(self):
        """Sends the held requests to the server, in the order they came; their answers go nowhere."""
        with self.lock:
            held, self.overtaken = self.overtaken, []
        for method, path, headers, body in held:
            try:
                self.forward(method, path, headers, body)
            except UpstreamError:
                pass

    def record(self, entry):
        entry["time"] = time.time()
        line = json.dumps(entry, sort_keys=True) + "\n"
        with self.lock:
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write(line)

    def location(self, where):
        up = self.upstream
        port = up.port or (443 if up.scheme == "https" else 80)
        base = "%s://%s:%d" % (up.scheme, up.hostname, port)
        if where == "server":
            return base + "/"
        if where == "localhost":
            return "%s://localhost:%d/" % (up.scheme, port)
        if where == "self":
            return self.url
        if where == "short":
            return "/"
        if where == "tiny":
            return "x"
        if where == "schemeless":
            return "%s:%d/" % (up.hostname, port)
        if where.startswith("url="):
            return where[4:]
        raise ValueError("unknown redirect target " + where)

    def forward(self, method, path, headers, body):
        up = self.upstream
        if up.scheme == "https":
            conn = http.client.HTTPSConnection(up.hostname, up.port or 443, timeout=120,
                                               context=ssl._create_unverified_context())
        else:
            conn = http.client.HTTPConnection(up.hostname, up.port or 80, timeout=120)
        try:
            out = {k: v for k, v in headers.items() if k.lower() not in HOP_HEADERS}
            out["Host"] = "%s:%d" % (up.hostname, up.port or 80)
            out["Content-Length"] = str(len(body))
            try:
                conn.request(method, path, body=body, headers=out)
                resp = conn.getresponse()
                data = resp.read()
            except (OSError, http.client.HTTPException) as e:
                raise UpstreamError(str(e)) from e
            back = [(k, v) for k, v in resp.getheaders() if k.lower() not in HOP_HEADERS]
            return resp.status, resp.reason, back, data
        finally:
            conn.close()


def read_varint(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def fields(data):
    """The (number, wire type, raw bytes of the field, payload) of a protobuf message's fields; the
    payload of a varint is its value."""
    at = 0
    while at < len(data):
        start = at
        tag, at = read_varint(data, at)
        number, wire = tag >> 3, tag & 7
        if wire == 0:
            payload, at = read_varint(data, at)
        elif wire == 1:
            at += 8
            payload = None
        elif wire == 5:
            at += 4
            payload = None
        elif wire == 2:
            length, at = read_varint(data, at)
            payload = data[at:at + length]
            at += length
        else:
            raise ValueError("unsupported wire type")
        yield number, wire, data[start:at], payload


def delimited(number, payload):
    return varint(number << 3 | 2) + varint(len(payload)) + payload


def rebuild(data, path, inner):
    """The message with inner applied to the payload of each field at the path of field numbers
    (every occurrence of a repeated field)."""
    out = bytearray()
    for number, wire, raw, payload in fields(data):
        if wire == 2 and number == path[0]:
            out += delimited(number, inner(payload) if len(path) == 1 else rebuild(payload, path[1:], inner))
        else:
            out += raw
    return bytes(out)


def wrapped_name(body):
    names = [payload for number, wire, _, payload in fields(body) if number == 1 and wire == 2]
    return names[0] if names else b""


def repeat_protobuf_rows(body, count):
    """WireMessage(2: FetchResponse(1: Frame(3: rows))) with the frame's rows repeated, or the
    first frame of an ExecuteResponse (1: results, 5: first_frame)."""
    def frame(data):
        rows = [raw for number, wire, raw, _ in fields(data) if number == 3 and wire == 2]
        rest = b"".join(raw for number, wire, raw, _ in fields(data) if number != 3)
        if not rows:
            return data
        return rest + b"".join(rows[i % len(rows)] for i in range(count))

    name = wrapped_name(body)
    if name.endswith(b"ExecuteResponse"):
        return rebuild(body, [2, 1, 5], frame)
    if name.endswith(b"ResultSetResponse"):
        return rebuild(body, [2, 5], frame)
    return rebuild(body, [2, 1], frame)


def set_protobuf_decimal_digits(body, precision, scale):
    """The signature of a PrepareResponse (1: statement, 3: signature), of each result of an
    ExecuteResponse (1: results, 4: signature) or of a ResultSetResponse (4: signature) with
    precision (12) and scale (13) of each DECIMAL column (20: type, 2: name) replaced."""
    def column(data):
        types = [payload for number, wire, _, payload in fields(data) if number == 20 and wire == 2]
        names = [payload for number, wire, _, payload in fields(types[0]) if number == 2] if types else []
        if names != [b"DECIMAL"]:
            return data
        rest = b"".join(raw for number, _, raw, _ in fields(data) if number not in (12, 13))
        # uint32 fields: a negative scale is its two's complement, as a server would send it.
        return rest + varint(12 << 3) + varint(precision & 0xFFFFFFFF) + varint(13 << 3) + varint(scale & 0xFFFFFFFF)

    name = wrapped_name(body)
    path = ([2, 1, 3, 1] if name.endswith(b"PrepareResponse") else
            [2, 1, 4, 1] if name.endswith(b"ExecuteResponse") else
            [2, 4, 1] if name.endswith(b"ResultSetResponse") else None)
    return rebuild(body, path, column) if path else body


CELL_TEXT = "bee"
# Text that a terminal or a viewer of the message would act on, were it shown as sent.
CELL_CONTROLS = "\x1b[31mred\x00\x07\r\n\u202eder"
CELL_BYTES = b"\x01\x02"
CELL_INTEGER = 11


def protobuf_signature_types(signature):
    """The type name (ColumnMetaData 20: type, AvaticaType 2: name) of each column (1) of a
    Signature."""
    types = []
    for number, wire, _, column in fields(signature):
        if number == 1 and wire == 2:
            kinds = [payload for n, w, _, payload in fields(column) if n == 20 and w == 2]
            names = [payload for n, w, _, payload in fields(kinds[0]) if n == 2 and w == 2] if kinds else []
            types.append(names[0].decode("utf-8", "replace") if names else "")
    return types


def is_text_cell(kind):
    """Whether a cell of the kind is text: text, text=VALUE or controls."""
    return kind in ("text", "controls") or kind.startswith("text=")


def cell_text(kind):
    """The text of a cell of kind text, text=VALUE (VALUE percent-decoded) or controls."""
    if kind == "controls":
        return CELL_CONTROLS
    return urllib.parse.unquote(kind[5:]) if kind.startswith("text=") else CELL_TEXT


def protobuf_cell(kind):
    """A ColumnValue of the kind, in the value list (1) and as the scalar value (4), as Avatica
    writes it: TypedValue 1: type (STRING 21, BYTE_STRING 20, INTEGER 12), 3: string_value,
    5: bytes_value, 4: number_value (sint64)."""
    if is_text_cell(kind):
        value = varint(1 << 3) + varint(21) + delimited(3, cell_text(kind).encode())
    elif kind == "bytes":
        value = varint(1 << 3) + varint(20) + delimited(5, CELL_BYTES)
    elif kind == "integer":
        value = varint(1 << 3) + varint(12) + varint(4 << 3) + varint(CELL_INTEGER * 2)
    else:
        raise ValueError("unknown cell kind " + kind)
    return delimited(1, value) + delimited(4, value)


def protobuf_cell_is_null(cell):
    """Whether a ColumnValue holds no value: no scalar value (4) nor value list (1), or a value
    whose null flag (7) is set or whose type (1) is NULL (24)."""
    values = [payload for number, wire, _, payload in fields(cell) if wire == 2 and number in (1, 4)]
    if not values:
        return True
    for number, wire, _, payload in fields(values[-1]):
        if wire == 0 and ((number == 7 and payload) or (number == 1 and payload == 24)):
            return True
    return False


def swap_protobuf_frame(frame, types, type_name, kind):
    """The Frame with the cells of the TYPE columns of each row (3: rows, Row 1: value) swapped."""
    targets = {i for i, name in enumerate(types) if name == type_name}
    if not targets:
        return frame

    def row(data):
        out = bytearray()
        column = 0
        for number, wire, raw, payload in fields(data):
            if number == 1 and wire == 2:
                swap = column in targets and not protobuf_cell_is_null(payload)
                out += delimited(1, protobuf_cell(kind)) if swap else raw
                column += 1
            else:
                out += raw
        return bytes(out)

    return rebuild(frame, [3], row)


def swap_protobuf_cells(proxy, request, body, type_name, kind):
    """A protobuf answer with its cells swapped (see the mode cells); the column types of a
    statement come from the signature of a PrepareResponse (1: statement, StatementHandle 1:
    connection_id, 2: id, 3: signature) or of a ResultSetResponse (1: connection_id,
    2: statement_id, 4: signature, 5: first_frame), alone or in an ExecuteResponse (1: results);
    a FetchResponse (1: frame) takes those of its FetchRequest's statement (1: connection_id,
    2: statement_id)."""
    def values(data):
        found = {}
        for number, _, _, payload in fields(data):
            found.setdefault(number, payload)
        return found

    def result(data):
        found = values(data)
        if 4 in found:
            types = protobuf_signature_types(found[4])
            proxy.remember_columns(found.get(1, b"").decode(), found.get(2, 0), types)
        else:
            types = proxy.columns_of(found.get(1, b"").decode(), found.get(2, 0))
        return rebuild(data, [5], lambda frame: swap_protobuf_frame(frame, types, type_name, kind))

    name = wrapped_name(body)
    if name.endswith(b"PrepareResponse"):
        wrapped = values(body).get(2, b"")
        handle = values(wrapped).get(1, b"")
        found = values(handle)
        if 3 in found:
            proxy.remember_columns(found.get(1, b"").decode(), found.get(2, 0), protobuf_signature_types(found[3]))
        return body
    if name.endswith(b"ExecuteResponse"):
        return rebuild(body, [2, 1], result)
    if name.endswith(b"ResultSetResponse"):
        return rebuild(body, [2], result)
    if name.endswith(b"FetchResponse"):
        asked = values(values(request).get(2, b""))
        types = proxy.columns_of(asked.get(1, b"").decode(), asked.get(2, 0))
        return rebuild(body, [2, 1], lambda frame: swap_protobuf_frame(frame, types, type_name, kind))
    return body


def load_json(body):
    # Numbers with a fraction or an exponent keep the digits the server wrote (a float would
    # make 1E-5000 a zero): each stands in the document as a marked string, and is written back
    # as it came.
    return json.loads(body, parse_float=lambda text: RAW_NUMBER + text)


def dump_json(answer):
    text = json.dumps(answer, separators=(",", ":"))
    return re.sub(r'"\\u0000number:([^"]*)"', r"\1", text).encode()


def swap_json_cells(proxy, request, body, type_name, kind):
    """A JSON answer with its cells swapped (see the mode cells): every object with a
    "signature" (a prepare answer's statement, with "id", or a result set, with "statementId")
    gives its statement's column types, and its "firstFrame" is swapped; a fetch answer's
    "frame" takes those of the statement its request names."""
    answer = load_json(body)
    cell = cell_text(kind) if is_text_cell(kind) else {"bytes": "AQI=", "integer": CELL_INTEGER}[kind]

    def swap(frame, types):
        targets = [i for i, name in enumerate(types) if name == type_name]
        for row in (frame.get("rows") or []) if isinstance(frame, dict) else []:
            for i in targets:
                if isinstance(row, list) and i < len(row) and row[i] is not None:
                    row[i] = cell

    def visit(node):
        if isinstance(node, dict):
            signature = node.get("signature")
            if isinstance(signature, dict):
                types = [column["type"].get("name") if isinstance(column, dict) and isinstance(column.get("type"), dict)
                         else None for column in signature.get("columns") or []]
                statement = node.get("statementId", node.get("id"))
                if statement is not None:
                    proxy.remember_columns(node.get("connectionId"), statement, types)
                swap(node.get("firstFrame"), types)
            for value in node.values():
                visit(value)
        elif isinstance(node, list):
            for item in node:
                visit(item)

    visit(answer)
    if isinstance(answer, dict) and answer.get("response") == "fetch":
        asked = json.loads(request)
        swap(answer.get("frame"), proxy.columns_of(asked.get("connectionId"), asked.get("statementId", 0)))
    return dump_json(answer)


def set_json_decimal_digits(body, precision, scale):
    def visit(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key == "signature" and isinstance(value, dict):
                    for column in value.get("columns") or []:
                        kind = column.get("type") if isinstance(column, dict) else None
                        if isinstance(kind, dict) and kind.get("name") == "DECIMAL":
                            column["precision"] = precision
                            column["scale"] = scale
                visit(value)
        elif isinstance(node, list):
            for item in node:
                visit(item)

    answer = load_json(body)
    visit(answer)
    return dump_json(answer)


def repeat_json_rows(body, count):
    answer = json.loads(body)
    frame = answer.get("frame") if isinstance(answer, dict) else None
    rows = frame.get("rows") if isinstance(frame, dict) else None
    if not rows:
        return body
    frame["rows"] = [rows[i % len(rows)] for i in range(count)]
    return json.dumps(answer, separators=(",", ":")).encode()


def make_handler(proxy):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "fault-proxy"
        sys_version = ""

        def log_message(self, fmt, *args):
            pass

        def do_POST(self):
            self.handle_request()

        do_GET = do_PUT = do_DELETE = do_HEAD = do_POST

        def send(self, status, reason, headers, data, cut=None):
            self.send_response_only(status, reason)
            for k, v in headers:
                self.send_header(k, v)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if cut is None:
                self.wfile.write(data)
                self.wfile.flush()
                return
            self.wfile.write(data[:cut])
            self.wfile.flush()
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

        def html(self, status, reason, extra=()):
            page = ("<html><head><title>%d %s</title></head><body><h1>%d %s</h1>"
                    "<p>fault-proxy</p></body></html>" % (status, reason, status, reason)).encode()
            self.send(status, reason, [("Content-Type", "text/html; charset=utf-8")] + list(extra),
                      page)

        def hang_until_closed(self):
            # Answers nothing until the client closes the connection (or MAX_HANG_SECONDS pass).
            self.close_connection = True
            deadline = time.time() + MAX_HANG_SECONDS
            while time.time() < deadline:
                r, _, _ = select.select([self.connection], [], [], 0.5)
                if r and not self.connection.recv(1, socket.MSG_PEEK):
                    break

        def handle_request(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            mode = proxy.mode()
            # "when" also looks at the "request" header, where older servers take the request.
            applied = proxy.applies(mode, body + (self.headers.get("request") or "").encode())
            name = mode.name if applied else "forward"
            headers = {k: redact(k, v) for k, v in self.headers.items()}
            auth = self.headers.get("Authorization")
            proxy.record({
                "method": self.command, "path": self.path, "mode": name,
                "kind": request_kind(body), "bodyBytes": len(body), "headers": headers,
                "authorization": redact("Authorization", auth) if auth else None,
            })
            kind, _, arg = name.partition(":")
            try:
                if kind == "forward":
                    answer = proxy.forward(self.command, self.path, self.headers, body)
                    proxy.run_overtaken()
                    self.send(*answer)
                elif kind == "overtaken":
                    proxy.hold(self.command, self.path, self.headers, body)
                    self.hang_until_closed()
                elif kind == "hang":
                    self.hang_until_closed()
                elif kind == "delay":
                    time.sleep(float(arg))
                    self.send(*proxy.forward(self.command, self.path, self.headers, body))
                elif kind == "close":
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                elif kind == "reset":
                    # A zero linger time makes close() send RST instead of FIN.
                    self.close_connection = True
                    self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                               struct.pack("ii", 1, 0))
                    self.connection.close()
                elif kind == "cut":
                    status, reason, back, data = proxy.forward(self.command, self.path,
                                                               self.headers, body)
                    self.send(status, reason, back, data, cut=int(arg))
                elif kind == "status":
                    code = int(arg)
                    reason = {401: "Unauthorized", 403: "Forbidden", 404: "Not Found",
                              500: "Internal Server Error", 502: "Bad Gateway",
                              503: "Service Unavailable"}.get(code, "Fault")
                    extra = [("WWW-Authenticate", 'Basic realm="fault-proxy"')] if code == 401 else []
                    self.html(code, reason, extra)
                elif kind == "truncate":
                    status, reason, back, data = proxy.forward(self.command, self.path,
                                                               self.headers, body)
                    self.send(200, "OK", back, data[:len(data) // 2])
                elif kind == "rows":
                    status, reason, back, data = proxy.forward(self.command, self.path,
                                                               self.headers, body)
                    try:
                        data = (repeat_json_rows(data, int(arg)) if data[:1] == b"{"
                                else repeat_protobuf_rows(data, int(arg)))
                    except (ValueError, IndexError):
                        pass
                    self.send(status, reason, back, data)
                elif kind == "digits":
                    status, reason, back, data = proxy.forward(self.command, self.path,
                                                               self.headers, body)
                    precision, _, scale = arg.partition(":")
                    try:
                        data = (set_json_decimal_digits(data, int(precision), int(scale)) if data[:1] == b"{"
                                else set_protobuf_decimal_digits(data, int(precision), int(scale)))
                    except (ValueError, IndexError):
                        pass
                    self.send(status, reason, back, data)
                elif kind == "cells":
                    status, reason, back, data = proxy.forward(self.command, self.path,
                                                               self.headers, body)
                    type_name, _, cell_kind = arg.partition(":")
                    request = body or (self.headers.get("request") or "").encode()
                    try:
                        data = (swap_json_cells(proxy, request, data, type_name, cell_kind) if data[:1] == b"{"
                                else swap_protobuf_cells(proxy, request, data, type_name, cell_kind))
                    except (ValueError, IndexError, KeyError, TypeError, AttributeError):
                        pass
                    self.send(status, reason, back, data)
                elif kind == "deep":
                    depth = int(arg)
                    self.send(200, "OK", [("Content-Type", "application/json")],
                              b'{"response":"openConnection","x":' + b"[" * depth + b"]" * depth + b"}")
                elif kind == "garbage":
                    self.send(200, "OK", [("Content-Type", "application/octet-stream")], GARBAGE)
                elif kind == "body":
                    self.send(200, "OK", [("Content-Type", "application/octet-stream")],
                              urllib.parse.unquote_to_bytes(arg))
                elif kind in ("endless", "huge"):
                    self.close_connection = True
                    self.send_response_only(200, "OK")
                    self.send_header("Content-Type", "application/octet-stream")
                    if kind == "huge":
                        self.send_header("Content-Length", str(10 ** 12))
                    else:
                        self.send_header("Transfer-Encoding", "chunked")
                    self.end_headers()
                    rate = float(arg) if arg else 0.0
                    block = ENDLESS_BLOCK[:max(1, int(rate / 20))] if rate else ENDLESS_BLOCK
                    chunk = block if kind == "huge" else b"%x\r\n%s\r\n" % (len(block), block)
                    deadline = time.time() + MAX_HANG_SECONDS
                    while time.time() < deadline:
                        self.wfile.write(chunk)
                        if rate:
                            self.wfile.flush()
                            time.sleep(len(block) / rate)
                elif kind == "headers":
                    self.close_connection = True
                    self.send_response_only(200, "OK")
                    self.flush_headers()
                    line = b"X-Fill: " + b"x" * 1000 + b"\r\n"
                    deadline = time.time() + MAX_HANG_SECONDS
                    while time.time() < deadline:
                        self.wfile.write(line * 64)
                elif kind == "stall":
                    self.close_connection = True
                    self.send_response_only(200, "OK")
                    self.send_header("Content-Type", "application/octet-stream")
                    self.send_header("Content-Length", "1000")
                    self.end_headers()
                    self.wfile.flush()
                    deadline = time.time() + MAX_HANG_SECONDS
                    while time.time() < deadline:
                        r, _, _ = select.select([self.connection], [], [], 0.5)
                        if r and not self.connection.recv(1, socket.MSG_PEEK):
                            break
                elif kind == "redirect":
                    code, _, where = arg.partition(":")
                    self.send(int(code), "Redirect", [("Location", proxy.location(where))],
                              b"")
                else:
                    self.html(500, "Unknown fault mode")
            except UpstreamError:
                # As a gateway would: the server behind is down.
                self.html(502, "Bad Gateway")
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                self.close_connection = True

    return Handler


def main():
    p = argparse.ArgumentParser(description="loopback fault proxy for the end-to-end tests")
    p.add_argument("--state-dir", required=True)
    p.add_argument("--upstream", default="http://127.0.0.1:9/")
    p.add_argument("--mode", default="forward")
    p.add_argument("--tls-cert")
    p.add_argument("--tls-key")
    p.add_argument("--lifetime", type=float, default=3600)
    args = p.parse_args()
    os.makedirs(args.state_dir, exist_ok=True)
    scheme = "https" if args.tls_cert else "http"

    if args.mode == "refuse":
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        s.close()
        write_address(args.state_dir, scheme, port)
        return 0

    Mode(args.mode)  # fail early on a bad mode
    proxy = Proxy(args)
    open(proxy.log_path, "w").close()
    server = ThreadingHTTPServer(("127.0.0.1", 0), make_handler(proxy))
    server.daemon_threads = True
    if args.tls_cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    proxy.url = "%s://127.0.0.1:%d/" % (scheme, port)

    def reaper():
        time.sleep(args.lifetime)
        sys.stderr.write("fault-proxy: lifetime reached, stopping\n")
        os._exit(3)

    threading.Thread(target=reaper, daemon=True).start()
    write_address(args.state_dir, scheme, port)
    print("fault-proxy listening on " + proxy.url, flush=True)
    server.serve_forever()
    return 0


def write_address(state_dir, scheme, port):
    tmp = os.path.join(state_dir, "port.tmp")
    with open(tmp, "w") as f:
        f.write("%d\n" % port)
    os.replace(tmp, os.path.join(state_dir, "port"))
    with open(os.path.join(state_dir, "url"), "w") as f:
        f.write("%s://127.0.0.1:%d/\n" % (scheme, port))


if __name__ == "__main__":
    sys.exit(main())
