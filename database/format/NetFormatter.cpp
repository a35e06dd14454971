/*
 * Reads and writes the layout of a base file: a fixed file header, a base header when the class
 * uses one, a PARAM block, then DATA sections and appended CMD records. Each of these blocks
 * carries a 32-bit size, patched in after its content is written and checked against the stream
 * position after reading. A reader takes the header first, then alternates NetDonneeSuivante with
 * LireNetDonnee, then CommandeSuivante with LireCommande. Damage to the structure is thrown, while
 * the failure of one datum or of the parameters comes back in the error result so that the rest
 * can go on.
 */
#include "database/format/NetFormatter.h"

#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"

RESOURCESTRING(NetFormatter_RS_FichierInvalide, "Fichier invalide");
RESOURCESTRING(NetFormatter_RS_ErreurEntete, "LireEnteteFichier %s : Erreur chargement");
RESOURCESTRING(NetFormatter_RS_NombreTables, "Nombre de tables lues inférieur au nombre de tables écrites");
RESOURCESTRING(NetFormatter_RS_DonneeInconnue,
               "La netdonnee %s est écrite dans le fichier mais n'est plus connue (peut-être normal)");
RESOURCESTRING(NetFormatter_RS_TailleDonnee, "Différence de taille écrite et lue de la netdonnee %s");
RESOURCESTRING(NetFormatter_RS_ErreurCommande, "LireCommande %s : Erreur chargement");

namespace {

// These strings are stored in the files and compared exactly, so changing one makes existing files
// unreadable.
const QString MarqueParametres = QStringLiteral("PARAM");
const QString MarqueDonnee = QStringLiteral("DATA");
const QString MarqueCommande = QStringLiteral("CMD");

// Declared noreturn because callers rely on it: the code after a call assumes the failed case is
// gone. The detail may be null.
[[noreturn]] void LeverLectureStreamNet(const QString& texte, IResultat* detail = nullptr) {
  IPtr<IErreur> erreur = NouvelleErreur(texte);
  if (detail) erreur->AjouterResultat(detail);
  throw EExceptionLectureStream(IPtr<IResultat>(erreur.get()));
}

IPtr<IResultat> ResultatTexteNet(const QString& texte) { return IPtr<IResultat>(NouvelleErreur(texte).get()); }

}  // namespace

// --- Headers ---------------------------------------------------------------------

namespace CodageEnteteNet {

// Fields go to explicit little-endian offsets rather than as a copy of the structure, so compiler
// padding has no effect on the file. The name has its length at byte 4 and its characters from
// byte 5, which leaves 255 bytes before the version numbers at 260. The buffer is zeroed first so
// that bytes no field covers are the same in every file.
void Coder(const TypeEnteteNetFichier& e, uint8_t* o) {
  std::memset(o, 0, TailleEnteteFichier);
  CodageOctets::EcrireLE(o, e.Signature);
  o[2] = e.VersionFichier;
  o[3] = e.SousVersionFichier;
  const TypeNetVersion& v = e.VersionBase;
  o[4] = v.NomApplication.FLongueur;
  std::memcpy(o + 5, v.NomApplication.FCaracteres.data(), v.NomApplication.FCaracteres.size());
  CodageOctets::EcrireLE(o + 260, v.NoVersion);
  CodageOctets::EcrireLE(o + 264, v.NoSousVersion);
  CodageOctets::EcrireLE(o + 268, v.NoRelease);
  CodageOctets::EcrireLE(o + 272, v.NoSousRelease);
}

TypeEnteteNetFichier DecoderFichier(const uint8_t* o) {
  TypeEnteteNetFichier e;
  e.Signature = CodageOctets::LireLE<uint16_t>(o);
  e.VersionFichier = o[2];
  e.SousVersionFichier = o[3];
  TypeNetVersion& v = e.VersionBase;
  v.NomApplication.FLongueur = o[4];
  std::memcpy(v.NomApplication.FCaracteres.data(), o + 5, v.NomApplication.FCaracteres.size());
  v.NoVersion = CodageOctets::LireLE<uint32_t>(o + 260);
  v.NoSousVersion = CodageOctets::LireLE<uint32_t>(o + 264);
  v.NoRelease = CodageOctets::LireLE<uint32_t>(o + 268);
  v.NoSousRelease = CodageOctets::LireLE<uint32_t>(o + 272);
  return e;
}

void Coder(const TypeEnteteNetBase& e, uint8_t* o) {
  std::memset(o, 0, TailleEnteteBase);
  CodageOctets::EcrireLE(o, e.NombreNetDonnees);
  o[4] = e.IdentifiantBase.FLongueur;
  std::memcpy(o + 5, e.IdentifiantBase.FCaracteres.data(), e.IdentifiantBase.FCaracteres.size());
  // A 38-character identifier starting at byte 5 ends at byte 42, so this byte is filler.
  o[43] = 0;
}

TypeEnteteNetBase DecoderBase(const uint8_t* o) {
  TypeEnteteNetBase e;
  e.NombreNetDonnees = CodageOctets::LireLE<int32_t>(o);
  // The length byte can claim up to 255, more than the identifier's array holds. It is refused
  // before being stored, since the text is later taken from that length.
  if (o[4] > e.IdentifiantBase.FCaracteres.size()) throw EReadError(ChargerChaine(NetFormatter_RS_FichierInvalide));
  e.IdentifiantBase.FLongueur = o[4];
  std::memcpy(e.IdentifiantBase.FCaracteres.data(), o + 5, e.IdentifiantBase.FCaracteres.size());
  return e;
}

}  // namespace CodageEnteteNet

// --- Formatter classes -----------------------------------------------------------

TNetFormatter* TClasseNetFormatter::CreateSurFichier(IFichierNetBase* fichier) const {
  // The file object must already hold an open file, as the pointer is used without a test. The
  // encoding is also set on the file's own formatter, so it and the new one agree on how strings
  // are coded.
  TFichierReseau* ouvert = fichier->GetFichierReseau();
  TBinaryFormatter* formatter = ouvert->Formatter();
  formatter->SetEncoding(GetEncodage());
  return CreerFormatter(ouvert->Flux(), GetEncodage(), fichier);
}

// With no file object there is no base either: the header reader skips the parameters, and a datum
// read this way is reported as unknown.
TNetFormatter* TClasseNetFormatter::CreateSurFormatter(IBinaryFormatter* formatter) const {
  return CreerFormatter(formatter->GetFlux(), formatter->GetEncoding(), nullptr);
}

TNetFormatter::TNetFormatter(const TClasseNetFormatter* classe, IFichierNetBase* fichier, QIODevice* flux,
                             const TEncodage* encodage)
    : TImplemente(encodage, true, flux, false), FClasse(classe), FFichier(fichier) {}

const TClasseNetDatabaseFormatter& TClasseNetDatabaseFormatter::Instance() {
  static const TClasseNetDatabaseFormatter classe;
  return classe;
}

// Used both to write and to read commands, whereas data are serialised with TFSComplet; the two
// directions must keep the same format.
TypeClasseFormatSerialisation TClasseNetDatabaseFormatter::GetFormatCommandes() const {
  return TFSFichierCommandes::Classe();
}

TNetFormatter* TClasseNetDatabaseFormatter::CreerFormatter(QIODevice* flux, const TEncodage* encodage,
                                                           IFichierNetBase* fichier) const {
  return Creer<TNetDatabaseFormatter>(this, fichier, flux, encodage);
}

// --- TNetDatabaseFormatter ---------------------------------------------------------

TNetDatabaseFormatter::TNetDatabaseFormatter(const TClasseNetDatabaseFormatter* classe, IFichierNetBase* fichier,
                                             QIODevice* flux, const TEncodage* encodage)
    : TNetFormatter(classe, fichier, flux, encodage), FClasseBase(classe) {}

QString TNetDatabaseFormatter::NomFichier() const { return Fichier() ? Fichier()->GetNomFichier() : QString(); }

int64_t TNetDatabaseFormatter::LireTaille() {
  int32_t taille = 0;
  ExigerLu(LireLongInt(taille));
  // Bounds the size by what the stream still holds, so later seeks stay inside the file. With 100
  // bytes left, 100 is accepted (the block ends the file) while 101 and -1 are refused.
  if (taille < 0 || taille > LimitesFlux::OctetsRestants(GetFlux()))
    throw EReadError(ChargerChaine(NetFormatter_RS_FichierInvalide));
  return taille;
}

// Writes a zero size, then the content, then returns to fill in the real size, so the stream must
// be seekable. If the size field starts at 200 and the content takes 30 bytes, the end is 234 and
// the size is 234 - 200 - 4 = 30. The stream is left at the end of the content.
void TNetDatabaseFormatter::EcrireAvecTaille(const std::function<void()>& contenu) {
  QIODevice* flux = GetFlux();
  const qint64 debut = flux->pos();
  if (EcrireLongInt(0) < 0) throw CreerErreurEcriture();
  const auto patcher = [&] {
    const qint64 fin = flux->pos();
    const qint64 taille = fin - debut - 4;
    // The size field is a signed 32-bit integer, so a larger block cannot be described and fails
    // here instead of being truncated.
    if (taille > INT32_MAX || !flux->seek(debut) || flux->pos() != debut) throw EExceptionEcritureFichier();
    uint8_t octets[4];
    CodageOctets::EcrireLE(octets, int32_t(taille));
    if (flux->write(reinterpret_cast<const char*>(octets), 4) != 4 || !flux->seek(fin))
      throw EExceptionEcritureFichier();
  };
  try {
    contenu();
  } catch (...) {
    // The size is patched even when the content failed, so it matches the bytes really written. A
    // second failure while patching is swallowed, so the caller receives the original exception.
    try {
      patcher();
    } catch (...) {}
    throw;
  }
  patcher();
}

// Expects the stream at the start of the file and leaves it on the first section after the
// parameters. Any Exception raised on the way is rethrown as a stream reading error naming the
// file, with the first message as its detail.
void TNetDatabaseFormatter::LireEnteteFichier(IPtr<IResultat>& erreur) {
  erreur = nullptr;
  FNombreDonneesLues = 0;
  INetBaseFichier* base = Fichier() ? Fichier()->GetNetBase() : nullptr;
  try {
    uint8_t enteteFichier[CodageEnteteNet::TailleEnteteFichier];
    if (LireBuffer(enteteFichier, CodageEnteteNet::TailleEnteteFichier) != CodageEnteteNet::TailleEnteteFichier)
      throw CreerErreurLecture();
    FEnteteFichier = CodageEnteteNet::DecoderFichier(enteteFichier);
    uint8_t octets[CodageEnteteNet::TailleEnteteBase];
    FEnteteBase = TypeEnteteNetBase();
    if (FClasseBase->GestionEnteteNetBase()) {
      // The older layout is read at its own size, so the buffer is cleared first and any byte that
      // layout lacks decodes as zero.
      std::memset(octets, 0, sizeof octets);
      const int taille = CodageEnteteNet::EstDisposition10(FEnteteFichier) ? CodageEnteteNet::TailleEnteteBaseV10
                                                                           : CodageEnteteNet::TailleEnteteBase;
      if (LireBuffer(octets, taille) != taille) throw CreerErreurLecture();
      FEnteteBase = CodageEnteteNet::DecoderBase(octets);
      if (FEnteteBase.NombreNetDonnees < 0) throw EReadError(ChargerChaine(NetFormatter_RS_FichierInvalide));
      if (base) base->SetIdentifiant(FEnteteBase.IdentifiantBase.Texte());
    }
    if (base) {
      // The version is given to the base before PreparerTables, which prepares the tables of the
      // version read, and before the parameters are read.
      base->AffecterVersion(TypeVersion(FEnteteFichier.VersionBase), true);
      if (base->GetOptions() & 0x800) base->PreparerTables();
    }
    QString marque;
    ExigerLu(LireString(marque));
    if (marque != MarqueParametres) throw EReadError(ChargerChaine(NetFormatter_RS_FichierInvalide));
    const int64_t taille = LireTaille();
    const qint64 debut = GetFlux()->pos();
    if (Fichier()) {
      IPtr<IResultat> parametres;
      Fichier()->LireParametres(this, parametres);
      // An error reported by the parameters is handed to the caller, not thrown, and reading
      // continues.
      erreur = parametres;
    } else if (!GetFlux()->seek(debut + taille)) {
      throw CreerErreurLecture();
    }
    // Whoever read the block must have consumed exactly its size; otherwise the next marker would
    // be looked for in the wrong place.
    if (GetFlux()->pos() != debut + taille) throw EReadError(ChargerChaine(NetFormatter_RS_FichierInvalide));
  } catch (const Exception& e) {
    LeverLectureStreamNet(Format(ChargerChaine(NetFormatter_RS_ErreurEntete), {NomFichier()}),
                          NouvelleErreur(e.Message()).get());
  }
}

// Peeks at the next marker: on a match the stream stands just after it, otherwise it goes back to
// where it was, so the caller can try another kind of section.
bool TNetDatabaseFormatter::SectionSuivante(const QString& marque) {
  QIODevice* flux = GetFlux();
  const qint64 position = flux->pos();
  const bool lever = GetLeverExceptions();
  QString lue;
  bool trouvee = false;
  // The end of the file or bytes that are not a string are ordinary answers here, so the formatter
  // is told not to throw. The caller's setting is restored on both outcomes.
  SetLeverExceptions(false);
  try {
    trouvee = LireString(lue) >= 0 && lue == marque;
  } catch (const Exception&) {
    trouvee = false;
  }
  SetLeverExceptions(lever);
  if (!trouvee) flux->seek(position);
  return trouvee;
}

bool TNetDatabaseFormatter::NetDonneeSuivante() {
  if (SectionSuivante(MarqueDonnee)) return true;
  // The first marker other than DATA ends the data, and the count in the base header tells whether
  // some are missing: 5 announced and 4 read throws. Classes without that header have no count to
  // compare.
  if (FClasseBase->GestionEnteteNetBase() && FEnteteBase.NombreNetDonnees != FNombreDonneesLues)
    LeverLectureStreamNet(ChargerChaine(NetFormatter_RS_NombreTables));
  return false;
}

// Call after NetDonneeSuivante has returned true, with the stream just past the marker. The datum
// returned belongs to the base; it is null when the base does not know the name, and the error
// then says so.
void TNetDatabaseFormatter::LireNetDonnee(TCustomNetDonnee*& donnee, IPtr<IResultat>& erreur) {
  donnee = nullptr;
  erreur = nullptr;
  int64_t taille = 0;
  try {
    ExigerLu(LireString(FEnteteDonnee.NomDonnee));
    ExigerLu(LireString(FEnteteDonnee.NomDeLaClasse));
    taille = LireTaille();
  } catch (const Exception& e) {
    LeverLectureStreamNet(ChargerChaine(NetFormatter_RS_FichierInvalide), NouvelleErreur(e.Message()).get());
  }
  const QString& nom = FEnteteDonnee.NomDonnee;
  QIODevice* flux = GetFlux();
  const qint64 debut = flux->pos();
  INetBaseFichier* base = Fichier() ? Fichier()->GetNetBase() : nullptr;
  donnee = base ? base->GetNetDonneeParNom(nom) : nullptr;
  if (donnee) {
    try {
      donnee->Deserialiser(this, TFSComplet::Classe());
    } catch (EExceptionDeserializationNetDonnee& e) {
      // Only this exception is collected. The position check below still applies, so a datum that
      // stopped partway through its block makes the whole read throw.
      erreur = e.GetResultat();
    }
  } else {
    // The stored size lets an unknown datum be skipped without knowing its content.
    if (!flux->seek(debut + taille)) LeverLectureStreamNet(ChargerChaine(NetFormatter_RS_FichierInvalide));
    erreur = ResultatTexteNet(Format(ChargerChaine(NetFormatter_RS_DonneeInconnue), {nom}));
  }
  // Skipped data count too, because the header's number covers everything that was written.
  ++FNombreDonneesLues;
  if (flux->pos() != debut + taille) LeverLectureStreamNet(Format(ChargerChaine(NetFormatter_RS_TailleDonnee), {nom}));
}

// Tells whether a whole record follows, without consuming its size, which LireCommande reads
// again. A record torn at the end of the file, say 50 bytes announced and 30 present, gives false.
bool TNetDatabaseFormatter::CommandeSuivante() {
  QIODevice* flux = GetFlux();
  const qint64 position = flux->pos();
  if (!SectionSuivante(MarqueCommande)) return false;
  const qint64 apresMarque = flux->pos();
  uint8_t octets[4];
  const bool entiere = flux->read(reinterpret_cast<char*>(octets), 4) == 4 &&
                       CodageOctets::LireLE<int32_t>(octets) >= 0 &&
                       CodageOctets::LireLE<int32_t>(octets) <= LimitesFlux::OctetsRestants(flux);
  // On a torn record the stream returns to before the marker, so its position marks the end of the
  // last complete record.
  flux->seek(entiere ? apresMarque : position);
  return entiere;
}

void TNetDatabaseFormatter::LireCommande(TObjetPossede<TCommandeModification>& commande, IPtr<IResultat>& erreur) {
  commande.reset();
  erreur = nullptr;
  const QString texte = Format(ChargerChaine(NetFormatter_RS_ErreurCommande), {NomFichier()});
  QIODevice* flux = GetFlux();
  int64_t taille = 0;
  qint64 debut = 0;
  try {
    taille = LireTaille();
    debut = flux->pos();
    IInterface* lue = LireObjetClasse(FClasseBase->GetFormatCommandes(), TCommandeModification::ClasseStatique());
    // The object read may be of another kind; the cast then gives null and the record is refused.
    commande.reset(dynamic_cast<TCommandeModification*>(lue));
    if (!commande) throw EReadError(ChargerChaine(NetFormatter_RS_FichierInvalide));
  } catch (EExceptionNet&) {
    throw;
  } catch (const Exception& e) {
    LeverLectureStreamNet(texte, NouvelleErreur(e.Message()).get());
  }
  if (flux->pos() != debut + taille) {
    // Drops the command, so a caller that catches the exception does not hold one whose record was
    // misread.
    commande.reset();
    LeverLectureStreamNet(texte);
  }
}

void TNetDatabaseFormatter::EcrireEnteteFichier(IPtr<IResultat>& erreur) {
  erreur = nullptr;
  INetBaseFichier* base = Fichier() ? Fichier()->GetNetBase() : nullptr;
  FEnteteFichier = TypeEnteteNetFichier();
  FEnteteFichier.Signature = FClasseBase->GetSignature();
  FEnteteFichier.VersionFichier = 1;
  FEnteteFichier.SousVersionFichier = 1;
  if (base) FEnteteFichier.VersionBase = TypeNetVersion(base->GetVersionCourante());
  uint8_t octets[CodageEnteteNet::TailleEnteteFichier];
  CodageEnteteNet::Coder(FEnteteFichier, octets);
  if (EcrireBuffer(octets, CodageEnteteNet::TailleEnteteFichier) != CodageEnteteNet::TailleEnteteFichier)
    throw CreerErreurEcriture();
  if (FClasseBase->GestionEnteteNetBase()) {
    FEnteteBase = TypeEnteteNetBase();
    // NetDonneeSuivante compares this number with the sections it finds, so exactly this many
    // EcrireNetDonnee calls must follow.
    FEnteteBase.NombreNetDonnees = Fichier() ? Fichier()->GetNombreNetDonnees() : 0;
    if (base) FEnteteBase.IdentifiantBase = base->GetIdentifiant().left(38);
    // Reuses the file header's buffer, which is large enough: the base header's last byte written
    // is 43, the file header's is 275.
    CodageEnteteNet::Coder(FEnteteBase, octets);
    if (EcrireBuffer(octets, CodageEnteteNet::TailleEnteteBase) != CodageEnteteNet::TailleEnteteBase)
      throw CreerErreurEcriture();
  }
  ExigerEcrit(EcrireString(MarqueParametres));
  // Without a file object the block is still written, with size 0, because the reader requires the
  // marker and the size.
  EcrireAvecTaille([&] {
    if (Fichier()) Fichier()->EcrireParametres(this, erreur);
  });
}

// Marker, name, class name, size, content: LireNetDonnee reads them in this same order.
void TNetDatabaseFormatter::EcrireNetDonnee(TCustomNetDonnee* donnee, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  ExigerEcrit(EcrireString(MarqueDonnee));
  ExigerEcrit(EcrireString(donnee->Nom()));
  ExigerEcrit(EcrireString(QString::fromLatin1(donnee->ClassName())));
  EcrireAvecTaille([&] {
    try {
      donnee->Serialiser(this, TFSComplet::Classe());
    } catch (EExceptionSerializationNetDonnee& e) {
      // Caught inside the sized block, so the size is still patched normally and the next section
      // can follow. The caller learns of the failure through the error result only.
      erreur = e.GetResultat();
    }
  });
}

void TNetDatabaseFormatter::EcrireCommande(TCommandeModification* commande, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  try {
    QIODevice* flux = GetFlux();
    // Records are added at the end wherever the stream stood, since replay reads them in file
    // order.
    if (!flux->seek(flux->size())) throw CreerErreurEcriture();
    ExigerEcrit(EcrireString(MarqueCommande));
    EcrireAvecTaille([&] { EcrireObjet(commande->AsInterface(), FClasseBase->GetFormatCommandes()); });
  } catch (const Exception& e) {
    throw EExceptionEcritureCommande(ResultatTexteNet(e.Message()));
  }
}

// Reads the header straight from byte 0 and restores the position, so it can be called at any
// point. When the stream is too short it returns -1 and leaves both outputs untouched.
int32_t TNetDatabaseFormatter::LireVersion(TypeVersion& version, uint8_t& code) {
  QIODevice* flux = GetFlux();
  const qint64 position = flux->pos();
  int32_t reponse = -1;
  uint8_t octets[CodageEnteteNet::TailleEnteteFichier];
  if (flux->seek(0) && flux->read(reinterpret_cast<char*>(octets), sizeof octets) == qint64(sizeof octets)) {
    try {
      version = TypeVersion(CodageEnteteNet::DecoderFichier(octets).VersionBase);
      code = Classe()->GetCodeFormat();
      reponse = 1;
    } catch (const Exception&) {
      reponse = -1;
    }
  }
  flux->seek(position);
  return reponse;
}

// Writes a command's alias in place of its meta-information when it has one. LireMetaInfo makes
// the reverse exchange, so the two must change together.
int32_t TNetDatabaseFormatter::EcrireMetaInfo(IMetaInfo* metaInfo) {
  if (IPtr<IAvecAliasCommande> avecAlias = QueryInterfacePtr<IAvecAliasCommande>(metaInfo)) {
    if (IPtr<IMetaInfo> alias = avecAlias->GetAlias()) return TNetFormatter::EcrireMetaInfo(alias.get());
  }
  return TNetFormatter::EcrireMetaInfo(metaInfo);
}

int32_t TNetDatabaseFormatter::LireMetaInfo(IPtr<IMetaInfo>& metaInfo) {
  const int32_t lu = TNetFormatter::LireMetaInfo(metaInfo);
  // The result is looked at only after a successful read; an alias that yields no command is kept
  // as it was read.
  if (lu >= 0) {
    if (IPtr<IAliasCommande> alias = QueryInterfacePtr<IAliasCommande>(metaInfo)) {
      if (IPtr<IMetaInfo> commande = alias->GetCommande()) metaInfo = commande;
    }
  }
  return lu;
}
