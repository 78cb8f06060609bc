#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A real SMTP server on 127.0.0.1 for the mail tests and the mail benchmark.

Prints "PORT <n>" once it listens on a free port, then serves until stdin closes. Every accepted
message is written to --out as <n>.eml with <n>.json beside it (envelope, login, TLS)."""

import argparse
import asyncio
import json
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.args.fault == "reject-rcpt":
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        fault = self.args.fault
        if fault == "data-4xx":
            return "451 4.3.0 Mail server temporarily out of space"
        if fault == "data-5xx":
            return "554 5.6.0 Message content rejected"
        if fault == "drop":
            server.transport.abort()
            return None
        if fault == "silent-after-data":
            # Takes the message and never answers its end.
            await asyncio.sleep(3600)
        self.count += 1
        base = os.path.join(self.args.out, "%d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        login = session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None
        with open(base + ".json", "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                       "login": login, "mechanism": getattr(session, "mechanism", None),
                       "tls": session.ssl is not None}, f)
        return "250 2.0.0 Message accepted for delivery"


class RefusingStartTls(SMTP):
    async def smtp_STARTTLS(self, arg):
        await self.push("454 4.7.0 TLS not available due to local problem")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--auth", choices=["none", "login", "plain"], default="none")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--fault", default="none",
                   choices=["none", "reject-rcpt", "data-4xx", "data-5xx", "drop", "refuse-starttls",
                            "silent-after-data"])
    args = p.parse_args()

    context = None
    if args.tls != "none" or args.fault == "refuse-starttls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    handler = Handler(args)

    def authenticator(server, session, envelope, mechanism, auth_data):
        session.mechanism = mechanism
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        if not ok:
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True, auth_data=auth_data)

    def factory():
        kwargs = dict(hostname="mail.test", auth_require_tls=False)
        warnings.simplefilter("ignore")
        if args.tls == "starttls" or args.fault == "refuse-starttls":
            kwargs["tls_context"] = context
        if args.auth != "none":
            kwargs["authenticator"] = authenticator
            kwargs["auth_required"] = True
            kwargs["auth_exclude_mechanism"] = ["PLAIN"] if args.auth == "login" else ["LOGIN"]
        cls = RefusingStartTls if args.fault == "refuse-starttls" else SMTP
        return cls(handler, **kwargs)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=context if args.tls == "implicit" else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    # Runs until the test closes our stdin (or ends).
    done = loop.create_future()
    loop.add_reader(sys.stdin.fileno(), lambda: done.done() or (os.read(sys.stdin.fileno(), 4096) or done.set_result(None)))
    loop.run_until_complete(done)
    server.close()


if __name__ == "__main__":
    main()
