/*
 * Carries the parts common to the import windows: pieces of layout, the modal run and the end of
 * an import. A derived class calls InitialiserFiche first, then CreerBandeauFormat and CreerBas,
 * and connects its handlers to the controls these leave in the protected fields. ShowModal then
 * drives the derived class through Preparer, FormShow and FormHide.
 */
#include "import/ecrans/FicheImportBase.h"

#include <QApplication>
#include <QHBoxLayout>

#include "foundation/application/MessageSimple.h"
#include "foundation/registre/Registre.h"
#include "platform/graphique/FenetrePlacableQt.h"

// FFermeParCase is reset before each run because FormHide reads it through DemanderEnregistrement.
// ClassName is virtual, so each window passes its own name for its placement.
int TFicheImportBase::ShowModal() {
  Preparer();
  FFermeParCase = false;
  FormShow();
  // The stored placement, else the main window's monitor.
  TFenetrePlacableQt placable(this, QApplication::activeWindow() != this ? QApplication::activeWindow() : nullptr,
                              QString::fromLatin1(ClassName()));
  RestaurerPositionFenetre(placable, poMainFormCenter, {}, QString());
  const int resultat = TBRSkinBoiteDeDialogue::ShowModal();
  // Runs after the modal loop, while the controls still exist, so a derived class can still save
  // from them.
  FormHide();
  EnregistrerPositionFenetre(placable, {}, QString());
  return resultat;
}

QVBoxLayout* TFicheImportBase::InitialiserFiche(const QString& caption) {
  Initialiser({BRBFermer}, caption, TClasseCadre{}, nullptr, nullptr);
  OnBoutonFermerTitreClick = [this](QObject*) { FFermeParCase = true; };
  // The layout belongs to PanelArrondi, which is why the rows create their widgets with that panel
  // as parent.
  auto* disposition = new QVBoxLayout(PanelArrondi());
  disposition->setContentsMargins(10, 8, 10, 8);
  disposition->setSpacing(6);
  return disposition;
}

void TFicheImportBase::CreerBandeauFormat(QVBoxLayout* disposition, const QString& libelleDonnees,
                                          const QString& libelleFormat, const QString& ouvrir,
                                          const QString& enregistrer) {
  QWidget* contenu = PanelArrondi();
  auto* ligne = new QHBoxLayout();
  ligne->addWidget(CreerLibelleImport(libelleDonnees, contenu, true));
  FChoixDonnees = new TBRbsSkinComboBox(contenu);
  FChoixDonnees->setObjectName(QStringLiteral("CBChoixDonnees"));
  FChoixDonnees->setFixedWidth(150);
  ligne->addWidget(FChoixDonnees);
  ligne->addSpacing(20);
  ligne->addWidget(CreerLibelleImport(libelleFormat, contenu, true));
  FNomFormat = CreerLibelleImport(QString(), contenu);
  FNomFormat->setObjectName(QStringLiteral("LabelNomFormat"));
  ligne->addWidget(FNomFormat, 1);
  FChargerFormat = CreerBoutonImport(ouvrir, contenu);
  FEnregistrerFormat = CreerBoutonImport(enregistrer, contenu);
  ligne->addWidget(FChargerFormat);
  ligne->addWidget(FEnregistrerFormat);
  disposition->addLayout(ligne);
}

void TFicheImportBase::CreerBas(QVBoxLayout* disposition, const QString& fermerApresImport, const QString& importer) {
  QWidget* contenu = PanelArrondi();
  auto* ligne = new QHBoxLayout();
  FFermerImport = CreerCaseImport(fermerApresImport, contenu);
  ligne->addWidget(FFermerImport);
  ligne->addStretch(1);
  FImporter = CreerBoutonImport(importer, contenu);
  ligne->addWidget(FImporter);
  disposition->addLayout(ligne);
}

bool TFicheImportBase::ChoisirFormat(TDialogueImport dialogue, QString& chemin) {
  return ChoisirFichierImport(dialogue, chemin, FiltreFormatsImport(), QStringLiteral("xml"), QString(), this);
}

// The report comes first and the close last, so the screen is refreshed whether or not the window
// stays open. A null FActualisable is skipped.
void TFicheImportBase::TerminerImport(const QString& rapport, const QString& titre) {
  AfficherMessageSimple(true, rapport, titre, GenreMessage::Information, BoutonsMessage::Fermer);
  if (FActualisable) FActualisable->Actualiser();
  if (FFermerImport->Checked()) CliquerBouton(BRBFermer);
}
