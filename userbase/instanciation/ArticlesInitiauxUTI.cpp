/*
 * Supplies the fixed users and groups of a user base: each is looked up first and created through
 * the base's services only when it is missing, the mode is 0 and a proxies list is present. The
 * preparation steps then hand the supervisor, guest and administration group numbers to their
 * tables and protect those articles. A number of 0 stands for an absent article throughout, so a
 * creation that fails leaves the rest of the preparation running.
 */
#include "userbase/instanciation/ArticlesInitiauxUTI.h"

#include <typeindex>

#include "foundation/noyau/ChainesRessource.h"
#include "userbase/droits/DroitsFonctionnels.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"

RESOURCESTRING(Const_BaseUtilisateurs_RS_UtilisateurSuperviseur, "Superviseur");
RESOURCESTRING(Const_BaseUtilisateurs_RS_UtilisateurInvite, "Invité");
// Group names serve as search keys as well as labels: if the loaded text changes, an existing
// group carrying the old text is no longer found by name.
RESOURCESTRING(Const_BaseUtilisateurs_RS_NomGroupeAdministration, "Administration");
RESOURCESTRING(Const_BaseUtilisateurs_RS_NomGroupeModification, "Modification");
RESOURCESTRING(Const_BaseUtilisateurs_RS_NomGroupeConsultation, "Consultation");

// Returns the number of the user of this kind, or 0. With a non-zero mode it is a plain lookup: a
// missing guest stays missing and 0 comes back.
uint32_t TGestionnaireUtilisateursInitiaux::CreerUtilisateurInitial(int32_t mode, TypeGenreUtilisateur genre,
                                                                    const QString& login, const QString& nom) {
  TXiUtilisateur& table = Base().Utilisateurs();
  TypeUtilisateur modele;
  modele.GenreUtilisateur = genre;
  // The model carries nothing but the kind, so a user whose login or name was changed is still
  // found and not created twice.
  uint32_t numero = table.IndexGenre()->ChercherNumero(&modele);
  if (numero || mode != 0 || !Base().ListeProxies()) return numero;
  try {
    TypeLoginCrypte l;
    l.SetValeur(login);
    GetServiceUtilisateur(*Base().ListeProxies())->Creer(QString(), nom, QString(), l, genre, numero);
  } catch (const Exception&) {
    // Creer receives the number by reference and may have written it before raising; the reset
    // keeps a failed creation from passing for an article.
    numero = 0;
  }
  return numero;
}

void TGestionnaireUtilisateursInitiaux::PreparerAvant(int32_t mode) {
  TXiUtilisateur& table = Base().Utilisateurs();
  const uint32_t superviseur =
      CreerUtilisateurInitial(mode, TypeGenreUtilisateur::GU_SuperUtilisateur, QStringLiteral("SPR"),
                              ChargerChaine(Const_BaseUtilisateurs_RS_UtilisateurSuperviseur));
  // Set even when it is 0, so the table never keeps a number from an earlier preparation;
  // protection needs a real article.
  table.SetNumeroSuperviseur(superviseur);
  if (superviseur) table.ProtegerArticle(superviseur);
  const uint32_t invite = CreerUtilisateurInitial(mode, TypeGenreUtilisateur::GU_Invite, QStringLiteral("INV"),
                                                  ChargerChaine(Const_BaseUtilisateurs_RS_UtilisateurInvite));
  table.SetNumeroInvite(invite);
  if (invite) table.ProtegerArticle(invite);
}

uint32_t TGestionnaireGroupesUtilisateursInitiaux::CreerGroupeInitial(int32_t mode, TypeGenreAutorisation genre,
                                                                      const QString& nom) {
  TXiGroupeUtilisateurs& table = Base().Groupes();
  uint32_t numero = 0;
  // Only the administration group is sought by kind. Several groups may share the other kinds, so
  // a match by kind could return a group other than the one named.
  if (genre == TypeGenreAutorisation::GA_Admin) {
    TypeGroupeUtilisateurs modele;
    modele.Autorisations = genre;
    numero = table.IndexAutorisations()->ChercherNumero(&modele);
  }
  // Also the fallback for the administration group: a group already bearing its name is taken as
  // it is, whatever its kind, instead of creating a second one of that name.
  if (!numero) numero = table.RechercherParNom(nom);
  if (numero || mode != 0 || !Base().ListeProxies()) return numero;
  try {
    std::vector<uint8_t> droits, droitsTessel;
    GetDroitsParDefaut(genre, droits);
    GetDroitsTesselParDefaut(genre, droitsTessel);
    GetServiceGroupeUtilisateurs(*Base().ListeProxies())->Creer(genre, nom, droits, droitsTessel, numero);
  } catch (const Exception&) {
    numero = 0;
  }
  return numero;
}

void TGestionnaireGroupesUtilisateursInitiaux::PreparerAvant(int32_t mode) {
  FMode = mode;
  TXiGroupeUtilisateurs& table = Base().Groupes();
  const uint32_t admin = CreerGroupeInitial(mode, TypeGenreAutorisation::GA_Admin,
                                            ChargerChaine(Const_BaseUtilisateurs_RS_NomGroupeAdministration));
  table.SetNumeroGroupeAdministration(admin);
  if (admin) table.ProtegerArticle(admin);
}

// Passes mode 0 itself, so both groups are created when their name is not found; the number of
// articles received plays no part.
void TGestionnaireGroupesUtilisateursInitiauxKV::CreerArticlesInitiaux(uint32_t) {
  CreerGroupeInitial(0, TypeGenreAutorisation::GA_Modif,
                     ChargerChaine(Const_BaseUtilisateurs_RS_NomGroupeModification));
  CreerGroupeInitial(0, TypeGenreAutorisation::GA_Consult,
                     ChargerChaine(Const_BaseUtilisateurs_RS_NomGroupeConsultation));
}

void TGestionnaireGroupesUtilisateursInitiauxKV::GetDroitsParDefaut(TypeGenreAutorisation genre,
                                                                    std::vector<uint8_t>& droits) {
  // The administration group gets the whole range 1 to 255 rather than the defaults of its kind;
  // GA_Modif and GA_Consult go through DroitsParDefaut.
  droits = EnsembleDroitsVersTableau(genre == TypeGenreAutorisation::GA_Admin ? EnsembleDroitsDe({{1, 255}})
                                                                              : DroitsParDefaut(genre));
}

void TGestionnaireGroupesUtilisateursInitiauxKV::GetDroitsTesselParDefaut(TypeGenreAutorisation,
                                                                          std::vector<uint8_t>& droits) {
  droits.clear();
}

// The table's type is the key under which the base files each manager, so it must match the table
// that the manager fills.
void DeclarerArticlesInitiauxBaseUtilisateurs(TBaseXiUtilisateurs& base) {
  base.DeclarerGestionnaireArticlesInitiaux(
      std::type_index(typeid(TXiUtilisateur)),
      IPtr<IGestionnaireArticlesInitiaux>(Creer<TGestionnaireUtilisateursInitiaux>(&base)).get());
  base.DeclarerGestionnaireArticlesInitiaux(
      std::type_index(typeid(TXiGroupeUtilisateurs)),
      IPtr<IGestionnaireArticlesInitiaux>(Creer<TGestionnaireGroupesUtilisateursInitiauxKV>(&base)).get());
}
