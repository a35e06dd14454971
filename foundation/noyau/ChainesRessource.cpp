/*
 * Keeps the built-in texts and their translations in two hashes under one mutex, keyed by the
 * string's name. Reads look in the translations first, then in the built-in texts. ChargerChaine
 * goes through the single instance, and Texte registers an unknown string as it reads it.
 */
#include "foundation/noyau/ChainesRessource.h"

TTableChainesRessource& TTableChainesRessource::Instance() {
  // Built on the first call; the language makes that initialisation safe between threads.
  static TTableChainesRessource table;
  return table;
}

void TTableChainesRessource::Enregistrer(const TChaineRessource& chaine) {
  TVerrouMutex lock(FVerrou);
  const QString nom = QString::fromLatin1(chaine.Nom);
  // The first text registered under a name stays; a later constant of the same name does not
  // replace it.
  if (!FIntegres.contains(nom)) FIntegres.insert(nom, QString::fromUtf8(chaine.Texte));
}

void TTableChainesRessource::EnregistrerChaines(std::initializer_list<const TChaineRessource*> chaines) {
  for (const TChaineRessource* c : chaines) Enregistrer(*c);
}

QString TTableChainesRessource::Texte(const TChaineRessource& chaine) {
  const QString nom = QString::fromLatin1(chaine.Nom);
  TVerrouMutex lock(FVerrou);
  // A translated string returns here without being registered, so EstEnregistree may still answer
  // false for it.
  if (const auto it = FTraductions.constFind(nom); it != FTraductions.cend()) return *it;
  auto it = FIntegres.find(nom);
  if (it == FIntegres.end()) it = FIntegres.insert(nom, QString::fromUtf8(chaine.Texte));
  return *it;
}

QString TTableChainesRessource::TexteParNom(const QString& nom) const {
  TVerrouMutex lock(FVerrou);
  if (const auto it = FTraductions.constFind(nom); it != FTraductions.cend()) return *it;
  // With only a name there is no built-in text to register, so an unknown one gives an empty
  // string and the table is unchanged.
  return FIntegres.value(nom);
}

bool TTableChainesRessource::EstEnregistree(const QString& nom) const {
  TVerrouMutex lock(FVerrou);
  return FIntegres.contains(nom);
}

QHash<QString, QString> TTableChainesRessource::TextesIntegres() const {
  TVerrouMutex lock(FVerrou);
  return FIntegres;
}

void TTableChainesRessource::DefinirTraduction(const QString& nom, const QString& texte) {
  TVerrouMutex lock(FVerrou);
  FTraductions.insert(nom, texte);
}

void TTableChainesRessource::RetirerTraductions() {
  TVerrouMutex lock(FVerrou);
  // The built-in texts stay, so the next read falls back to them.
  FTraductions.clear();
}

QString ChargerChaine(const TChaineRessource& chaine) { return TTableChainesRessource::Instance().Texte(chaine); }
