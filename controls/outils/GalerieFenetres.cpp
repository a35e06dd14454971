/*
 * Builds a sample rounded window and a sample frame out of two thin subclasses, whose content
 * comes from free functions registered under their class names. Both entry points register what
 * they need and then go through Fabriquer. The window's builder makes a frame with Fabriquer in
 * its turn, so both names have to be registered before the window is created. Colours and pictures
 * taken from the skin are applied in OnPostInitSkinData hooks, not while building.
 */
#include "controls/outils/GalerieFenetres.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/cadres/Cadre.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/fiches/FormArrondie.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/images/RessourcesImages.h"
#include "controls/panneaux/SkinPanel.h"

namespace {

class TCadreGalerie : public TBRSkinFrame {
 public:
  static constexpr const char* NomClasseGalerie = "TCadreGalerie";
  using TBRSkinFrame::TBRSkinFrame;
  const char* ClassName() const override { return NomClasseGalerie; }
};

class TFicheGalerie : public TBRSkinFormArrondie {
 public:
  // One constant is both the registration key and the result of ClassName(), so the two cannot
  // differ.
  static constexpr const char* NomClasseGalerie = "TFicheGalerie";
  using TBRSkinFormArrondie::TBRSkinFormArrondie;
  const char* ClassName() const override { return NomClasseGalerie; }
};

// The frame: a secondary section title over two lines of text.
void ConstruireCadre(QWidget* cible) {
  // The cast is unchecked, so this builder may be registered only under the name of TCadreGalerie.
  auto* cadre = static_cast<TCadreGalerie*>(cible);
  auto* colonne = new QVBoxLayout(cadre);
  colonne->setContentsMargins(6, 6, 6, 6);
  auto* titre = new TBRSkinPanelTitre(cadre);
  titre->SetTypeTitre(TT_Secondaire);
  titre->SetCaption(QStringLiteral("Cadre skinné (titre secondaire)"));
  titre->setMinimumHeight(22);
  colonne->addWidget(titre);
  colonne->addWidget(new QLabel(QStringLiteral("Un écran intégré, sur la teinte légère\nde son skin."), cadre));
  colonne->addStretch();
  // A shade of its own, to stand out from the window.
  cadre->OnPostInitSkinData = [cadre](TBRbsSkinData* skin) { cadre->SetColor(skin->SkinJeuxCouleurs().CouleurLegere); };
}

void ConstruireFiche(QWidget* cible) {
  auto* fiche = static_cast<TFicheGalerie*>(cible);
  fiche->resize(440, 330);
  fiche->SetCaption(QStringLiteral("Fiche arrondie skinnée"));
  const TGraphique portrait = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("PortraitSilhouette"));
  fiche->SetImage(&portrait);
  fiche->SetAide(true);
  fiche->SetConfiguration(true);
  fiche->SetMaximiser(true);
  // "Photo" is the key by which the skin hook below finds this button again, so both strings must
  // stay equal.
  fiche->AjouterBoutonTitre(-1, QStringLiteral("Photo"));
  // The custom button's picture is the skin's glyph, in the skin's colours.
  fiche->OnPostInitSkinData = [fiche](TBRbsSkinData* skin) {
    // A skin without this picture gives null, and the button is then left as it is.
    if (TGraphique* photo = skin->GetImageParNom(QStringLiteral("PhotoPourBandeauTitre")))
      fiche->GetBoutonPersoTitre(QStringLiteral("Photo"))->SetImage(photo);
  };
  fiche->PanelTitre()->SetHintBoutonAide(QStringLiteral("Afficher la fiche d'aide de cette fenêtre"));
  fiche->SetResizeable(true);

  auto* colonne = new QVBoxLayout(fiche);
  colonne->setContentsMargins(2, 2, 2, 2);
  auto* panneau = new TBRSkinPanel(fiche);
  panneau->SetCaption(QStringLiteral("Panneau skinné"));
  panneau->setMinimumHeight(60);
  // Its paint hook outlines it.
  panneau->OnPaint = [panneau](QObject*) {
    QPainter peintre(panneau);
    peintre.setPen(QColor(120, 120, 120));
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's size. For a panel
    // 400 wide, the reduced width of 399 puts the right edge on column 399, the last visible one.
    peintre.drawRect(panneau->rect().adjusted(0, 0, -1, -1));
  };
  colonne->addWidget(panneau);
  colonne->addWidget(Fabriquer<TCadreGalerie>(fiche));
}

}  // namespace

QWidget* MontrerFicheArrondieGalerie(int x, int y) {
  EnregistrerConstructeur(QLatin1String(TCadreGalerie::NomClasseGalerie), ConstruireCadre);
  EnregistrerConstructeur(QLatin1String(TFicheGalerie::NomClasseGalerie), ConstruireFiche);
  TFicheGalerie* fiche = Fabriquer<TFicheGalerie>();
  // Without a skin manager the window is still shown, but receives no skin data.
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) fiche->SetBRSkinData(gestion->GetSkinData(0));
  fiche->move(x, y);
  fiche->show();
  // The help button's balloon, after the hint pause.
  QTimer::singleShot(100, fiche, [fiche] {
    // The window is also the timer's context object, so deleting it within the 100 ms cancels this
    // call.
    TBRCustomPanelTitre* bandeau = fiche->PanelTitre();
    // The centre of the button is passed as if the mouse were there, so no real pointer is needed.
    // A band without a help button is skipped.
    if (TBRFlatBoutonImage* aide = bandeau->BoutonStandard(btAide)) bandeau->SuivreSouris(aide->geometry().center());
  });
  return fiche;
}

QWidget* CreerCadreGalerie(QWidget* parent) {
  // Registered here too, since the frame can be asked for without the window having been made
  // first.
  EnregistrerConstructeur(QLatin1String(TCadreGalerie::NomClasseGalerie), ConstruireCadre);
  return Fabriquer<TCadreGalerie>(parent);
}
