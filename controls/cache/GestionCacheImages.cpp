/*
 * GetImage searches FImages by key and, on a miss, makes the picture with the matching treatment
 * or loads it from the resources, then stores it. The cache registers a small listener that
 * empties it around a language change and points back to it without owning it. The destructor
 * therefore has to cut both links, the registration and the pointer.
 */
#include "controls/cache/GestionCacheImages.h"

#include "controls/images/RessourcesImages.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "platform/traduction/ChangementDeLangue.h"

// Empties the cache before and after every change of language.
class TNotifiableGestionCacheImages : public TImplemente<TObjetInterfacable, INotifiableChangementDeLangue> {
 public:
  explicit TNotifiableGestionCacheImages(TGestionCacheImages* cache) : TImplemente(true), FCache(cache) {}
  bool AvantChangementDeLangue(TypeModule) override {
    if (FCache) FCache->Vider();
    return true;
  }
  void ApresChangementDeLangue(TypeModule) override {
    // Emptied a second time because a picture requested between the two calls may have been stored
    // before the change took effect.
    if (FCache) FCache->Vider();
  }
  void Detacher() { FCache = nullptr; }

 private:
  TGestionCacheImages* FCache;  // not owned; cleared when the cache goes
};

namespace {
TClasseGraphique ClasseOuPng(std::optional<TClasseGraphique> classe) { return classe.value_or(TClasseGraphique::Png); }
}  // namespace

TGestionCacheImages::TGestionCacheImages()
    : TImplemente(true), FNotifiable(Creer<TNotifiableGestionCacheImages>(this)) {
  TChangementDeLangue::EnregistrerNotifiable(FNotifiable.get());
}

TGestionCacheImages::~TGestionCacheImages() {
  // Once unregistered, the listener could still be held by someone else; Detacher clears its
  // pointer so that it cannot call Vider on a destroyed cache.
  TChangementDeLangue::DesenregistrerNotifiable(FNotifiable.get());
  FNotifiable->Detacher();
}

void TGestionCacheImages::CalculerCle(const QString& nomRessource, std::optional<TClasseGraphique> classe,
                                      QString& cle) {
  cle = CleImage(ClasseOuPng(classe), nomRessource);
}

// Compares entry by entry; the index holds only until FImages changes, and -1 means absent.
int TGestionCacheImages::IndexImage(const QString& cle) const {
  for (std::size_t i = 0; i < FImages.size(); ++i)
    if (FImages[i].first.compare(cle, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

TGraphique TGestionCacheImages::GetImage(std::optional<TClasseGraphique> classe, const QString& nomRessource,
                                         bool copie) {
  const TClasseGraphique c = ClasseOuPng(classe);
  QString cle;
  CalculerCle(nomRessource, c, cle);
  const int index = IndexImage(cle);
  TGraphique image(c);
  if (index >= 0) {
    image = FImages[std::size_t(index)].second;
  } else {
    const TTraitementImage* traitement = nullptr;
    // The first treatment registered under a key wins, since AjouterTraitement appends without
    // looking for duplicates. One added after its picture was cached takes effect only when that
    // entry is dropped.
    for (const auto& [cleTraitement, t] : FTraitements)
      if (cleTraitement.compare(cle, Qt::CaseInsensitive) == 0) {
        traitement = t.get();
        break;
      }
    image = traitement ? traitement->Traitement() : ChargerGraphiqueRessource(c, nomRessource);
    FImages.emplace_back(cle, image);
  }
  if (!copie) return image;
  TGraphique detachee(c);
  detachee.Assign(image.Copie());
  return detachee;
}

void TGestionCacheImages::AjouterTraitement(const QString& cle, std::unique_ptr<TTraitementImage> traitement) {
  if (traitement) FTraitements.emplace_back(cle, std::move(traitement));
}

void TGestionCacheImages::ViderVariantesDaltonien() {
  const QStringList& variantes = VariantesDaltonien();
  // Runs backwards so that erasing does not disturb the entries still to visit: erasing index 3 of
  // 5 moves entry 4 to 3, and the loop goes on to 2.
  for (int i = int(FImages.size()) - 1; i >= 0; --i)
    if (variantes.contains(FImages[std::size_t(i)].first, Qt::CaseInsensitive)) FImages.erase(FImages.begin() + i);
}

// The treatments stay, so treated pictures are rebuilt by them on the next request.
void TGestionCacheImages::Vider() { FImages.clear(); }

IPtr<IGestionCacheImages> GetGestionCacheImages() { return GetService<IGestionCacheImages>(); }

TGraphique ChargerImageCache(const QString& nomRessource, std::optional<TClasseGraphique> classe, bool copie) {
  const TClasseGraphique c = ClasseOuPng(classe);
  if (const IPtr<IGestionCacheImages> cache = GetGestionCacheImages()) return cache->GetImage(c, nomRessource, copie);
  return ChargerGraphiqueRessource(c, nomRessource);
}
