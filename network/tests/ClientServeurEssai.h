#pragma once
// The client side of the controller's protocol for the test peer and the
// benchmarks, over blocking POSIX sockets (usable from any thread):
// discovery over UDP (presence, then the server's host record for its TCP
// port), the TCP connection, the host record, identification (mode byte and
// the 72-byte block of the mask), authentication (104-byte block), the frame
// key taken from the 342-byte answer, the login over encrypted frames, and
// network orders (0x70003) with their answers (0x70004). Frames are built
// from the format tables with zlib's compress2.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/noyau/CodageOctets.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/interlocuteurs/CommuniquantTransport.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tcp/CodageAleatoire.h"
#include "network/trames/ChargesOrdres.h"
#include "network/trames/EnvoiHost.h"

// One inner frame received.
struct TTrameClientEssai {
  uint32_t Code = 0;
  int32_t Ident = 0;
  uint8_t Genre = 0;
  QByteArray Parametre;
};

namespace ClientServeurEssai {

inline void AjouterLE(QByteArray& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// One connection's frames: one deflate and one inflate stream, reset for
// each frame (the bytes of compress2), and one cipher per key.
class TCodecTrames {
 public:
  TCodecTrames() {
    deflateInit(&FDeflate, Z_DEFAULT_COMPRESSION);
    inflateInit(&FInflate);
  }
  ~TCodecTrames() {
    deflateEnd(&FDeflate);
    inflateEnd(&FInflate);
  }
  TCodecTrames(const TCodecTrames&) = delete;
  TCodecTrames& operator=(const TCodecTrames&) = delete;

  void SetCle(const QString& cle) {
    FCle = cle;
    FChiffreur.reset(cle.isEmpty() ? nullptr : new TChiffreurClientServeur(cle));
  }
  QByteArray Trame(uint32_t code, uint8_t genre, const QByteArray& parametre) {
    QByteArray interne;
    interne.reserve(15 + parametre.size());
    interne.append(char(1)).append(char(0));
    AjouterLE(interne, code, 4);
    AjouterLE(interne, 0, 4);  // the server knows the connection
    interne.append(char(genre));
    AjouterLE(interne, uint32_t(parametre.size()), 4);
    interne.append(parametre);
    deflateReset(&FDeflate);
    QByteArray z(qsizetype(deflateBound(&FDeflate, uLong(interne.size()))), Qt::Uninitialized);
    FDeflate.next_in = reinterpret_cast<Bytef*>(interne.data());
    FDeflate.avail_in = uInt(interne.size());
    FDeflate.next_out = reinterpret_cast<Bytef*>(z.data());
    FDeflate.avail_out = uInt(z.size());
    deflate(&FDeflate, Z_FINISH);
    z.truncate(z.size() - qsizetype(FDeflate.avail_out));
    QByteArray claire = Externe(1, z);
    if (!FChiffreur) return claire;
    return Externe(2, FChiffreur->Chiffrer(claire));
  }
  bool Lire(const QByteArray& trame, TTrameClientEssai& lue) { return Lire(trame.constData(), trame.size(), lue); }
  // One whole outer frame at `trame` (decrypted into a buffer kept from frame to frame).
  bool Lire(const char* trame, qsizetype taille, TTrameClientEssai& lue) {
    if (taille < 6) return false;
    const char* t = trame;
    qsizetype tailleClaire = taille;
    if (uint8_t(trame[1]) == 2) {
      if (!FChiffreur) return false;
      try {
        const int64_t n = TChiffreurClientServeur::TailleApresDechiffrement(trame + 6, taille - 6);
        if (FClaire.size() < n) FClaire.resize(qsizetype(n));
        if (!FChiffreur->TryDechiffrer(trame + 6, taille - 6, FClaire.data(), n) || n < 6) return false;
        tailleClaire = qsizetype(n);
      } catch (const Exception&) {
        return false;
      }
      t = FClaire.constData();
    }
    if (FTampon.size() < (1 << 20)) FTampon.resize(1 << 20);
    inflateReset(&FInflate);
    FInflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(t + 6));
    FInflate.avail_in = uInt(tailleClaire - 6);
    FInflate.next_out = reinterpret_cast<Bytef*>(FTampon.data());
    FInflate.avail_out = uInt(FTampon.size());
    if (inflate(&FInflate, Z_FINISH) != Z_STREAM_END) return false;
    const uLong tailleInterne = uLong(FTampon.size()) - FInflate.avail_out;
    if (tailleInterne < 15) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(FTampon.constData());
    lue.Code = CodageOctets::LireLE<uint32_t>(b + 2);
    lue.Ident = CodageOctets::LireLE<int32_t>(b + 6);
    lue.Genre = b[10];
    const int32_t n = CodageOctets::LireLE<int32_t>(b + 11);
    if (n < 0 || uLong(n) > tailleInterne - 15) return false;
    lue.Parametre = QByteArray(FTampon.constData() + 15, n);
    return true;
  }
  const QString& Cle() const { return FCle; }

 private:
  static QByteArray Externe(uint8_t format, const QByteArray& donnees) {
    QByteArray t;
    t.reserve(6 + donnees.size());
    t.append(char(1)).append(char(format));
    AjouterLE(t, uint32_t(donnees.size()), 4);
    return t.append(donnees);
  }
  z_stream FDeflate{};
  z_stream FInflate{};
  QString FCle;
  std::unique_ptr<TChiffreurClientServeur> FChiffreur;
  QByteArray FTampon;
  QByteArray FClaire;
};

inline bool Adresse(const QString& hote, uint16_t port, sockaddr_in& adresse) {
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  return ::inet_pton(AF_INET, hote.toLatin1().constData(), &adresse.sin_addr) == 1;
}

// Milliseconds left of a deadline (0 when past).
inline int Reste(const QElapsedTimer& depuis, int delaiMs) {
  const qint64 r = delaiMs - depuis.elapsed();
  return r > 0 ? int(r) : 0;
}

}  // namespace ClientServeurEssai

class TClientServeurEssai {
 public:
  TClientServeurEssai() = default;
  ~TClientServeurEssai() { Fermer(); }
  TClientServeurEssai(const TClientServeurEssai&) = delete;
  TClientServeurEssai& operator=(const TClientServeurEssai&) = delete;

  // Discovery: a presence request, then a host request, to hote:portUdp;
  // the TCP port of the server's host record (0 when none came in time).
  // `locale`: the local address the socket is bound to first (any when empty).
  static uint16_t Decouvrir(const QString& hote, uint16_t portUdp, int delaiMs, QString& erreur,
                            const QString& locale = QString()) {
    using namespace ClientServeurEssai;
    sockaddr_in serveur{};
    if (!Adresse(hote, portUdp, serveur)) {
      erreur = QStringLiteral("adresse invalide");
      return 0;
    }
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    if (!Lier(s, locale)) {
      ::close(s);
      erreur = QStringLiteral("adresse locale invalide");
      return 0;
    }
    QByteArray presence(12, '\0');
    presence[0] = char(TypeGenreProcess::GP_Client);
    uint16_t port = 0;
    QElapsedTimer depuis;
    depuis.start();
    TCodecTrames codec;
    bool presenceRecue = false;
    for (int essai = 0; essai < 20 && !port && Reste(depuis, delaiMs) > 0; ++essai) {
      const QByteArray a =
          codec.Trame(presenceRecue ? CodesOrdres::CM_DEMANDER_HOST : CodesOrdres::CM_DEMANDER_PRESENCE,
                      uint8_t(TypeGenreEchange::GE_Unique), presenceRecue ? QByteArray() : presence);
      ::sendto(s, a.constData(), size_t(a.size()), 0, reinterpret_cast<const sockaddr*>(&serveur), sizeof serveur);
      pollfd p{s, POLLIN, 0};
      while (!port && ::poll(&p, 1, std::min(500, Reste(depuis, delaiMs))) > 0) {
        QByteArray datagramme(20482, Qt::Uninitialized);
        const ssize_t n = ::recv(s, datagramme.data(), size_t(datagramme.size()), 0);
        if (n <= 0) break;
        datagramme.truncate(n);
        TTrameClientEssai lue;
        if (!codec.Lire(datagramme, lue)) continue;
        if (lue.Code == CodesOrdres::CM_SIGNALER_PRESENCE) presenceRecue = true;
        TypeEnvoiHostServeur host;
        if (lue.Code == CodesOrdres::CM_ENVOYER_HOST &&
            TypeEnvoiHostServeur::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), host))
          port = host.PortTCP;
        if (presenceRecue && !port) break;
      }
    }
    ::close(s);
    if (!port) erreur = presenceRecue ? QStringLiteral("pas d'hôte") : QStringLiteral("pas de réponse de présence");
    return port;
  }

  // `locale`: the local address the socket is bound to first (any when empty).
  bool Connecter(const QString& hote, uint16_t port, const QString& locale = QString()) {
    sockaddr_in adresse{};
    if (!ClientServeurEssai::Adresse(hote, port, adresse)) return Echec(QStringLiteral("adresse invalide"));
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FSocket < 0) return Echec(QStringLiteral("socket"));
    if (!Lier(FSocket, locale)) return Echec(QStringLiteral("adresse locale invalide"));
    const int un = 1;
    ::setsockopt(FSocket, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    if (::connect(FSocket, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0)
      return Echec(QStringLiteral("connexion refusée"));
    return true;
  }
  // Binds a socket to a local address (port chosen by the system); true when none is asked.
  static bool Lier(int socket, const QString& locale) {
    if (locale.isEmpty()) return true;
    sockaddr_in l{};
    return ClientServeurEssai::Adresse(locale, 0, l) &&
           ::bind(socket, reinterpret_cast<const sockaddr*>(&l), sizeof l) == 0;
  }
  void Fermer() {
    if (FSocket >= 0) ::close(FSocket);
    FSocket = -1;
  }

  // The host record of a client program (or of another kind); the server answers with its own.
  bool EnvoyerHost(TypeGenreProcess genre = TypeGenreProcess::GP_Client) {
    TypeEnvoiHostClient host;
    host.GenreProcess = genre;
    host.GenreProduit = TypeProduitBrenmoor::PBR_CSTEST;
    host.Host = TypeChaineCourte31Ansi(QStringLiteral("pair-essai"));
    if (!Envoyer(CodesOrdres::CM_ENVOYER_HOST, host.Ecrire())) return false;
    TTrameClientEssai lue;
    return Attendre(CodesOrdres::CM_ENVOYER_HOST, lue) || Echec(QStringLiteral("pas d'hôte du serveur"));
  }

  // Identification, authentication, frame key, login asking modification (0, 3).
  bool Ouvrir(const QString& login, const QString& motDePasse, uint8_t statutDemande = 3) {
    TypeLoginCrypte l, vide;
    l.SetValeur(login);
    vide.SetValeur(QString());
    TypeMotDePasseCrypte m, mVide;
    m.SetValeur(motDePasse);
    mVide.SetValeur(QString());
    TChiffreurClientServeur identification(l, vide), identifiants(l, m, vide, mVide);
    return OuvrirAvec(identification, identifiants, statutDemande);
  }
  // As a data server (its host record sent first, EnvoyerHost(GP_Serveur)):
  // identified under the guest's login and an administrator's, logged in as
  // the guest (status 7) for that administrator.
  bool OuvrirServeurDeDonnees(const QString& loginInvite, const QString& login, const QString& motDePasse) {
    TypeLoginCrypte invite, l;
    invite.SetValeur(loginInvite);
    l.SetValeur(login);
    TypeMotDePasseCrypte m, mVide;
    m.SetValeur(motDePasse);
    mVide.SetValeur(QString());
    TChiffreurClientServeur identification(invite, l), identifiants(invite, mVide, l, m);
    return OuvrirAvec(identification, identifiants, 7);
  }
  // The login sequence with the ciphers of the identification and of the credentials.
  bool OuvrirAvec(TChiffreurClientServeur& identification, TChiffreurClientServeur& identifiants,
                  uint8_t statutDemande) {
    // 16 distinct places among the block's 32 (a place taken twice would lose a byte).
    std::array<uint8_t, 32> places{};
    for (int i = 0; i < 32; ++i) places[size_t(i)] = uint8_t(i);
    for (int i = 31; i > 0; --i)
      std::swap(places[size_t(i)], places[size_t(QRandomGenerator::system()->bounded(i + 1))]);
    QByteArray masque(16, '\0');
    for (int i = 0; i < 16; ++i) masque[i] = char(places[size_t(i)] + 32 * QRandomGenerator::system()->bounded(8));
    const QByteArray demandeIdentification = QByteArray(1, '\0') + identification.Chiffrer(masque);
    if (!Envoyer(CodesOrdres::CM_DEMANDER_IDENTIFICATION, demandeIdentification)) return false;
    TTrameClientEssai lue;
    if (!Attendre(CodesOrdres::CM_REPONDRE_IDENTIFICATION, lue) || lue.Parametre.size() != 154)
      return Echec(QStringLiteral("pas de réponse d'identification"));
    if (uint8_t(lue.Parametre[80]) != 0)
      return Echec(QStringLiteral("identification refusée (%1)").arg(uint8_t(lue.Parametre[80])));
    IdentUtilisateur = CodageOctets::LireLE<uint32_t>(reinterpret_cast<const uint8_t*>(lue.Parametre.constData()) + 4);
    QByteArray challenge;
    if (!identifiants.TryDechiffrer(lue.Parametre.mid(82), challenge) || challenge.size() != 16)
      return Echec(QStringLiteral("défi illisible (mot de passe ?)"));
    TypeOctets16 c{}, mq{}, propre{};
    std::memcpy(c.data(), challenge.constData(), 16);
    std::memcpy(mq.data(), masque.constData(), 16);
    for (uint8_t& o : propre) o = uint8_t(QRandomGenerator::system()->bounded(256));
    TypeOctets32 place{};
    DisperserOctets(c, mq, place);
    QByteArray reponse(reinterpret_cast<const char*>(place.data()), 32);
    reponse.append(reinterpret_cast<const char*>(propre.data()), 16);
    if (!Envoyer(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, identifiants.Chiffrer(reponse))) return false;
    if (!Attendre(CodesOrdres::CM_REPONDRE_AUTHENTIFICATION, lue) || lue.Parametre.size() != 342)
      return Echec(QStringLiteral("pas de réponse d'authentification"));
    if (uint8_t(lue.Parametre[0]) != 0)
      return Echec(QStringLiteral("authentification refusée (%1)").arg(uint8_t(lue.Parametre[0])));
    TypeOctets32 preuve{};
    std::memcpy(preuve.data(), lue.Parametre.constData() + 12, 32);
    if (!VerifierOctets(propre, mq, preuve)) return Echec(QStringLiteral("preuve du serveur fausse"));
    QByteArray cle;
    const int32_t tailleCle =
        CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(lue.Parametre.constData()) + 168);
    if (tailleCle < 0 || tailleCle > lue.Parametre.size() - 172 ||
        !identifiants.TryDechiffrer(lue.Parametre.mid(172, tailleCle), cle) ||
        cle.size() != qsizetype(sizeof(TypeChaineCourte60)))
      return Echec(QStringLiteral("clé illisible"));
    TypeChaineCourte60 cleCourte;
    std::memcpy(&cleCourte, cle.constData(), sizeof cleCourte);
    FCodec.SetCle(cleCourte.Texte());
    QByteArray demande;
    ClientServeurEssai::AjouterLE(demande, 0, 4);
    demande.append(char(statutDemande)).append(3, '\0');
    if (!Envoyer(CodesOrdres::CM_DEMANDER_LOGIN, demande)) return false;
    if (!Attendre(CodesOrdres::CM_REPONDRE_LOGIN, lue) || lue.Parametre.size() < 2)
      return Echec(QStringLiteral("pas de réponse de login"));
    StatutLogin = uint8_t(lue.Parametre[0]);
    CodeLogin = uint8_t(lue.Parametre[1]);
    return (StatutLogin < 3) || Echec(QStringLiteral("login refusé (%1, %2)").arg(StatutLogin).arg(CodeLogin));
  }

  // A network order (its serialised bytes) to the server; its answer's bytes.
  bool Invoquer(const QByteArray& ordre, QByteArray& reponse, uint32_t identInterlocuteur = 8) {
    TypeEnvoiOrdreReseau envoi;
    envoi.Canal = {0, TypeGenreEchange::GE_Unique};
    envoi.NomClasse = TypeChaineCourte128(NomClasseOrdreSerialise(ordre));
    envoi.IdentInterlocuteur = identInterlocuteur;
    envoi.Ordre = ordre;
    if (!Envoyer(CodesOrdres::CM_ENVOYER_OrdreReseau, envoi.Ecrire())) return false;
    TTrameClientEssai lue;
    if (!Attendre(CodesOrdres::CM_REPONDRE_OrdreReseau, lue)) return Echec(QStringLiteral("pas de réponse"));
    TypeReponseOrdreReseau r;
    if (!TypeReponseOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), r))
      return Echec(QStringLiteral("réponse illisible"));
    reponse = r.Reponse;
    return true;
  }

  bool Envoyer(uint32_t code, const QByteArray& parametre) {
    const QByteArray t = FCodec.Trame(code, uint8_t(TypeGenreEchange::GE_Unique), parametre);
    qsizetype fait = 0;
    while (fait < t.size()) {
      const ssize_t n = ::send(FSocket, t.constData() + fait, size_t(t.size() - fait), MSG_NOSIGNAL);
      if (n <= 0) return Echec(QStringLiteral("envoi impossible"));
      fait += n;
    }
    return true;
  }
  // The next frame of that code (others are passed over, through
  // SurTramePassee when set); false when the connection closed or nothing
  // came in time.
  bool Attendre(uint32_t code, TTrameClientEssai& lue) {
    for (;;) {
      if (!Lire(lue)) return false;
      if (lue.Code == code) return true;
      if (lue.Code == CodesOrdres::CM_DECONNEXION) {
        Deconnexion = lue.Parametre.isEmpty() ? -1 : uint8_t(lue.Parametre[0]);
        return false;
      }
      if (SurTramePassee) SurTramePassee(lue);
    }
  }
  bool Lire(TTrameClientEssai& lue) {
    const int r = LireAvant(lue, DelaiMs);
    return r > 0 || (r == 0 && Echec(QStringLiteral("délai dépassé")));
  }
  // The next frame if one is complete within delaiMs: 1 read, 0 nothing in
  // time (what came stays for the next call), -1 the connection closed or
  // sent what cannot be read.
  int LireAvant(TTrameClientEssai& lue, int delaiMs) {
    for (;;) {
      // The frames are read in place; what is read is dropped before the next recv.
      const qsizetype reste = FRecu.size() - FDebutRecu;
      if (reste >= 6) {
        const char* debut = FRecu.constData() + FDebutRecu;
        const int32_t n = CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(debut) + 2);
        if (n < 0 || n > (1 << 24)) return Perte(QStringLiteral("trame invalide"));
        if (reste >= 6 + n) {
          FDebutRecu += 6 + n;
          if (!FCodec.Lire(debut, 6 + n, lue)) return Perte(QStringLiteral("trame illisible"));
          return 1;
        }
      }
      FRecu.remove(0, FDebutRecu);
      FDebutRecu = 0;
      pollfd p{FSocket, POLLIN, 0};
      const int pret = ::poll(&p, 1, delaiMs);
      if (pret == 0) return 0;
      if (pret < 0 && errno == EINTR) continue;
      if (pret < 0) return Perte(QStringLiteral("attente impossible"));
      char morceau[65536];
      const ssize_t n = ::recv(FSocket, morceau, sizeof morceau, 0);
      if (n <= 0) return Perte(QStringLiteral("connexion fermée"));
      FRecu.append(morceau, n);
    }
  }
  // Run for each frame Attendre passes over (e.g. the orders a server broadcasts).
  std::function<void(const TTrameClientEssai&)> SurTramePassee;

  const QString& Erreur() const { return FErreur; }
  uint32_t IdentUtilisateur = 0;
  uint8_t StatutLogin = 6, CodeLogin = 0;
  int Deconnexion = -2;  // the cause of an announced disconnection (-2: none)
  int DelaiMs = 30000;

 private:
  bool Echec(const QString& erreur) {
    if (FErreur.isEmpty()) FErreur = erreur;
    return false;
  }
  int Perte(const QString& erreur) {
    Echec(erreur);
    return -1;
  }
  int FSocket = -1;
  ClientServeurEssai::TCodecTrames FCodec;
  QByteArray FRecu;
  qsizetype FDebutRecu = 0;
  QString FErreur;
};

// The order side of the peer over its connection: a synchronous order is
// written, then its answer read before the wait begins.
class TCommuniquantClientEssai : public TCommuniquantOrdres {
 public:
  explicit TCommuniquantClientEssai(TClientServeurEssai& client) : FClient(client) {}
  bool EstConnecte() override { return true; }

 protected:
  void EnvoyerTrame(uint32_t code, uint32_t, const QByteArray& contenu) override {
    if (code != CodesOrdres::CM_ENVOYER_OrdreReseau) return;
    QByteArray reponse;
    if (FClient.Invoquer(contenu, reponse)) RecevoirTrame(CodesOrdres::CM_REPONDRE_OrdreReseau, 0, reponse);
    else SignalerPerteConnexion();
  }

 private:
  TClientServeurEssai& FClient;
};
