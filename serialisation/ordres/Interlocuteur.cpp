/*
 * Leads from an integer identifier to a peer, and from a peer to its proxy lists.
 * GetListeProxiesInterlocuteur goes through the registered manager, the interlocutor and its
 * default list, and gives null at the first one missing. Inside an interlocutor, a GUID lookup
 * raises instead when the list is unknown.
 */
#include "serialisation/ordres/Interlocuteur.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"
#include "serialisation/ordres/ProxiesServices.h"
#include "serialisation/ordres/TextesOrdres.h"

TInterlocuteur::TInterlocuteur(int32_t identifiant, TypeClasseComportement donnees)
    : TImplemente(true), FIdentifiant(identifiant), FDonnees(donnees) {}

// Defined here, where the proxy list type is complete, because the header only declares it and the
// unique_ptr must delete it.
TInterlocuteur::~TInterlocuteur() = default;

TListeProxiesServicesInvocables* TInterlocuteur::GetListeProxies(const TGUID& identifiantReseau) {
  if (identifiantReseau.EstVide()) return GetListeProxiesDefaut();
  auto it = FListes.constFind(identifiantReseau);
  if (it == FListes.constEnd())
    throw Exception(Format(ChargerChaine(Interlocuteur_RS_ListeProxiesNonRecensee_S), {identifiantReseau.ToString()}));
  return it.value();
}

void TInterlocuteur::AjouterListeProxies(TListeProxiesServicesInvocables* liste) {
  if (!liste) return;
  // Checked first because QHash::insert would silently replace the list already there.
  if (FListes.contains(liste->IdentifiantReseau()))
    throw EListError(
        Format(ChargerChaine(Interlocuteur_RS_ListeProxiesDejaRecensee_S), {liste->IdentifiantReseau().ToString()}));
  FListes.insert(liste->IdentifiantReseau(), liste);
}

void TInterlocuteur::RetirerListeProxies(TListeProxiesServicesInvocables* liste) {
  // Reads the identifier from the list, so the call must come before the list is destroyed.
  if (liste) FListes.remove(liste->IdentifiantReseau());
}

void TInterlocuteur::SetListeProxiesDefaut(std::unique_ptr<TListeProxiesServicesInvocables> liste) {
  // Destroys the previous default list; pointers obtained from GetListeProxiesDefaut before this
  // no longer hold.
  FListeProxiesDefaut = std::move(liste);
}

void TGestionnaireInterlocuteurs::Ajouter(std::initializer_list<int32_t> identifiants, IInterlocuteur* interlocuteur) {
  for (int32_t identifiant : identifiants) {
    // With 7 already present, {4, 7, 9} adds 4, raises on 7 and never reaches 9.
    if (FInterlocuteurs.contains(identifiant))
      throw EListError(Format(ChargerChaine(Interlocuteur_RS_IdentifiantDejaPresent_D), {identifiant}));
    FInterlocuteurs.insert(identifiant, IPtr<IInterlocuteur>(interlocuteur));
  }
}

IPtr<IInterlocuteur> TGestionnaireInterlocuteurs::GetInterlocuteur(int32_t identifiant) {
  return FInterlocuteurs.value(identifiant);
}

IPtr<IGestionnaireInterlocuteurs> GetGestionnaireInterlocuteurs() { return GetService<IGestionnaireInterlocuteurs>(); }

TListeProxiesServicesInvocables* GetListeProxiesInterlocuteur(int32_t identifiant) {
  IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs();
  if (!gestionnaire) return nullptr;
  IPtr<IInterlocuteur> interlocuteur = gestionnaire->GetInterlocuteur(identifiant);
  // The pointer belongs to the interlocutor and is valid only while something, such as the
  // registry, keeps that interlocutor alive.
  return interlocuteur ? interlocuteur->GetListeProxiesDefaut() : nullptr;
}
