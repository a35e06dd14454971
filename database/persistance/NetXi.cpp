/*
 * Connects one table to its section of the base file, to the changes made in the program and to
 * the commands replayed into it. Writing puts a header with the ident counter and the article
 * count before the articles; reading checks both and inserts each article through a scratch one.
 * Creer, Modifier and Supprimer surround the change of the table with hooks, its recording and the
 * notice to the session. TraiterCommande finds its article by ident instead of by number. New
 * idents are taken just above the table's counter, so reading and commands raise it whenever they
 * meet a greater ident.
 */
#include "database/persistance/NetXi.h"

#include <typeindex>

#include "database/exceptions/ExceptionsNetBase.h"
#include "database/session/ResultatsBase.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"

RESOURCESTRING(NetXi_RS_ErreurEcritureEntete, "%s : Erreur écriture entête");
RESOURCESTRING(NetXi_RS_ErreurLectureEntete, "%s : Erreur lecture entête");
RESOURCESTRING(NetXi_RS_ErreurEcritureDonnees, "Erreur écriture données de la table %s");
RESOURCESTRING(NetXi_RS_ArticleInexistantEcrit, "Demande écriture article inexistant");
RESOURCESTRING(NetXi_RS_Exception, "Exception = ");
RESOURCESTRING(NetXi_RS_ErreurChargement, "LireDonnee %s : Erreur chargement");
RESOURCESTRING(NetXi_RS_Canari, "%s - Canary article non vérifié (décalage ?)");
RESOURCESTRING(NetXi_RS_NonEcrit, "%s - Article non écrit");
RESOURCESTRING(NetXi_RS_Conversion, "LireArticle %s : Erreur de convertion");
RESOURCESTRING(NetXi_RS_IdentZero, "LireArticle %s : Ident = 0");
RESOURCESTRING(NetXi_RS_Creation, "LireArticle %s : Erreur de création - %s");
RESOURCESTRING(NetXi_RS_ArticleInexistant, "Article inexistant %s (%s)");
RESOURCESTRING(NetXi_RS_ImpossibleCreer, "Impossible de créer un article (%s) - Erreur = %d");
RESOURCESTRING(NetXi_RS_ImpossibleModifier, "Impossible de modifier unarticle (%s) - Erreur = %d");
RESOURCESTRING(NetXi_RS_ImpossibleSupprimer, "Impossible de supprimer un article (%s) - Erreur = %d");
RESOURCESTRING(NetXi_RS_IdentAbsent, "%s : aucun article d'ident %d, commande ignorée");
RESOURCESTRING(NetXi_RS_IdentRefuse, "%s : commande d'article refusée, ident %d invalide");
RESOURCESTRING(NetXi_RS_FichierInvalide, "Fichier invalide");

namespace {

IPtr<IResultat> ErreurNetXi(const QString& texte) { return IPtr<IResultat>(NouvelleErreur(texte).get()); }

// `resultat` under `texteInterne`, then under `texte` in `collecte`.
void AjouterDoubleNetXi(IResultat* resultat, const QString& texteInterne, IPtr<IErreur>& collecte,
                        const QString& texte) {
  if (!resultat) return;
  IPtr<IErreur> interne;
  // The inner error gives the cause its context first, so collecte receives one nested detail
  // instead of two loose ones.
  AjouterResultatAErreur(resultat, interne, texteInterne);
  AjouterResultatAErreur(interne.get(), collecte, texte);
}

// A scratch article of the table, released in every case.
class TArticleTemporaireNetXi {
 public:
  explicit TArticleTemporaireNetXi(TXi* table) : FTable(table), FArticle(table->AllouerArticleTemporaire()) {}
  ~TArticleTemporaireNetXi() { FTable->LibererArticleTemporaire(FArticle); }
  void* Article() const { return FArticle; }

 private:
  TXi* FTable;
  void* FArticle;
};

// Raises the refusal of a change of `table` (the net table `nom`), with the
// refusing hook's text when the status says a hook refused.
template <class R>
void LeverRefusNetXi(const QString& nom, TXi* table, int32_t statutRefusHook) {
  IPtr<R> refus(Creer<R>(nom));
  // Only results derived from TResultatBaseInfosIndex can carry the hook's text, so this block is
  // left out at compile time for the others.
  if constexpr (std::is_base_of_v<TResultatBaseInfosIndex, R>) {
    // Statut and HookRefus speak of the change that has just failed, so no other operation on the
    // table may come between that change and this call.
    if (table->Statut() == statutRefusHook && table->HookRefus()) refus->SetInfosIndex(table->HookRefus()->ToString());
  }
  refus->CommeResultat()->Declencher();
}

}  // namespace

TNetXi::TNetXi(TLiberationAuto liberation) : TSerialisableDerive(liberation) {}

TNetXi::TNetXi(IInfosNetBase* base, TBaseXi* baseTables, TXiClientServeur_* table, QString nom,
               ISessionDeTravail* session, const QList<uint8_t>& version)
    : TSerialisableDerive(base, std::move(nom), version), FBaseTables(baseTables), FTable(table), FSession(session) {
  // A null base counts as wanting persistence; only OptionSansPersistance leaves the table as it
  // was. The flag remembers the choice for the destructor.
  if (FTable && !(base && (base->GetOptions() & OptionSansPersistance))) {
    FTable->SetPersistance(this);
    FPersistanceInstallee = true;
  }
}

TNetXi::~TNetXi() {
  // Withdraws only if it is still the one installed, so that a persistence set on the table since
  // then stays in place.
  if (FPersistanceInstallee && FTable && FTable->GetPersistance() == this) FTable->SetPersistance(nullptr);
}

QString TNetXi::GetNomListe() { return FTable ? QString::fromLatin1(FTable->ClassName()) : QString(); }

QString TNetXi::MessageArticleInexistant() const {
  return Format(ChargerChaine(NetXi_RS_ArticleInexistant), {Nom(), QString::fromLatin1(ClassName())});
}

// Tests the lowest bit of the base's options: 5 gives true, 4 gives false. TraiterCommande leaves
// out the modification hooks while it is set.
bool TNetXi::LectureEnCours() const { return Base() && (Base()->GetOptions() & 1u); }

// --- Writing -----------------------------------------------------------------------

void TNetXi::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  // The count is made before the inherited steps run, because the header stores it ahead of the
  // articles. In a partial send only idents that still have an article count: for 3, 7 and 9 with
  // 7 deleted, the count is 2. SerialiserDonnees skips the same idents.
  FNombreArticles = 0;
  if (FTable) {
    if (GetEnvoiPartiel()) {
      for (uint32_t ident : FIdentsAEnvoyer)
        if (FTable->NumeroParIdent(ident)) ++FNombreArticles;
    } else {
      FNombreArticles = int32_t(FTable->NombreArticles());
    }
  }
  TCustomNetTable::Serialiser(formatter, format);
}

void TNetXi::SerialiserEntete(IFormatter* formatter, IPtr<IResultat>&) {
  // Eight bytes, low byte first: the counter, then the article count. A counter of 258 with 3
  // articles gives 02 01 00 00 03 00 00 00.
  uint8_t octets[8];
  CodageOctets::EcrireLE(octets, FTable ? FTable->CompteurIdent() : 0u);
  CodageOctets::EcrireLE(octets + 4, FNombreArticles);
  if (formatter->EcrireOctets(octets, 8) != 8)
    throw EExceptionEcritureFichier(ErreurNetXi(Format(ChargerChaine(NetXi_RS_ErreurEcritureEntete), {Nom()})));
}

void TNetXi::SerialiserDonnees(IFormatter* formatter, IPtr<IResultat>& erreur) {
  // Without a table the header has announced 0 articles, so writing none agrees with it.
  if (!formatter || !FTable) return;
  const QString texte = Format(ChargerChaine(NetXi_RS_ErreurEcritureDonnees), {Nom()});
  IPtr<IErreur> collecte;
  int32_t ecrits = 0;
  if (GetEnvoiPartiel()) {
    for (uint32_t ident : FIdentsAEnvoyer) {
      const uint32_t numero = FTable->NumeroParIdent(ident);
      if (!numero) continue;
      EcrireUnArticle(formatter, numero, collecte);
      ++ecrits;
    }
  } else {
    for (uint32_t numero : FTable->ListeNumerosArticles()) {
      EcrireUnArticle(formatter, numero, collecte);
      ++ecrits;
    }
    // The count is already in the stream, so a list of another length would make a reader stop too
    // early or run on past the last article.
    if (ecrits != FNombreArticles) throw EExceptionEcritureFichier(ErreurNetXi(texte));
  }
  // Problems of single articles are returned instead of thrown, so one of them does not keep the
  // following articles from being written.
  erreur = IPtr<IResultat>(collecte.get());
}

void TNetXi::EcrireUnArticle(IFormatter* formatter, uint32_t numero, IPtr<IErreur>& collecte) {
  const QString texte = Format(ChargerChaine(NetXi_RS_ErreurEcritureDonnees), {Nom()});
  const void* article = FTable->EnregistrementDe(numero);
  if (!article) {
    AjouterResultatAErreur(ErreurNetXi(ChargerChaine(NetXi_RS_ArticleInexistantEcrit)).get(), collecte, texte);
    return;
  }
  bool converti = true;
  IPtr<IResultat> resultat;
  try {
    // One record serves the articles in turn; emptying it keeps a field that LireArticle leaves
    // alone from holding the previous article's value.
    ViderEnregistrement(Enregistrement());
    LireArticle(article, Enregistrement(), 0, numero, resultat);
  } catch (EExceptionSerialisationArticle& e) {
    // This failure keeps its own text, while other exceptions get the prefix of
    // NetXi_RS_Exception.
    resultat = ErreurNetXi(e.GetResultat() ? e.GetResultat()->GetMessage() : e.Message());
    converti = false;
  } catch (const Exception& e) {
    resultat = ErreurNetXi(ChargerChaine(NetXi_RS_Exception) + e.Message());
    converti = false;
  }
  // A result returned without an exception is only reported: converti stays true and the record is
  // still written.
  if (resultat) AjouterResultatAErreur(resultat.get(), collecte, texte);
  // A failed article still takes its slot, as CanariNonEcrit with no record after it, so the count
  // in the header holds. With three articles and the second one failed, the stream has canary,
  // record, mark, canary, record.
  if (formatter->EcrireCardinal(converti ? CanariArticle : CanariNonEcrit) < 0) throw EExceptionEcritureFichier();
  if (!converti) return;
  try {
    EcrireRecord(formatter);
  } catch (const Exception& e) {
    // Part of the record may already be in the stream, so this failure is thrown and ends the
    // writing of the articles instead of being collected.
    throw EExceptionEcritureFichier(ErreurNetXi(e.Message()));
  }
}

void TNetXi::EcrireRecord(IFormatter* formatter) {
  // The choice must match the one in LireRecord, or the bytes would be read with another layout.
  if (Options().EnregistrementSpecifique) EcrireEnregistrementSpecifique(formatter, Enregistrement());
  else EcrireEnregistrement(formatter, Enregistrement());
}

// --- Reading -----------------------------------------------------------------------

void TNetXi::DeserialiserEntete(IFormatter* formatter, IPtr<IResultat>&) {
  uint8_t octets[8];
  bool lu = false;
  try {
    // A short read and an exception end alike, as one error about the header.
    lu = formatter->LireOctets(octets, 8) == 8;
  } catch (const Exception&) {
    lu = false;
  }
  if (!lu) throw EExceptionLectureStream(ErreurNetXi(Format(ChargerChaine(NetXi_RS_ErreurLectureEntete), {Nom()})));
  const uint32_t compteur = CodageOctets::LireLE<uint32_t>(octets);
  const int32_t nombre = CodageOctets::LireLE<int32_t>(octets + 4);
  // Each slot takes at least its canary, or one byte.
  const int64_t minimum = Options().AvecCanari ? 4 : 1;
  // Bounds the count by the bytes left before any loop relies on it. With canaries, 100 bytes
  // allow 25 articles, and 26 is refused because 104 is more than 100. The product is taken in 64
  // bits, as four times a large count does not fit in 32.
  if (nombre < 0 || int64_t(nombre) * minimum > LimitesFlux::OctetsRestants(formatter->GetFlux())) {
    IPtr<IErreur> erreur = NouvelleErreur(Format(ChargerChaine(NetXi_RS_ErreurLectureEntete), {Nom()}));
    erreur->AjouterResultat(NouvelleErreur(ChargerChaine(NetXi_RS_FichierInvalide)).get());
    throw EExceptionLectureStream(IPtr<IResultat>(erreur.get()));
  }
  FNombreArticles = nombre;
  // Set before the articles are read, since LireUnArticle then only ever raises it.
  if (FTable) FTable->SetCompteurIdent(compteur);
}

void TNetXi::DeserialiserDonnees(IFormatter* formatter, IPtr<IResultat>& erreur) {
  if (!formatter) return;
  IPtr<IErreur> collecte;
  // An empty table is filled as one load of the table; when the load finds
  // an article that should have been refused, the table is emptied and the
  // articles read again one insertion at a time, which refuses it.
  QIODevice* flux = formatter->GetFlux();
  // The second pass has to go back to the first article, so a sequential device does without the
  // load. DebuterChargement is tested last, so that a load is opened only when the other
  // conditions hold; each one opened is closed by TerminerChargement.
  if (FTable && FNombreArticles > 1 && FTable->NumeroMaximum() == 0 && flux && !flux->isSequential() &&
      FTable->DebuterChargement()) {
    const qint64 debut = flux->pos();
    // Articles may raise the counter during the load, so the header's value is kept for the second
    // pass.
    const uint32_t compteur = FTable->CompteurIdent();
    bool accepte = false;
    try {
      for (int32_t i = 0; i < FNombreArticles; ++i) LireUnArticle(formatter, collecte);
      accepte = FTable->TerminerChargement();
    } catch (...) {
      // The load is closed even after an exception. If the table accepts what it received, the
      // failure is a real one and goes on; otherwise accepte stays false and the second pass
      // decides.
      if (FTable->TerminerChargement()) throw;
    }
    if (accepte) {
      erreur = IPtr<IResultat>(collecte.get());
      return;
    }
    // Undoes the first pass entirely: articles, counter, collected errors and stream position.
    // Errors left in collecte would be reported twice.
    FTable->Vider();
    FTable->SetCompteurIdent(compteur);
    collecte = nullptr;
    if (!flux->seek(debut))
      throw EExceptionLectureStream(ErreurNetXi(Format(ChargerChaine(NetXi_RS_ErreurChargement), {Nom()})));
  }
  for (int32_t i = 0; i < FNombreArticles; ++i) LireUnArticle(formatter, collecte);
  erreur = IPtr<IResultat>(collecte.get());
}

void TNetXi::LireRecord(IFormatter* formatter) {
  ViderEnregistrement(Enregistrement());
  if (Options().EnregistrementSpecifique) LireEnregistrementSpecifique(formatter, Enregistrement());
  else LireEnregistrement(formatter, Enregistrement());
}

// Consumes one slot of the stream. A wrong canary or a failed record read throws, because the
// start of the next article is then unknown; a refused conversion or insertion is collected, since
// the record has been read in full and the next slot can follow.
void TNetXi::LireUnArticle(IFormatter* formatter, IPtr<IErreur>& collecte) {
  // The texts of the errors, made only when one is reported.
  const auto texte = [this] { return Format(ChargerChaine(NetXi_RS_ErreurChargement), {Nom()}); };
  const auto texteConversion = [this] { return Format(ChargerChaine(NetXi_RS_Conversion), {Nom()}); };
  if (Options().AvecCanari) {
    uint32_t canari = 0;
    bool lu = false;
    try {
      lu = formatter->LireCardinal(canari) >= 0;
    } catch (const Exception&) {
      lu = false;
    }
    if (!lu || (canari != CanariArticle && canari != CanariNonEcrit))
      throw EExceptionLectureStream(ErreurNetXi(Format(ChargerChaine(NetXi_RS_Canari), {Nom()})));
    // No record follows this mark, so the slot ends here.
    if (canari == CanariNonEcrit) {
      AjouterResultatAErreur(ErreurNetXi(Format(ChargerChaine(NetXi_RS_NonEcrit), {Nom()})).get(), collecte, texte());
      return;
    }
  }
  try {
    LireRecord(formatter);
  } catch (const Exception& e) {
    throw EExceptionLectureFichier(ErreurNetXi(e.Message()));
  }
  // Tested only after the record has been read, so that the stream moves on even without a table.
  if (!FTable) return;
  const TArticleTemporaireNetXi vierge(FTable);
  FTable->InitialiserArticle(vierge.Article());
  IPtr<IResultat> resultat;
  try {
    EcrireArticle(Enregistrement(), vierge.Article(), GenreCommandeNet::Creation, resultat);
  } catch (EExceptionDeserialisationArticle& e) {
    AjouterDoubleNetXi(ErreurNetXi(e.GetResultat() ? e.GetResultat()->GetMessage() : e.Message()).get(),
                       texteConversion(), collecte, texte());
    return;
  }
  // The marker drops the article without a report; another result is reported and the article is
  // still inserted.
  if (resultat) {
    if (Supports<IMarqueurArticleIgnore>(resultat.get())) return;
    AjouterDoubleNetXi(resultat.get(), texteConversion(), collecte, texte());
  }
  if (FTable->AIdents()) {
    const uint32_t ident = FTable->IdentDe(vierge.Article());
    if (ident == 0) {
      AjouterDoubleNetXi(ErreurNetXi(Format(ChargerChaine(NetXi_RS_IdentZero), {Nom()})).get(), texteConversion(),
                         collecte, texte());
      return;
    }
    // Covers a counter that lags behind the articles: with a counter of 10 and an ident of 12 it
    // becomes 12, and the next Creer gives 13.
    if (ident > FTable->CompteurIdent()) FTable->SetCompteurIdent(ident);
  }
  const uint32_t numero = FTable->Inserer(static_cast<const void*>(vierge.Article()));
  if (numero) {
    IPtr<IResultat> apres;
    // Runs once the article has its number. If a load is refused later, the second pass calls it
    // again for the same article, so an override must bear being repeated.
    ApresLectureArticle(Enregistrement(), numero, vierge.Article(), apres);
    if (apres) AjouterDoubleNetXi(apres.get(), texteConversion(), collecte, texte());
  } else {
    AjouterDoubleNetXi(
        ErreurNetXi(Format(ChargerChaine(NetXi_RS_Creation), {Nom(), QString::number(FTable->Statut())})).get(),
        texteConversion(), collecte, texte());
  }
}

void TNetXi::ApresDeserialisation(IPtr<IResultat>& erreur) {
  TCustomNetTable::ApresDeserialisation(erreur);
  if (!FTable || !FBaseTables) return;
  // The handlers are chosen by the class the table object really has, not by the declared type of
  // FTable.
  const std::type_index classe(typeid(*FTable));
  IPtr<IResultat> initiaux =
      FBaseTables->AppliquerGestionnairesArticlesInitiaux(classe, Base() && Base()->EstLectureIndirecte() ? 1 : 0);
  // A null answer leaves the result of the inherited step in place.
  if (initiaux) erreur = initiaux;
}

// Returns the article's ident, or 0 when the number leads to no article; the record is then left
// untouched.
uint32_t TNetXi::ArticleVersConteneur(uint32_t numero, void* enregistrement) {
  const void* article = FTable ? FTable->EnregistrementDe(numero) : nullptr;
  if (!article) return 0;
  ViderEnregistrement(enregistrement);
  IPtr<IResultat> resultat;
  LireArticle(article, enregistrement, 0, numero, resultat);
  return FTable->IdentDe(article);
}

// --- Persistence -------------------------------------------------------------------

uint32_t TNetXi::Creer(void* enregistrement) {
  // Computed without moving the counter, which follows only after the insertion, so a refused
  // creation uses up no ident.
  const uint32_t ident = FTable->CompteurIdent() + 1;
  if (FTable->AIdents()) {
    // After the greatest ident, 4294967295, the sum wraps to 0, which is no valid ident.
    if (ident == 0) throw EExceptionCreationImpossible(FTable);
    FTable->SetIdentDe(enregistrement, ident);
  }
  // Comes before the insertion, so a hook that throws stops the creation while the table is still
  // unchanged.
  AvantModification(GenreCommandeNet::Creation, 0, enregistrement);
  const uint32_t numero = FTable->Inserer(static_cast<const void*>(enregistrement));
  if (!numero) LeverRefusNetXi<TResultatBaseCreationImpossible>(Nom(), FTable, StatutXi::InsertionRefusee);
  if (FTable->AIdents()) FTable->SetCompteurIdent(ident);
  // Recorded only now that the insertion has succeeded and given a number; a refusal has already
  // been thrown above.
  EnregistrerModification(GenreCommandeNet::Creation, numero);
  NotifierSession(GenreCommandeNet::Creation, numero);
  ApresModification(GenreCommandeNet::Creation, numero);
  // Copies the stored article back, so that the caller sees what the table or the hooks may have
  // changed in it.
  FTable->LireArticle(numero, enregistrement);
  return numero;
}

void TNetXi::Modifier(uint32_t numero, const void* enregistrement) {
  AvantModification(GenreCommandeNet::Modification, numero, enregistrement);
  if (!FTable->Modifier(numero, enregistrement))
    LeverRefusNetXi<TResultatBaseModificationImpossible>(Nom(), FTable, StatutXi::ModificationRefusee);
  EnregistrerModification(GenreCommandeNet::Modification, numero);
  NotifierSession(GenreCommandeNet::Modification, numero);
  ApresModification(GenreCommandeNet::Modification, numero);
  // The caller's record is refreshed in spite of its const type, so it must not point to an object
  // that is itself constant.
  FTable->LireArticle(numero, const_cast<void*>(enregistrement));
}

void TNetXi::Supprimer(uint32_t numero) {
  // Unlike in Creer and Modifier, a hook that throws does not stop the change: the exception is
  // kept and raised again once the deletion and its notices are done.
  std::exception_ptr avant;
  try {
    AvantModification(GenreCommandeNet::Suppression, numero, nullptr);
  } catch (...) {
    avant = std::current_exception();
  }
  // Recorded while the article still exists, since its number leads to nothing after the deletion.
  EnregistrerModification(GenreCommandeNet::Suppression, numero);
  if (!FTable->Supprimer(numero))
    LeverRefusNetXi<TResultatBaseSuppressionImpossible>(Nom(), FTable, StatutXi::SuppressionRefusee);
  NotifierSession(GenreCommandeNet::Suppression, numero);
  ApresModification(GenreCommandeNet::Suppression, numero);
  if (avant) std::rethrow_exception(avant);
}

// --- Commands ----------------------------------------------------------------------

bool TNetXi::IdentCreationValide(uint32_t ident) { return ident != 0 && ident != UINT32_MAX; }

// Works on a scratch article: a copy of the stored one for a modification or a deletion, a fresh
// one for a creation. The record is laid over it, then the table receives it. Refusals by the
// table come back in erreur instead of being thrown.
void TNetXi::TraiterCommande(const void* enregistrement, int32_t genre, uint32_t ident, IPtr<IResultat>& erreur) {
  erreur = nullptr;
  if (!FTable) return;
  const bool lecture = LectureEnCours();
  const auto identRefuse = [&](uint32_t refuse) {
    erreur = ErreurNetXi(Format(ChargerChaine(NetXi_RS_IdentRefuse), {Nom(), int64_t(refuse)}));
  };
  // An article of ident 0 would be lost by the next writing, and after the
  // greatest ident the table could make no other.
  if (genre == GenreCommandeNet::Creation && FTable->AIdents() && !IdentCreationValide(ident)) {
    identRefuse(ident);
    return;
  }
  // Stays 0 for a creation, which is what leads to InitialiserArticle below.
  uint32_t numero = 0;
  if (genre != GenreCommandeNet::Creation) {
    numero = FTable->NumeroParIdent(ident);
    if (!numero) {
      // Not an error, but said: a command for an article that is gone.
      IPtr<IResultat> note = NouveauResultat();
      note->AjouterResultat(NouvelleErreur(Format(ChargerChaine(NetXi_RS_IdentAbsent), {Nom(), int64_t(ident)})).get());
      erreur = note;
      return;
    }
  }
  // Left out while the base is being read. At other times an exception from the hook is dropped,
  // so it cannot stop a command as it can stop Creer.
  if (!lecture) {
    try {
      AvantTraiterCommande(genre, numero);
    } catch (const Exception&) {}
  }
  const TArticleTemporaireNetXi article(FTable);
  if (numero) FTable->LireArticle(numero, article.Article());
  else FTable->InitialiserArticle(article.Article());
  if (!lecture) {
    try {
      AvantModification(genre, numero, article.Article());
    } catch (const Exception&) {}
  }
  if (genre != GenreCommandeNet::Suppression && enregistrement) {
    try {
      EcrireArticle(enregistrement, article.Article(), genre, erreur);
    } catch (const Exception& e) {
      erreur = ErreurNetXi(e.Message());
    }
    // The record's ident is the command's: an ident is never changed.
    if (FTable->AIdents() && FTable->IdentDe(article.Article()) != ident) {
      // An error already given by the conversion is kept, as it tells the cause. Otherwise a
      // command for ident 5 whose record says 6 is refused with 6, and the table is not touched.
      if (!(erreur && erreur->EstErreur())) identRefuse(FTable->IdentDe(article.Article()));
      return;
    }
  }
  // Keeps the counter from falling behind the article's ident: from 8, ident 11 moves it to 11,
  // while ident 5 leaves it at 8.
  const auto releverCompteur = [&] {
    if (FTable->AIdents() && FTable->IdentDe(article.Article()) > FTable->CompteurIdent())
      FTable->SetCompteurIdent(FTable->IdentDe(article.Article()));
  };
  const auto refus = [&](const TChaineRessource& texte) {
    // The status is shown with its sign reversed, so -3 appears as 3.
    erreur = ErreurNetXi(Format(ChargerChaine(texte), {Nom(), int64_t(-FTable->Statut())}));
  };
  bool fait = false;
  if (genre == GenreCommandeNet::Creation) {
    const uint32_t nouveau = FTable->Inserer(static_cast<const void*>(article.Article()));
    if (nouveau) {
      // The calls after the change need the number of the new article, no longer 0.
      numero = nouveau;
      releverCompteur();
      fait = true;
    } else {
      refus(NetXi_RS_ImpossibleCreer);
    }
  } else if (genre == GenreCommandeNet::Modification) {
    releverCompteur();
    if (FTable->Modifier(numero, article.Article())) fait = true;
    else refus(NetXi_RS_ImpossibleModifier);
  } else {
    if (FTable->Supprimer(numero)) fait = true;
    else refus(NetXi_RS_ImpossibleSupprimer);
  }
  if (fait) {
    if (genre == GenreCommandeNet::Suppression) {
      // Passes 0 because the number names no article any more; ApresTraiterCommande below still
      // receives the old one.
      if (!lecture) ApresModification(genre, 0);
    } else if (lecture) {
      IPtr<IResultat> apres;
      ApresLectureArticle(enregistrement, numero, article.Article(), apres);
    } else {
      ApresModification(genre, numero);
    }
  }
  // Skipped after an error, but not after a result that is only a note.
  if (!lecture && !(erreur && erreur->EstErreur())) ApresTraiterCommande(genre, numero);
}

// --- Stand-alone persistence ---------------------------------------------------------

uint32_t TPersistanceBidonPourIdentsAuto::Creer(void* enregistrement) {
  const bool avecIdent = FTable->AIdents();
  if (avecIdent) FTable->SetIdentDe(enregistrement, FTable->NouvelIdent());
  const uint32_t numero = FTable->Inserer(static_cast<const void*>(enregistrement));
  if (!numero) {
    // Gives back the ident taken before the insertion: a counter that went from 4 to 5 returns to
    // 4, and the next article gets 5 again.
    if (avecIdent) FTable->SetCompteurIdent(FTable->CompteurIdent() - 1);
    throw EExceptionCreationImpossible(FTable);
  }
  return numero;
}

void TPersistanceBidonPourIdentsAuto::Modifier(uint32_t numero, const void* enregistrement) {
  if (!FTable->Modifier(numero, enregistrement)) throw EExceptionModificationImpossible();
}

void TPersistanceBidonPourIdentsAuto::Supprimer(uint32_t numero) {
  if (!FTable->Supprimer(numero)) throw EExceptionArticleInexistant(FTable, numero);
}

QString TPersistanceBidonPourIdentsAuto::GetNom() {
  // The suffix keeps this name apart from the bare class name that GetNomListe gives.
  return QString::fromLatin1(FTable->ClassName()) + QStringLiteral("_tmp");
}
