/*
 * Two kinds of modification command and how their contents are written and read back: "MA" carries
 * one article of a table with an operation code, "MP" a named, numbered list of parameters. An
 * article travels as a block of octets; reading a command keeps that block as it came, and
 * Article() decodes it on first access through the command's table. Writing sends the decoded
 * article if there is one, otherwise the kept octets. The older command file layouts hold the
 * article inline, so they decode it at once. Read and write methods mirror each other field by
 * field and must change together.
 */
#include "database/commandes/CommandesModification.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/parametres/Parametre.h"

RESOURCESTRING(CommandesModification_RS_SansTable, "Commande d'article sans table");
RESOURCESTRING(CommandesModification_RS_NombreParametres, "Nombre de paramètres invalide : %d");

namespace {

// A null encoding falls back to UTF-8.
TObjetPossede<TBinaryFormatter> FormatterMemoireCommande(const TEncodage* encodage, QBuffer* tampon) {
  return CreerPossede<TBinaryFormatter>(encodage ? encodage : TEncodage::UTF8().get(), true, tampon, false);
}

}  // namespace

// --- Article ---------------------------------------------------------------------

TArticleNetXiSerialise::TArticleNetXiSerialise(ICodageArticlesNet* table, uint32_t numero) : FTable(table) {
  // Without a table, or with number 0, nothing is encoded; Article() relies on this to build an
  // empty article that Deserialiser then fills.
  if (FTable && numero) FIdent = FTable->EncoderArticle(numero, TEncodage::UTF8().get(), FValeurs);
}

void TArticleNetXiSerialise::Serialiser(IFormatter* formatter) {
  TObjetSerialisable::EcrireEntete(formatter);
  ExigerEcrit(formatter->EcrireCardinal(FIdent));
  // The integer is written even without a table, as 0, so the header keeps its shape; the values
  // then are left out.
  ExigerEcrit(formatter->EcrireInteger(FTable ? FTable->EntierSerialiseur() : 0));
  if (FTable) FTable->EcrireValeurs(formatter, FValeurs);
}

void TArticleNetXiSerialise::Deserialiser(IFormatter* formatter) {
  // The table knows how its values are laid out, so nothing can be read without one. It raises
  // before consuming anything from the formatter.
  if (!FTable) throw EReadError(ChargerChaine(CommandesModification_RS_SansTable));
  TObjetSerialisable::LireEntete(formatter);
  ExigerLu(formatter->LireCardinal(FIdent));
  // Read to move past it; its value is not compared with the table's EntierSerialiseur.
  int32_t ignore = 0;
  ExigerLu(formatter->LireInteger(ignore));
  FValeurs = FTable->LireValeurs(formatter, TEncodage::UTF8().get());
}

// --- "MA" ------------------------------------------------------------------------

TCommandeModificationArticle::TCommandeModificationArticle(INetDonneeCommandes* table, uint32_t numero,
                                                           int32_t operation)
    : TCommandeModificationAvecContenu(TLiberationAuto{}), FOperation(operation & 0x7F) {
  // Must come before Table(), which looks at Donnee().
  Initialiser(table);
  FArticle = std::make_unique<TArticleNetXiSerialise>(Table(), numero);
}

IPtr<IMetaInfo> TCommandeModificationArticle::GetMetaInfoAlias() {
  return TSingletonMetaInfo::GetMetaInfo(GuidsCommandesModification::Article, QStringLiteral("MA"));
}

// Null when the command's data does not implement ICodageArticlesNet; TArticleNetXiSerialise copes
// with a null table when built and written, and raises when read.
ICodageArticlesNet* TCommandeModificationArticle::Table() const { return dynamic_cast<ICodageArticlesNet*>(Donnee()); }

// Decodes into a local article and installs it last: if Deserialiser raises, FArticle stays null
// and FOctets stays whole, so a later call can try again.
TArticleNetXiSerialise& TCommandeModificationArticle::Article() {
  if (!FArticle) {
    auto article = std::make_unique<TArticleNetXiSerialise>(Table(), 0);
    if (FOctetsLus) {
      QBuffer tampon(&FOctets);
      tampon.open(QIODevice::ReadOnly);
      TObjetPossede<TBinaryFormatter> f = FormatterMemoireCommande(FEncodage, &tampon);
      article->Deserialiser(f.get());
      // The octets are dropped once decoded; from here FArticle alone holds the content, though
      // FOctetsLus stays true.
      FOctets.clear();
    }
    FArticle = std::move(article);
  }
  return *FArticle;
}

void TCommandeModificationArticle::EcrireContenu(IFormatter* formatter) {
  ExigerEcrit(formatter->EcrireInteger(FOperation));
  QByteArray octets;
  // A decoded article takes precedence, since callers get it by reference and may have changed it,
  // and its octets are gone. With neither article nor octets, Article() makes an empty one.
  if (FArticle || !FOctetsLus) {
    octets.reserve(512);  // an article's bytes, written in many small pieces
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    TObjetPossede<TBinaryFormatter> f = FormatterMemoireCommande(formatter->GetEncoding(), &tampon);
    Article().Serialiser(f.get());
  } else {
    octets = FOctets;
  }
  QBuffer bloc(&octets);
  bloc.open(QIODevice::ReadOnly);
  if (IPtr<IBinaryFormatter> binaire = QueryInterfacePtr<IBinaryFormatter>(static_cast<IInterface*>(formatter))) {
    ExigerEcrit(binaire->EcrireFlux(&bloc));
  } else {
    // Other formatters get the length, then the octets, in the order LireContenu expects.
    ExigerEcrit(formatter->EcrireInteger(int32_t(octets.size())));
    ExigerEcrit(formatter->EcrireOctets(octets.constData(), int32_t(octets.size())));
  }
}

int32_t TCommandeModificationArticle::LireOperation(IFormatter* formatter) {
  int32_t operation = 0;
  ExigerLu(formatter->LireInteger(operation));
  // Keeps the low seven bits, as the constructor does, so the result lies in 0 to 127: 0x83 gives
  // 3.
  return operation & 0x7F;
}

void TCommandeModificationArticle::LireContenu(IFormatter* formatter) {
  FOperation = LireOperation(formatter);
  FArticle.reset();
  FOctets.clear();
  QBuffer bloc(&FOctets);
  bloc.open(QIODevice::WriteOnly);
  if (IPtr<IBinaryFormatter> binaire = QueryInterfacePtr<IBinaryFormatter>(static_cast<IInterface*>(formatter))) {
    ExigerLu(binaire->LireFlux(&bloc));
  } else {
    int32_t taille = 0;
    ExigerLu(formatter->LireInteger(taille));
    // Checked before the resize, so a damaged length raises a read error instead of reserving
    // memory for it. With 100 octets left, 100 passes and 101 or -1 is refused.
    if (taille < 0 || taille > LimitesFlux::OctetsRestants(formatter->GetFlux())) throw CreerErreurLecture();
    FOctets.resize(taille);
    ExigerLu(formatter->LireOctets(FOctets.data(), taille));
  }
  // Decoding happens later, without this formatter, so the encoding the octets were written in is
  // kept for Article().
  FEncodage = formatter->GetEncoding();
  FOctetsLus = true;
}

// Here the article follows inline with no length before it, so it can't be set aside: it is
// decoded now, which needs the table already known.
void TCommandeModificationArticle::LireContenuAncien(IFormatter* formatter) {
  FOperation = LireOperation(formatter);
  FOctetsLus = false;
  FOctets.clear();
  auto article = std::make_unique<TArticleNetXiSerialise>(Table(), 0);
  article->Deserialiser(formatter);
  FArticle = std::move(article);
}

void TCommandeModificationArticle::DeserialiserFichierCommandesPlusFormat(IFormatter* formatter,
                                                                          TypeClasseFormatSerialisation format) {
  QString ignore;
  bool ignoreBool = false;
  // The leading string and boolean are unused but must be consumed, or the base part would be read
  // from the wrong position.
  ExigerLu(formatter->LireString(ignore));
  ExigerLu(formatter->LireBool(ignoreBool));
  TCommandeModification::DeserialiserFichierCommandes(formatter, format);
  LireContenuAncien(formatter);
}

void TCommandeModificationArticle::DeserialiserFichierCommandesAvantArticleNetXiSerialise(
    IFormatter* formatter, TypeClasseFormatSerialisation format) {
  bool ignore = false;
  // This layout has a single boolean ahead of the base part, without the string.
  ExigerLu(formatter->LireBool(ignore));
  TCommandeModification::DeserialiserFichierCommandes(formatter, format);
  LireContenuAncien(formatter);
}

// --- "MP" ------------------------------------------------------------------------

TCommandeModificationParametreBase::TCommandeModificationParametreBase(INetDonneeCommandes* donnee,
                                                                       const ICustomParametres& parametres,
                                                                       int32_t numero, const QString& nomParametres)
    : TCommandeModificationAvecContenu(TLiberationAuto{}), FNomParametres(nomParametres), FNumero(numero) {
  Initialiser(donnee);
  // Names stay unique: a later parameter takes the place of an earlier one of the same name, at
  // the earlier position. A=1, B=2, A=3 gives A=3, B=2. Nulls are dropped, which lets
  // EcrireContenu use each entry untested.
  for (const IPtr<ICustomParametre>& p : parametres) {
    if (!p) continue;
    bool remplace = false;
    for (IPtr<ICustomParametre>& existant : FParametres)
      if (existant->GetNom() == p->GetNom()) {
        existant = p;
        remplace = true;
      }
    if (!remplace) FParametres.append(p);
  }
}

IPtr<IMetaInfo> TCommandeModificationParametreBase::GetMetaInfoAlias() {
  return TSingletonMetaInfo::GetMetaInfo(GuidsCommandesModification::Parametre, QStringLiteral("MP"));
}

// Built anew on each call, so adding to the result leaves the command's own list alone.
TDictionnaireParametres TCommandeModificationParametreBase::Dictionnaire() const {
  TDictionnaireParametres dictionnaire;
  for (const IPtr<ICustomParametre>& p : FParametres) dictionnaire.AjouterParametre(p);
  return dictionnaire;
}

void TCommandeModificationParametreBase::EcrireContenu(IFormatter* formatter) {
  ExigerEcrit(formatter->EcrireString(FNomParametres));
  ExigerEcrit(formatter->EcrireInteger(FNumero));
  ExigerEcrit(formatter->EcrireInteger(int32_t(FParametres.size())));
  for (const IPtr<ICustomParametre>& p : FParametres) {
    // The name goes ahead of the object because LireContenu sets it on the parameter after reading
    // it.
    ExigerEcrit(formatter->EcrireString(p->GetNom()));
    formatter->EcrireObjet(p.get(), TFSElements::Classe());
  }
}

void TCommandeModificationParametreBase::LireContenu(IFormatter* formatter) {
  ExigerLu(formatter->LireString(FNomParametres));
  ExigerLu(formatter->LireInteger(FNumero));
  int32_t nombre = 0;
  ExigerLu(formatter->LireInteger(nombre));
  // A parameter takes at least its name's length and its class name's.
  if (nombre < 0 || int64_t(nombre) * 8 > LimitesFlux::OctetsRestants(formatter->GetFlux()))
    throw EReadError(Format(ChargerChaine(CommandesModification_RS_NombreParametres), {int64_t(nombre)}));
  // Cleared after the count is accepted, so a refused count leaves the former list, though the
  // name and number are already replaced. The count test multiplies in 64 bits because 300000000 *
  // 8 would overflow 32; with 20 octets left, 2 passes (16) and 3 is refused (24).
  FParametres.clear();
  for (int32_t i = 0; i < nombre; ++i) {
    QString nom;
    ExigerLu(formatter->LireString(nom));
    IPtr<IInterface> objet = formatter->LireObjet(TFSElements::Classe(), TCustomParametre::ClasseStatique());
    IPtr<ICustomParametre> parametre = QueryInterfacePtr<ICustomParametre>(objet.get());
    if (!parametre) {
      // The object read is not a parameter, so it is released here before raising, as nothing else
      // will take it.
      LibererObjetLu(objet);
      throw CreerErreurLecture();
    }
    parametre->GetObjet()->SetNom(nom);
    FParametres.append(parametre);
  }
}

void DeclarerCommandesModification() {
  // Held to the end of the function, so it spans both declarations.
  TVerrouMetaInfo verrou;
  TCommandeModificationArticle::DeclarerMetaInfoClasse();
  TCommandeModificationParametreBase::DeclarerMetaInfoClasse();
}
