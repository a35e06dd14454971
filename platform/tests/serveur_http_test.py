#!/usr/bin/env python3
"""Loopback HTTP(S) server of the HTTP client tests.

Listens on 127.0.0.1 only, on a free port that it prints as "PORT <n>".
  --tls CERT KEY        serve https with this certificate chain and key
  --ca CA               with --tls: ask for a client certificate signed by CA
  --fichiers DIR        serve DIR under /fichiers/

Routes:
  GET  /texte             200 "Bonjour" (text/plain; charset=utf-8)
  GET  /vide              200, empty body
  GET  /statut/<n>        status n
  *    /echo              the method, the request headers, an empty line, the body
  GET  /tronque           announces 100 bytes, sends 10, closes
  GET  /redirige?vers=U   302 to U
  GET  /attente           answers once /liberer has been requested
  GET  /liberer           releases /attente
  GET  /protege           200 with Basic "kv:secret", 401 otherwise
  GET  /client            the common name of the client certificate
  GET  /long-entete       a header of 600 characters
  GET  /journal           the paths requested so far, one a line (this one excluded)
  GET  /fichiers/<name>   a file of --fichiers, 404 when missing
  GET  /prive/<name>      the same, with Basic "kv:secret" only (401 otherwise)
  GET  /silencieux/<any>  reads the request and never answers
  GET  /goutte/<any>      no length, then one byte every half second
"""
import argparse
import base64
import os
import socketserver
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

journal = []
journal_verrou = threading.Lock()
liberation = threading.Event()


class Gestionnaire(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    fichiers = None

    def log_message(self, *args):
        pass

    def envoyer(self, statut, corps=b"", type_contenu="text/plain; charset=utf-8", entetes=()):
        self.send_response(statut)
        self.send_header("Content-Type", type_contenu)
        self.send_header("Content-Length", str(len(corps)))
        for nom, valeur in entetes:
            self.send_header(nom, valeur)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(corps)

    def corps_requete(self):
        longueur = int(self.headers.get("Content-Length", "0") or "0")
        return self.rfile.read(longueur) if longueur else b""

    def traiter(self):
        chemin, _, requete = self.path.partition("?")
        if chemin != "/journal":
            with journal_verrou:
                journal.append(self.path)
        corps = self.corps_requete()
        if chemin.startswith("/silencieux/"):
            threading.Event().wait()
        if chemin.startswith("/goutte/"):
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.flush()
            while True:
                time.sleep(0.5)
                self.wfile.write(b"0")
                self.wfile.flush()
        if chemin == "/texte":
            return self.envoyer(200, "Bonjour".encode())
        if chemin == "/vide":
            return self.envoyer(200)
        if chemin.startswith("/statut/"):
            return self.envoyer(int(chemin[8:]), b"statut")
        if chemin == "/echo":
            entetes = b"".join(f"{n}: {v}\r\n".encode("latin-1") for n, v in self.headers.items())
            texte = self.command.encode() + b"\n" + entetes + b"\r\n" + corps
            return self.envoyer(200, texte, "application/octet-stream")
        if chemin == "/tronque":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
            return
        if chemin == "/redirige":
            return self.envoyer(302, b"", entetes=[("Location", requete.partition("=")[2])])
        if chemin == "/attente":
            liberation.wait()
            return self.envoyer(200, b"libere")
        if chemin == "/liberer":
            liberation.set()
            return self.envoyer(200, b"ok")
        if chemin == "/protege":
            attendu = "Basic " + base64.b64encode(b"kv:secret").decode()
            if self.headers.get("Authorization") == attendu:
                return self.envoyer(200, b"entre")
            return self.envoyer(401, b"refuse", entetes=[("WWW-Authenticate", 'Basic realm="kv"')])
        if chemin == "/client":
            certificat = self.connection.getpeercert() if hasattr(self.connection, "getpeercert") else None
            nom = ""
            for rdn in (certificat or {}).get("subject", ()):
                for cle, valeur in rdn:
                    if cle == "commonName":
                        nom = valeur
            return self.envoyer(200, nom.encode())
        if chemin == "/long-entete":
            return self.envoyer(200, b"", entetes=[("X-Long", "a" * 600)])
        if chemin == "/journal":
            with journal_verrou:
                texte = "".join(p + "\n" for p in journal)
            return self.envoyer(200, texte.encode())
        prive = chemin.startswith("/prive/")
        if prive and self.headers.get("Authorization") != "Basic " + base64.b64encode(b"kv:secret").decode():
            return self.envoyer(401, b"refuse", entetes=[("WWW-Authenticate", 'Basic realm="kv"')])
        if (prive or chemin.startswith("/fichiers/")) and self.fichiers:
            nom = os.path.basename(chemin.split("/", 2)[2])
            complet = os.path.join(self.fichiers, nom)
            if nom and os.path.isfile(complet):
                with open(complet, "rb") as f:
                    return self.envoyer(200, f.read(), "application/octet-stream")
        return self.envoyer(404, b"introuvable")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = traiter


def main():
    analyse = argparse.ArgumentParser()
    analyse.add_argument("--tls", nargs=2)
    analyse.add_argument("--ca")
    analyse.add_argument("--fichiers")
    args = analyse.parse_args()
    Gestionnaire.fichiers = args.fichiers
    serveur = ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
    serveur.daemon_threads = True
    if args.tls:
        contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        contexte.load_cert_chain(args.tls[0], args.tls[1])
        if args.ca:
            contexte.verify_mode = ssl.CERT_REQUIRED
            contexte.load_verify_locations(args.ca)
        serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
    print("PORT", serveur.server_address[1], flush=True)
    try:
        serveur.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
