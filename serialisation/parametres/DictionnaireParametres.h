#pragma once
// Parameters by name (exact, case-sensitive keys), with typed readers.
// TryGet... answers false for an absent name and leaves the variable alone;
// Get... raises EExceptionLectureFichier ("Nom de paramètres inconnu") for
// it. A parameter of another kind raises EInvalidCast in both. The
// dictionary holds one reference to each parameter. One thread at a time.

#include <QHash>
#include <QString>

#include "serialisation/parametres/Parametre.h"
#include "serialisation/valeurs/Domaine.h"

class TDictionnaireParametres : public QHash<QString, IPtr<ICustomParametre>> {
 public:
  // The parameter object of that name, or null.
  TCustomParametre* GetParametre(const QString& nomParametre) const;
  // Adds (or replaces) the parameter under its own name.
  void AjouterParametre(const IPtr<ICustomParametre>& parametre);

  [[nodiscard]] bool TryGetBoolean(const QString& nom, bool& valeur) const;
  [[nodiscard]] bool TryGetInteger(const QString& nom, int32_t& valeur) const;
  [[nodiscard]] bool TryGetCardinal(const QString& nom, uint32_t& valeur) const;
  [[nodiscard]] bool TryGetChaine(const QString& nom, QString& valeur) const;
  [[nodiscard]] bool TryGetReal(const QString& nom, double& valeur) const;
  [[nodiscard]] bool TryGetDateTime(const QString& nom, TDateTime& valeur) const;
  [[nodiscard]] bool TryGetInt64(const QString& nom, int64_t& valeur) const;
  [[nodiscard]] bool TryGetDomaine(const QString& nom, TypeDomaine& valeur) const;

  bool GetBoolean(const QString& nom) const;
  int32_t GetInteger(const QString& nom) const;
  uint32_t GetCardinal(const QString& nom) const;
  QString GetChaine(const QString& nom) const;
  double GetReal(const QString& nom) const;
  TDateTime GetDateTime(const QString& nom) const;
  int64_t GetInt64(const QString& nom) const;
  TypeDomaine GetDomaine(const QString& nom) const;

 private:
  template <class P>
  [[nodiscard]] bool TryGet(const QString& nom, typename P::TypeValeur& valeur) const;
  template <class P>
  typename P::TypeValeur Get(const QString& nom) const;
};
