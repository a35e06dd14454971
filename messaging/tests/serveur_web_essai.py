#!/usr/bin/env python3
"""Loopback web server of the messaging tests (http.server), on 127.0.0.1 only.

serveur_web_essai.py DOSSIER [--tls CERTIFICAT CLE]
Each request N (from 1) is saved in DOSSIER as N.req: the request line
("POST /chemin HTTP/1.0"), the header lines, an empty line, then the body.
Its answer is the file DOSSIER/reponse-N when it exists, else the file named
after the path (DOSSIER/chemin with every "/" as "_"), else DOSSIER/reponse,
else 404. A file "statut" beside them gives another status than 200.
Prints "PORT n" once it listens; stops when its input closes.
"""
import http.server
import os
import ssl
import sys
import threading


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    # Answers in the version the request spoke.
    protocol_version = "HTTP/1.0"
    compteur = 0
    verrou = threading.Lock()

    def log_message(self, *args):
        pass

    def traiter(self):
        longueur = int(self.headers.get("Content-Length") or 0)
        corps = self.rfile.read(longueur) if longueur > 0 else b""
        with Gestionnaire.verrou:
            Gestionnaire.compteur += 1
            numero = Gestionnaire.compteur
        dossier = self.server.dossier
        texte = "%s %s %s\r\n" % (self.command, self.path, self.request_version)
        texte += "".join("%s: %s\r\n" % (k, v) for k, v in self.headers.items()) + "\r\n"
        chemin_req = os.path.join(dossier, "%d.req" % numero)
        with open(chemin_req + ".tmp", "wb") as f:
            f.write(texte.encode("latin-1") + corps)
        os.rename(chemin_req + ".tmp", chemin_req)
        reponse = None
        chemin_fichier = self.path.split("?")[0].replace("/", "_")
        for nom in ("reponse-%d" % numero, chemin_fichier, "reponse"):
            chemin = os.path.join(dossier, nom)
            if nom and os.path.isfile(chemin):
                with open(chemin, "rb") as f:
                    reponse = f.read()
                break
        statut = 200
        chemin_statut = os.path.join(dossier, "statut")
        if os.path.isfile(chemin_statut):
            with open(chemin_statut) as f:
                statut = int(f.read().strip())
        if reponse is None:
            statut, reponse = 404, b""
        self.send_response(statut)
        self.send_header("Content-Length", str(len(reponse)))
        self.end_headers()
        self.wfile.write(reponse)

    do_GET = traiter
    do_POST = traiter


def main():
    dossier = sys.argv[1]
    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
    serveur.dossier = dossier
    if "--tls" in sys.argv:
        i = sys.argv.index("--tls")
        contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        contexte.load_cert_chain(sys.argv[i + 1], sys.argv[i + 2])
        serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
    threading.Thread(target=serveur.serve_forever, daemon=True).start()
    print("PORT %d" % serveur.server_address[1], flush=True)
    sys.stdin.read()
    serveur.shutdown()


if __name__ == "__main__":
    main()
