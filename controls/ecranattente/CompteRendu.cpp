/*
 * Makes the wait screen through CreerFichePatience with a trace and no gauge, shows it, writes the
 * detail and blocks in Terminer until the wait ends.
 */
#include "controls/ecranattente/CompteRendu.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

#include "controls/ecranattente/FichePatience.h"
#include "controls/gestionskin/GestionSkin.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/noyau/DictionnaireExtensions.h"

QString NomApplicationCompteRendu() {
  if (const IPtr<IInformationApplication> information = GetService<IInformationApplication>())
    return information->GetNomApplication();
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void AfficherCompteRenduPatience(const QString& titre, const QString& detail) {
  TBRbsSkinData* skinData = nullptr;
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skinData = gestion->GetSkinDataDefaut();
  std::unique_ptr<TFichePatience> fiche(
      CreerFichePatience(skinData, NomApplicationCompteRendu(), titre, false, false, true, false));
  // Turns null if the screen is destroyed during Terminer; the unique_ptr must then let go of its
  // pointer, or it would delete the screen a second time.
  QPointer<TFichePatience> suivi(fiche.get());
  fiche->show();
  // Paints the window now, before the trace is filled, instead of at the next pass of the event
  // loop.
  fiche->repaint();
  fiche->AjouterTrace(detail + QStringLiteral("\r\n"));
  fiche->Terminer();
  // The screen may have been destroyed while it waited.
  if (!suivi) {
    (void)fiche.release();
    return;
  }
  fiche->hide();
}
