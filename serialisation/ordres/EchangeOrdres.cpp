/*
 * Turns orders into bytes and back for both ends of an exchange, with TFormatterOctets as the
 * single reader and writer. The sender calls EcrireRequeteOrdre, then gives the bytes that come
 * back to LireReponseOrdre. The receiver hands the request to TraiterRequeteOrdre with the set
 * taken from TOrdresAutorises::Classes; it reads the header, checks the name, rebuilds the order,
 * runs it and writes either its answer or an exception order. Both directions start with the class
 * name, which is what each reader decides on.
 */
#include "serialisation/ordres/EchangeOrdres.h"

#include <QBuffer>

#include "foundation/dates/Format.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/TextesOrdres.h"

namespace {

// A binary formatter (UTF-8, exceptions on) over a copy of `octets`, or over
// a new buffer for writing.
class TFormatterOctets {
 public:
  explicit TFormatterOctets(IInterface* contexte, const QByteArray& octets = {}) {
    // The data goes in before open, since QBuffer ignores setData once it is open; reading or
    // writing then starts at position 0.
    FTampon.setData(octets);
    // An order written here takes a few hundred bytes: no growth step by step.
    if (octets.isEmpty()) FTampon.buffer().reserve(1024);
    FTampon.open(QIODevice::ReadWrite);
    FFormatter = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &FTampon, false);
    FFormatter->SetContexteSerialisation(QueryInterfacePtr<IContexteSerialisation>(contexte).get());
  }
  IFormatter* operator->() { return FFormatter.get(); }
  IFormatter* Interface() { return FFormatter.get(); }
  QByteArray Octets() const { return FTampon.data(); }

 private:
  // Declared before the formatter, which keeps a pointer to it, so that the formatter is destroyed
  // first.
  QBuffer FTampon;
  TObjetPossede<TBinaryFormatter> FFormatter;
};

IInterface* ContexteDe(IInterlocuteur* interlocuteur) {
  return interlocuteur ? interlocuteur->GetInterfaceAssociee().get() : nullptr;
}

QByteArray EcrireObjet(TOrdreReseau* ordre, TypeClasseFormatSerialisation format, IInterface* contexte) {
  TFormatterOctets f(contexte);
  f->EcrireObjetClasse(ordre->AsInterface(), format);
  return f.Octets();
}

// Written in the answer format under the exception order's own class name, by which
// LireReponseOrdre tells a failure from a normal answer.
QByteArray ReponseException(IInterlocuteur* emetteur, const Exception& e) {
  TObjetPossede<TOrdreDeclencherException> ordre = CreerPossede<TOrdreDeclencherException>(emetteur, e);
  return EcrireObjet(ordre.get(), TFSModeReponse::Classe(), ContexteDe(emetteur));
}

bool DemandeArretServeur(Exception& e) {
  auto* s = dynamic_cast<EExceptionSerialisable*>(&e);
  return s && Supports<IArretServeurNecessaire>(s->AsInterface());
}

}  // namespace

void TOrdresAutorises::Autoriser(uint8_t genre, bool connecte, const QStringList& classes) {
  // The low bit is the login state and the bits above it the kind: kind 3 gives key 7 when logged
  // in and 6 when not. The two states share nothing, so a class meant for both needs two calls;
  // repeated calls add to the set.
  QSet<QString>& ensemble = FClasses[uint32_t(genre) << 1 | uint32_t(connecte)];
  for (const QString& c : classes) ensemble.insert(NomMetaInfo(c));
}

QSet<QString> TOrdresAutorises::Classes(uint8_t genre, bool connecte) const {
  // A pair never registered gives an empty set, so every order is refused for it.
  return FClasses.value(uint32_t(genre) << 1 | uint32_t(connecte));
}

QByteArray EcrireRequeteOrdre(TOrdreReseau* ordre, IInterface* contexte) {
  return EcrireObjet(ordre, TFSModeRequete::Classe(), contexte);
}

TReceptionOrdre TraiterRequeteOrdre(const QByteArray& requete, IInterlocuteur* emetteur, uint32_t identifiantEmetteur,
                                    const QSet<QString>& autorises) {
  TReceptionOrdre reception;
  IInterface* contexte = ContexteDe(emetteur);
  // The class name and ReponseAttendue, read before anything is made.
  QString nom;
  // Stays false if the header can't be read: without knowing that the sender waits, the failure is
  // only reported in Erreur and no answer goes back.
  bool attendue = false;
  try {
    TFormatterOctets entete(contexte, requete);
    entete->LireString(nom);
    entete->LireBool(attendue);
  } catch (const Exception& e) {
    reception.Erreur = e.Message();
    return reception;
  }
  auto refuser = [&](const Exception& e) {
    reception.Erreur = e.Message();
    if (attendue) {
      reception.Repondre = true;
      reception.Reponse = ReponseException(emetteur, e);
    }
    return reception;
  };
  if (!autorises.contains(NomMetaInfo(nom)))
    return refuser(EReadError(Format(ChargerChaine(OrdreReseau_RS_OrdreNonAutorise_S), {nom})));

  TObjetPossede<TOrdreReseau> ordre;
  try {
    // The filter lasts for the rebuild only and is gone before the order runs.
    TFiltreOrdresLus filtre(autorises);
    // A second formatter starts again at the first byte, because the header pass has already
    // consumed the name and the flag.
    TFormatterOctets f(contexte, requete);
    IInterface* lu = f->LireObjetClasse(TFSModeRequete::Classe(), TOrdreReseau::ClasseStatique());
    ordre.reset(dynamic_cast<TOrdreReseau*>(lu));
    if (!ordre) throw EReadError(Format(ChargerChaine(OrdreReseau_RS_OrdreNonAutorise_S), {nom}));
  } catch (const Exception& e) {
    return refuser(e);
  }
  ordre->SetInterlocuteur(emetteur);
  ordre->SetIdentifiantEmetteur(identifiantEmetteur);
  try {
    IPtr<IResultat> resultat;
    ordre->ExecuterLocalement(resultat);
    if (ordre->ReponseAttendue()) {
      // Written before Repondre is set and inside the try: if writing the answer fails, the
      // handlers below send an exception order in its place.
      reception.Reponse = EcrireObjet(ordre.get(), TFSModeReponse::Classe(), contexte);
      reception.Repondre = true;
    }
  } catch (Exception& e) {
    reception.Erreur = e.Message();
    reception.ArretServeur = DemandeArretServeur(e);
    if (ordre->ReponseAttendue()) {
      reception.Repondre = true;
      reception.Reponse = ReponseException(emetteur, e);
    }
  } catch (const std::exception& e) {
    // An exception from outside the Exception family is wrapped with its text so that it can
    // travel; it can't ask for a server stop.
    const Exception copie(QString::fromUtf8(e.what()));
    reception.Erreur = copie.Message();
    if (ordre->ReponseAttendue()) {
      reception.Repondre = true;
      reception.Reponse = ReponseException(emetteur, copie);
    }
  }
  return reception;
}

IPtr<IResultat> LireReponseOrdre(TOrdreReseau* ordre, const QByteArray& reponse, IInterface* contexte) {
  const QString propre = NomMetaInfo(QString::fromLatin1(ordre->ClassName()));
  const QString exception = NomMetaInfo(QString::fromLatin1(TOrdreDeclencherException::NomClasse));
  TFormatterOctets f(contexte, reponse);
  QString nom;
  f->LireString(nom);
  nom = NomMetaInfo(nom);
  if (nom == propre) {
    // The formatter already stands just after the class name, so the order reads its own answer
    // from there.
    TFSModeReponse::Classe()->Deserialiser(ordre->AsInterface(), f.Interface());
    return ordre->LireResultatTraiter();
  }
  if (nom != exception) throw EReadError(Format(ChargerChaine(OrdreReseau_RS_ReponseInattendue_S), {nom}));
  TObjetPossede<TOrdreReseau> lu;
  {
    TFiltreOrdresLus filtre({exception});
    // Reading an object with its class needs the name again, hence a new formatter from the start
    // of the bytes; the filter admits the exception order alone.
    TFormatterOctets g(contexte, reponse);
    lu.reset(dynamic_cast<TOrdreReseau*>(
        g->LireObjetClasse(TFSModeReponse::Classe(), TOrdreDeclencherException::ClasseStatique())));
  }
  IPtr<IResultat> resultat;
  // Running the rebuilt order raises the carried exception here, in the sender's call.
  if (lu) lu->ExecuterLocalement(resultat);
  return resultat;
}
