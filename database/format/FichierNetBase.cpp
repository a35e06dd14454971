/*
 * Moves a base between memory and its file: a full write, appended commands, and a read that loads
 * the data and then replays the commands. Writes are first built in a memory stream that stands in
 * for FFichier, so a formatter that fails leaves the real file untouched. A full write then
 * replaces the file, while commands go behind its end. FFinLue, set by a read that stops before
 * the end, tells the next append where to cut; FFinAjout remembers the end after an append. Errors
 * met on the way are gathered in one error and handed back, or carried by the exception raised.
 */
#include "database/format/FichierNetBase.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "database/exceptions/ExceptionsNetBase.h"
#include "database/fichiers/SynchronisationGroupee.h"
#include "foundation/fichiers/AppelsFichier.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/ordres/OrdreReseau.h"

RESOURCESTRING(FichierNetBase_RS_Copie, "Impossible de copier le fichier %s en %s");
RESOURCESTRING(FichierNetBase_RS_Creation, "Impossible de créer le fichier %s");
RESOURCESTRING(FichierNetBase_RS_Inexistant, "Le fichier %s n'existe pas");
RESOURCESTRING(FichierNetBase_RS_Ouverture, "Impossible d'ouvrir le fichier %s");
RESOURCESTRING(FichierNetBase_RS_OuvertInvalide, "Fichier ouvert invalide");
RESOURCESTRING(FichierNetBase_RS_Reouverture, "RéOuverture fichier impossible");
RESOURCESTRING(FichierNetBase_RS_ErreurEcritureDonnee, "%s : Erreur d'écriture");
RESOURCESTRING(FichierNetBase_RS_ErreurEcriture, "TNetFichier.Ecrire : Erreur sur écriture %s");
RESOURCESTRING(FichierNetBase_RS_AucuneClasseEcriture, "TNetFichier.Ecrire : Aucune classe d'écriture trouvée");
RESOURCESTRING(FichierNetBase_RS_ErreurCommandes, "TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s");
RESOURCESTRING(FichierNetBase_RS_FormatInconnu, "TNetFichier.Lire : Format de fichier inconnu");
RESOURCESTRING(FichierNetBase_RS_ErreurLecture, "TNetFichier.Lire : Erreur de lecture %s");
RESOURCESTRING(FichierNetBase_RS_ErreurLectureDonnees, "Erreur de lecture donnees");
RESOURCESTRING(FichierNetBase_RS_ErreurLectureFichier, "%s : Erreur de lecture");
RESOURCESTRING(FichierNetBase_RS_CopieCourte, "Copie incomplète dans le fichier %s");
RESOURCESTRING(FichierNetBase_RS_FinIgnoree, "Fin de fichier de base ignorée");
RESOURCESTRING(FichierNetBase_RS_FinIgnoreeDetail,
               "%s : %d octets après le dernier enregistrement complet (position %d) sont ignorés ; ils seront "
               "retirés au prochain ajout.");
RESOURCESTRING(FichierNetBase_RS_CommandeRejouee, "Commande rejouée en erreur");

namespace {

IPtr<IResultat> ErreurNetFichier(const QString& texte) { return IPtr<IResultat>(NouvelleErreur(texte).get()); }

IPtr<IResultat> ErreurNetFichierAvec(const QString& texte, IResultat* detail) {
  IPtr<IErreur> erreur = NouvelleErreur(texte);
  if (detail) erreur->AjouterResultat(detail);
  return IPtr<IResultat>(erreur.get());
}

// A null result leaves `collecte` as it is, so a run that met no result ends with it still null,
// which the callers hand back as no error.
void AjouterSousNetFichier(IResultat* resultat, IPtr<IErreur>& collecte, const QString& texte) {
  if (resultat) AjouterResultatAErreur(resultat, collecte, texte);
}

IPtr<IResultat> CommeResultatNetFichier(const IPtr<IErreur>& erreur) { return IPtr<IResultat>(erreur.get()); }

// Inside a catch: the exception being handled, its result added under
// `texte` in `collecte`. A command read that needs a conversion and a
// missing file pass unchanged; an abandoned read and a refused physical
// write pass with their result collected; another net exception, or any
// other exception's message, becomes E carrying the collected error.
template <class E>
[[noreturn]] void RelancerNetFichier(IPtr<IErreur>& collecte, const QString& texte) {
  // Raises the current exception again so that the handlers below can sort it by type. The first
  // match wins, so the particular types must stay ahead of EExceptionNet and Exception. Outside a
  // catch the bare throw would end the program.
  try {
    throw;
  } catch (EExceptionLectureCommandesSurConversion&) {
    throw;
  } catch (EExceptionFichierManquant&) {
    throw;
  } catch (EExceptionAbandonLecture& e) {
    AjouterSousNetFichier(e.GetResultat().get(), collecte, texte);
    throw;
  } catch (EExceptionEcritureFichierPhysique& e) {
    AjouterSousNetFichier(e.GetResultat().get(), collecte, texte);
    throw;
  } catch (EExceptionNet& e) {
    AjouterSousNetFichier(e.GetResultat().get(), collecte, texte);
    throw E(CommeResultatNetFichier(collecte));
  } catch (const Exception& e) {
    AjouterSousNetFichier(NouvelleErreur(e.Message()).get(), collecte, texte);
    throw E(CommeResultatNetFichier(collecte));
  }
}

// The file object's own stream, while a memory stream takes its place.
class TSubstitutionNetFichier {
 public:
  // The real stream is saved in FReel before the body overwrites the place it was read from. The
  // place may hold null, as when a base is written to another target without an open file; null is
  // then what comes back.
  TSubstitutionNetFichier(TFichierReseau*& place, const TClasseFormatterBinaire* classe) : FPlace(place), FReel(place) {
    FMemoire.buffer().reserve(1024);  // a few commands, written in many small pieces
    FMemoire.open(QIODevice::ReadWrite);
    FPlace = Creer<TFichierReseau>(&FMemoire, false, classe);
  }
  ~TSubstitutionNetFichier() { Restaurer(); }
  // Can be called early, when the real stream is needed before the scope ends; the flag makes the
  // destructor's second call do nothing. The memory itself lives as long as this object.
  void Restaurer() {
    if (FRestaure) return;
    FRestaure = true;
    FPlace->Liberer();
    FPlace = FReel;
  }
  QBuffer& Memoire() { return FMemoire; }

 private:
  QBuffer FMemoire;
  TFichierReseau*& FPlace;
  TFichierReseau* FReel;
  bool FRestaure = false;
};

// A formatter held in a member for the duration of a scope.
class TFormatterTemporaireNetFichier {
 public:
  // The former value of the place is not kept: it ends up null. Two of these must therefore not
  // overlap on the same member.
  TFormatterTemporaireNetFichier(TNetFormatter*& place, TNetFormatter* formatter) : FPlace(place) {
    FPlace = formatter;
  }
  ~TFormatterTemporaireNetFichier() {
    if (FPlace) FPlace->Liberer();
    FPlace = nullptr;
  }

 private:
  TNetFormatter*& FPlace;
};

}  // namespace

// Without a formatter class, TBinaryFormatter is used. No file is opened here; the name comes
// later through SetNomFichier.
TFichierNetBase::TFichierNetBase(INetBaseFichier* base, const TClasseFormatterBinaire* classeFormatter,
                                 QString extension)
    : TImplemente(false),
      FBase(base),
      FClasseFormatter(classeFormatter ? classeFormatter : ClasseFormatterBinaire<TBinaryFormatter>()),
      FExtension(std::move(extension)) {}

TFichierNetBase::~TFichierNetBase() {
  // Data may outlive this object, and their OnDelete would then call a destroyed one.
  for (TCustomNetDonnee* donnee : FDonnees) donnee->OnDelete.Remove(this, &TFichierNetBase::SurDestructionDonnee);
  if (FFichier) FFichier->Liberer();
}

// --- Names -------------------------------------------------------------------------

namespace {
// Replaces the last suffix only, and takes the extension with or without its dot: "a.b.old" with
// "net" or ".net" gives "a.b.net", and "a" gives "a.net". An empty extension leaves the name
// alone.
QString AvecExtensionNetFichier(const QString& nom, const QString& extension) {
  if (extension.isEmpty() || nom.isEmpty()) return nom;
  const QFileInfo info(nom);
  const QString suffixe = info.suffix();
  const QString sansSuffixe = suffixe.isEmpty() ? nom : nom.left(nom.size() - suffixe.size() - 1);
  return sansSuffixe + (extension.startsWith(u'.') ? extension : u'.' + extension);
}
}  // namespace

void TFichierNetBase::SetExtension(const QString& extension) {
  FExtension = extension;
  FNomFichier = AvecExtensionNetFichier(FNomFichier, FExtension);
}

void TFichierNetBase::SetNomFichier(const QString& nom, bool prendreExtension, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  if (nom.isEmpty()) return;
  const QString suffixe = QFileInfo(nom).suffix();
  // Done before the name is composed, since the next line applies FExtension. With FExtension
  // ".net", "x.old" becomes "x.net"; when the suffix is to be taken, FExtension becomes ".old" and
  // the name stays "x.old".
  if (prendreExtension && !suffixe.isEmpty()) FExtension = u'.' + suffixe;
  FNomFichier = AvecExtensionNetFichier(QFileInfo(nom).absoluteFilePath(), FExtension);
}

bool TFichierNetBase::FichierValide() { return FFichier && FFichier->EstValide(); }

bool TFichierNetBase::Existe() { return !FNomFichier.isEmpty() && QFileInfo::exists(FNomFichier); }

// A file that does not exist counts as removed.
bool TFichierNetBase::Supprimer() { return !Existe() || QFile::remove(FNomFichier); }

// Takes over `fichier` and frees the one it replaces; the early return keeps the same object from
// being freed and then used. The known end of append belonged to the old stream, so it is
// forgotten.
void TFichierNetBase::SetFichierReseau(TFichierReseau* fichier) {
  if (FFichier == fichier) return;
  if (FFichier) FFichier->Liberer();
  FFichier = fichier;
  FFinAjout = -1;
}

// --- Copies ------------------------------------------------------------------------

void TFichierNetBase::ViderFichier(const QString& nom, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  if (!QFileInfo::exists(nom)) return;
  QFile fichier(nom);
  // The opening does the work: Truncate empties the file, and nothing is written after it.
  if (!fichier.open(QIODevice::ReadWrite | QIODevice::Truncate))
    erreur = ErreurNetFichier(Format(ChargerChaine(FichierNetBase_RS_Copie), {FNomFichier, nom}));
}

void TFichierNetBase::CopierVers(const QString& nom, bool depuisDisque, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  try {
    // The copy is made by the constructor that takes a source file; both objects are released at
    // the end of the block. From the disk, the source is opened apart and FFichier is not used.
    if (depuisDisque && Existe()) {
      TObjetPossede<TFichierReseau> source = CreerPossede<TFichierReseau>(
          FNomFichier, TypeModeOuvertureFichier::GOF_LectureSeule, FClasseFormatter, false, false, false);
      TObjetPossede<TFichierReseau> copie =
          CreerPossede<TFichierReseau>(*source, nom, TypeModeOuvertureFichier::GOF_LectureEcriture, true, true, false);
      return;
    }
    if (!depuisDisque && FFichier) {
      TObjetPossede<TFichierReseau> copie = CreerPossede<TFichierReseau>(
          *FFichier, nom, TypeModeOuvertureFichier::GOF_LectureEcriture, true, true, false);
      return;
    }
  } catch (const Exception& e) {
    erreur = ErreurNetFichierAvec(Format(ChargerChaine(FichierNetBase_RS_Copie), {FNomFichier, nom}),
                                  NouvelleErreur(e.Message()).get());
    return;
  }
  // Reached when the source asked for is absent: no file on the disk, or none open.
  erreur = ErreurNetFichier(Format(ChargerChaine(FichierNetBase_RS_Copie), {FNomFichier, nom}));
}

void TFichierNetBase::EcrireDansFlux(IBinaryFormatter* cible) {
  // Remembers who opened the file: one that was already open must stay so for its other users.
  const bool ouvertIci = !FFichier;
  if (ouvertIci) {
    IPtr<IResultat> erreur;
    Ouvrir(TypeModeOuvertureFichier::GOF_LectureSeule, true, erreur);
    if (erreur || !FFichier) return;
  }
  QIODevice* flux = FFichier->Flux();
  const qint64 position = flux->pos();
  ExigerEcrit(cible->EcrireFlux(flux));
  // The stream is shared with the reads and the appends, so its position is put back. AjouterEnFin
  // also compares it with FFinAjout to spare a size query.
  flux->seek(position);
  if (ouvertIci) Fermer();
}

// Lends the live stream, not a copy: the consumer moves the position that this object uses.
// Returns false without calling it when the file is not both open and present on the disk.
bool TFichierNetBase::FournirFluxOuvert(const std::function<void(const QString&, QIODevice*, bool)>& consommateur) {
  if (!Existe() || !FFichier) return false;
  consommateur(FNomFichier, FFichier->Flux(), true);
  return true;
}

// --- Opening -----------------------------------------------------------------------

void TFichierNetBase::Creer(TypeModeOuvertureFichier mode, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  Fermer();
  // The torn tail, if one was known, belonged to the content being replaced; kept, its position
  // would make the next append cut the new file.
  FFinLue = -1;
  try {
    // Held by an owning pointer until it is validated: if Valider raises, the new file object is
    // freed and FFichier stays null after the Fermer above.
    TObjetPossede<TFichierReseau> fichier =
        CreerPossede<TFichierReseau>(FNomFichier, mode, FClasseFormatter, true, true, false);
    fichier->Valider();
    FFichier = fichier.release();
  } catch (const Exception& e) {
    erreur = ErreurNetFichierAvec(Format(ChargerChaine(FichierNetBase_RS_Creation), {FNomFichier}),
                                  NouvelleErreur(e.Message()).get());
  }
}

void TFichierNetBase::Ouvrir(TypeModeOuvertureFichier mode, bool attendre, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  // A file already open is kept as it is, even if another mode is asked for; a change of mode
  // needs Fermer first.
  if (FFichier) return;
  if (!Existe()) {
    erreur = ErreurNetFichier(Format(ChargerChaine(FichierNetBase_RS_Inexistant), {FNomFichier}));
    return;
  }
  try {
    // The `::` is needed: the member Creer would otherwise hide the global template.
    FFichier = ::Creer<TFichierReseau>(FNomFichier, mode, FClasseFormatter, false, false, attendre);
  } catch (const Exception& e) {
    erreur = ErreurNetFichierAvec(Format(ChargerChaine(FichierNetBase_RS_Ouverture), {FNomFichier}),
                                  NouvelleErreur(e.Message()).get());
  }
}

// FFinLue is kept, unlike FFinAjout: the torn tail is still on the disk, and an append after a
// reopening must still cut it.
void TFichierNetBase::Fermer() {
  if (FFichier) FFichier->Liberer();
  FFichier = nullptr;
  FFinAjout = -1;
}

void TFichierNetBase::Flush() {
  FAFlusher = false;
  // A stream without a name is in memory and has nothing to push to a disk.
  if (!FFichier || FFichier->NomFichier().isEmpty()) return;
  try {
    FFichier->Valider();
  } catch (const Exception& e) {
    // The physical type matters: it is the one on which Ecrire reopens the file if needed and
    // tries again.
    throw EExceptionEcritureFichierPhysique(ErreurNetFichier(e.Message()));
  }
}

int64_t TFichierNetBase::GetTaille() {
  if (FFichier) return FFichier->Flux()->size();
  return Existe() ? QFileInfo(FNomFichier).size() : 0;
}

int32_t TFichierNetBase::GetOptionClasseEcriture() {
  const TClasseNetFormatter* classe = FBase->GetListeFormatterClass()->GetClasseEcriture();
  return classe ? classe->GetOptionClasseEcriture() : 0;
}

void TFichierNetBase::VerifierFichierOuvert(bool reouvrir) {
  if (FichierValide()) return;
  if (!reouvrir) throw EExceptionEcritureFichier(ErreurNetFichier(ChargerChaine(FichierNetBase_RS_OuvertInvalide)));
  // Ouvrir does nothing while FFichier is set, so the invalid file must be let go first. The new
  // one is opened in the mode of the base, not in that of the former file.
  Fermer();
  IPtr<IResultat> erreur;
  Ouvrir(FBase->GetModeOuverture(), false, erreur);
  if (erreur)
    throw EExceptionEcritureFichier(ErreurNetFichierAvec(ChargerChaine(FichierNetBase_RS_Reouverture), erreur.get()));
}

// --- Data --------------------------------------------------------------------------

void TFichierNetBase::AjouterNetDonnee(TCustomNetDonnee* donnee) {
  // The list does not own the data, and its order is the order of writing. Refusing a duplicate
  // keeps a data from being written twice and from being subscribed twice to OnDelete.
  if (!donnee || FDonnees.contains(donnee)) return;
  FDonnees.append(donnee);
  donnee->OnDelete.Add(this, &TFichierNetBase::SurDestructionDonnee);
}

// Called by OnDelete, so that no pointer to a destroyed data stays in the list that EcrireDonnees
// walks.
void TFichierNetBase::SurDestructionDonnee(TCustomNetDonnee* donnee) { FDonnees.removeAll(donnee); }

void TFichierNetBase::SetEnvoiPartiel(bool actif) {
  // Only a change is passed on to the data; asking twice for the same state does nothing.
  if (actif == FEnvoiPartiel) return;
  FEnvoiPartiel = actif;
  if (actif) DebutEnvoiPartiel();
  else FinEnvoiPartiel();
}

void TFichierNetBase::DebutEnvoiPartiel() {
  for (TCustomNetDonnee* donnee : FDonnees) donnee->SetEnvoiPartiel(true);
}

void TFichierNetBase::FinEnvoiPartiel() {
  for (TCustomNetDonnee* donnee : FDonnees) donnee->SetEnvoiPartiel(false);
}

void TFichierNetBase::LireParametres(TNetFormatter*, IPtr<IResultat>& erreur) { erreur = nullptr; }
void TFichierNetBase::EcrireParametres(TNetFormatter*, IPtr<IResultat>& erreur) { erreur = nullptr; }

// The caller must free the formatter, which it does through TFormatterTemporaireNetFichier. For a
// write, the memory stream must already be in place, since the formatter is created on this
// object.
TNetFormatter* TFichierNetBase::NouveauFormatter(const TClasseNetFormatter* classe) {
  TNetFormatter* formatter = classe->CreateSurFichier(this);
  formatter->SetContexteSerialisation(FBase->GetContexteSerialisation().get());
  return formatter;
}

// --- Full write --------------------------------------------------------------------

void TFichierNetBase::Ecrire(IBinaryFormatter* cible, IProgression* indicateur, bool reessayer,
                             IPtr<IResultat>& erreur) {
  erreur = nullptr;
  try {
    EcrireUneFois(cible, indicateur, erreur);
  } catch (EExceptionEcritureFichierPhysique& e) {
    // One retry at most: the call below passes false. Only a physical write failure gets it, an
    // error of the formatter would come back the same.
    if (reessayer) {
      VerifierFichierOuvert(true);
      Ecrire(cible, indicateur, false, erreur);
      return;
    }
    // On the last failure the caller gets both the error and the exception.
    erreur = ErreurNetFichier(e.Message());
    throw;
  }
}

void TFichierNetBase::EcrireUneFois(IBinaryFormatter* cible, IProgression* indicateur, IPtr<IResultat>& erreur) {
  // Writing to another target needs no open file; FClasseFormatter then gives the binary format.
  if (!cible && !FFichier) VerifierFichierOuvert(true);
  const TClasseNetFormatter* classe = FBase->GetListeFormatterClass()->GetClasseEcriture();
  if (!classe) {
    erreur = ErreurNetFichier(ChargerChaine(FichierNetBase_RS_AucuneClasseEcriture));
    return;
  }
  const QString texte = Format(ChargerChaine(FichierNetBase_RS_ErreurEcriture), {FNomFichier});
  IPtr<IErreur> collecte;
  {
    TSubstitutionNetFichier substitution(FFichier, FFichier ? FFichier->ClasseFormatter() : FClasseFormatter);
    try {
      {
        // The inner scope frees the formatter while the memory stream is still in place, before
        // its content is read.
        TFormatterTemporaireNetFichier formatter(FFormatterEcriture, NouveauFormatter(classe));
        FFormatterEcriture->GetFlux()->seek(0);
        IPtr<IResultat> resultat;
        EcrireEnTete(resultat);
        AjouterSousNetFichier(resultat.get(), collecte, texte);
        EcrireDonnees(indicateur, resultat);
        AjouterSousNetFichier(resultat.get(), collecte, texte);
      }
      const QByteArray contenu = substitution.Memoire().data();
      // RemplacerContenu works on FFichier, which must be the real file again. `contenu` keeps its
      // own hold on the bytes.
      substitution.Restaurer();
      if (cible) {
        QBuffer lecture;
        lecture.setData(contenu);
        lecture.open(QIODevice::ReadOnly);
        ExigerEcrit(cible->EcrireFlux(&lecture));
      } else {
        // Errors collected without an exception do not stop the write: the content goes out and
        // they come back in `erreur`.
        RemplacerContenu(contenu);
      }
    } catch (const Exception&) {
      // While the exception leaves, the destructor of the substitution puts the real stream back,
      // so a retry starts from it.
      RelancerNetFichier<EExceptionEcritureFichier>(collecte, texte);
    }
  }
  if (!cible) Flush();
  erreur = CommeResultatNetFichier(collecte);
}

void TFichierNetBase::EcrireEnTete(IPtr<IResultat>& erreur) { FFormatterEcriture->EcrireEnteteFichier(erreur); }

void TFichierNetBase::EcrireDonnees(IProgression* indicateur, IPtr<IResultat>& erreur) {
  const QString texte = Format(ChargerChaine(FichierNetBase_RS_ErreurEcritureDonnee), {FNomFichier});
  IPtr<IErreur> collecte;
  try {
    for (TCustomNetDonnee* donnee : FDonnees) {
      IPtr<IResultat> resultat;
      FFormatterEcriture->EcrireNetDonnee(donnee, resultat);
      AjouterSousNetFichier(resultat.get(), collecte, texte);
      if (indicateur) indicateur->Avancer(1);
    }
  } catch (const Exception&) {
    // The errors already collected for earlier data go with the exception instead of being lost.
    RelancerNetFichier<EExceptionEcritureFichier>(collecte, texte);
  }
  erreur = CommeResultatNetFichier(collecte);
}

// The new content goes to a synced temporary file renamed over the file;
// the file is then opened again, its share locks kept by the lock file.
void TFichierNetBase::RemplacerContenu(const QByteArray& contenu) {
  if (FFichier->NomFichier().isEmpty()) {
    QIODevice* flux = FFichier->Flux();
    // Only a QBuffer can be emptied in place here; another unnamed stream is refused before
    // anything is changed.
    auto* tampon = qobject_cast<QBuffer*>(flux);
    if (!tampon)
      throw EExceptionEcritureFichierPhysique(ErreurNetFichier(ChargerChaine(FichierNetBase_RS_CopieCourte)));
    tampon->buffer().clear();
    // Clearing the bytes does not move the position of the buffer; without this the new content
    // would start at the old one.
    tampon->seek(0);
    if (tampon->write(contenu) != contenu.size())
      throw EExceptionEcritureFichierPhysique(ErreurNetFichier(ChargerChaine(FichierNetBase_RS_CopieCourte)));
    return;
  }
  // Read before Fermer frees the object that holds them.
  const QString nom = FFichier->NomFichier();
  const TClasseFormatterBinaire* classe = FFichier->ClasseFormatter();
  try {
    // Done while the old file is still open: if it raises, FFichier still stands on the old
    // content.
    EcrireFichierAtomique(nom, contenu);
  } catch (const Exception& e) {
    throw EExceptionEcritureFichierPhysique(ErreurNetFichier(e.Message()));
  }
  FFinLue = -1;
  // After the rename the open descriptor still designates the old file, which no longer has this
  // name. Appends made through it would be lost to whoever opens the file by name.
  Fermer();
  try {
    FFichier = ::Creer<TFichierReseau>(nom, FBase->GetModeOuverture(), classe, false, false, true);
  } catch (const Exception& e) {
    throw EExceptionEcritureFichierPhysique(ErreurNetFichierAvec(
        Format(ChargerChaine(FichierNetBase_RS_Ouverture), {nom}), NouvelleErreur(e.Message()).get()));
  }
}

// --- Appends -----------------------------------------------------------------------

void TFichierNetBase::EcrireCommandes(const QList<TCommandeModification*>& commandes, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  if (!FFichier)
    throw EExceptionEcritureFichier(
        ErreurNetFichier(Format(ChargerChaine(FichierNetBase_RS_ErreurCommandes), {FNomFichier})));
  // Sets FAFlusher on each way out from here, by return or by exception, until Flush clears it.
  struct TDrapeau {
    bool& Valeur;
    ~TDrapeau() { Valeur = true; }
  } drapeau{FAFlusher};
  const TClasseNetFormatter* classe = FBase->GetListeFormatterClass()->GetClasseEcriture();
  if (!classe) {
    erreur = ErreurNetFichier(ChargerChaine(FichierNetBase_RS_FormatInconnu));
    return;
  }
  QByteArray contenu;
  {
    // Builds the records alone, with no header: they go behind what the file already holds.
    TSubstitutionNetFichier substitution(FFichier, FFichier->ClasseFormatter());
    {
      TFormatterTemporaireNetFichier formatter(FFormatterEcriture, NouveauFormatter(classe));
      for (TCommandeModification* commande : commandes) {
        IPtr<IResultat> resultat;
        FFormatterEcriture->EcrireCommande(commande, resultat);
      }
    }
    contenu = substitution.Memoire().data();
  }
  // Outside the block because the append needs the real stream, which the end of the substitution
  // has put back.
  AjouterEnFin(contenu, commandes.size() > 1);
}

void TFichierNetBase::AjouterEnFin(const QByteArray& contenu, bool plusieursEnregistrements) {
  QIODevice* flux = FFichier->Flux();
  // Tells a file on the disk from a stream in memory, which has no descriptor to write to or sync.
  auto* fichier = dynamic_cast<QFileDevice*>(flux);
  qint64 avant = 0;
  if (!fichier) {
    avant = flux->size();
    // A tail ignored by the last read is cut first. With 1000 bytes of which 960 were read, the
    // buffer is cut to 960 and the new record starts there.
    if (FFinLue >= 0 && FFinLue < avant) {
      if (auto* tampon = qobject_cast<QBuffer*>(flux)) tampon->buffer().truncate(FFinLue);
      avant = flux->size();
    }
    FFinLue = -1;
    if (!flux->seek(avant) || flux->write(contenu) != contenu.size())
      throw EExceptionEcritureFichier(
          ErreurNetFichier(Format(ChargerChaine(FichierNetBase_RS_CopieCourte), {FNomFichier})));
    return;
  }
  // What Qt still holds in its buffer must reach the file first, because the writes below go
  // straight to the descriptor.
  if (!fichier->flush()) throw EExceptionEcritureFichier(ErreurNetFichier(fichier->errorString()));
  const int descripteur = fichier->handle();
  // The end known from the last append spares a stat of the file.
  if (FFinAjout >= 0 && FFinLue < 0 && flux->pos() == FFinAjout) avant = FFinAjout;
  else avant = flux->size();
  // Unknown until this append succeeds, so a failure on the way makes the next one ask for the
  // size again.
  FFinAjout = -1;
  // The tail a torn record left goes before anything is added behind it.
  if (FFinLue >= 0 && FFinLue < avant) {
    if (::ftruncate(descripteur, FFinLue) != 0)
      throw EExceptionEcritureFichier(ErreurNetFichier(QString::fromLocal8Bit(std::strerror(errno))));
    avant = FFinLue;
  }
  FFinLue = -1;
  int erreurSysteme = 0;
  // In a group the sync is the group's: what depends on this append waits for it.
  const bool groupe = SynchronisationGroupee::EstOuverte();
  // A failed try is cut off before the second one: nothing of a failed
  // append stays behind the last complete record.
  // Several records go in behind their first byte, then that byte: until it
  // is written the append starts with a zero, which no reader takes for a
  // record (the marker's length is 3), so a crash inside the append keeps
  // none of its records.
  const bool enDeuxTemps = plusieursEnregistrements && contenu.size() > 1;
  bool ecrit = false;
  for (int essai = 0; essai < 2 && !ecrit; ++essai) {
    // With 10 bytes to add at 100 and several records, bytes 101 to 109 are written first, then
    // byte 100. Outside a group the sync is part of the try: if it fails, the append is cut off
    // and written again.
    ecrit = (enDeuxTemps ? EcrireToutA(descripteur, contenu.constData() + 1, std::size_t(contenu.size() - 1),
                                       avant + 1) &&
                               EcrireToutA(descripteur, contenu.constData(), 1, avant)
                         : EcrireToutA(descripteur, contenu.constData(), std::size_t(contenu.size()), avant)) &&
            (groupe || AppelsFichier().SynchroniserDonnees(descripteur) == 0);
    if (!ecrit) {
      // Kept before ftruncate, which may change errno; it is the cause given in the exception.
      erreurSysteme = errno;
      [[maybe_unused]] const int coupe = ::ftruncate(descripteur, avant);
    }
  }
  if (!ecrit) {
    flux->seek(avant);
    throw EExceptionEcritureFichier(ErreurNetFichier(QString::fromLocal8Bit(std::strerror(erreurSysteme))));
  }
  // Registered only once the write has succeeded. The append is then in the file but not yet
  // durable: whatever depends on it must go through ApresDurable.
  if (groupe) SynchronisationGroupee::AttendreSynchronisation(descripteur);
  // The writes bypassed the QFileDevice, so its position is moved by hand: 10 bytes added at 100
  // give 110. The end is remembered only if that seek worked, since the next append compares the
  // two.
  if (flux->seek(avant + contenu.size())) FFinAjout = avant + contenu.size();
}

// --- Reading -----------------------------------------------------------------------

void TFichierNetBase::Lire(QStringList* nomsLus, IProgression* indicateur, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  const QString texte = Format(ChargerChaine(FichierNetBase_RS_ErreurLecture), {FNomFichier});
  IPtr<IErreur> collecte;
  // Both ends are forgotten before the read; LireCommandes sets FFinLue again if it stops before
  // the end of the stream.
  FFinLue = -1;
  FFinAjout = -1;
  try {
    // The class depends on the file being read, whereas a write asks for GetClasseEcriture; a file
    // may thus be read in one format and written in another.
    const TClasseNetFormatter* classe = FBase->GetListeFormatterClass()->GetClasseFichier(this);
    if (!classe) throw EExceptionFormatFichierInconnu(ErreurNetFichier(ChargerChaine(FichierNetBase_RS_FormatInconnu)));
    if (FBase->GetOptions() & 0x800) FBase->EnregistrerCodeFormat(classe->GetCodeFormat());
    TFormatterTemporaireNetFichier formatter(FFormatterLecture, NouveauFormatter(classe));
    // Declared after the formatter, so destroyed before it: the base drops its pointer to the
    // formatter before the latter is freed, also when an exception leaves.
    struct TTraducteur {
      INetBaseFichier* Base;
      ~TTraducteur() { Base->SetTraducteurNom(nullptr); }
    } traducteur{FBase};
    if (!FBase->EstLectureIndirecte()) FBase->SetTraducteurNom(FFormatterLecture);
    FFormatterLecture->GetFlux()->seek(0);
    IPtr<IResultat> resultat;
    LireEnTete(resultat);
    AjouterSousNetFichier(resultat.get(), collecte, texte);
    if (indicateur && (FBase->GetOptions() & 0x800)) indicateur->SetValeurMax(FBase->NombreNetTables() + 1);
    LireDonnees(nomsLus, indicateur, resultat);
    AjouterSousNetFichier(resultat.get(), collecte, texte);
    // The commands come last because they change the data just loaded, and because appends put
    // them at the end of the file.
    LireCommandes(resultat);
    AjouterSousNetFichier(resultat.get(), collecte, texte);
  } catch (EExceptionAbandonLecture&) {
    throw;
  } catch (EExceptionFormatFichierInconnu& e) {
    // Handled apart to keep its type, which the general handler below would turn into
    // EExceptionLectureFichier.
    AjouterSousNetFichier(e.GetResultat().get(), collecte, texte);
    throw EExceptionFormatFichierInconnu(CommeResultatNetFichier(collecte));
  } catch (const Exception&) {
    RelancerNetFichier<EExceptionLectureFichier>(collecte, texte);
  }
  erreur = CommeResultatNetFichier(collecte);
}

void TFichierNetBase::LireEnTete(IPtr<IResultat>& erreur) { FFormatterLecture->LireEnteteFichier(erreur); }

void TFichierNetBase::LireDonnees(QStringList* nomsLus, IProgression* indicateur, IPtr<IResultat>& erreur) {
  const QString texte = ChargerChaine(FichierNetBase_RS_ErreurLectureDonnees);
  IPtr<IErreur> collecte;
  try {
    while (FFormatterLecture->NetDonneeSuivante()) {
      TCustomNetDonnee* donnee = nullptr;
      IPtr<IResultat> resultat;
      FFormatterLecture->LireNetDonnee(donnee, resultat);
      // `donnee` stays null when the formatter hands none back; the name is then skipped, but the
      // progress still advances.
      if (donnee && nomsLus) nomsLus->append(donnee->GetNomListe());
      AjouterSousNetFichier(resultat.get(), collecte, texte);
      if (indicateur) indicateur->Avancer(1);
    }
  } catch (const Exception&) {
    RelancerNetFichier<EExceptionLectureFichier>(collecte, texte);
  }
  erreur = CommeResultatNetFichier(collecte);
}

void TFichierNetBase::LireCommandes(IPtr<IResultat>& erreur) {
  const QString texte = Format(ChargerChaine(FichierNetBase_RS_ErreurLectureFichier), {FNomFichier});
  IPtr<IErreur> collecte;
  try {
    bool premiere = true;
    while (FFormatterLecture->CommandeSuivante()) {
      if (premiere) {
        premiere = false;
        // Checked at the first command only, so an older file without commands is read normally.
        // The exception crosses RelancerNetFichier unchanged, which lets the caller tell this case
        // from a damaged file.
        if (TypeVersion::Comparer(FBase->GetVersion(), TypeVersion(FBase->GetVersionCourante(), 3)) < 0)
          throw EExceptionLectureCommandesSurConversion();
      }
      TObjetPossede<TCommandeModification> commande;
      IPtr<IResultat> resultat;
      FFormatterLecture->LireCommande(commande, resultat);
      AjouterSousNetFichier(resultat.get(), collecte, texte);
      IPtr<IResultat> execution;
      // Each command is executed as soon as it is read, in file order, since a later one may rely
      // on what an earlier one did. One that returns an error does not stop the replay.
      commande->Executer(TComportementLocal::Classe(), 0, execution);
      // A refused or ignored command is said, not dropped.
      if (execution && (execution->EstErreur() || execution->NombreResultats() > 0)) {
        AjouterSousNetFichier(execution.get(), collecte, texte);
        QStringList messages{execution->GetMessage()};
        for (const IPtr<IResultat>& detail : execution->GetTousLesResultats()) messages << detail->GetMessage();
        // Results without a text would leave empty places between the separators.
        messages.removeAll(QString());
        JournaliserAvertissement(ChargerChaine(FichierNetBase_RS_CommandeRejouee),
                                 FNomFichier + QStringLiteral(" : ") + messages.join(QStringLiteral(" ; ")));
      }
    }
  } catch (const Exception&) {
    RelancerNetFichier<EExceptionLectureFichier>(collecte, texte);
  }
  QIODevice* flux = FFormatterLecture->GetFlux();
  // The loop stopped before the end: what follows is no complete record. With 1000 bytes and a
  // position of 960, 40 bytes are reported and FFinLue becomes 960. The file is not changed here;
  // AjouterEnFin cuts it before the next append. When the two are equal, FFinLue keeps the -1 set
  // by Lire.
  if (flux->pos() < flux->size()) {
    FFinLue = flux->pos();
    JournaliserAvertissement(ChargerChaine(FichierNetBase_RS_FinIgnoree),
                             Format(ChargerChaine(FichierNetBase_RS_FinIgnoreeDetail),
                                    {FNomFichier, int64_t(flux->size() - FFinLue), int64_t(FFinLue)}));
  }
  erreur = CommeResultatNetFichier(collecte);
}
