#pragma once
// The process-wide picture cache, registered under IGestionCacheImages.
//
// Pictures are kept under "<class name>-#<resource name>" (no class counts
// as TBRPngImage), loaded from the resources or built by the treatment
// registered under the key, on first request. Keys compare without regard
// to case. The cache hands out implicitly shared pictures: without a copy,
// the caller's picture shares the cached image (changing it detaches it,
// the cache keeps its own); emptying the cache never takes a picture away
// from whoever holds one. With a copy, the picture is detached at once.
//
// A language change empties the cache (pictures may carry translated text);
// the cache never refuses one. Main thread only.

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "controls/images/Graphique.h"
#include "controls/images/TraitementImage.h"
#include "foundation/noyau/ObjetInterfacable.h"

struct IGestionCacheImages : IInterface {
  static constexpr TGUID IID = "{61D38BE1-8361-4210-A72C-F5B20F6DD396}"_guid;
  using Parent = IInterface;
  virtual TGraphique GetImage(std::optional<TClasseGraphique> classe, const QString& nomRessource, bool copie) = 0;
  // Appended; the cache owns the treatment.
  virtual void AjouterTraitement(const QString& cle, std::unique_ptr<TTraitementImage> traitement) = 0;
  virtual void CalculerCle(const QString& nomRessource, std::optional<TClasseGraphique> classe, QString& cle) = 0;
  // Drops the pictures that have a registered colour-blind variant, so that they are loaded again.
  virtual void ViderVariantesDaltonien() = 0;

 protected:
  ~IGestionCacheImages() = default;
};

class TNotifiableGestionCacheImages;

class TGestionCacheImages : public TImplemente<TObjetInterfacable, IGestionCacheImages> {
 public:
  static constexpr const char* NomClasse = "TGestionCacheImages";

  TGestionCacheImages();
  ~TGestionCacheImages() override;
  virtual const char* ClassName() const { return NomClasse; }

  TGraphique GetImage(std::optional<TClasseGraphique> classe, const QString& nomRessource, bool copie) override;
  void AjouterTraitement(const QString& cle, std::unique_ptr<TTraitementImage> traitement) override;
  void CalculerCle(const QString& nomRessource, std::optional<TClasseGraphique> classe, QString& cle) override;
  void ViderVariantesDaltonien() override;

  void Vider();
  int NombreImages() const { return int(FImages.size()); }

 private:
  int IndexImage(const QString& cle) const;

  std::vector<std::pair<QString, TGraphique>> FImages;
  std::vector<std::pair<QString, std::unique_ptr<TTraitementImage>>> FTraitements;
  IPtr<TNotifiableGestionCacheImages> FNotifiable;
};

// The registered cache, or null.
IPtr<IGestionCacheImages> GetGestionCacheImages();
// A picture through the registered cache; without one, loaded from the
// resources uncached (treatments then do not apply).
TGraphique ChargerImageCache(const QString& nomRessource, std::optional<TClasseGraphique> classe = std::nullopt,
                             bool copie = false);
