/*
 * Keeps one registry object and one key path for the whole application, and builds the session
 * values, the list of recent bases and the window placements on them.
 * InitialiserRegistreApplication sets both before it reads the base count, because the session
 * path starts with the key. Session access goes through LireSession and EcrireValeurSession, which
 * choose the hive; window placements go straight to the user hive. Each read or write replaces the
 * object's error flag, so the flag has to be tested before the next one.
 */
#include "foundation/registre/Registre.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "foundation/fichiers/RepertoireExecutable.h"
#include "foundation/noyau/ClassesFinalisables.h"

namespace {

struct TEtatRegistreApplication {
  std::unique_ptr<TRegistreSimple> Registre;
  QString CleApplication;
  uint32_t NombreBasesMemorisees = 0;
  bool FinaliseurEnregistre = false;
};

// The function-local static is built on first use, so the order in which other statics are
// initialised does not matter.
TEtatRegistreApplication& EtatRegistreApplication() {
  static TEtatRegistreApplication etat;
  return etat;
}

class TFinalisationRegistre : public TClasseFinalisable<TFinalisationRegistre> {
 public:
  static void Finaliser() {
    LibererRegistreApplication();
    // Clearing the flag lets a later InitialiserRegistreApplication register the finaliser again.
    EtatRegistreApplication().FinaliseurEnregistre = false;
  }
};

const QString NomNombreBases = QStringLiteral("NombreBasesMemorisees");

QString CheminSession() { return EtatRegistreApplication().CleApplication + QStringLiteral("Session"); }

QString CheminFenetres(const QStringList& sousCles) {
  QString chemin = EtatRegistreApplication().CleApplication + QStringLiteral("Windows");
  for (const QString& s : sousCles) chemin += u'\\' + s;
  return chemin;
}

// The session value and whether it was found.
bool LireSession(const QString& nom, QString& valeur) {
  TRegistreSimple* registre = EtatRegistreApplication().Registre.get();
  if (!registre) return false;
  const QString chemin = CheminSession();
  const bool machineDAbord = MagasinRegistreCourant().PeutEcrire(TypeRuche::Machine);
  valeur = machineDAbord ? registre->LireClef(chemin, nom) : registre->LireUserClef(chemin, nom);
  // An empty first answer, whether the read failed or the stored text is empty, sends the read to
  // the other hive; the flag tested below is then that of the second read.
  if (valeur.isEmpty()) valeur = machineDAbord ? registre->LireUserClef(chemin, nom) : registre->LireClef(chemin, nom);
  return !registre->Erreur();
}

// "/a/b.ext" gives "/a/"; a name without folder gives "".
QString DossierDe(const QString& chemin) { return chemin.left(chemin.lastIndexOf(u'/') + 1); }

// ".ext" of the name part, or "".
QString ExtensionDe(const QString& chemin) {
  // The dot must come after the last "/": "/a.b/c" gives "", not ".b/c".
  const qsizetype point = chemin.lastIndexOf(u'.');
  return point > chemin.lastIndexOf(u'/') ? chemin.mid(point) : QString();
}

}  // namespace

void InitialiserRegistreApplication(const TypeVersion& version, uint32_t nombreBasesParDefaut) {
  TEtatRegistreApplication& etat = EtatRegistreApplication();
  etat.Registre = std::make_unique<TRegistreSimple>();
  etat.CleApplication = QStringLiteral("Software\\Brenmoor\\") + version.NomApplication + u'\\' +
                        TypeVersion(version, 2).EnChaine(QStringLiteral(".")) + u'\\';
  // This flag survives LibererRegistreApplication, so initialising again after a plain release
  // does not register the finaliser twice.
  if (!etat.FinaliseurEnregistre) {
    TFinalisationRegistre::Enregistrer();
    etat.FinaliseurEnregistre = true;
  }
  LireNombreBasesMemorisees(nombreBasesParDefaut);
}

void LibererRegistreApplication() {
  EtatRegistreApplication().Registre.reset();
  EtatRegistreApplication().CleApplication.clear();
}

TRegistreSimple* RegistreApplication() { return EtatRegistreApplication().Registre.get(); }

QString CleApplication() { return EtatRegistreApplication().CleApplication; }

uint32_t NombreBasesMemorisees() { return EtatRegistreApplication().NombreBasesMemorisees; }

void LireNombreBasesMemorisees(uint32_t n) {
  QString texte;
  bool nombreValide = false;
  uint32_t nombre = 0;
  // Text such as "12a" does not convert; with n = 9 the count then becomes 4. It is written back
  // at once, so a later run that finds it reads 4 and ignores its own default.
  if (LireSession(NomNombreBases, texte)) nombre = texte.trimmed().toUInt(&nombreValide, 10);
  EtatRegistreApplication().NombreBasesMemorisees = nombreValide ? nombre : n / 2;
  EcrireNombreBasesMemorisees();
}

void EcrireNombreBasesMemorisees() {
  EcrireValeurSession(NomNombreBases, QString::number(EtatRegistreApplication().NombreBasesMemorisees));
}

bool EcrireValeurSession(const QString& nom, const QString& valeur) {
  TRegistreSimple* registre = EtatRegistreApplication().Registre.get();
  if (!registre) return false;
  const QString chemin = CheminSession();
  if (MagasinRegistreCourant().PeutEcrire(TypeRuche::Machine) && registre->EcrireClef(chemin, nom, valeur)) return true;
  return registre->EcrireUserClef(chemin, nom, valeur);
}

QString LireValeurSession(const QString& nom) {
  QString valeur;
  return LireSession(nom, valeur) ? valeur : QString();
}

QString LireBaseMemorisee(int i) { return LireValeurSession(QStringLiteral("Base ") + QString::number(i)); }

void MemoriserBase(const QString& chemin) {
  if (!RegistreApplication()) return;
  const QString cherche = chemin.toLower();
  QString precedente;
  for (int i = 1; i <= NombreMaxBasesMemorisees; ++i) {
    QString lue;
    // Each slot is read before it is overwritten, and precedente carries the old value down. With
    // A, B, C stored and C reopened, slot 2 gets A, slot 3 gets B and the match ends the loop,
    // then slot 1 gets C. A new D ends at the absent slot 4, once C is written there.
    const bool trouvee = LireSession(QStringLiteral("Base ") + QString::number(i), lue);
    if (i > 1) EcrireValeurSession(QStringLiteral("Base ") + QString::number(i), precedente);
    precedente = lue;
    if (!trouvee || lue.isEmpty() || lue.toLower() == cherche) break;
  }
  EcrireValeurSession(QStringLiteral("Base 1"), chemin);
}

QString NomFichierParDefautDerniereBase(const QString& extension, const QString& sousRepertoire, bool vider) {
  const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
  QString resultat;
  bool remplace = false;
  if (!LireSession(QStringLiteral("Base 1"), resultat)) {
    // The parts are joined as they are, so a non-empty sousRepertoire needs its own closing "/".
    resultat = RepertoireExecutable() + sousRepertoire + u'*' + ext;
    remplace = true;
  } else if (ExtensionDe(resultat).compare(ext, Qt::CaseInsensitive) != 0 && !QFileInfo::exists(resultat)) {
    resultat = DossierDe(resultat) + u'*' + ext;
    remplace = true;
  }
  // This check also covers the patterns just built; when the folder does not exist, only "*" and
  // the extension remain.
  const QString dossier = DossierDe(resultat);
  if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
    resultat = u'*' + ext;
    remplace = true;
  }
  return vider && remplace ? QString() : resultat;
}

void EnregistrerPositionFenetre(IFenetrePlacable& fenetre, const QStringList& sousCles, const QString& suffixe) {
  TRegistreSimple* registre = RegistreApplication();
  TypePlacementFenetre placement;
  if (!registre || !fenetre.LirePlacement(placement)) return;
  registre->EcrireUserClef(CheminFenetres(sousCles), fenetre.NomClasseFenetre() + suffixe, PlacementEnTexte(placement));
}

bool RestaurerPositionFenetre(IFenetrePlacable& fenetre, TypePositionFiche position, const QStringList& sousCles,
                              const QString& suffixe) {
  TRegistreSimple* registre = RegistreApplication();
  if (!registre) return false;
  bool applique = false;
  const QString texte = registre->LireUserClef(CheminFenetres(sousCles), fenetre.NomClasseFenetre() + suffixe);
  TypePlacementFenetre actuel, memorise;
  // The flag still belongs to the read above, as no other registry call comes between. The current
  // placement only shows that the window can give one; its content is not used.
  if (!registre->Erreur() && fenetre.LirePlacement(actuel) && PlacementDepuisTexte(texte, memorise))
    applique = AppliquerPlacementMemorise(fenetre, memorise);
  if (!applique && position != poDesigned) PositionnerSelonMode(fenetre, position);
  return applique;
}
