/*
 * Keeps an editable copy of messaging profiles, notes what changed in each row, and hands the
 * changes to a service at the end. TSaisieProfilsMessagerie owns the selection and the deleted
 * identifiers; the rows live in TAffichageProfilMessagerie, in insertion order, with FIndex as a
 * view sorted by name. A rank is a position in FIndex and may go stale when a row is added,
 * renamed or deleted, so the selection is recomputed or reset after such a change. Remplir comes
 * first, edits follow, and Envoyer reads the outcome without altering it.
 */
#include "messaging/gestionprofils/AffichageProfilsMessagerie.h"

#include <algorithm>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/reflexion/Comparaisons.h"
#include "messaging/profils/ServiceProfilsMessagerie.h"

RESOURCESTRING(FicheGestionProfilsMessagerie_RS_ProfilExistant, "Un profil de messagerie existe déjà avec ce nom");
RESOURCESTRING(FicheGestionProfilsMessagerie_RS_Echecs, "%d échec(s)");

int TAffichageProfilMessagerie::RangDuNom(const QString& nom) const {
  // Walks FIndex rather than FArticles, so the result is a rank that Ligne accepts, not an article
  // number.
  for (int r = 0; r < FIndex.size(); ++r)
    if (ComparerTexteUtilisateur(FArticles[FIndex[r]].Profil.Nom, nom, true) == 0) return r;
  return -1;
}

bool TAffichageProfilMessagerie::Ajouter(const TypeAffProfilMessagerie& ligne, int& rang) {
  if (RangDuNom(ligne.Profil.Nom) >= 0) return false;
  FArticles.append(ligne);
  Indexer();
  // The new row is the last article; its rank is where that number landed in FIndex. Adding "Mu"
  // after "Alpha" and "Zeta" makes article 2, FIndex becomes 0, 2, 1 and the rank is 1.
  rang = int(FIndex.indexOf(int(FArticles.size()) - 1));
  return true;
}

bool TAffichageProfilMessagerie::Ecrire(int rangActuel, const TypeAffProfilMessagerie& ligne, int& rang) {
  const int autre = RangDuNom(ligne.Profil.Nom);
  // Finding the row itself is no conflict, so changing only the case of its name is accepted.
  if (autre >= 0 && autre != rangActuel) return false;
  // Sorting moves ranks but not articles, so the article number is taken first and used to find
  // the row again after Indexer.
  const int article = FIndex[rangActuel];
  FArticles[article] = ligne;
  Indexer();
  rang = int(FIndex.indexOf(article));
  return true;
}

void TAffichageProfilMessagerie::Supprimer(int rang) {
  // Removing an article shifts the numbers of those behind it, so FIndex must be rebuilt before
  // the next access by rank.
  FArticles.removeAt(FIndex[rang]);
  Indexer();
}

void TAffichageProfilMessagerie::Vider() {
  FArticles.clear();
  FIndex.clear();
}

void TAffichageProfilMessagerie::Indexer() {
  FIndex.resize(FArticles.size());
  // Starts again from the identity order, then sorts the article numbers only; the rows themselves
  // stay in place. The comparison must remain the one RangDuNom uses.
  for (int i = 0; i < FIndex.size(); ++i) FIndex[i] = i;
  std::stable_sort(FIndex.begin(), FIndex.end(), [this](int a, int b) {
    return ComparerTexteUtilisateur(FArticles[a].Profil.Nom, FArticles[b].Profil.Nom, true) < 0;
  });
}

void TSaisieProfilsMessagerie::Remplir(const TArrayProfilMessagerie& profils) {
  FAffichage.Vider();
  FIdentifiantsSupprimes.clear();
  FSelection = -1;
  for (const TypeProfilMessagerie& p : profils) {
    int rang = 0;
    // Names are unique in the manager; a duplicate from elsewhere is left out rather than lost in a merge.
    FAffichage.Ajouter({p, TypeStatutModificationProfil::SMP_NonModifie}, rang);
  }
}

void TSaisieProfilsMessagerie::Selectionner(int rang) {
  FSelection = rang >= 0 && rang < FAffichage.Nombre() ? rang : -1;
}

const TypeAffProfilMessagerie* TSaisieProfilsMessagerie::LigneSelectionnee() const {
  // The pointer leads into the stored rows, so it must not be kept across a change to them.
  return FSelection >= 0 ? &FAffichage.Ligne(FSelection) : nullptr;
}

namespace {
void MarquerModifie(TypeAffProfilMessagerie& ligne) {
  // A created row keeps its status when edited: Envoyer must add it, not modify a profile the
  // service has not received.
  if (ligne.Statut != TypeStatutModificationProfil::SMP_Cree) ligne.Statut = TypeStatutModificationProfil::SMP_Modifie;
}
}  // namespace

void TSaisieProfilsMessagerie::ReporterParametresCadre(const TypeParametresSmtp& cadre) {
  if (FSelection < 0) return;
  TypeAffProfilMessagerie ligne = FAffichage.Ligne(FSelection);
  TypeParametresSmtp& p = ligne.Profil.Parametres;
  const TypeParametresSmtp avant = p;
  p.NomServeur = cadre.NomServeur;
  p.PortIpServeur = cadre.PortIpServeur;
  p.AvecAuthentification = cadre.AvecAuthentification;
  p.Identifiant = cadre.Identifiant;
  p.MotDePasse = cadre.MotDePasse;
  p.TLSImplicite = cadre.TLSImplicite;
  p.IgnorerStartTls = cadre.IgnorerStartTls;
  p.TimeOut = cadre.TimeOut;
  if (p == avant) return;
  MarquerModifie(ligne);
  // The name has not changed, so Ecrire finds this same row and cannot refuse it.
  FAffichage.Ecrire(FSelection, ligne, FSelection);
}

bool TSaisieProfilsMessagerie::ReporterSaisieCadre(const TSaisieCadreSmtp& cadre) {
  const TypeAffProfilMessagerie* ligne = LigneSelectionnee();
  if (!ligne) return true;
  if (!TSaisieCadreSmtp::PortValide(cadre.Port)) return false;
  // Compares with what the frame would show for the stored row, not with the stored values. A
  // stored time-out of 120000 shows as 60; without this, an untouched frame would write 60000
  // back.
  TSaisieCadreSmtp montre;
  montre.SetParametres(ligne->Profil.Parametres);
  if (cadre.Serveur == montre.Serveur && cadre.Port.trimmed() == montre.Port && cadre.DelaiSecondes == montre.DelaiSecondes &&
      cadre.Authentification == montre.Authentification && cadre.Compte == montre.Compte &&
      cadre.MotDePasse == montre.MotDePasse && cadre.TLS == montre.TLS)
    return true;
  TypeParametresSmtp lus = ligne->Profil.Parametres;
  cadre.GetParametres(lus);
  ReporterParametresCadre(lus);
  return true;
}

QString TSaisieProfilsMessagerie::MessageNomExistant() {
  return ChargerChaine(FicheGestionProfilsMessagerie_RS_ProfilExistant);
}

bool TSaisieProfilsMessagerie::AppliquerNom(int rang, const QString& nom) {
  // Cut before the comparisons, so uniqueness is tested on the name that will be stored.
  const QString n = nom.left(LongueurNomMax);
  if (n.isEmpty()) return true;
  if (rang < 0 || rang >= FAffichage.Nombre()) {
    TypeAffProfilMessagerie ligne;
    ligne.Statut = TypeStatutModificationProfil::SMP_Cree;
    ligne.Profil.Nom = n;
    ligne.Profil.Parametres = TypeParametresSmtp();
    int nouveau = -1;
    if (!FAffichage.Ajouter(ligne, nouveau)) return false;
    FSelection = nouveau;
    return true;
  }
  TypeAffProfilMessagerie ligne = FAffichage.Ligne(rang);
  // An exact comparison, unlike RangDuNom: a change of case goes on and marks the row.
  if (ligne.Profil.Nom == n) return true;
  MarquerModifie(ligne);
  ligne.Profil.Nom = n;
  // The selection follows its profile while the ranks move.
  const QString nomSelection = rang == FSelection ? n : FSelection >= 0 ? FAffichage.Ligne(FSelection).Profil.Nom : QString();
  int nouveau = rang;
  if (!FAffichage.Ecrire(rang, ligne, nouveau)) return false;
  // With "Alpha" selected at rank 0, renaming "Beta" to "Aaa" moves "Alpha" to rank 1; looking its
  // name up again keeps it selected.
  if (FSelection >= 0) FSelection = FAffichage.RangDuNom(nomSelection);
  return true;
}

void TSaisieProfilsMessagerie::SupprimerSelection() {
  if (FSelection < 0) return;
  const TypeAffProfilMessagerie& ligne = FAffichage.Ligne(FSelection);
  // Has to come before Supprimer, since ligne refers to the row about to be removed.
  if (ligne.Statut != TypeStatutModificationProfil::SMP_Cree) FIdentifiantsSupprimes.append(ligne.Profil.Identifiant);
  FAffichage.Supprimer(FSelection);
  FSelection = -1;
}

QString TSaisieProfilsMessagerie::Envoyer(IServiceProfilsMessagerie& service) const {
  QStringList messages;
  for (const QString& identifiant : FIdentifiantsSupprimes) {
    try {
      service.SupprimerProfil(identifiant);
    } catch (const Exception& e) {
      messages.append(e.Message());
      break;
    }
  }
  // Coming after the deletions lets a new or renamed row take the name of a profile just deleted.
  for (const TypeAffProfilMessagerie& ligne : FAffichage.Articles()) {
    try {
      if (ligne.Statut == TypeStatutModificationProfil::SMP_Cree)
        service.AjouterProfil(ligne.Profil);
      else if (ligne.Statut == TypeStatutModificationProfil::SMP_Modifie)
        service.ModifierProfil(ligne.Profil.Identifiant, ligne.Profil);
    } catch (const Exception& e) {
      messages.append(e.Message());
    }
  }
  if (messages.isEmpty()) return QString();
  QString texte = Format(ChargerChaine(FicheGestionProfilsMessagerie_RS_Echecs), {int(messages.size())});
  for (const QString& m : messages) texte += QStringLiteral("\r\n") + m;
  return texte;
}
