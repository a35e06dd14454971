/*
 * Takes at most one frame per call off the front of a reception buffer and turns it into a
 * TypeTrameInterne. DecoderTrame reads the outer header piece by piece, waits for the announced
 * data, decrypts it when the format asks for it, then hands the zlib data to DecoderTrameClaire.
 * While bytes are missing the read position is put back, so the caller can call again with more
 * data. Once a header proves unusable the whole buffer is emptied, because the start of the next
 * frame can no longer be located.
 */
#include "network/trames/DecodeurTrames.h"

#include <new>
#include <optional>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "platform/compression/CompressionZlib.h"

RESOURCESTRING(CommunicationIp_RS_VersionNonSupportee, "Version %d non supportée");
RESOURCESTRING(CommunicationIp_RS_FormatInconnu, "Format %d inconnu");
RESOURCESTRING(CommunicationIp_RS_TailleErronee, "Taille erronée !");
RESOURCESTRING(CommunicationIp_RS_ExceptionDecodage, "Exception (%s) pendant le décodége de l'ordre");
RESOURCESTRING(CommunicationIp_RS_TrameClaireSurConnexionChiffree, "Trame en clair sur une connexion chiffrée");
RESOURCESTRING(CommunicationIp_RS_DechiffrementImpossible, "Trame chiffrée indéchiffrable");
RESOURCESTRING(CommunicationIp_RS_TrameChiffreeInvalide, "Trame chiffrée invalide");

namespace {

TypeDecodageTrame Resultat(TypeResultatDecodage r, QString raison = {}) {
  TypeDecodageTrame d;
  d.Resultat = r;
  d.Raison = std::move(raison);
  return d;
}

// The clear frame inside a decrypted block.
QByteArray DonneesDuBlocClair(const QByteArray& clair) {
  // The size test comes first because the header bytes are read without further checks. The
  // announced length must match exactly: a block of 106 bytes must announce 100. FormatChiffre is
  // refused here, so encrypted blocks cannot be nested.
  const auto* b = reinterpret_cast<const uint8_t*>(clair.constData());
  if (clair.size() < Trames::TailleEnteteExterne || b[0] != Trames::Version ||
      (b[1] != Trames::FormatClair && b[1] != Trames::FormatClairAncien) ||
      CodageOctets::LireLE<int32_t>(b + 2) != clair.size() - Trames::TailleEnteteExterne)
    throw Exception(ChargerChaine(CommunicationIp_RS_TrameChiffreeInvalide));
  return clair.mid(Trames::TailleEnteteExterne);
}

}  // namespace

TCacheChiffreursTrames::TCacheChiffreursTrames() = default;
TCacheChiffreursTrames::~TCacheChiffreursTrames() = default;

std::shared_ptr<TChiffreurClientServeur> TCacheChiffreursTrames::Partage(const QString& cle) {
  auto it = FChiffreurs.find(cle);
  if (it == FChiffreurs.end()) {
    // Clearing invalidates `it`, which the insert below replaces. A shared_ptr from Partage keeps
    // its cipher alive through this, but a reference from Chiffreur does not.
    if (FChiffreurs.size() >= TailleMax) FChiffreurs.clear();
    it = FChiffreurs.insert(cle, std::make_shared<TChiffreurClientServeur>(cle));
  }
  return *it;
}

TypeTrameInterne DecoderTrameClaire(const QByteArray& donneesCompressees, int64_t tailleMaxDecompressee) {
  return LireTrameInterne(DecompresserZlib(donneesCompressees, tailleMaxDecompressee));
}

TypeDecodageTrame DecoderTrame(TBufferDynamique& buffer, const TypeInfosFlux& reception, int64_t tailleMaxDecompressee,
                               TCacheChiffreursTrames* chiffreurs) {
  buffer.Sauver();
  try {
    uint8_t version = 0, format = 0;
    uint8_t longueur[4];
    if (!buffer.Get(&version, 1)) {
      buffer.Restaurer();
      return Resultat(TypeResultatDecodage::Incomplet);
    }
    // Tested before the other header bytes are asked for, so a bad first byte fails at once
    // instead of waiting as Incomplet.
    if (version != Trames::Version) {
      buffer.Clear();
      return Resultat(TypeResultatDecodage::Erreur,
                      Format(ChargerChaine(CommunicationIp_RS_VersionNonSupportee), {version}));
    }
    if (!buffer.Get(&format, 1)) {
      buffer.Restaurer();
      return Resultat(TypeResultatDecodage::Incomplet);
    }
    if (format > Trames::FormatChiffre) {
      buffer.Clear();
      return Resultat(TypeResultatDecodage::Erreur, Format(ChargerChaine(CommunicationIp_RS_FormatInconnu), {format}));
    }
    if (!buffer.Get(longueur, 4)) {
      buffer.Restaurer();
      return Resultat(TypeResultatDecodage::Incomplet);
    }
    const int32_t taille = CodageOctets::LireLE<int32_t>(longueur);
    // Checked before waiting for the data, or a length above the 209,715,200-byte limit would be
    // reported as Incomplet while the buffer grew. The throw is caught below and becomes Erreur.
    if (taille < 0 || taille > Trames::TailleMaxDonnees)
      throw Exception(ChargerChaine(CommunicationIp_RS_TailleErronee));
    if (buffer.Taille() < taille) {
      buffer.Restaurer();
      return Resultat(TypeResultatDecodage::Incomplet);
    }
    QByteArray donnees(taille, Qt::Uninitialized);
    buffer.Get(donnees.data(), taille);
    // The frame is now consumed: the Rejetee returns below drop only it and leave later frames in
    // the buffer, whereas an Exception empties everything.
    buffer.ReInitSauvegarde();

    const bool chiffre = reception.Mode == TypeModeFlux::Chiffre;
    if (format == Trames::FormatChiffre) {
      if (!chiffre) return Resultat(TypeResultatDecodage::Rejetee);
      // Holds the cipher when no cache is given; it is declared outside the expression so that the
      // reference `chiffreur` stays valid.
      std::optional<TChiffreurClientServeur> propre;
      TChiffreurClientServeur& chiffreur =
          chiffreurs ? chiffreurs->Chiffreur(reception.Cle.Texte()) : propre.emplace(reception.Cle.Texte());
      QByteArray clair;
      if (!chiffreur.TryDechiffrer(donnees, clair))
        return Resultat(TypeResultatDecodage::Rejetee, ChargerChaine(CommunicationIp_RS_DechiffrementImpossible));
      donnees = DonneesDuBlocClair(clair);
    } else if (chiffre) {
      return Resultat(TypeResultatDecodage::Rejetee, ChargerChaine(CommunicationIp_RS_TrameClaireSurConnexionChiffree));
    }
    TypeDecodageTrame d = Resultat(TypeResultatDecodage::Trame);
    d.Trame = DecoderTrameClaire(donnees, tailleMaxDecompressee);
    return d;
  } catch (const std::bad_alloc&) {
    buffer.Clear();
    throw;
  } catch (const Exception& e) {
    buffer.Clear();
    return Resultat(TypeResultatDecodage::Erreur,
                    Format(ChargerChaine(CommunicationIp_RS_ExceptionDecodage), {e.Message()}));
  }
}
