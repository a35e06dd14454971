/*
 * Stores parameters in a hash under their own names and reads them back as typed values. The
 * public readers are one-line wrappers that choose a parameter class; TryGet does the lookup and
 * the conversion, and Get builds on it to turn an absent name into an exception. A new kind of
 * value thus needs just a wrapper pair and a parameter class with TypeValeur and GetValeur.
 */
#include "serialisation/parametres/DictionnaireParametres.h"

#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/objets/ExceptionsNet.h"
#include "serialisation/parametres/TypesParametres.h"

RESOURCESTRING(DictionnaireParametres_RS_NomInconnu, "Nom de paramètres inconnu");

TCustomParametre* TDictionnaireParametres::GetParametre(const QString& nomParametre) const {
  const auto it = constFind(nomParametre);
  // An absent name and an entry holding a null pointer give the same null answer. The pointer
  // returned adds no reference, so it must not outlive the parameter.
  return it != cend() && *it ? (*it)->GetObjet() : nullptr;
}

void TDictionnaireParametres::AjouterParametre(const IPtr<ICustomParametre>& parametre) {
  // The null test precedes GetNom, so a null parameter is ignored and adds no entry. A second
  // parameter of the same name takes the place of the first.
  if (parametre) insert(parametre->GetNom(), parametre);
}

template <class P>
bool TDictionnaireParametres::TryGet(const QString& nom, typename P::TypeValeur& valeur) const {
  const auto it = constFind(nom);
  if (it == cend()) return false;
  // ParametreDe checks the kind and raises before the assignment, so the caller's variable keeps
  // its former value in that case too.
  valeur = ParametreDe<P>(it->get()).GetValeur();
  return true;
}

template <class P>
typename P::TypeValeur TDictionnaireParametres::Get(const QString& nom) const {
  // Value-initialised so that TryGet has a defined variable to fill; this empty value never
  // reaches the caller, since an absent name throws.
  typename P::TypeValeur valeur{};
  if (!TryGet<P>(nom, valeur))
    throw EExceptionLectureFichier(NouvelleErreur(ChargerChaine(DictionnaireParametres_RS_NomInconnu)));
  return valeur;
}

bool TDictionnaireParametres::TryGetBoolean(const QString& nom, bool& v) const {
  return TryGet<TParametreBooleen>(nom, v);
}
bool TDictionnaireParametres::TryGetInteger(const QString& nom, int32_t& v) const {
  return TryGet<TParametreInteger>(nom, v);
}
bool TDictionnaireParametres::TryGetCardinal(const QString& nom, uint32_t& v) const {
  return TryGet<TParametreCardinal>(nom, v);
}
bool TDictionnaireParametres::TryGetChaine(const QString& nom, QString& v) const {
  return TryGet<TParametreString>(nom, v);
}
bool TDictionnaireParametres::TryGetReal(const QString& nom, double& v) const { return TryGet<TParametreReal>(nom, v); }
bool TDictionnaireParametres::TryGetDateTime(const QString& nom, TDateTime& v) const {
  return TryGet<TParametreDateTime>(nom, v);
}
bool TDictionnaireParametres::TryGetInt64(const QString& nom, int64_t& v) const {
  return TryGet<TParametreInt64>(nom, v);
}
bool TDictionnaireParametres::TryGetDomaine(const QString& nom, TypeDomaine& v) const {
  return TryGet<TParametreDomaine>(nom, v);
}

bool TDictionnaireParametres::GetBoolean(const QString& nom) const { return Get<TParametreBooleen>(nom); }
int32_t TDictionnaireParametres::GetInteger(const QString& nom) const { return Get<TParametreInteger>(nom); }
uint32_t TDictionnaireParametres::GetCardinal(const QString& nom) const { return Get<TParametreCardinal>(nom); }
QString TDictionnaireParametres::GetChaine(const QString& nom) const { return Get<TParametreString>(nom); }
double TDictionnaireParametres::GetReal(const QString& nom) const { return Get<TParametreReal>(nom); }
TDateTime TDictionnaireParametres::GetDateTime(const QString& nom) const { return Get<TParametreDateTime>(nom); }
int64_t TDictionnaireParametres::GetInt64(const QString& nom) const { return Get<TParametreInt64>(nom); }
TypeDomaine TDictionnaireParametres::GetDomaine(const QString& nom) const { return Get<TParametreDomaine>(nom); }
