/*
 * Starts and stops the skin services as one unit, held in a single function-local object whose
 * Demarre flag makes a repeated start or stop do nothing. The picture cache and the skin manager
 * are also published as services, so stopping withdraws each registration as well as the pointer
 * kept here.
 */
#include "controls/gestionskin/DemarrageSkin.h"

#include <QGuiApplication>

#include "controls/cache/GestionCacheImages.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/hints/GestionnaireHints.h"
#include "controls/images/TraitementImage.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

struct TServicesSkin {
  IPtr<TGestionCacheImages> Cache;
  IPtr<TGestionSkinKV> Skin;
  std::unique_ptr<THintManager> Hints;
  bool Demarre = false;
};

TServicesSkin& Services() {
  static TServicesSkin services;
  return services;
}

// An unknown name falls back to the Souris scheme, so the start goes on.
const TJeuxCouleurs& JeuNomme(const char* nom) {
  for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis())
    if (jeu.Nom == QLatin1String(nom)) return jeu;
  return JeuCouleursSouris();
}

}  // namespace

void DemarrerSkinControleur() {
  TServicesSkin& s = Services();
  if (s.Demarre || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  s.Demarre = true;
  s.Cache = Creer<TGestionCacheImages>();
  s.Cache->AjouterTraitement(QStringLiteral("TBRPngImage-#CoursCumulable"),
                             std::make_unique<TTraitementImageEcriture>(
                                 TClasseGraphique::Png, QStringLiteral("CarreBlanc16"),
                                 DemarrageSkin_RS_LettreCoursCumulable, QStringLiteral("Arial"), 9, clBlack, fsBold));
  // The treatment is already in the cache when other code can first look the service up.
  AjouterService<IGestionCacheImages>(s.Cache.get());
  ChargerCurseursNommes();
  s.Skin = CreerGestionSkinKV(QString::fromLatin1(NomFichierSkinKV), nullptr);
  // CreerGestionSkinKV has made kinds 0 and 1 by now; SetJeuxCouleursFenetre throws for a kind
  // outside the list.
  s.Skin->SetJeuxCouleursFenetre(0, JeuNomme("Banquise"));
  s.Skin->SetJeuxCouleursFenetre(1, JeuNomme("Souris"));
  s.Hints = std::make_unique<THintManager>();
  s.Hints->SetDefautTypeHint(&TBRHintBulle::staticMetaObject);
  s.Hints->Installer();
}

THintManager* GestionnaireHintsControleur() { return Services().Hints.get(); }

void ArreterSkinControleur() {
  TServicesSkin& s = Services();
  if (!s.Demarre) return;
  s.Demarre = false;
  s.Hints.reset();
  // The registration goes before the pointer, so no new lookup finds a manager being released.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  s.Skin = nullptr;
  OublierCurseursEcran();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  s.Cache = nullptr;
}
