/*
 * Picks a language module from Config.lng, updates it when an update path is set, loads it and
 * makes it the resource module of the program's modules. A load has a fixed order: choice of the
 * file, update, loading, consent of the registered notifiables, attachment, then the notice that
 * the change is done. The configuration text, the notifiables and the cause of the last failure
 * live in one process-wide state. The start-up entry adds the catching of exceptions and a journal
 * entry for a failed load.
 */
#include "platform/traduction/ChangementDeLangue.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <memory>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireExecutable.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/journal/Traceur.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/Encodages.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/traduction/MiseAJourModule.h"
#include "platform/traduction/ModulesCharges.h"

RESOURCESTRING(ChangementDeLangue_RS_ConfigIncorrecte, "Fichier Config.lng incorrect");
RESOURCESTRING(ChangementDeLangue_RS_ConfigVide, "%s : fichier absent, vide ou illisible");
RESOURCESTRING(ChangementDeLangue_RS_ConfigSansModule, "%s : aucune ligne \"Defaut\" ne désigne un module présent");
// ChargerModuleAuDemarrage cuts a cause at its first \r\n: the part before it is the journal
// title, the rest the detail.
RESOURCESTRING(ChangementDeLangue_RS_ModuleNonCharge, "Module de ressources non chargé : %s\r\n%s");
RESOURCESTRING(ChangementDeLangue_RS_ModuleRefuse,
               "Module de ressources refusé : %s\r\nil ne contient aucune chaîne traduite");
RESOURCESTRING(ChangementDeLangue_RS_MiseAJourAbandonnee, "Mise à jour du module de langue abandonnée");
RESOURCESTRING(ChangementDeLangue_RS_DetailMiseAJour, "Serveur : %s\r\nFichier : %s\r\nRaison : %s");

namespace {

constexpr qint64 TailleMaxConfiguration = 1 << 20;

// Never destroyed (the finaliser list may run after the static destructors).
struct TEtatLangue {
  std::unique_ptr<TListeNotifiables> Notifiables;  // created on demand, freed when empty
  bool ConfigurationLue = false;
  QString Configuration;
  QString CauseEchec;
};
TEtatLangue& EtatLangue() {
  static TEtatLangue* const etat = new TEtatLangue;
  return *etat;
}

// The lines of Config.lng, without their line breaks.
QStringList Lignes(const QString& texte) {
  QStringList lignes = texte.split(u'\n');
  for (QString& ligne : lignes)
    if (ligne.endsWith(u'\r')) ligne.chop(1);
  return lignes;
}

// The value of a setting that starts a line other than the first.
QString Reglage(const QString& texte, const QString& cle) {
  // The line break before the key prevents a match in the middle of a line, and is why the first
  // line does not count. In "x\nCle=abc\r\n" with the key "Cle=", debut is 1, valeur 6 and fin 10;
  // the final \r is then cut, leaving abc.
  const qsizetype debut = texte.indexOf(u'\n' + cle);
  if (debut < 0) return QString();
  const qsizetype valeur = debut + 1 + cle.size();
  qsizetype fin = texte.indexOf(u'\n', valeur);
  if (fin < 0) fin = texte.size();
  QString resultat = texte.mid(valeur, fin - valeur);
  if (resultat.endsWith(u'\r')) resultat.chop(1);
  return resultat;
}

}  // namespace

bool TListeNotifiables::Ajouter(INotifiableChangementDeLangue* notifiable) {
  if (!notifiable) return false;
  for (const auto& n : std::as_const(FListe))
    if (n.get() == notifiable) return false;
  FListe.append(IPtr<INotifiableChangementDeLangue>(notifiable));
  return true;
}

bool TListeNotifiables::Retirer(INotifiableChangementDeLangue* notifiable) {
  for (qsizetype i = 0; i < FListe.size(); ++i) {
    if (FListe[i].get() == notifiable) {
      FListe.removeAt(i);
      return true;
    }
  }
  return false;
}

TModuleDeRessources::TModuleDeRessources(const QString& nomFichier, TCustomTraceur* traceur)
    : FNomFichier(nomFichier), FTraceur(traceur) {}

TModuleDeRessources::~TModuleDeRessources() {
  // Frees only a handle still held; Handle(true) has zeroed the one it handed over, which is then
  // the caller's to release.
  if (FDernierHandle) LibererModule(FDernierHandle);
}

// Loads the file on the first call and keeps the handle for later ones. With appelantProprietaire
// the object forgets it, so the next call loads the file again. A failed load returns 0 and is
// tried again at the next call.
TypeModule TModuleDeRessources::Handle(bool appelantProprietaire) {
  if (!FDernierHandle) FDernierHandle = ChargerModuleDonnees(FNomFichier, &FRaisonEchec);
  const TypeModule handle = FDernierHandle;
  if (appelantProprietaire) FDernierHandle = 0;
  return handle;
}

void TModuleDeRessources::AttacherATousLesModules() {
  if (FTraceur) FTraceur->TracerChaine(QStringLiteral("Chargement de ") + FNomFichier);
  for (const TypeModule module : ModulesProgramme()) {
    // A module that is its own resource module must not be freed here; any other value is released
    // before it is replaced.
    const TypeModule actuel = ModuleRessourcesDe(module);
    if (actuel != module) LibererModule(actuel);
    // Each program module gets a load of its own, so a later change can release them one by one.
    // The first takes over the handle already loaded, if there is one.
    DefinirModuleRessources(module, Handle(true));
  }
}

bool TModuleDeRessources::MettreAJour(const QString& cheminMiseAJour, QString* raison) {
  return MettreAJourModule(FNomFichier, cheminMiseAJour, FTraceur, raison);
}

bool TChangementDeLangue::EnregistrerNotifiable(INotifiableChangementDeLangue* notifiable) {
  if (!EtatLangue().Notifiables) EtatLangue().Notifiables = std::make_unique<TListeNotifiables>();
  const bool ajoute = EtatLangue().Notifiables->Ajouter(notifiable);
  // A refused null can leave a newly made list empty; dropping it keeps Notifiables either null or
  // non-empty.
  if (EtatLangue().Notifiables->EstVide()) EtatLangue().Notifiables.reset();
  return ajoute;
}

bool TChangementDeLangue::DesenregistrerNotifiable(INotifiableChangementDeLangue* notifiable) {
  if (!EtatLangue().Notifiables) return false;
  const bool retire = EtatLangue().Notifiables->Retirer(notifiable);
  if (EtatLangue().Notifiables->EstVide()) EtatLangue().Notifiables.reset();
  return retire;
}

QString TChangementDeLangue::TexteConfiguration() {
  if (!EtatLangue().ConfigurationLue) {
    // Set before the attempt, so a failed read is remembered as an empty text until
    // OublierConfiguration is called.
    EtatLangue().ConfigurationLue = true;
    QFile fichier(RepertoireExecutable() + QStringLiteral("Config.lng"));
    // A file over 1 MiB (1048576 bytes) is treated like an absent one.
    if (fichier.open(QIODevice::ReadOnly) && fichier.size() <= TailleMaxConfiguration)
      EtatLangue().Configuration = DepuisWindows1252(fichier.read(TailleMaxConfiguration));
  }
  return EtatLangue().Configuration;
}

void TChangementDeLangue::OublierConfiguration() {
  EtatLangue().ConfigurationLue = false;
  EtatLangue().Configuration.clear();
}

bool TChangementDeLangue::MenuChangementDeLangueAutorise() {
  return TexteConfiguration().contains(QStringLiteral("\nMenuChangementDeLangue=Visible"));
}

QString TChangementDeLangue::CheminMiseAJour() {
  return Reglage(TexteConfiguration(), QStringLiteral("CheminMiseAJour="));
}

// The first line in file order whose key is Defaut, the language or the language-territory code
// wins, so a Defaut line placed above a more specific one takes precedence. For fr_FR the keys are
// fr and fr-FR; an empty locale leaves only Defaut. An empty configuration gives an empty string,
// while a text with no usable line raises an exception.
QString TChangementDeLangue::NomModulePourLaLocale(const QString& locale, bool avecVerifPresence) {
  const QString texte = TexteConfiguration();
  if (texte.isEmpty()) return QString();
  QString langue, codeLocale;
  if (!locale.isEmpty()) {
    const QLocale l(locale);
    langue = QLocale::languageToCode(l.language(), QLocale::ISO639Part1);
    codeLocale = langue + u'-' + QLocale::territoryToCode(l.territory());
  }
  const bool avecMiseAJour = !CheminMiseAJour().isEmpty();
  for (const QString& ligne : Lignes(texte)) {
    const qsizetype egal = ligne.indexOf(u'=');
    if (egal < 0) continue;
    const QString cle = ligne.left(egal);
    const bool correspond = cle == QLatin1String("Defaut") || (!langue.isEmpty() && cle == langue) ||
                            (!codeLocale.isEmpty() && cle == codeLocale);
    if (!correspond) continue;
    const QString candidat = RepertoireExecutable() + ligne.mid(egal + 1);
    // With an update path set, a missing file is accepted, because the update that precedes the
    // loading may bring it.
    if (!avecVerifPresence || QFileInfo::exists(candidat) || avecMiseAJour) return candidat;
  }
  throw Exception(ChargerChaine(ChangementDeLangue_RS_ConfigIncorrecte));
}

namespace {

// The update path as it may be shown: without its credentials.
QString ServeurPourJournal(const QString& chemin) {
  try {
    TypeUrlDecomposee url;
    url.SetUrlComplete(chemin);
    return url.UrlPourTrace();
  } catch (const Exception&) {
    const qsizetype arobase = chemin.indexOf(u'@');
    return arobase < 0 ? chemin : QStringLiteral("***") + chemin.mid(arobase);
  }
}

}  // namespace

bool TChangementDeLangue::ChargerModuleDeRessourcesFichier(const QString& fichierRessources, TCustomTraceur* traceur) {
  TModuleDeRessources module(fichierRessources, traceur);
  if (const QString chemin = CheminMiseAJour(); !chemin.isEmpty()) {
    // Any failure keeps the file in place, if any; the journal says why.
    QString raison;
    // The update comes before Handle so that the file loaded next is the updated one.
    try {
      if (module.MettreAJour(chemin, &raison)) raison.clear();
    } catch (const Exception& e) {
      raison = e.Message();
    }
    if (!raison.isEmpty())
      JournaliserAvertissement(ChargerChaine(ChangementDeLangue_RS_MiseAJourAbandonnee),
                               Format(ChargerChaine(ChangementDeLangue_RS_DetailMiseAJour),
                                      {ServeurPourJournal(chemin), fichierRessources, raison}));
  }
  // The object stays the owner here, so a refusal below releases the module on return.
  const TypeModule handle = module.Handle(false);
  if (!handle) {
    EtatLangue().CauseEchec = Format(ChargerChaine(ChangementDeLangue_RS_ModuleNonCharge),
                                     {fichierRessources, module.RaisonEchecChargement()});
    return false;
  }
  // A copy, since a notifiable may register or unregister during its call, which can alter or even
  // delete the shared list.
  const QList<IPtr<INotifiableChangementDeLangue>> notifiables =
      EtatLangue().Notifiables ? EtatLangue().Notifiables->Liste() : QList<IPtr<INotifiableChangementDeLangue>>();
  // The first refusal stops the change before anything is attached, and the notifiables already
  // asked get no ApresChangementDeLangue.
  for (const auto& n : notifiables)
    if (!n->AvantChangementDeLangue(handle)) {
      EtatLangue().CauseEchec = Format(ChargerChaine(ChangementDeLangue_RS_ModuleRefuse), {fichierRessources});
      return false;
    }
  module.AttacherATousLesModules();
  // The handle is still loaded: it now belongs to the first program module, or to the object if
  // there was none to attach.
  for (const auto& n : notifiables) n->ApresChangementDeLangue(handle);
  EtatLangue().CauseEchec.clear();
  return true;
}

QString TChangementDeLangue::CauseEchecChargement() { return EtatLangue().CauseEchec; }

bool TChangementDeLangue::ChargerModuleAuDemarrage() {
  const QString config = RepertoireExecutable() + QStringLiteral("Config.lng");
  const QString incorrect = ChargerChaine(ChangementDeLangue_RS_ConfigIncorrecte);
  bool charge = false;
  try {
    // Tested apart because ChargerModuleDeRessources returns false for an empty name without
    // setting CauseEchec.
    if (NomModulePourLaLocale(QString(), true).isEmpty())
      EtatLangue().CauseEchec =
          incorrect + QStringLiteral("\r\n") + Format(ChargerChaine(ChangementDeLangue_RS_ConfigVide), {config});
    else charge = ChargerModuleDeRessources(QString(), nullptr);
  } catch (const Exception& e) {
    // The exception for a text with no usable line is recognised by its message. The comparison
    // holds because that exception comes before any attachment, so both texts were loaded in the
    // same language.
    EtatLangue().CauseEchec = e.Message() == incorrect
                                  ? incorrect + QStringLiteral("\r\n") +
                                        Format(ChargerChaine(ChangementDeLangue_RS_ConfigSansModule), {config})
                                  : e.Message();
  }
  if (!charge) {
    const QString cause = EtatLangue().CauseEchec;
    const qsizetype fin = cause.indexOf(QStringLiteral("\r\n"));
    JournaliserAvertissement(fin < 0 ? cause : cause.left(fin), fin < 0 ? QString() : cause.mid(fin + 2));
  }
  return charge;
}

bool TChangementDeLangue::ChargerModuleDeRessources(const QString& locale, TCustomTraceur* traceur) {
  const QString nom = NomModulePourLaLocale(locale, true);
  if (nom.isEmpty()) return false;
  return ChargerModuleDeRessourcesFichier(nom, traceur);
}
