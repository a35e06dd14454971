#pragma once
// The test peer process (tests/aides/network_aide_pair) driven from a test,
// the main loop running while it answers, and the reading of the frames it
// received with the tests' own zlib calls.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "foundation/noyau/CodageOctets.h"
#include "foundation/tests/ProcessusEssai.h"
#include "network/chiffrement/ChiffreurClientServeur.h"

class TPairEssai {
 public:
  // The helper beside the test program by default; another folder's tests give its path.
  explicit TPairEssai(const QString& programme = QStringLiteral("network_aide_pair")) {
    EXPECT_TRUE(FProcessus.Demarrer(programme));
  }

  // Sends a command; its answer is read by Reponse(), the loop running meanwhile.
  void Demander(const QString& ligne) { FProcessus.EcrireLigne(ligne); }
  QString Reponse() { return FProcessus.LireLigne(20000, QString()); }
  QString Commande(const QString& ligne) {
    Demander(ligne);
    return Reponse();
  }
  bool Connecter(uint16_t port, const QString& ipLocale = QString()) {
    return Commande(QStringLiteral("connecter 127.0.0.1 %1 %2").arg(port).arg(ipLocale)) == QLatin1String("ok");
  }
  bool Envoyer(const QByteArray& octets) {
    return Commande(QStringLiteral("envoyer ") + QString::fromLatin1(octets.toHex())) == QLatin1String("ok");
  }
  // Exactly n bytes (fewer when the peer closed first).
  QByteArray Lire(int n) { return Octets(Commande(QStringLiteral("lire %1").arg(n))); }
  // One whole outer frame (empty when the connection closed first).
  QByteArray LireTrame() {
    const QByteArray entete = Lire(6);
    if (entete.size() < 6) return {};
    const int32_t n = CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(entete.constData()) + 2);
    return entete + Lire(n);
  }
  // What arrives until the server closes; `ferme` tells whether it did.
  QByteArray JusquaFin(bool& ferme) {
    const QString r = Commande(QStringLiteral("jusqua_fin"));
    ferme = r.startsWith(QLatin1String("fin"));
    return Octets(r);
  }
  // The bytes of an answer "<hexa>", "fin [<hexa>]" or "delai [<hexa>]".
  static QByteArray Octets(const QString& reponse) {
    QStringList mots = reponse.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!mots.isEmpty() && (mots[0] == QLatin1String("fin") || mots[0] == QLatin1String("delai"))) mots.removeFirst();
    return mots.isEmpty() ? QByteArray() : QByteArray::fromHex(mots[0].toLatin1());
  }

 private:
  TProcessusEssai FProcessus;
};

// An inner frame read back from an outer one (clear, or encrypted with `cle`).
struct TTrameLueEssai {
  bool Valide = false;
  uint32_t Code = 0;
  int32_t Ident = 0;
  uint8_t Genre = 0;
  QByteArray Parametre;
};

inline TTrameLueEssai LireTrameEssai(QByteArray trame, const QString& cle = QString()) {
  TTrameLueEssai lue;
  if (trame.size() < 6) return lue;
  if (uint8_t(trame[1]) == 2) {
    TChiffreurClientServeur chiffreur(cle);
    QByteArray clair;
    if (!chiffreur.TryDechiffrer(trame.mid(6), clair)) return lue;
    trame = clair;
  }
  uLongf taille = 1 << 20;
  QByteArray interne(qsizetype(taille), '\0');
  if (uncompress(reinterpret_cast<Bytef*>(interne.data()), &taille,
                 reinterpret_cast<const Bytef*>(trame.constData() + 6), uLong(trame.size() - 6)) != Z_OK ||
      taille < 15)
    return lue;
  interne.truncate(qsizetype(taille));
  const auto* b = reinterpret_cast<const uint8_t*>(interne.constData());
  lue.Code = CodageOctets::LireLE<uint32_t>(b + 2);
  lue.Ident = CodageOctets::LireLE<int32_t>(b + 6);
  lue.Genre = b[10];
  lue.Parametre = interne.mid(15, CodageOctets::LireLE<int32_t>(b + 11));
  lue.Valide = true;
  return lue;
}
