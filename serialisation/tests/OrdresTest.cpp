// Network orders: their request and answer bytes, the behaviours, the
// saving of ReponseAttendue; commands, composites and the exception order.

#include <gtest/gtest.h>

#include <cstring>

#include "OrdresEssai.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

// An interlocutor that records what its behaviours were given.
class TInterlocuteurEnregistreur : public TImplemente<TInterlocuteur, IComportementSynchrone, IComportementAsynchrone> {
 public:
  // Local is only the default behaviour given to the base. The test using this class passes a
  // behaviour to Executer explicitly, so the default does not decide which of the two sending
  // methods is reached.
  TInterlocuteurEnregistreur() : TImplemente(7, TComportementLocal::Classe()) {}
  void EnvoyerOrdreSynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) override {
    Noter(ordre, canal, resultat, true);
  }
  void EnvoyerOrdreAsynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) override {
    Noter(ordre, canal, resultat, false);
  }
  bool Synchrone = false;
  bool ReponseAttendue = false;
  uint32_t Canal = 0;
  QByteArray Requete;

 private:
  // Takes its snapshot while the order is being sent. Executer puts ReponseAttendue back before it
  // returns, so the flag seen by the receiver can only be observed from inside the call. The
  // result is set to nil, as if nothing had been answered.
  void Noter(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat, bool synchrone) {
    Synchrone = synchrone;
    ReponseAttendue = ordre->ReponseAttendue();
    Canal = canal;
    // Encoding must happen here too: the request carries the flag as a byte, and bytes written
    // after Executer returned would show the restored value.
    Requete = EcrireRequeteOrdre(ordre, nullptr);
    resultat = nullptr;
  }
};

// An interlocutor without any sending interface.
class TInterlocuteurMuet : public TInterlocuteur {
 public:
  // Names the synchronous behaviour as its default without implementing IComportementSynchrone, so
  // even an order sent with no explicit behaviour ends on one that cannot be served.
  TInterlocuteurMuet() : TInterlocuteur(8, TComportementSynchrone::Classe()) {}
};

class Ordres : public ::testing::Test {
 protected:
  // The execution counter is a global shared by the tests in this program, and they compare it
  // with absolute numbers, so it has to restart from zero each time.
  void SetUp() override {
    EnregistrerOrdresEssai();
    essai_ordres::Executions = 0;
  }
};

// Taking uint8_t lets the tests write values above 127, such as 0xFF, without a narrowing error.
// The QByteArray copies the bytes, so it outlives the list.
QByteArray OctetsOrdres(std::initializer_list<uint8_t> octets) {
  return QByteArray(reinterpret_cast<const char*>(std::data(octets)), qsizetype(octets.size()));
}

TEST_F(Ordres, LaRequeteEtLaReponseDUnOrdreSansParametrePropre) {
  TObjetPossede<TOrdreEssaiResultatTraiter> ordre = CreerPossede<TOrdreEssaiResultatTraiter>();
  ordre->SetReponseAttendue(true);
  const QByteArray requete = EcrireRequeteOrdre(ordre.get(), nullptr);
  // 4 bytes of name length, 26 letters and 1 byte for ReponseAttendue make 31.
  EXPECT_EQ(requete.size(), 31);
  EXPECT_EQ(requete, OctetsChaine("TORDREESSAIRESULTATTRAITER") + OctetsOrdres({1}));

  TFormatterMemoire<> f;
  // The order has not run, so its result is still nil. After the class name comes the complete
  // form of the parameter ResultatTraiter: a zero byte, its name, one byte for LibererValeur, four
  // for the reserve, then NIL in place of an object.
  f->EcrireObjetClasse(ordre->AsInterface(), TFSModeReponse::Classe());
  EXPECT_EQ(f.Ecrit(), OctetsChaine("TORDREESSAIRESULTATTRAITER") + OctetsOrdres({0}) +
                           OctetsChaine("ResultatTraiter") + OctetsOrdres({0, 0, 0, 0, 0}) + OctetsChaine("NIL"));
}

TEST_F(Ordres, LaReponseRelueDonneLeResultatDeLAutreCote) {
  // This object is never executed. It only supplies the request and later receives the answer, so
  // the 42 in the final message proves that the parameter went over and the result came back.
  TObjetPossede<TOrdreEssaiNumero> ici = CreerPossede<TOrdreEssaiNumero>();
  ici->SetNumero(42);
  // The far side reads the request, runs it and answers.
  TFormatterMemoire<> requete(true, EcrireRequeteOrdre(ici.get(), nullptr));
  IPtr<IInterface> lu = requete->LireObjet(TFSModeRequete::Classe(), TOrdreReseau::ClasseStatique());
  auto* la = dynamic_cast<TOrdreEssaiNumero*>(lu.get());
  ASSERT_NE(la, nullptr);
  IPtr<IResultat> r;
  la->ExecuterLocalement(r);
  TFormatterMemoire<> reponse;
  reponse->EcrireObjetClasse(la->AsInterface(), TFSModeReponse::Classe());
  // The pointer la refers to the object held by lu and must not be used after this. The answer can
  // still be read, since its bytes are already in the formatter.
  LibererObjetLu(lu);
  IPtr<IResultat> relu = LireReponseOrdre(ici.get(), reponse.Ecrit(), nullptr);
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetMessage(), QStringLiteral("numéro 42"));
}

TEST_F(Ordres, ReponseAttendueSelonLeComportementEtRestaureeApres) {
  IPtr<TInterlocuteurEnregistreur> interlocuteur(Creer<TInterlocuteurEnregistreur>());
  const struct {
    bool Commande;
    TypeClasseComportement Comportement;
    bool Attendue;
  } cas[] = {
      {false, TComportementAsynchrone::Classe(), true},
      {false, TComportementSynchrone::Classe(), true},
      {true, TComportementAsynchrone::Classe(), false},
      {true, TComportementSynchrone::Classe(), true},
  };
  // A plain order expects an answer under both behaviours, while a command expects one only when
  // sent synchronously. Each turn builds a new order, so no flag carries over from the previous
  // case.
  for (const auto& c : cas) {
    // The cast gives both branches of the conditional one common pointer type; two sibling classes
    // would not compile without it.
    TObjetPossede<TOrdreReseau> ordre(c.Commande
                                          ? static_cast<TOrdreReseau*>(TCommandeEssai::Nouvelle(TCommandeEssai::Nil))
                                          : Creer<TOrdreEssaiResultatTraiter>());
    ordre->SetInterlocuteur(interlocuteur.get());
    IPtr<IResultat> r;
    ordre->Executer(c.Comportement, 0x40, r);
    EXPECT_EQ(interlocuteur->ReponseAttendue, c.Attendue) << ordre->ClassName() << " " << c.Comportement->Nom();
    EXPECT_EQ(interlocuteur->Synchrone, c.Comportement == TComportementSynchrone::Classe());
    EXPECT_EQ(interlocuteur->Canal, 0x40u);
    // Skips the four length bytes and the class name to land on the flag byte. For TCommandeEssai,
    // 14 letters long, that is index 18.
    EXPECT_EQ(interlocuteur->Requete.at(4 + qsizetype(strlen(ordre->ClassName()))), char(c.Attendue ? 1 : 0));
    // The order started with false, so this checks the restoration in the three cases where the
    // recorder saw true.
    EXPECT_FALSE(ordre->ReponseAttendue());
  }
  // Restored also when the order raises.
  TObjetPossede<TCommandeEssai> echec(TCommandeEssai::Nouvelle(TCommandeEssai::Echec));
  // Starting from true matters: a flag merely cleared on the way out would pass with the default
  // value but fails here.
  echec->SetReponseAttendue(true);
  IPtr<IResultat> r;
  EXPECT_THROW(echec->Executer(TComportementLocal::Classe(), 0, r), EEssaiSerialisable);
  EXPECT_TRUE(echec->ReponseAttendue());
}

TEST_F(Ordres, LesCasOuLOrdreNeParvientPasASonComportement) {
  IPtr<TInterlocuteurMuet> muet(Creer<TInterlocuteurMuet>());
  IPtr<IResultat> r;
  // Neither an interlocutor nor a behaviour: not run, no result.
  TObjetPossede<TOrdreEssaiResultatTraiter> seul = CreerPossede<TOrdreEssaiResultatTraiter>();
  // With Reponse set, a run would leave an error in the result. An empty result and a zero counter
  // therefore both show that Traiter was not reached.
  seul->Reponse = true;
  seul->Executer(nullptr, 0, r);
  EXPECT_FALSE(r);
  EXPECT_EQ(essai_ordres::Executions, 0);
  // The interlocutor's default behaviour, which it does not implement.
  seul->SetInterlocuteur(muet.get());
  // With an interlocutor present, a null behaviour falls back on the interlocutor's default. The
  // failure comes back as an error result, not as an exception.
  seul->Executer(nullptr, 0, r);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(),
            QStringLiteral("Le comportement client serveur TComportementSynchrone n'est pas implémenté par la classe"));
  // An explicit behaviour takes precedence over the default, so the message now names the
  // asynchronous one.
  seul->Executer(TComportementAsynchrone::Classe(), 0, r);
  EXPECT_EQ(
      r->GetMessage(),
      QStringLiteral("Le comportement client serveur TComportementAsynchrone n'est pas implémenté par la classe"));
  // The local behaviour given an object that is not an order.
  TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(1, QString());
  // Calls the behaviour directly, because Executer belongs to orders and this object is not one.
  TComportementLocal::Classe()->TraiterOrdre(objet.get(), nullptr, 0, r);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), QStringLiteral("L'objet de classe TObjetEssai n'est pas un TOrdreReseau"));
  // Run here: the result is kept as ResultatTraiter.
  seul->Executer(TComportementLocal::Classe(), 0, r);
  EXPECT_EQ(seul->LireResultatTraiter()->GetMessage(), QStringLiteral("réponse"));
  // The counter stands at 1 after this single local run, so none of the refused attempts above
  // executed the order.
  EXPECT_EQ(essai_ordres::Executions, 1);
}

// --- Composites ------------------------------------------------------------------

class TTransactionDouble
    : public TImplemente<TObjetInterfacable, ITransactionCommandes, IFabriqueTransactionCommandes> {
 public:
  TTransactionDouble() : TImplemente(true) {}
  // The object is both the factory and the transaction it hands out, so its counters add up over
  // all the composites run while it is registered.
  IPtr<ITransactionCommandes> DebuterTransactionCommandes() override {
    ++Debuts;
    return IPtr<ITransactionCommandes>(this);
  }
  void Valider() override { ++Validations; }
  void Annuler() override { ++Annulations; }
  int Debuts = 0, Validations = 0, Annulations = 0;
};

TEST_F(Ordres, LaRequeteDUneCompositePorteSesSousCommandesEtSaReponseEstVide) {
  TObjetPossede<TCommandeReseauComposee> composee = CreerPossede<TCommandeReseauComposee>(nullptr);
  composee->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Refus));
  composee->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Nil));
  const QByteArray requete = EcrireRequeteOrdre(composee.get(), nullptr);
  TObjetPossede<TCommandeEssai> seule(TCommandeEssai::Nouvelle(TCommandeEssai::Refus));
  const QByteArray sousRefus = EcrireRequeteOrdre(seule.get(), nullptr);
  // The same command is reused with another mode to build the second expected block. Each
  // sub-command is thus compared with the very bytes it would produce as a request of its own.
  seule->SetParametreCardinal(1, TCommandeEssai::Nil);
  const QByteArray sousNil = EcrireRequeteOrdre(seule.get(), nullptr);
  // After the name come the flag byte, 0, and the number of sub-commands on four bytes, low byte
  // first: 2, 0, 0, 0. The sub-requests follow in the order they were added.
  EXPECT_EQ(requete, OctetsChaine("TCOMMANDERESEAUCOMPOSEE") + OctetsOrdres({0, 2, 0, 0, 0}) + sousRefus + sousNil);

  TFormatterMemoire<> reponse;
  reponse->EcrireObjetClasse(composee->AsInterface(), TFSModeReponse::Classe());
  EXPECT_EQ(reponse.Ecrit(), OctetsChaine("TCOMMANDERESEAUCOMPOSEE"));

  TFormatterMemoire<> relue(true, requete);
  IPtr<IInterface> lu = relue->LireObjet(TFSModeRequete::Classe(), TOrdreReseau::ClasseStatique());
  auto* copie = dynamic_cast<TCommandeReseauComposee*>(lu.get());
  ASSERT_NE(copie, nullptr);
  ASSERT_EQ(copie->Nombre(), 2);
  EXPECT_EQ(copie->Commande(0)->GetParametreCardinal(1), uint32_t(TCommandeEssai::Refus));
  LibererObjetLu(lu);
}

TEST_F(Ordres, LeResultatDUneCompositeNeRetientQueLesErreurs) {
  const struct {
    std::vector<TCommandeEssai::TMode> Modes;
    int Erreurs;  // -1: nil
  } cas[] = {
      {{TCommandeEssai::Nil, TCommandeEssai::Nil}, -1},
      {{TCommandeEssai::Nil, TCommandeEssai::Refus}, 1},
      {{TCommandeEssai::Succes, TCommandeEssai::Nil}, -1},
      {{TCommandeEssai::Refus, TCommandeEssai::Succes, TCommandeEssai::Refus}, 2},
  };
  for (const auto& c : cas) {
    TObjetPossede<TCommandeReseauComposee> composee = CreerPossede<TCommandeReseauComposee>(nullptr);
    for (auto mode : c.Modes) composee->Ajouter(TCommandeEssai::Nouvelle(mode));
    IPtr<IResultat> r;
    // Successes and nil results are dropped. Refus, Succes, Refus gives a result holding two
    // errors, while Succes, Nil gives nil and not an empty success.
    composee->Executer(TComportementLocal::Classe(), 0, r);
    if (c.Erreurs < 0) {
      EXPECT_FALSE(r);
      continue;
    }
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    // The grouping result has no text of its own; the messages stay on the errors it contains.
    EXPECT_EQ(r->GetMessage(), QString());
    ASSERT_EQ(r->NombreResultats(), c.Erreurs);
    EXPECT_EQ(r->GetResultats()[0]->GetMessage(), QStringLiteral("refus"));
  }
}

TEST_F(Ordres, UneCompositeQuiEchoueAnnuleSaTransactionEtSArrete) {
  IPtr<TTransactionDouble> transaction(Creer<TTransactionDouble>());
  // The composite is never given the transaction; it finds the factory through this dictionary
  // under the interface's IID, so the registration must come before Executer.
  TSingletonDictionnaireExtensions::AjouterExtension(IFabriqueTransactionCommandes::IID,
                                                     static_cast<IFabriqueTransactionCommandes*>(transaction.get()));
  TObjetPossede<TCommandeReseauComposee> composee = CreerPossede<TCommandeReseauComposee>(nullptr);
  composee->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Nil));
  composee->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Echec));
  composee->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Nil));
  IPtr<IResultat> r;
  EXPECT_THROW(composee->Executer(TComportementLocal::Classe(), 0, r), EEssaiSerialisable);
  // The first command runs, the second counts itself before throwing, and the third is never
  // started: 2, not 3.
  EXPECT_EQ(essai_ordres::Executions, 2);
  EXPECT_EQ(transaction->Annulations, 1);
  EXPECT_EQ(transaction->Validations, 0);
  TObjetPossede<TCommandeReseauComposee> reussie = CreerPossede<TCommandeReseauComposee>(nullptr);
  reussie->Ajouter(TCommandeEssai::Nouvelle(TCommandeEssai::Nil));
  reussie->Executer(TComportementLocal::Classe(), 0, r);
  // The same double serves the second composite, so Validations moves from 0 to 1 here.
  EXPECT_EQ(transaction->Validations, 1);
  // The dictionary is shared by the whole process. Left registered, the double would also be found
  // by composites in later tests.
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueTransactionCommandes::IID);
}

TEST_F(Ordres, UneCompositeLueRefuseUnNombreTropGrandEtUnObjetQuiNEstPasUneCommande) {
  TObjetPossede<TOrdreEssaiResultatTraiter> ordre = CreerPossede<TOrdreEssaiResultatTraiter>();
  // A well-formed request of a registered order that is not a command, so only the check on the
  // kind of object can reject it.
  const QByteArray intrus = EcrireRequeteOrdre(ordre.get(), nullptr);
  const struct {
    QByteArray Requete;
  } cas[] = {
      {OctetsChaine("TCOMMANDERESEAUCOMPOSEE") + OctetsOrdres({0, 0xFF, 0xFF, 0xFF, 0x7F})},
      {OctetsChaine("TCOMMANDERESEAUCOMPOSEE") + OctetsOrdres({0, 0xFF, 0xFF, 0xFF, 0xFF})},
      {OctetsChaine("TCOMMANDERESEAUCOMPOSEE") + OctetsOrdres({0, 1, 0, 0, 0}) + intrus},
      {OctetsChaine("TCOMMANDERESEAUCOMPOSEE") + OctetsOrdres({0, 1, 0, 0, 0}) + OctetsChaine("NIL")},
  };
  // The first two counts are 2147483647 and the pattern 0xFFFFFFFF, which is -1 as a signed
  // integer, with no sub-command behind them. The last two announce one command but supply an
  // ordinary order, then NIL. All four must end in a read error.
  for (const auto& c : cas) {
    TFormatterMemoire<> f(true, c.Requete);
    EXPECT_THROW(f->LireObjet(TFSModeRequete::Classe(), TOrdreReseau::ClasseStatique()), EReadError);
  }
}

TEST_F(Ordres, LOrdreDExceptionRelanceLExceptionAvecSaClasse) {
  TObjetPossede<TOrdreDeclencherException> ordre =
      CreerPossede<TOrdreDeclencherException>(nullptr, EEssaiSerialisable(QStringLiteral("là-bas")));
  EXPECT_FALSE(ordre->ReponseToujours());
  TFormatterMemoire<> f;
  f->EcrireObjetClasse(ordre->AsInterface(), TFSModeReponse::Classe());
  f.Relire();
  IPtr<IInterface> lu = f->LireObjet(TFSModeReponse::Classe(), TOrdreDeclencherException::ClasseStatique());
  auto* relu = dynamic_cast<TOrdreDeclencherException*>(lu.get());
  ASSERT_NE(relu, nullptr);
  IPtr<IResultat> r;
  // Catching the concrete class is the point: an exception rebuilt as its base class would escape
  // this handler and fail the test.
  try {
    relu->TraiterReponse(r);
    ADD_FAILURE() << "rien levé";
  } catch (const EEssaiSerialisable& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("là-bas"));
  }
  // Raising the exception does not use it up: the same order throws it again, this time when
  // executed locally.
  EXPECT_THROW(relu->ExecuterLocalement(r), EEssaiSerialisable);
  LibererObjetLu(lu);
}

}  // namespace
