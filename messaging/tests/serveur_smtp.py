#!/usr/bin/env python3
"""Loopback SMTP server of the mail tests (aiosmtpd), on 127.0.0.1 only.

serveur_smtp.py DOSSIER CERTIFICAT CLE [--implicite]
Offers STARTTLS (or TLS from the connection on with --implicite) and AUTH
LOGIN over TLS only, for the account given in KV_SMTP_COMPTE ("name:password").
A recipient whose address begins with "refuse" is refused (550).
Each mail is saved in DOSSIER as N.eml (the bytes after DATA, dots
unstuffed) and N.env (MAIL FROM, then each RCPT TO, one a line).
Prints "PORT n" once it listens; stops when its input closes or on a signal.
"""
import logging
import os
import signal
import socket
import ssl
import sys
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Enregistreur:
    def __init__(self, dossier):
        self.dossier = dossier
        self.numero = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # A recipient whose address begins with "refuse" does not exist.
        if address.lower().startswith("refuse"):
            return "550 5.1.1 Destinataire inconnu"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        base = os.path.join(self.dossier, str(self.numero))
        with open(base + ".env", "w") as f:
            f.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepted for delivery"


def verificateur(compte):
    nom, _, mot = compte.partition(":")

    def verifier(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == nom \
                and auth_data.password.decode() == mot:
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)
    return verifier


def main():
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    dossier, certificat, cle = sys.argv[1:4]
    implicite = "--implicite" in sys.argv[4:]
    # A context for both sides: the controller's readiness check connects through it.
    contexte = ssl.SSLContext(ssl.PROTOCOL_TLS)
    contexte.load_cert_chain(certificat, cle)
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    options = dict(authenticator=verificateur(os.environ.get("KV_SMTP_COMPTE", "")),
                   auth_require_tls=True, auth_exclude_mechanism=["PLAIN"],
                   ident="ESMTP aiosmtpd")
    if implicite:
        # The whole connection is under TLS (aiosmtpd only sees STARTTLS as such).
        options["auth_require_tls"] = False
        controleur = Controller(Enregistreur(dossier), hostname="127.0.0.1", port=port,
                                ssl_context=contexte, **options)
    else:
        options["tls_context"] = contexte
        controleur = Controller(Enregistreur(dossier), hostname="127.0.0.1", port=port,
                                **options)
    controleur.start()
    print("PORT %d" % port, flush=True)
    fin = threading.Event()
    signal.signal(signal.SIGTERM, lambda *a: fin.set())
    signal.signal(signal.SIGINT, lambda *a: fin.set())

    def lire_entree():
        sys.stdin.read()
        fin.set()
    threading.Thread(target=lire_entree, daemon=True).start()
    fin.wait()
    controleur.stop()


if __name__ == "__main__":
    main()
