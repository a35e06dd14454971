/*
 * Keeps each translation under its lower-cased name and, when its identifier or module is
 * non-zero, also under that pair. The name dictionary owns the entries and the pair dictionary
 * only points to them, so both must change together. Creation and re-keying therefore check the
 * pair before they touch anything.
 */
#include "foundation/texte/TableTraductions.h"

#include "foundation/dates/Format.h"
#include "foundation/journal/Traceur.h"
#include "foundation/noyau/Exceptions.h"

size_t qHash(const TypeCleParIdRessourceEtModule& cle, size_t seed) noexcept {
  return qHashMulti(seed, cle.IdRessource, quintptr(cle.Module));
}

void TTableTraductions::VerifierPaireLibre(const TypeCleParIdRessourceEtModule& paire, const TTraduction* sauf) const {
  const TTraduction* tenant = FDictParIdRessource.value(paire, nullptr);
  if (tenant && tenant != sauf)
    throw EListError(Format(QStringLiteral("Traduction en double pour la ressource %d du module %x (%s)"),
                            {paire.IdRessource, quint64(paire.Module), tenant->Cle()}));
}

bool TTableTraductions::CreerTraduction(const QString& cle, int32_t idRessource, const QString& valeur,
                                        TypeModule module) {
  const QString nom = cle.toLower();
  if (FDictParCle.count(nom)) return false;
  const TypeCleParIdRessourceEtModule paire{idRessource, module};
  if (PaireUtilisee(idRessource, module)) VerifierPaireLibre(paire, nullptr);
  // Each entry has its own allocation, so the pointer kept in the pair dictionary survives a
  // rehash of the name dictionary. The entry keeps the spelling of `cle`; only the dictionary key
  // is lower-cased.
  auto article = std::make_unique<TTraduction>(cle, idRessource, valeur, module);
  if (PaireUtilisee(idRessource, module)) FDictParIdRessource.insert(paire, article.get());
  FDictParCle.emplace(nom, std::move(article));
  return true;
}

void TTableTraductions::ModifierTraduction(TTraduction* article, int32_t idRessource, TypeModule module) {
  const TypeCleParIdRessourceEtModule nouvelle{idRessource, module};
  // Passing the entry itself lets it be re-keyed under the pair it already holds.
  if (PaireUtilisee(idRessource, module)) VerifierPaireLibre(nouvelle, article);
  // The old pair must leave the dictionary while the entry still holds it; once the fields are
  // overwritten, the stale key could no longer be found.
  if (PaireUtilisee(article->FIdRessource, article->FModule))
    FDictParIdRessource.remove({article->FIdRessource, article->FModule});
  article->FIdRessource = idRessource;
  article->FModule = module;
  if (PaireUtilisee(idRessource, module)) FDictParIdRessource.insert(nouvelle, article);
}

TTraduction* TTableTraductions::ChercherTraduction(const QString& cle) const {
  const auto it = FDictParCle.find(cle.toLower());
  return it == FDictParCle.end() ? nullptr : it->second.get();
}

TTraduction* TTableTraductions::ChercherTraduction(int32_t idRessource, TypeModule module) const {
  // The pair (0, 0) is never inserted, so it finds nothing.
  return FDictParIdRessource.value({idRessource, module}, nullptr);
}

void TTableTraductions::PersonnaliserTraductions(IPersonnalisationTraductions* personnalisation) {
  if (!personnalisation) return;
  // Only the text is handed out; neither key depends on it, so rewriting it leaves both
  // dictionaries valid.
  for (auto& [nom, article] : FDictParCle) personnalisation->PersonnaliserTraduction(article->FValeur);
}

void TTableTraductions::VerifierCompteursDeReferences(TCustomTraceur* traceur) const {
  if (!traceur) traceur = &TTraceurParDefaut::TraceurParDefaut();
  for (const auto& [nom, article] : FDictParCle) {
    const QString& cle = article->Cle();
    // The prefixes are compared with the original spelling, case included.
    if (cle.startsWith(QLatin1String("RTLConsts_")) || cle.startsWith(QLatin1String("SysConst_"))) continue;
    // Static texts have no counter; the entry's own copy counts for one.
    const auto* donnees = article->FValeur.data_ptr().d_ptr();
    const int compteur = donnees ? donnees->ref_.loadRelaxed() : -1;
    if (compteur >= 2)
      traceur->TracerChaine(QStringLiteral("Le compteur de références de Txt_('%0:s') est %1:d"), {cle, compteur});
  }
}
