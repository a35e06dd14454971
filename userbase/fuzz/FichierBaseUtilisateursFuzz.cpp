// libFuzzer target of the user-base file as the controller opens it
// (OuvrirBase(True): read, appended commands replayed, written whole):
// whatever the bytes, the base opens or the opening fails with its message,
// never a crash, a leak or a huge allocation; and what an opening keeps, the
// next opening of the file it wrote gives again (no article, profile state
// or account that the writing loses).

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/fuzz/GrainesFuzz.h"
#include "userbase/fuzz/GestionBaseFuzz.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

struct TOuvertureFuzz {
  TOuvertureFuzz() : Gestion(GestionBaseUtilisateursFuzz(Fichier())) {}
  QString Fichier() const { return Dossier.filePath(QStringLiteral("DudEruRA2012.profils")); }
  // Opens the file as the controller does; the whole base as a stream, or
  // nothing when the opening failed.
  std::optional<QByteArray> Ouvrir() {
    Gestion->CreerBase();
    std::optional<QByteArray> contenu;
    if (Gestion->OuvrirBase(true)) {
      QBuffer flux;
      flux.open(QIODevice::WriteOnly);
      Gestion->EcrireDansFlux(&flux, false);
      contenu = flux.data();
    }
    Gestion->LibererBase();
    return contenu;
  }

  QTemporaryDir Dossier;  // before Gestion, which is made in it
  IPtr<IGestionNetBaseUtilisateurs> Gestion;
};

TOuvertureFuzz& OuvertureFuzz() {
  static TOuvertureFuzz ouverture;
  return ouverture;
}

void EcrireFichierBaseFuzz(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size()) std::abort();
}

QByteArray LireFichierBaseFuzz(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TOuvertureFuzz& o = OuvertureFuzz();
  EcrireFichierBaseFuzz(o.Fichier(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const std::optional<QByteArray> premiere = o.Ouvrir();
  if (!premiere) return 0;
  const std::optional<QByteArray> seconde = o.Ouvrir();
  if (seconde != premiere) {
    std::fprintf(stderr, "the base written whole does not open as it was (%lld and %lld bytes)\n",
                 static_cast<long long>(premiere->size()), seconde ? static_cast<long long>(seconde->size()) : -1LL);
    std::abort();
  }
  return 0;
}

// The files the controller writes: a new base with its initial articles,
// then the same with changes appended as commands.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  TOuvertureFuzz& o = OuvertureFuzz();
  QFile::remove(o.Fichier());
  o.Gestion->CreerBase();
  if (!o.Gestion->OuvrirBase(true)) std::abort();
  ecrire(QStringLiteral("initiale"), LireFichierBaseFuzz(o.Fichier()));
  TBaseXiUtilisateurs& base = *o.Gestion->GetBaseXi();
  TypePalvex compte;
  compte.Email = QStringLiteral("eleve@example.org");
  compte.Details = QStringLiteral("élève");
  base.Palvex().Creer(compte);
  const std::vector<uint32_t> groupes = base.Groupes().ListeNumerosArticles();
  if (!groupes.empty()) {
    const uint32_t groupe = groupes.front();
    TypeGroupeUtilisateurs g = base.Groupes().Lire(groupe);
    g.Nom = QStringLiteral("Administration <&>");
    g.DeconnexionAuto = true;
    g.DelaiDeconnexion = 600;
    base.Groupes().ModifierVerifie(groupe, g);
  }
  o.Gestion->LibererBase();
  ecrire(QStringLiteral("commandes"), LireFichierBaseFuzz(o.Fichier()));
}
