/*
 * Holds an LDAP import from connection to report, with two mappings kept apart: the saved
 * format's, and the preview's, which is the one imported. Connecter builds the source and lists
 * its classes, LireChamps loads fields and saved mapping, PreparerApercu makes a new preview
 * mapping, and Importer runs with it. The source view keeps a plain pointer to the source owned
 * here, so each path that drops the source clears that pointer first. FChampsAReconstruire records
 * that the field list no longer matches the source and must be rebuilt before the next preview.
 */
#include "import/ecrans/ImportLDAPUtilisateur.h"

#include "foundation/application/MessageSimple.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/Exceptions.h"

TImportLDAPUtilisateur::TImportLDAPUtilisateur()
    : FVueBase(TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>()),
      FVueSimulation(std::make_unique<TViewImportSimulationLDAP>()),
      FCorrespondanceFormat(std::make_unique<TCorrespondanceImport>(false)) {
  SelectionnerTable(0);
}

TImportLDAPUtilisateur::~TImportLDAPUtilisateur() {
  // FSource is declared after FVueSimulation and so is destroyed before it; without this line the
  // view would hold a pointer to a deleted source during its own destruction.
  if (FVueSimulation->ViewSource()) FVueSimulation->ViewSource()->SetSource(nullptr);
}

QString TImportLDAPUtilisateur::NormaliserURL(const QString& url) {
  if (url.isEmpty()) return url;
  const QString schema = QStringLiteral("LDAP://");
  QString reste = url.startsWith(schema, Qt::CaseInsensitive) ? url.mid(schema.size()) : url;
  QString resultat = schema + reste;
  if (!resultat.endsWith(u'/')) resultat += u'/';
  return resultat;
}

// "uid=a*" gives "(&(objectclass=*)(uid=a*))". The parentheses are added here, so the filter is
// given without its outer pair.
QString TImportLDAPUtilisateur::ConstruireFiltre(const QString& filtre) {
  const QString classe = QStringLiteral("(objectclass=*)");
  if (filtre.isEmpty()) return classe;
  return QStringLiteral("(&") + classe + u'(' + filtre + QStringLiteral("))");
}

QString TImportLDAPUtilisateur::FichierFormatParDefaut() {
  return AvecSeparateurFinal(RepertoireExecutable()) + QStringLiteral("Defaut_ImportUser.xml");
}

// Kept even when disconnected: Connecter builds the next source from FFiltre.
void TImportLDAPUtilisateur::SetFiltre(const QString& filtre) {
  FFiltre = filtre;
  if (FSource) FSource->SetFiltre(ConstruireFiltre(FFiltre));
}

void TImportLDAPUtilisateur::SelectionnerTable(int index) {
  if (index != -1) FVueBase->SetTableActive(index);
}

void TImportLDAPUtilisateur::LireFormatInitial() {
  FEtat.SetFichier(FEtat.FichierInitial(FichierFormatParDefaut()), false);
  FFormat.LireLesParametresDImport(FEtat.Fichier(), FVueBase.get(), FVueSimulation.get(),
                                   FCorrespondanceFormat.get(), true);
}

void TImportLDAPUtilisateur::ChargerFormat(const QString& chemin) {
  FFormat.LireLesParametresDImport(chemin, FVueBase.get(), FVueSimulation.get(), FCorrespondanceFormat.get(),
                                   false);
  FEtat.SetFichier(chemin, true);
  FEtat.SetModifie(false);
  // The open source was built from the previous settings. After this, LireChamps and
  // PreparerApercu do nothing until Connecter has succeeded again.
  Deconnecter();
}

bool TImportLDAPUtilisateur::EnregistrerFormat(const QString& chemin, const QString& url, const QString& racine,
                                               const QString& login, const QString& motDePasse,
                                               const QString& filtreSaisi) {
  if (FEtat.DemanderRemplacement(chemin) && !PoserQuestion(ChargerChaine(ImportExportRes_RS_ConfirmerFormatImport)))
    return false;
  // The writer takes the settings from the views, so they must all be copied there before
  // EcrireLesParametresDImport.
  TViewSourceImportLDAP& vue = VueSource();
  vue.SetURLServeur(NormaliserURL(url));
  vue.SetRacine(racine);
  vue.SetLogin(login);
  vue.SetPwd(motDePasse);
  vue.SetClasseObjet(FClassesChoisies);
  // Stored as typed, not in its wrapped form: LireChamps reads it back and applies
  // ConstruireFiltre, which would otherwise wrap it twice.
  vue.SetFiltre(filtreSaisi);
  FFormat.EcrireLesParametresDImport(chemin, FVueBase.get(), FVueSimulation.get(),
                                     FCorrespondanceApercu ? FCorrespondanceApercu.get() : FCorrespondanceFormat.get());
  FFormat.LireLaCorrespondance(FVueBase.get(), FCorrespondanceFormat.get());
  FEtat.SetFichier(chemin, true);
  FEtat.SetModifie(false);
  return true;
}

QString TImportLDAPUtilisateur::Connecter(const QString& login, const QString& motDePasse, const QString& url,
                                          const QString& racine, bool anonyme) {
  Deconnecter();
  FSource = std::make_unique<TSourceImportLDAP>(login, motDePasse, NormaliserURL(url), racine,
                                                ConstruireFiltre(FFiltre));
  FSource->SetConnexionAnonyme(anonyme);
  // Must precede ListerObjectClasses, which is the first request to the server.
  if (!FFichierAutorites.isEmpty()) FSource->SetFichierAutorites(FFichierAutorites);
  try {
    QStringList classes;
    FSource->ListerObjectClasses(classes);
    classes.sort(Qt::CaseInsensitive);
    // Assigned only once the listing has succeeded, so a failed connection keeps the previous list
    // of classes.
    FClasses = classes;
    FSource->SetFiltre(ConstruireFiltre(FFiltre));
    FChampsAReconstruire = true;
    // Comes last in the try block: the view receives a source only after the server has answered.
    VueSource().SetSource(FSource.get());
  } catch (const Exception& e) {
    Deconnecter();
    return e.Message();
  }
  return QString();
}

void TImportLDAPUtilisateur::Deconnecter() {
  // The view lets go of the source before it is deleted; the reverse order would leave it a
  // dangling pointer. Calling this while disconnected is harmless.
  VueSource().SetSource(nullptr);
  FSource.reset();
}

// With classes group, person and user, choosing person gives 2, and no choice gives 1, the first
// class. Two choices give 0, as does a single class that the server did not list. Connected to a
// server without classes, entry 0 is all there is.
int TImportLDAPUtilisateur::IndexClasseAffichee() const {
  const int items = FSource || !FClasses.isEmpty() ? int(FClasses.size()) + 1 : 0;
  if (items == 0) return -1;
  if (FClassesChoisies.size() >= 2) return 0;
  if (FClassesChoisies.size() == 1) {
    const int position = int(FClasses.indexOf(FClassesChoisies.front()));
    return position >= 0 ? position + 1 : 0;
  }
  return items >= 2 ? 1 : 0;
}

void TImportLDAPUtilisateur::LireChamps() {
  if (!FSource) return;
  // The view's saved values replace the current choice and filter, so a choice made since the
  // format was read is lost here.
  FClassesChoisies = VueSource().ClasseObjet();
  FFiltre = VueSource().Filtre();
  FSource->SetFiltre(ConstruireFiltre(FFiltre));
  FSource->InitialiserListeChamps(FClassesChoisies);
  // Order matters: the filter and classes shape the field list, the mapping is built from those
  // fields, and the saved associations are then loaded into it. The call receives the unique_ptr
  // itself, so get() is taken again afterwards.
  FSource->InitialiserCorrespondance(FCorrespondanceFormat);
  FFormat.LireLaCorrespondance(FVueBase.get(), FVueSimulation.get(), FCorrespondanceFormat.get());
  FChampsAReconstruire = false;
}

bool TImportLDAPUtilisateur::PreparerApercu(bool toutVisualiser) {
  if (!FSource) return false;
  FSource->SetNombreLignes(toutVisualiser ? -1 : 10);
  // A fresh mapping for each preview; references into the previous one, obtained through
  // CorrespondanceApercu(), end here.
  FCorrespondanceApercu = std::make_unique<TCorrespondanceImport>(true);
  // The fields are listed again only when marked as stale, for example after Connecter; LireChamps
  // has already done it and clears the mark.
  if (FChampsAReconstruire) {
    FSource->InitialiserListeChamps(FClassesChoisies);
    FChampsAReconstruire = false;
  }
  return !FSource->TousLesChampsSource().empty();
}

QString TImportLDAPUtilisateur::Importer(IPtr<IProgression> progression) {
  if (!FSource || !FCorrespondanceApercu) return QString();
  QString erreur;
  try {
    if (progression) FSource->SetProgression(progression);
    // Replaces the row count left by PreparerApercu, which may be the preview's 10.
    FSource->SetNombreLignes(0);
    FCorrespondanceApercu->SetAutoCorrection(false);
    // The counting handler: refused lines and lines in error reach the report.
    Import().LancerImport(*FSource, *FCorrespondanceApercu, Import().HandlerComptage({}));
  } catch (const Exception& e) {
    erreur = e.Message();
  } catch (const std::exception& e) {
    erreur = QString::fromLocal8Bit(e.what());
  }
  return RapportImport(Import(), erreur);
}
