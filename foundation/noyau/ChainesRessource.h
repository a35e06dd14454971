#pragma once
// Resource strings: user-visible texts named "Module_RS_Name".
//
// A resource string is a compile-time constant (its name and its text in the
// program's own language, UTF-8). Its text is always read through
// ChargerChaine(), which asks the process-wide table: a translation installed
// by the language machinery wins over the built-in text. The table is filled
// on first use of each string, or explicitly by EnregistrerChaines().
//
//   RESOURCESTRING(NetBase_RS_FichierInvalide, "Fichier invalide");
//   ...  throw Exception(ChargerChaine(NetBase_RS_FichierInvalide));
//
// Thread-safe: the table is guarded by a mutex.

#include <QHash>
#include <QString>
#include <initializer_list>

#include "foundation/noyau/AnnotationsFils.h"

struct TChaineRessource {
  const char* Nom;    // "Module_RS_Name", ASCII
  const char* Texte;  // built-in text, UTF-8
};

#define RESOURCESTRING(nom, texte) \
  inline constexpr TChaineRessource nom { #nom, texte }

class TTableChainesRessource {
 public:
  static TTableChainesRessource& Instance();

  void Enregistrer(const TChaineRessource& chaine);
  void EnregistrerChaines(std::initializer_list<const TChaineRessource*> chaines);

  // The translated text when there is one, the built-in text otherwise.
  QString Texte(const TChaineRessource& chaine);
  // The current text of a registered name; empty when the name is unknown.
  QString TexteParNom(const QString& nom) const;
  bool EstEnregistree(const QString& nom) const;
  QHash<QString, QString> TextesIntegres() const;

  // Translations replace built-in texts until RetirerTraductions().
  void DefinirTraduction(const QString& nom, const QString& texte);
  void RetirerTraductions();

 private:
  mutable TMutex FVerrou;
  QHash<QString, QString> FIntegres KV_GUARDED_BY(FVerrou);
  QHash<QString, QString> FTraductions KV_GUARDED_BY(FVerrou);
};

QString ChargerChaine(const TChaineRessource& chaine);
