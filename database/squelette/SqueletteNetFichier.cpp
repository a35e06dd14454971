/*
 * Maps a network base file into elements (name, kind, start, length), then copies chosen ones byte
 * for byte. ConstruireSquelette walks the file once: headers, parameters, data items, then
 * commands. CopierElements reuses the recorded offsets, so its source must hold the same bytes as
 * when the skeleton was built. Both leave the source at the position where they found it.
 */
#include "database/squelette/SqueletteNetFichier.h"

#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"

RESOURCESTRING(Squelette_RS_CopieCourte, "Copie incomplète d'un élément du fichier");

namespace {

const QString NomElementParametres = QStringLiteral("PARAMETRES");
const QString NomElementCommandes = QStringLiteral("COMMANDES");

// Keeps a stream's position across a scope.
class TPositionGardeeSquelette {
 public:
  explicit TPositionGardeeSquelette(QIODevice* flux) : FFlux(flux), FPosition(flux->pos()) {}
  // Also runs when an exception leaves the scope, so a failed read still restores the caller's
  // position.
  ~TPositionGardeeSquelette() { FFlux->seek(FPosition); }
  TPositionGardeeSquelette(const TPositionGardeeSquelette&) = delete;
  TPositionGardeeSquelette& operator=(const TPositionGardeeSquelette&) = delete;

 private:
  QIODevice* FFlux;
  qint64 FPosition;
};

// Reads the whole element into memory for the splitter; does nothing without one. The position is
// restored before the size check because ConstruireSquelette derives the next element's start from
// it.
void DecouperElementSquelette(QIODevice* source, TElementSquelette& element, IDecoupeurDonneesBrutes* decoupeur) {
  if (!decoupeur) return;
  const qint64 position = source->pos();
  source->seek(element.Debut());
  const QByteArray octets = source->read(element.Taille());
  source->seek(position);
  if (octets.size() != element.Taille()) throw EReadError(QStringLiteral("Fichier invalide"));
  decoupeur->Decouper(element.Genre(), octets, element.InfosDonneesBrute());
}

[[noreturn]] void LeverCopieCourteSquelette() {
  throw EExceptionEcritureFichier(IPtr<IResultat>(NouvelleErreur(ChargerChaine(Squelette_RS_CopieCourte)).get()));
}

void EcrireBrutSquelette(QIODevice* cible, const QByteArray& octets) {
  // Catches both a partial write and the -1 of a failed one.
  if (cible->write(octets) != octets.size()) LeverCopieCourteSquelette();
}

}  // namespace

int32_t TSqueletteNetFichier::GetNombreElements(const TypeGenresElementSquelette& genres) const {
  // An empty set means no filter, as in CopierElements.
  if (genres.isEmpty()) return int32_t(FElements.size());
  int32_t nombre = 0;
  for (const auto& e : FElements)
    if (genres.contains(e->Genre())) ++nombre;
  return nombre;
}

std::unique_ptr<TSqueletteNetFichier> ConstruireSquelette(QIODevice* source, const TClasseNetDatabaseFormatter& classe,
                                                          IDecoupeurDonneesBrutes* decoupeur) {
  const TPositionGardeeSquelette garde(source);
  auto squelette = std::make_unique<TSqueletteNetFichier>();
  if (decoupeur) squelette->TailleEmpreinte = decoupeur->GetTailleEmpreinte();
  // Declared before `lecteur`, which is built on it, so that it is destroyed after it.
  TObjetPossede<TBinaryFormatter> brut = CreerPossede<TBinaryFormatter>(classe.GetEncodage(), true, source, false);
  // Without a file object, the readers skip every content.
  TObjetPossede<TNetFormatter> lecteur(classe.CreateSurFormatter(brut.get()));
  auto* formatter = dynamic_cast<TNetDatabaseFormatter*>(lecteur.get());
  if (!formatter) throw EReadError(QStringLiteral("Fichier invalide"));
  source->seek(0);
  IPtr<IResultat> erreur;
  formatter->LireEnteteFichier(erreur);
  squelette->EnteteNetFichier = formatter->EnteteFichier();
  squelette->GestionEnteteNetBase = classe.GestionEnteteNetBase();
  squelette->EnteteNetBase = formatter->EnteteBase();
  // The base header counts only if the class manages one, and its size depends on the file's
  // layout.
  const qint64 finEntetes =
      CodageEnteteNet::TailleEnteteFichier +
      (classe.GestionEnteteNetBase()
           ? (CodageEnteteNet::EstDisposition10(formatter->EnteteFichier()) ? CodageEnteteNet::TailleEnteteBaseV10
                                                                            : CodageEnteteNet::TailleEnteteBase)
           : 0);
  {
    // Brings the stream back to where LireEnteteFichier stopped; the parameters' length is
    // computed from that position.
    const TPositionGardeeSquelette retour(source);
    source->seek(0);
    squelette->OctetsEnteteFichier = source->read(CodageEnteteNet::TailleEnteteFichier);
    squelette->OctetsEnteteBase = source->read(finEntetes - CodageEnteteNet::TailleEnteteFichier);
  }
  // Covers what lies between the headers and the current position: with headers ending at 100 and
  // the stream at 340, it starts at 100 and is 240 long.
  auto parametres = std::make_unique<TElementSquelette>(
      NomElementParametres, TypeGenreElementSquelette::GES_ParametresBase, finEntetes, source->pos() - finEntetes);
  DecouperElementSquelette(source, *parametres, decoupeur);
  squelette->AjouterElement(std::move(parametres));
  for (;;) {
    // Taken before NetDonneeSuivante, so that the element includes the item's own header and can
    // be copied as it stands.
    const qint64 debut = source->pos();
    if (!formatter->NetDonneeSuivante()) break;
    TCustomNetDonnee* donnee = nullptr;
    formatter->LireNetDonnee(donnee, erreur);
    auto element = std::make_unique<TElementSquelette>(
        formatter->EnteteDonnee().NomDonnee, TypeGenreElementSquelette::GES_NetDonnee, debut, source->pos() - debut);
    DecouperElementSquelette(source, *element, decoupeur);
    squelette->AjouterElement(std::move(element));
  }
  TElementSquelette* commandes = nullptr;
  for (;;) {
    const qint64 debut = source->pos();
    if (!formatter->CommandeSuivante()) break;
    int32_t taille = 0;
    ExigerLu(formatter->LireInteger(taille));
    // Skips the command's content by its stored length, without decoding it.
    if (!source->seek(source->pos() + taille)) throw EReadError(QStringLiteral("Fichier invalide"));
    const int64_t longueur = source->pos() - debut;
    // All commands share one element: the first creates it and the next ones lengthen it, so
    // commands of 50 and 30 bytes give a single element of 80. The raw pointer stays valid because
    // the skeleton's list holds pointers, not the elements themselves.
    if (!commandes) {
      auto element = std::make_unique<TElementSquelette>(NomElementCommandes, TypeGenreElementSquelette::GES_Commandes,
                                                         debut, longueur);
      commandes = element.get();
      squelette->AjouterElement(std::move(element));
    } else {
      commandes->Allonger(longueur);
    }
  }
  return squelette;
}

// Writes at the target stream's current position: file header, base header, then the elements in
// skeleton order. `exclus` applies to data items only; parameters and commands are filtered by
// kind alone.
void CopierElements(const TSqueletteNetFichier& squelette, QIODevice* source, IBinaryFormatter* cible,
                    const QStringList& exclus, const TypeGenresElementSquelette& genres) {
  const TPositionGardeeSquelette garde(source);
  const auto choisi = [&](TypeGenreElementSquelette genre) { return genres.isEmpty() || genres.contains(genre); };
  QIODevice* sortie = cible->GetFlux();
  if (choisi(TypeGenreElementSquelette::GES_EnteteNetFichier))
    EcrireBrutSquelette(sortie, squelette.OctetsEnteteFichier);
  if (choisi(TypeGenreElementSquelette::GES_EnteteNetBase) && squelette.GestionEnteteNetBase) {
    // The number of data items that will really be written; its test must match the filters of the
    // copy loop below. With 12 items and 2 excluded it is 10, and it is 0 when `genres` leaves
    // data items out.
    int32_t copiees = 0;
    for (int32_t i = 0; i < squelette.GetNombreElements(); ++i) {
      const TElementSquelette* e = squelette.GetElement(i);
      if (e->Genre() == TypeGenreElementSquelette::GES_NetDonnee && choisi(e->Genre()) && !exclus.contains(e->Nom()))
        ++copiees;
    }
    // Works on a copy, so the skeleton can serve again. The first four bytes receive the new count
    // in little-endian order, and the rest of the header is kept.
    QByteArray entete = squelette.OctetsEnteteBase;
    if (entete.size() < 4) LeverCopieCourteSquelette();
    CodageOctets::EcrireLE(reinterpret_cast<uint8_t*>(entete.data()), copiees);
    EcrireBrutSquelette(sortie, entete);
  }
  for (int32_t i = 0; i < squelette.GetNombreElements(); ++i) {
    const TElementSquelette* e = squelette.GetElement(i);
    if (!choisi(e->Genre())) continue;
    if (e->Genre() == TypeGenreElementSquelette::GES_NetDonnee && exclus.contains(e->Nom())) continue;
    if (!source->seek(e->Debut())) LeverCopieCourteSquelette();
    // Copies in pieces of at most 1 MiB, so a large element is never loaded whole: 2.5 MiB takes
    // pieces of 1, 1 and 0.5 when reads are full. An empty read raises, as `reste` would otherwise
    // stop shrinking and the loop would not end.
    for (int64_t reste = e->Taille(); reste > 0;) {
      const QByteArray morceau = source->read(std::min<int64_t>(reste, 1 << 20));
      if (morceau.isEmpty()) LeverCopieCourteSquelette();
      EcrireBrutSquelette(sortie, morceau);
      reste -= morceau.size();
    }
  }
}
