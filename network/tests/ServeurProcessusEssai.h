#pragma once
// A server component over a user-base file, in its own process, for the
// two-process tests and the benchmarks:
//   <program> <fichier> [--utilisateur <login> <nom>]... [--administrateur <login> <nom>]...
//                    [--utilisateurs <n>] [--limite-ajout <octets>] [--sans-replication]
// The password of the users it adds is read from KV_ESSAI_MOT_DE_PASSE.
// It opens (or creates) the file, adds the users it is given that the base
// lacks (--administrateur: one who administers a profile, and so may change
// the base; --utilisateurs: n users "u1".."un", named "Nom 1"...), writes the
// base, then listens on 127.0.0.1 and prints "pret <port udp> <port tcp>".
// --limite-ajout: the files it writes may grow by that many bytes at most
// (RLIMIT_FSIZE), so that an append fails. --sans-replication: the changes
// are not replicated to the peers.
// It prints each journal entry ("journal <category> | <label> | <text>"),
// "arret" when its TCP transport stops, and on the input line "stats" the
// group commit's counts ("stats <syncs> <changes>"). It ends when its input closes.

#include <signal.h>
#include <sys/resource.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cstdio>

#include "database/fichiers/SynchronisationGroupee.h"
#include "database/tests/JournauxEssai.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/tests/ServeurBaseEssai.h"

namespace ServeurProcessusEssai {

inline void LigneServeurEssai(const QString& ligne) {
  const QByteArray octets = ligne.toUtf8() + '\n';
  std::fwrite(octets.constData(), 1, size_t(octets.size()), stdout);
  std::fflush(stdout);
}

class TJournauxServeurEssai : public TJournauxEssaiMuet {
 public:
  void Ecrire(const QString& categorie, const QString& priorite, const QString& texteCourt, const QString&,
              uint32_t) override {
    LigneServeurEssai(QStringLiteral("journal ") +
                      QStringList{categorie, priorite, texteCourt}.join(QStringLiteral(" | ")));
  }
};

}  // namespace ServeurProcessusEssai

// Runs the server of the arguments (the file first) until its input closes.
inline int ExecuterServeurEssai(const QStringList& parametres) {
  const QStringList arguments = QStringList{QString()} + parametres;
  if (arguments.size() < 2) {
    std::fprintf(stderr,
                 "usage: kv_serveur_essai fichier [--utilisateur login nom]... [--utilisateurs n] "
                 "[--limite-ajout octets]\n");
    return 2;
  }
  using namespace ServeurProcessusEssai;
  TServeurBaseEssai::Enregistrer();
  AjouterService<IJournauxEvenements>(::Creer<TJournauxServeurEssai>());
  const QString motDePasse = qEnvironmentVariable("KV_ESSAI_MOT_DE_PASSE");
  TServeurBaseEssai serveur(arguments[1], !arguments.contains(QLatin1String("--sans-replication")));
  if (!serveur.Ouverte) {
    LigneServeurEssai(QStringLiteral("erreur ouverture"));
    return 1;
  }
  qlonglong limite = -1;
  for (int i = 2; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--utilisateur") && i + 2 < arguments.size()) {
      serveur.Utilisateur(arguments[i + 1], motDePasse, arguments[i + 2], false);
      i += 2;
    } else if (arguments[i] == QLatin1String("--administrateur") && i + 2 < arguments.size()) {
      serveur.Utilisateur(arguments[i + 1], motDePasse, arguments[i + 2], true);
      i += 2;
    } else if (arguments[i] == QLatin1String("--utilisateurs") && i + 1 < arguments.size()) {
      const int n = arguments[++i].toInt();
      for (int k = 1; k <= n; ++k)
        serveur.Utilisateur(QStringLiteral("u%1").arg(k), motDePasse, QStringLiteral("Nom %1").arg(k), false);
    } else if (arguments[i] == QLatin1String("--sans-replication")) {
    } else if (arguments[i] == QLatin1String("--limite-ajout") && i + 1 < arguments.size()) {
      limite = arguments[++i].toLongLong();
    } else {
      return 2;
    }
  }
  if (!serveur.Gestion->Enregistrer()) {
    LigneServeurEssai(QStringLiteral("erreur ecriture"));
    return 1;
  }
  if (limite >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t taille = rlim_t(QFileInfo(arguments[1]).size() + limite);
    const rlimit r{taille, taille};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 2;
  }
  serveur.S.OnDesactivation = [](TBRClientServeur*) { LigneServeurEssai(QStringLiteral("arret")); };
  if (!serveur.S.ActiverServeur()) {
    LigneServeurEssai(QStringLiteral("erreur activation"));
    return 1;
  }
  LigneServeurEssai(QStringLiteral("pret %1 %2")
                        .arg(serveur.S.GetTransportUdp()->GetPortLocal())
                        .arg(serveur.S.GetTransportTcp()->GetPortEcoute()));
  QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray recu;
  QObject::connect(&entree, &QSocketNotifier::activated, [&] {
    char morceau[256];
    const ssize_t n = ::read(STDIN_FILENO, morceau, sizeof morceau);
    if (n <= 0) {
      entree.setEnabled(false);
      QCoreApplication::quit();
      return;
    }
    recu.append(morceau, n);
    for (qsizetype fin = recu.indexOf('\n'); fin >= 0; fin = recu.indexOf('\n')) {
      const QByteArray ligne = recu.left(fin).trimmed();
      recu.remove(0, fin + 1);
      if (ligne == "stats") {
        const auto s = SynchronisationGroupee::Statistiques();
        LigneServeurEssai(QStringLiteral("stats %1 %2").arg(s.Synchronisations).arg(s.Ajouts));
      }
    }
  });
  return QCoreApplication::exec();
}
