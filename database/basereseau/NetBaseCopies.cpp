// TNetBase: reading from and writing into streams, copies under another
// name with the companion files, per-user files.

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "database/basereseau/FournisseursFlux.h"
#include "database/basereseau/NetBase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "database/fichiers/VerrouPartage.h"
#include "database/format/FichierNetBase.h"
#include "foundation/fichiers/Disques.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ObjetPossede.h"

RESOURCESTRING(NetBaseCopies_RS_MemeFichier, "Appel EnregistrerUneCopieSous avec même fichier que la base source");
RESOURCESTRING(NetBaseCopies_RS_SuppressionMemeNom, "Impossible de supprimer les fichiers de meme nom avant écriture");
RESOURCESTRING(NetBaseCopies_RS_ErreurCopie, "Erreur de copie du fichier %s en %s");
RESOURCESTRING(NetBaseCopies_RS_ChargementParametres, "Chargement des paramètres utilisateur");
RESOURCESTRING(NetBaseCopies_RS_EnregistrementParametres, "Enregistrement des paramètres utilisateurs");

namespace {

const QString& DossierUtilisateursCopies() {
  static const QString nom = QStringLiteral("UTILISATEURS");
  return nom;
}

// Gives the error the interface type that callers receive through their erreur parameter.
IPtr<IResultat> ErreurCopies(const QString& texte) { return IPtr<IResultat>(NouvelleErreur(texte).get()); }

// Two names of one file: the same device and inode when both exist (links
// followed), else the same cleaned full path.
bool MemeFichierCopies(const QString& a, const QString& b) {
  struct stat sa {};
  struct stat sb {};
  const QByteArray na = QFile::encodeName(QFileInfo(a).absoluteFilePath());
  const QByteArray nb = QFile::encodeName(QFileInfo(b).absoluteFilePath());
  // stat follows links, so a link and its target give the same device and inode and count as one
  // file.
  const bool ea = ::stat(na.constData(), &sa) == 0;
  const bool eb = ::stat(nb.constData(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // A name that exists and one that does not cannot designate the same file.
  if (ea != eb) return false;
  // Neither name could be examined, so only the text is left to compare: /d/./b.x and /d/b.x are
  // equal once cleaned.
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The full name without its last extension.
QString SansExtensionCopies(const QString& nom) {
  // Only the last suffix goes: /d/base.v2.abc gives /d/base.v2. The extra character taken off is
  // the dot.
  const QFileInfo info(nom);
  const QString suffixe = info.suffix();
  const QString complet = info.absoluteFilePath();
  return suffixe.isEmpty() ? complet : complet.left(complet.size() - suffixe.size() - 1);
}

// Brings "abc" and ".abc" to the same form so that extensions compare equal. An empty extension
// stays empty, which CopierCompagnons tests to skip names without one.
QString AvecPointCopies(const QString& extension) {
  return extension.isEmpty() || extension.startsWith(u'.') ? extension : u'.' + extension;
}

// Copies over the target through a temporary file of its folder, renamed.
bool CopierFichierCopies(const QString& source, const QString& cible) {
  if (!QDir().mkpath(QFileInfo(cible).absolutePath())) return false;
  const QString temporaire = cible + QStringLiteral(".copie~");
  // QFile::copy refuses an existing target, so a temporary file left by an interrupted copy would
  // block each later one.
  QFile::remove(temporaire);
  if (!QFile::copy(source, temporaire)) return false;
  // The system rename replaces an existing target, which QFile::rename would refuse. Both names
  // are in one folder, and until this succeeds the old target keeps its contents.
  if (::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(cible).constData()) != 0) {
    QFile::remove(temporaire);
    return false;
  }
  return true;
}

}  // namespace

// --- Streams -----------------------------------------------------------------------

void TNetBase::LireDepuisFlux(TBinaryFormatterWithSize* formatter, IProgression* indicateur, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  // The state covers the whole of Lire and is removed on both ways out, so it never outlives the
  // read.
  AjouterEtat(EtatNetBase::LectureIndirecte);
  try {
    IPtr<IFournisseurFluxLecture> fournisseur(::Creer<TFournisseurFluxLectureFluxAgglomere>(formatter));
    Lire(fournisseur.get(), indicateur, erreur);
  } catch (...) {
    RetirerEtat(EtatNetBase::LectureIndirecte);
    // Nothing of a failed read stays in memory.
    Decharger();
    throw;
  }
  // Removed before the event, so its listeners no longer see the indirect reading state. The event
  // is fired whenever Lire returns, even with a result in erreur; only an exception prevents it.
  RetirerEtat(EtatNetBase::LectureIndirecte);
  Declencher(TypeEvenementNetBase::evt_FinLectureBase);
}

// With verifier, an Exception raised by the check on the open file reaches the caller as
// EExceptionEcritureFichier. Errors of the writing itself pass through unchanged.
void TNetBase::EcrireFichierDansFlux(IBinaryFormatter* formatter, bool verifier) {
  if (verifier) {
    try {
      FFichier->VerifierFichierOuvert(true);
    } catch (const Exception&) {
      throw EExceptionEcritureFichier();
    }
  }
  FFichier->EcrireDansFlux(formatter);
}

// --- Copies ------------------------------------------------------------------------

TNetBase* TNetBase::CreerCopieSansFichier() {
  // Shares this base's number, customisation and events but is made with the option SansFichier.
  // The caller gets a raw pointer and must give it up with Liberer, as EnregistrerUneCopieSous
  // does.
  return new TNetBase(FNumero, FBaseXi, OptionNetBase::SansFichier, FPersonnalisation.get(), FEvenements);
}

void TNetBase::EnregistrerCopie(const QString& nom, bool avecMemeNom, IPtr<IResultat>& erreur) {
  // Takes the companions named by GetFichiersAnnexes only, and leaves the per-user files out.
  EnregistrerUneCopieSous(nom, GetFichiersAnnexes(), false, false, avecMemeNom, erreur);
}

// Fills a second base from this one, gives it the target name and lets its own file object write,
// then copies the companion files. Refusals and exceptions derived from Exception or
// std::exception come back in erreur instead of being thrown.
void TNetBase::EnregistrerUneCopieSous(const QString& nom, const QStringList& extensions, bool toutesExtensions,
                                       bool avecUtilisateurs, bool avecMemeNom, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  try {
    const QString cible = QFileInfo(nom).absoluteFilePath();
    // Must come before any change on disk: with avecMemeNom the files bearing the target name are
    // deleted, which here would be the source's own.
    if (MemeFichierCopies(cible, FNomFichier)) {
      erreur = ErreurCopies(ChargerChaine(NetBaseCopies_RS_MemeFichier));
      return;
    }
    QString message;
    if (!TDisqueInfos::LeDisqueEstPret(cible, &message, false)) {
      erreur = ErreurCopies(message);
      return;
    }
    // The deleter calls Liberer, so each early return and each exception also gives up the copy.
    std::unique_ptr<TNetBase, void (*)(TNetBase*)> copie(CreerCopieSansFichier(), [](TNetBase* b) { b->Liberer(); });
    copie->FIdentifiant = FIdentifiant;
    copie->FGestionnaireVerrou = FGestionnaireVerrou;
    copie->Assigner(this);
    copie->AffecterVersion(FVersion, false);
    copie->FSource = this;
    copie->FModeOuverture = TypeModeOuvertureFichier::GOF_LectureEcriture;
    // The name has to be set before SupprimerFichiers, which works on the copy's own file and the
    // user folder derived from its name, not on those of this base.
    copie->SetNomFichier(cible, false);
    if (avecMemeNom && !copie->SupprimerFichiers()) {
      erreur = ErreurCopies(ChargerChaine(NetBaseCopies_RS_SuppressionMemeNom));
      return;
    }
    IFichierNetBase* fichier = copie->FFichier;
    fichier->Creer(TypeModeOuvertureFichier::GOF_LectureEcriture, erreur);
    if (erreur) return;
    bool ecrit = false;
    try {
      IPtr<IResultat> collectees;
      fichier->Ecrire(nullptr, nullptr, true, collectees);
      ecrit = true;
    } catch (...) {
      // A failed write leaves no partial file: it is closed, then deleted, and the exception goes
      // on to the outer handlers, which turn it into erreur.
      fichier->Fermer();
      fichier->Supprimer();
      throw;
    }
    fichier->Fermer();
    if (!ecrit) fichier->Supprimer();
    // The copy is given up before the companions are handled; fichier, which was obtained from it,
    // is not used past this point.
    copie.reset();
    // Companions are named after the target without its extension. Saving /d/b.abc as /d/b.sav,
    // with abc as the base's extension, gives /d/b.abc again: the companions would be copied onto
    // themselves, so they are left alone.
    const QString cibleAvecExtension = SansExtensionCopies(cible) + AvecPointCopies(FFichier->GetExtension());
    if (FFichier->FichierValide() && !MemeFichierCopies(cibleAvecExtension, FNomFichier))
      CopierCompagnons(cible, extensions, toutesExtensions, avecUtilisateurs);
  } catch (const Exception& e) {
    // A companion that cannot be copied also ends here; the main file, already written and closed,
    // stays in place.
    erreur = ErreurCopies(e.Message());
  } catch (const std::exception& e) {
    erreur = ErreurCopies(QString::fromLocal8Bit(e.what()));
  }
}

// Gathers the full list of sources first, then copies each one by exchanging the source prefix for
// the target prefix. The first failure throws, and the files copied before it remain.
void TNetBase::CopierCompagnons(const QString& nom, const QStringList& extensions, bool toutesExtensions,
                                bool avecUtilisateurs) {
  const QString prefixeSource = SansExtensionCopies(FNomFichier);
  const QString prefixeCible = SansExtensionCopies(nom);
  QStringList choisies;
  for (const QString& extension : extensions) choisies.append(AvecPointCopies(extension));
  QStringList sources;
  const QFileInfo base(FNomFichier);
  const QString nomSansExtension = QFileInfo(prefixeSource).fileName();
  for (const QFileInfo& voisin : QDir(base.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
    // The base itself has already been written by the caller, and lock files belong to the source
    // alone.
    if (voisin.absoluteFilePath() == base.absoluteFilePath() || EstFichierVerrou(voisin.absoluteFilePath())) continue;
    const QString extension = AvecPointCopies(voisin.suffix());
    // The name must be the base's name plus one extension: for b.abc, b.idx is a companion but
    // b.old.idx is not, its suffix giving b.idx.
    if (extension.isEmpty() || voisin.fileName() != nomSansExtension + extension) continue;
    // The list changes meaning with the flag: without toutesExtensions it names the extensions to
    // take, with it those to leave out.
    if (toutesExtensions == choisies.contains(extension)) continue;
    sources.append(voisin.absoluteFilePath());
  }
  if (avecUtilisateurs) {
    // Lists the files directly in the folder, without going down into subfolders.
    QDirIterator parcours(GetRepertoireUtilisateurs(), QDir::Files | QDir::Hidden);
    while (parcours.hasNext()) {
      const QString chemin = parcours.next();
      if (!EstFichierVerrou(chemin)) sources.append(QFileInfo(chemin).absoluteFilePath());
    }
  }
  for (const QString& source : sources) {
    // With the prefixes /d/b and /e/c, /d/b.idx becomes /e/c.idx and /d/b/UTILISATEURS/x.util
    // becomes /e/c/UTILISATEURS/x.util, so one rule serves companions and user files.
    const QString cible = prefixeCible + source.mid(prefixeSource.size());
    // A target that is the source itself (through a link) already holds it.
    if (MemeFichierCopies(source, cible)) continue;
    if (!CopierFichierCopies(source, cible))
      throw Exception(Format(ChargerChaine(NetBaseCopies_RS_ErreurCopie), {source, cible}));
  }
}

bool TNetBase::SupprimerFichiers() {
  // When the main file cannot be deleted, the user files are not touched.
  if (!FFichier->Supprimer()) return false;
  QDirIterator parcours(GetRepertoireUtilisateurs(), QDir::Files | QDir::Hidden);
  // In the loop the removal is evaluated before the flag, so one failure does not stop the
  // following files from being tried. The folders themselves stay.
  bool reussi = true;
  while (parcours.hasNext()) reussi = QFile::remove(parcours.next()) && reussi;
  return reussi;
}

// --- Per-user files ----------------------------------------------------------------

QString TNetBase::GetRepertoireUtilisateurs() const {
  // For /d/b.abc the folder is /d/b/UTILISATEURS. A base without a file name has none and gives an
  // empty string.
  if (FNomFichier.isEmpty()) return QString();
  const QFileInfo info(FNomFichier);
  const QString suffixe = info.suffix();
  QString nom = info.fileName();
  if (!suffixe.isEmpty()) nom.chop(suffixe.size() + 1);
  return info.absolutePath() + u'/' + nom.trimmed() + u'/' + DossierUtilisateursCopies();
}

// Both numbers are written in hexadecimal with leading zeros: genre 10 and numero 31 give
// 0a_0000001f.util. The three texts are put in by one arg call, so a % sign in the folder's name
// is not taken for a placeholder.
QString TNetBase::GetNomFichierParametresUtilisateur(uint8_t genre, uint32_t numero) const {
  return QStringLiteral("%1/%2_%3.util")
      .arg(GetRepertoireUtilisateurs(), QStringLiteral("%1").arg(genre, 2, 16, QChar(u'0')),
           QStringLiteral("%1").arg(numero, 8, 16, QChar(u'0')));
}

// Same numbering as the parameters file, so both files of one genre and numero differ only by
// extension.
QString TNetBase::GetNomFichierImport(uint8_t genre, uint32_t numero) const {
  return QStringLiteral("%1/%2_%3.imp")
      .arg(GetRepertoireUtilisateurs(), QStringLiteral("%1").arg(genre, 2, 16, QChar(u'0')),
           QStringLiteral("%1").arg(numero, 8, 16, QChar(u'0')));
}

// A missing file leads to the initial parameters; an existing one is opened read-only and read. An
// exception while opening or reading stays inside, so the event and then
// ApresParametresUtilisateur follow in every case.
void TNetBase::ChargerParametresUtilisateur(uint8_t genre, uint32_t numero, IProgression* indicateur) {
  if (indicateur) indicateur->SetTexte(ChargerChaine(NetBaseCopies_RS_ChargementParametres));
  const QString nom = GetNomFichierParametresUtilisateur(genre, numero);
  IPtr<IResultat> erreur;
  if (QFileInfo::exists(nom)) {
    try {
      // The wait is bounded by the waiting openings' setting.
      TObjetPossede<TFichierReseau> fichier =
          CreerPossede<TFichierReseau>(nom, TypeModeOuvertureFichier::GOF_LectureSeule,
                                       ClasseFormatterBinaire<TBinaryFormatter>(), false, false, true);
      LireParametresUtilisateur(fichier->Formatter(), indicateur, erreur);
    } catch (...) {}
  } else {
    InitialiserParametresUtilisateur(erreur);
  }
  Declencher(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
  ApresParametresUtilisateur(erreur);
}

// Saving is best effort: a disk that is not ready, a folder that cannot be made or an exception
// ends it without a report to the caller.
void TNetBase::EnregistrerParametresUtilisateur(uint8_t genre, uint32_t numero, IProgression* indicateur) {
  if (indicateur) indicateur->SetTexte(ChargerChaine(NetBaseCopies_RS_EnregistrementParametres));
  const QString nom = GetNomFichierParametresUtilisateur(genre, numero);
  try {
    if (!TDisqueInfos::LeDisqueEstPret(nom, nullptr, false)) return;
    // The user folder may not exist before the first save.
    if (!QDir().mkpath(QFileInfo(nom).absolutePath())) return;
    TObjetPossede<TFichierReseau> fichier =
        CreerPossede<TFichierReseau>(nom, TypeModeOuvertureFichier::GOF_LectureEcriture,
                                     ClasseFormatterBinaire<TBinaryFormatter>(), true, true, false);
    IPtr<IResultat> erreur;
    EcrireParametresUtilisateur(fichier->Formatter(), erreur);
    // Reached only when the writing has not thrown.
    fichier->Valider();
  } catch (...) {}
}
