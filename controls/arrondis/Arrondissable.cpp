/*
 * Keeps the radius, corners and outline of a rounded widget and applies them when it paints. The
 * setters store a value, raise FMAJRegion and ask for a repaint; AppliquerArrondis then rebuilds
 * the region and clears the flag. Radius and corners also travel down the widget tree to the
 * followers, under a TEnConstruction mark that keeps them attached.
 */
#include "controls/arrondis/Arrondissable.h"

#include <QPainter>

#include "controls/couleurs/JeuxCouleurs.h"

namespace {

constexpr const char* ProprieteEnConstructionArrondi = "kvEnConstruction";

IArrondissable* ArrondissableDe(QWidget* controle) { return dynamic_cast<IArrondissable*>(controle); }

}  // namespace

// The mark is a counter held in a dynamic property of the widget, so scopes can nest: the widget
// counts as under construction until the outermost one ends.
TEnConstruction::TEnConstruction(QWidget* controle) : FControle(controle) {
  if (controle)
    controle->setProperty(ProprieteEnConstructionArrondi,
                          controle->property(ProprieteEnConstructionArrondi).toInt() + 1);
}

TEnConstruction::~TEnConstruction() {
  // The QPointer is null if the widget was destroyed during the scope.
  if (FControle)
    FControle->setProperty(ProprieteEnConstructionArrondi,
                           FControle->property(ProprieteEnConstructionArrondi).toInt() - 1);
}

bool TEnConstruction::EstEnConstruction(const QWidget* controle) {
  return controle && controle->property(ProprieteEnConstructionArrondi).toInt() > 0;
}

HRESULT TImplementeArrondissable::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IArrondissable::IID || iid == IInterface::IID) {
    *obj = static_cast<IArrondissable*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TImplementeArrondissable::ReglerConteneur(QWidget& controle, bool bordure) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  controle.setFont(police);
  QPalette palette = controle.palette();
  palette.setColor(QPalette::WindowText, CouleurQt(clBlack));
  controle.setPalette(palette);
  // Values come before the Parent flags: a setter can clear its flag, and raising the flag
  // afterwards replaces the value with that of the nearest rounded ancestor.
  SetRayonCourbure(8);
  SetCoinsArrondis(CoinsArrondisParDefaut);
  SetParentRayonCourbure(true);
  SetParentCoinsArrondis(true);
  SetBordure(bordure);
  SetLargeurBordure(1);
  const TColor gris = JeuCouleursSouris().CouleurMoyen1;
  GetCouleurBordure()->SetCouleurActive(gris);
  GetCouleurBordure()->SetCouleurInactive(gris);
  SetMAJRegion(true);
}

TBRCustomArrondi::TBRCustomArrondi(QWidget* controle) : FParent(controle), FCouleurBordure(controle) {
  const TColor gris = JeuCouleursSouris().CouleurMoyen1;
  FCouleurBordure.SetCouleurActive(gris);
  FCouleurBordure.SetCouleurInactive(gris);
}

QRegion TBRCustomArrondi::CalculerRegion(const QRect& rectangle, TCoinsArrondis coins, int rayon) {
  return TRegionArrondi::CalculerRegion(rectangle, coins, rayon);
}

QRegion TBRCustomArrondi::Contour(const QRegion& region, int largeur) {
  if (largeur <= 0) return {};
  // A pixel survives the erosion only if its neighbours at `largeur` pixels left, right, above and
  // below are all in the region. A 10 x 10 square with largeur 1 keeps 8 x 8 inside, so the
  // outline has 36 pixels.
  const QRegion erodee = region.translated(largeur, 0) & region.translated(-largeur, 0) &
                         region.translated(0, largeur) & region.translated(0, -largeur);
  return region - erodee;
}

IArrondissable* TBRCustomArrondi::AncetreArrondi(const QWidget* controle) {
  // The search starts at the parent, so a control is never its own ancestor.
  for (QWidget* parent = controle ? controle->parentWidget() : nullptr; parent; parent = parent->parentWidget())
    if (IArrondissable* a = ArrondissableDe(parent)) return a;
  return nullptr;
}

template <class Action>
void TBRCustomArrondi::TransmettreAuxSuivants(QWidget* controle, Action action) {
  if (!controle) return;
  const QList<QWidget*> enfants = controle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Weak pointers, because an action on one child may destroy another one in the list.
  for (const QPointer<QWidget> enfant : enfants) {
    if (!enfant) continue;
    if (IArrondissable* a = ArrondissableDe(enfant)) {
      // What a follower receives is not its own choice: it keeps following.
      TEnConstruction transmission(enfant);
      action(*a);
    } else {
      // Plain widgets are crossed to reach rounded ones below them. The descent stops at a rounded
      // child, whose own setter passes the value on; one that does not follow thus shields its
      // descendants.
      TransmettreAuxSuivants(enfant, action);
    }
  }
}

void TBRCustomArrondi::SetRayonCourbure(int rayon) {
  // An equal radius leaves before the detachment below, so the control goes on following.
  if (rayon == FRayonCourbure) return;
  if (FParentRayonCourbure && !TEnConstruction::EstEnConstruction(FParent)) FParentRayonCourbure = false;
  FRayonCourbure = rayon;
  TransmettreAuxSuivants(FParent, [rayon](IArrondissable& a) {
    if (a.GetParentRayonCourbure()) a.SetRayonCourbure(rayon);
  });
  FMAJRegion = true;
  Invalider();
}

void TBRCustomArrondi::SetParentRayonCourbure(bool valeur) {
  FParentRayonCourbure = valeur;
  if (!valeur || TEnConstruction::EstEnConstruction(FParent)) return;
  if (IArrondissable* ancetre = AncetreArrondi(FParent)) {
    // Written straight to the field: SetRayonCourbure would clear the flag just raised.
    FRayonCourbure = ancetre->GetRayonCourbure();
    FMAJRegion = true;
    Invalider();
  }
}

void TBRCustomArrondi::SetCoinsArrondis(TCoinsArrondis coins) {
  if (coins == FCoinsArrondis) return;
  if (FParentCoinsArrondis && !TEnConstruction::EstEnConstruction(FParent)) {
    IArrondissable* ancetre = AncetreArrondi(FParent);
    // Without a rounded ancestor there is nothing to differ from, and the flag stays set.
    if (ancetre && ancetre->GetCoinsArrondis() != coins) FParentCoinsArrondis = false;
  }
  FCoinsArrondis = coins;
  TransmettreAuxSuivants(FParent, [coins](IArrondissable& a) {
    if (a.GetParentCoinsArrondis()) a.SetCoinsArrondis(coins);
  });
  FMAJRegion = true;
  Invalider();
}

void TBRCustomArrondi::SetParentCoinsArrondis(bool valeur) {
  FParentCoinsArrondis = valeur;
  if (!valeur || TEnConstruction::EstEnConstruction(FParent)) return;
  if (IArrondissable* ancetre = AncetreArrondi(FParent)) {
    FCoinsArrondis = ancetre->GetCoinsArrondis();
    FMAJRegion = true;
    Invalider();
  }
}

void TBRCustomArrondi::SetBordure(bool valeur) {
  if (valeur == FBordure) return;
  FBordure = valeur;
  FMAJRegion = true;
  Invalider();
}

void TBRCustomArrondi::SetLargeurBordure(uint32_t largeur) {
  if (largeur == FLargeurBordure) return;
  FLargeurBordure = largeur;
  FMAJRegion = true;
  Invalider();
}

void TBRCustomArrondi::Invalider() {
  if (FParent) FParent->update();
}

void TBRCustomArrondi::Encadrer(QPainter* peintre, const QRegion& region, bool peindre) {
  const QColor couleur = CouleurQt(FCouleurBordure.GetCouleur(FParent->isEnabled()));
  const QRegion contour = Contour(region, int(FLargeurBordure));
  if (peintre) {
    peintre->save();
    // Filling the bounding rectangle under this clip colours the ring alone.
    peintre->setClipRegion(contour);
    peintre->fillRect(contour.boundingRect(), couleur);
    peintre->restore();
  } else if (peindre) {
    QPainter propre(FParent);
    propre.setClipRegion(contour);
    propre.fillRect(contour.boundingRect(), couleur);
  }
}

void TBRCustomArrondi::AppliquerArrondis(bool pourContour, QPainter* peintre, QRegion& region, const QRect& rectangle,
                                         bool peindre) {
  // FWindowRgn is true while setMask runs, so a call that comes back in through it stops here.
  if (FWindowRgn || !FParent) return;
  const bool avecBordure = FBordure && FLargeurBordure > 0;
  if (pourContour) {
    if (FMAJRegion) {
      region = CalculerRegion(rectangle, FCoinsArrondis, FRayonCourbure);
      FWindowRgn = true;
      FParent->setMask(region);
      FWindowRgn = false;
      FMAJRegion = false;
      Invalider();
    }
    // The outline is taken from the mask, since `region` is refilled only when the flag was up.
    if (avecBordure) Encadrer(peintre, FParent->mask(), peindre);
  } else if (avecBordure) {
    if (FMAJRegion) {
      region = CalculerRegion(rectangle, FCoinsArrondis, FRayonCourbure);
      FMAJRegion = false;
    }
    // When nothing changed, `region` is used as received, so the caller must keep it from one
    // paint to the next.
    Encadrer(peintre, region, peindre);
  }
}
