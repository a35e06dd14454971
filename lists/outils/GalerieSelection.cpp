/*
 * Opens the selection dialog on five LDAP classes, with a small content class that decides each
 * row's initial check. The dialog is a separate window, so its title is added to the gallery by
 * another function. The skin, options and annex are set first, then the list is filled, sized and
 * shown.
 */
#include "lists/outils/GalerieSelection.h"

#include <QLabel>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/skin/BRbsSkinData.h"
#include "lists/listeselec/BRSelec.h"

namespace {

// LDAP object classes: "top" checked by default, "person" grey, the others unchecked.
class TContenuClasses : public TContenuSelecStrings {
 public:
  using TContenuSelecStrings::TContenuSelecStrings;
  // Rows are known by index only, so these numbers follow the order of the list in
  // AfficherGalerieSelection: 2 is "person", 4 is "top". Reordering that list means changing them
  // here.
  uint8_t EtatParDefaut(TListeSelec*, int32_t item) override {
    if (item == 4) return ecCoche;
    return item == 2 ? ecGrise : ecDecoche;
  }
  void GetTitreColonne(TListeSelec*, int32_t, QString& texte) override { texte = QStringLiteral("Classe d'objets"); }
};

}  // namespace

void AjouterTitreGalerieSelection(QWidget* fenetre, QPoint titre) {
  auto* label = new QLabel(
      QStringLiteral("<b>Dialogue de sélection</b> : liste à cocher, coches à trois états, panneau de tri, annexe "
                     "sous la liste"), fenetre);
  label->move(titre);
}

void AfficherGalerieSelection(QPoint position) {
  // Static, since the content object receives a pointer to this list and the dialog stays open
  // after the function returns.
  static const QStringList classes{"inetOrgPerson", "organizationalPerson", "person", "posixAccount", "top"};
  static TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  auto* dialogue = TBRSelec::CreateAvecSkin(QStringLiteral("Classes LDAP"), QRect());
  dialogue->SetBRSkinData(&skin);
  dialogue->OptionsFenetre = ofsResterOuvert | ofsRedimensionnable;
  dialogue->SetResizeable(true);
  // The annex under the list: the schema the classes come from.
  auto* schema = new QLabel(QStringLiteral("Schéma : core, cosine, inetorgperson, nis"));
  schema->resize(schema->sizeHint().width(), 18);
  // The bottom margin is 18 + 3 = 21 pixels.
  dialogue->MargeBas = schema->height() + 3;
  dialogue->DefinirControleAnnexe(schema, 2);
  auto* contenu = new TContenuClasses(&classes);
  dialogue->ListeSelec()->Initialiser(contenu, int32_t(classes.size()), {0}, AvecColonneCoche | TitresEnGras, 260);
  dialogue->ListeSelec()->DefinirTris({QStringLiteral("Nom"), QStringLiteral("Schéma")}, 0, {});
  dialogue->ListeSelec()->Dimensionner(0, false);
  dialogue->move(position);
  dialogue->show();
  // Row 3 is "posixAccount", unchecked by default.
  dialogue->ListeSelec()->BasculerItem(3, true);
}
