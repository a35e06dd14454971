#!/usr/bin/env python3
"""Writes base-exemple.profils, the worked example of
docs/formats/base-utilisateurs.md, from that page's layout alone."""
import os
import struct

def u8(v): return struct.pack('<B', v)
def u32(v): return struct.pack('<I', v)
def i32(v): return struct.pack('<i', v)
def chaine(t):
    b = t.encode('utf-8')
    return i32(len(b)) + b
def octets(b): return i32(len(b)) + bytes(b)

# The scrambler of docs/formats/cryptage.md, default key material.
def _echange(v): return ((v & 0xFF) << 8) | (v >> 8)
def _pas(x, y, c): return y, _echange((x + y + c) & 0xFFFF), (c + 1) & 0xFFFF
def crypter(texte, taille, graine):
    tampon = bytearray(u32(graine) + texte.encode('utf-16-le'))
    tampon += bytes(taille - len(tampon))
    A, B, D, E, C, F = 0x4B56, 0x2A1D, 0x7C3E, 0x5193, 0, 1
    for k in tampon[:4]:
        A, B, C = _pas(A, B, C); A = (B + k) & 0xFFFF
        A, E, C = _pas(A, E, C); D = (E + k) & 0xFFFF
        D, B, C = _pas(D, B, C); B = (B + k) & 0xFFFF
        D, E, C = _pas(D, E, C); E = (E + k) & 0xFFFF
    reserve = []
    for _ in range(146):
        A, B, C = _pas(A, B, C); reserve.append(B)
    for j in range(4, taille - 1, 2):
        D, E, F = _pas(D, E, F); i = E % 146; mot = reserve[i]
        A, B, C = _pas(A, B, C); reserve[i] = B
        v = (tampon[j] | (tampon[j + 1] << 8)) ^ mot
        tampon[j], tampon[j + 1] = v & 0xFF, v >> 8
    return bytes(tampon)

LOGIN = crypter('JDUPONT', 68, 0x01020304)
MDP_UTILISATEUR = crypter('ABC', 28, 0x090A0B0C)
MDP_PALVEX = crypter('ABC', 28, 0x05060708)

def palvex():
    return (u32(1) + chaine('p@x.fr') + MDP_PALVEX + chaine('') + u8(0) + chaine(''))
def profil():
    return (u32(1) + chaine('Salle 1') + chaine('4001') + chaine('') + chaine('') + u32(0) + u8(0) + u8(0))
def utilisateur(prenom):
    return (u32(1) + u32(4) + chaine('') + chaine('DUPONT') + chaine(prenom) +
            chaine(LOGIN.hex().upper()) + chaine(MDP_UTILISATEUR.hex().upper()) + u8(1) + u8(0) +
            chaine('') * 5 + u32(1))
def groupe(nom):
    return (u32(1) + chaine(nom) + u32(1) + octets(b'') + u8(0) + u32(900) + u32(0) + octets(b''))
def affectation():
    return u32(1) + u32(1) + u32(1) + u32(1)

def donnee(nom, classe, enregistrement):
    contenu = u32(1) + i32(1) + b'ArTi' + enregistrement
    return chaine('DATA') + chaine(nom) + chaine(classe) + i32(len(contenu)) + contenu
def commande(table, taille_enregistrement, enregistrement):
    article = u8(0) + u32(1) + i32(taille_enregistrement) + enregistrement
    corps = chaine('MA') + chaine(table) + i32(1) + i32(len(article)) + article
    return chaine('CMD') + i32(len(corps)) + corps

nom = b'Korvane'
fichier = struct.pack('<HBB', 341, 1, 1) + u8(len(nom)) + nom.ljust(255, b'\0')
fichier += u32(3) + u32(0) + u32(2) + u32(0)
ident = b'{6B1F3C2A-0D4E-4F58-9A7B-1C2D3E4F5A6B}'
fichier += i32(5) + u8(len(ident)) + ident + u8(0)
fichier += chaine('PARAM') + i32(0)
fichier += donnee('Palvex', 'TNetPalvexUTI', palvex())
fichier += donnee('ProfilServeur', 'TNetProfilServeur', profil())
fichier += donnee('Utilisateur', 'TNetUtilisateur', utilisateur('Jean'))
fichier += donnee('GroupeUtilisateurs', 'TNetGroupeUtilisateurs', groupe('Profs'))
fichier += donnee('AffectationUtilisateur', 'TNetAffectationUtilisateur', affectation())
fichier += commande('Utilisateur', 54, utilisateur('Jeanne'))
fichier += commande('GroupeUtilisateurs', 29, groupe('Enseignants'))

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'base-exemple.profils'), 'wb') as f:
    f.write(fichier)
