/*
 * Turns directory entries into import lines: the schema gives the source fields and the kind of
 * each attribute, the filter gives the entries, and the kind decides how an attribute's first
 * value becomes text. Listing classes, building fields and starting an import each open their own
 * connection, held for that call only, so the entries are read whole and then walked in memory.
 * InitialiserSource must run before ProchainTupleImport, which sets the line that ImporterTuple
 * and GetEntreeCourante read. The attribute kinds are shared: InitialiserListeChamps reloads them,
 * InitialiserSource fills them only when there are none.
 */
#include "import/ldap/ImportLDAP.h"

#include <QDateTime>
#include <QTimeZone>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Progression.h"
#include "import/correspondances/Correspondances.h"

RESOURCESTRING(ImportLDAP_RS_ErrConnexionImpossible, "Connexion impossible, vérifier les informations saisies.");
RESOURCESTRING(ImportLDAP_RS_ErrRechercheInterrompue, "Execution de la recherche interrompue.");
RESOURCESTRING(ImportLDAP_RS_ErrAdresse, "Adresse LDAP incorrecte : %s");
RESOURCESTRING(ImportLDAP_RS_ErrClasseInconnue, "Classe d'objets absente du schéma : %s");

namespace {

// The final dot belongs to the prefix: what follows it is the bare syntax number that
// TypeAttributDeSyntaxe switches on.
constexpr char PrefixeSyntaxes[] = "1.3.6.1.4.1.1466.115.121.1.";

// The low 32 bits of a decimal integer of any size.
uint32_t Bas32Bits(const QByteArray& texte) {
  // Unsigned arithmetic wraps modulo 2^32, which is what keeps the low bits of a number of any
  // length: "4294967297" gives 1. Reading stops at the first character that is no digit, and an
  // empty text gives 0.
  uint32_t valeur = 0;
  int i = 0;
  const bool negatif = !texte.isEmpty() && texte[0] == '-';
  if (negatif || (!texte.isEmpty() && texte[0] == '+')) i = 1;
  for (; i < texte.size() && texte[i] >= '0' && texte[i] <= '9'; ++i) valeur = valeur * 10u + uint32_t(texte[i] - '0');
  // Negation wraps too, so "-1" gives 4294967295.
  return negatif ? 0u - valeur : valeur;
}

// Generalized time "YYYYMMDDHH[MM[SS[.f]]](Z|+hhmm)", or with `anneeCourte` UTC
// time "YYMMDDHHMM[SS](Z|+hhmm)": the date in UTC; false when unreadable.
bool DateUTC(const QByteArray& texte, bool anneeCourte, QDate& date) {
  // The count of leading digits tells which optional parts are there, since minutes and seconds
  // have no separator.
  int chiffres = 0;
  while (chiffres < texte.size() && texte[chiffres] >= '0' && texte[chiffres] <= '9') ++chiffres;
  const auto nombre = [&texte](int debut, int longueur) { return texte.mid(debut, longueur).toInt(); };
  const int pos = anneeCourte ? 2 : 4;
  // Year, month, day and hour are required: at least 10 digits with a long year, 8 with a short
  // one.
  if (chiffres < pos + 6) return false;
  int annee = nombre(0, pos);
  // "49" gives 2049 and "50" gives 1950.
  if (anneeCourte) annee += annee < 50 ? 2000 : 1900;
  const int heure = nombre(pos + 4, 2);
  // Missing minutes count as 0. Seconds are not read, as only the date is returned.
  const int minute = chiffres >= pos + 8 ? nombre(pos + 6, 2) : 0;
  const QDate d(annee, nombre(pos, 2), nombre(pos + 2, 2));
  if (!d.isValid() || heure > 23 || minute > 59) return false;
  QDateTime instant(d, QTime(heure, minute), QTimeZone::utc());
  // Starts after the digits and steps over a fraction or a "Z" to look for an offset; without a
  // sign the time is taken as UTC already.
  for (int i = chiffres; i < texte.size(); ++i)
    if (texte[i] == '+' || texte[i] == '-') {
      if (i + 5 > texte.size()) return false;
      const int signe = texte[i] == '+' ? 1 : -1;
      // Local time is ahead of UTC for a "+" offset, hence the reversed sign.
      // "20240101003000+0100" goes back one hour to 23:30, so the date becomes 31 December 2023.
      instant = instant.addSecs(-signe * (nombre(i + 1, 2) * 3600 + nombre(i + 3, 2) * 60));
      break;
    }
  date = instant.date();
  return true;
}

}  // namespace

TypeAttributLDAP TypeAttributDeSyntaxe(const QString& oidSyntaxe) {
  QString oid = oidSyntaxe;
  // A syntax may carry a length bound, as in "...15{64}"; left in place, it would make toInt fail
  // below and the attribute would fall to Autre.
  if (const qsizetype accolade = oid.indexOf(u'{'); accolade >= 0) oid.truncate(accolade);
  if (!oid.startsWith(QLatin1String(PrefixeSyntaxes))) return TypeAttributLDAP::Autre;
  // sizeof counts the closing NUL, hence the - 1. A rest that is no number gives 0 and ends in the
  // default case.
  switch (oid.mid(int(sizeof(PrefixeSyntaxes)) - 1).toInt()) {
    case 12: return TypeAttributLDAP::DN;
    case 15:  // directory string
    case 26:  // IA5 string (mail...)
    case 50:  // telephone number
      return TypeAttributLDAP::Chaine;
    case 44: return TypeAttributLDAP::ChaineImprimable;
    case 36: return TypeAttributLDAP::ChaineNumerique;
    case 7: return TypeAttributLDAP::Booleen;
    case 27: return TypeAttributLDAP::Entier;
    case 40: return TypeAttributLDAP::ChaineOctets;
    case 24: return TypeAttributLDAP::TempsUTC;
    case 53: return TypeAttributLDAP::TempsUTCAnneeCourte;
    case 38: return TypeAttributLDAP::ClasseObjet;
    default: return TypeAttributLDAP::Autre;
  }
}

QString TexteValeurLDAP(TypeAttributLDAP type, const QList<QByteArray>& valeurs) {
  if (valeurs.isEmpty()) return QString();
  // A multi-valued attribute is represented by its first value in the server's order; the others
  // are not imported.
  const QByteArray& v = valeurs.first();
  switch (type) {
    case TypeAttributLDAP::DN:
    case TypeAttributLDAP::ChaineCasse:
    case TypeAttributLDAP::Chaine:
    case TypeAttributLDAP::ChaineImprimable:
    case TypeAttributLDAP::ChaineNumerique:
    case TypeAttributLDAP::ClasseObjet: return QString::fromUtf8(v);
    case TypeAttributLDAP::Booleen: return v == "TRUE" ? QStringLiteral("VRAI") : QStringLiteral("FAUX");
    case TypeAttributLDAP::Entier:
    case TypeAttributLDAP::GrandEntier: return QString::number(Bas32Bits(v));
    case TypeAttributLDAP::ChaineOctets: return QStringLiteral("Chaine d'octets.");
    case TypeAttributLDAP::TempsUTC:
    case TypeAttributLDAP::TempsUTCAnneeCourte: {
      QDate date;
      // An unreadable time gives an empty text rather than stopping the import.
      if (!DateUTC(v, type == TypeAttributLDAP::TempsUTCAnneeCourte, date)) return QString();
      return FormatDateTime(ParametresRegionaux::FormatDateCourt(), EncodeDate(date.year(), date.month(), date.day()));
    }
    case TypeAttributLDAP::DescripteurSecurite: return QStringLiteral("Security Descriptor");
    case TypeAttributLDAP::Autre: break;
  }
  return QString();
}

// --- TSourceImportLDAP

TSourceImportLDAP::TSourceImportLDAP(const QString& login, const QString& motDePasse, const QString& url,
                                     const QString& racine, const QString& filtreRequete)
    : FLogin(login),
      FPassword(motDePasse),
      FObjetRequete(url + racine),
      FFiltreRequete(filtreRequete),
      FOptions(std::make_unique<TOptionsFormatImportExport>()) {
  FOptions->SetTypeFormat(TypeFormatImportExport(0));
  // The base receives a bare pointer while FOptions keeps ownership, so the options must not be
  // replaced or released while the source is in use.
  SetOptionsFormat(FOptions.get());
}

TSourceImportLDAP::~TSourceImportLDAP() = default;

TParametresConnexionLDAP TSourceImportLDAP::Parametres() const {
  TParametresConnexionLDAP p;
  QString base;
  // Only the URI serves here; callers that search split the object again to get the base.
  Decomposer(p.Uri, base);
  p.Anonyme = FConnexionAnonyme;
  p.Login = FLogin;
  p.MotDePasse = FPassword;
  p.FichierAutorites = FFichierAutorites;
  p.ConnexionEnClairAutorisee = FConnexionEnClairAutorisee;
  return p;
}

void TSourceImportLDAP::Decomposer(QString& uri, QString& base) const {
  if (!DecomposerUrlLDAP(FObjetRequete, uri, base))
    throw EErreurRechercheLDAP(Format(ChargerChaine(ImportLDAP_RS_ErrAdresse), {FObjetRequete}));
}

void TSourceImportLDAP::ListerObjectClasses(QStringList& liste) {
  QString uri;
  QString base;
  Decomposer(uri, base);
  std::unique_ptr<TConnexionLDAP> connexion;
  try {
    connexion = std::make_unique<TConnexionLDAP>(Parametres());
  } catch (const EErreurConnexionLDAP&) {
    // The bind failure is caught before EErreurLDAP, its base class; in the other order this
    // message would never be used.
    throw EErreurRechercheLDAP(ChargerChaine(ImportLDAP_RS_ErrConnexionImpossible));
  } catch (const EErreurLDAP& e) {
    throw EErreurRechercheLDAP(e.Message());
  }
  std::vector<TEntreeLDAP> entrees;
  try {
    entrees = connexion->Rechercher(base, QStringLiteral("(objectclass=*)"), {QStringLiteral("objectclass")}, 0);
  } catch (const EErreurLDAP&) {
    throw EErreurRechercheLDAP(ChargerChaine(ImportLDAP_RS_ErrRechercheInterrompue));
  }
  const auto avant = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
  for (const TEntreeLDAP& entree : entrees)
    if (const QList<QByteArray>* valeurs = entree.Valeurs(QStringLiteral("objectclass")))
      for (const QByteArray& v : *valeurs) {
        const QString classe = QString::fromUtf8(v);
        // The binary search needs `liste` sorted by this same caseless comparison on entry. With
        // {"person", "top"}, "inetOrgPerson" goes in front and "Person" is not added: the spelling
        // already there stays.
        const auto position = std::lower_bound(liste.begin(), liste.end(), classe, avant);
        if (position == liste.end() || position->compare(classe, Qt::CaseInsensitive) != 0)
          liste.insert(position, classe);
      }
}

void TSourceImportLDAP::InitialiserListeChamps(const QStringList& classes) {
  ViderChamps();
  TSchemaLDAP schema;
  try {
    TConnexionLDAP connexion(Parametres());
    schema = connexion.LireSchema();
  } catch (const EErreurLDAP& e) {
    throw EErreurRechercheLDAP(e.Message());
  }
  // Reached only once the schema has been read, so a failed connection leaves the former kinds in
  // place.
  FTypes.clear();
  for (auto it = schema.Syntaxes.constBegin(); it != schema.Syntaxes.constEnd(); ++it)
    FTypes.insert(it.key(), TypeAttributDeSyntaxe(it.value()));
  // Shared by all the chosen classes, so an attribute goes to the first one that has it: with
  // {"person", "inetOrgPerson"}, "sn" is listed under "person" only.
  QSet<QString> vus;
  for (const QString& nomClasse : classes) {
    // A chosen class that the schema lacks stops everything, while an unknown superior class is
    // merely skipped in the loop below.
    if (!schema.Classe(nomClasse))
      throw EErreurRechercheLDAP(Format(ChargerChaine(ImportLDAP_RS_ErrClasseInconnue), {nomClasse}));
    // The class's own attributes, then those of its superior classes.
    QStringList obligatoires;
    QStringList facultatifs;
    QStringList aVoir{nomClasse};
    QSet<QString> classesVues;
    while (!aVoir.isEmpty()) {
      const QString nom = aVoir.takeFirst();
      const TClasseSchemaLDAP* classe = schema.Classe(nom);
      if (!classe || classesVues.contains(classe->Nom.toLower())) continue;
      // Marked by first name, since a class can be reached by several names or paths; this also
      // ends the loop if superiors refer to each other.
      classesVues.insert(classe->Nom.toLower());
      obligatoires << classe->Obligatoires;
      facultatifs << classe->Facultatifs;
      // Superiors join the end of the queue, so the hierarchy is walked level by level, nearest
      // classes first.
      aVoir << classe->Superieures;
    }
    // The mandatory attributes of the whole hierarchy come before any optional one, so an
    // attribute that is both keeps its mandatory place.
    for (const QString& attribut : obligatoires + facultatifs) {
      if (vus.contains(attribut.toLower())) continue;
      vus.insert(attribut.toLower());
      FChampSource << attribut;
      AjouterChampSelection(nomClasse, attribut);
    }
  }
}

void TSourceImportLDAP::InitialiserSource() {
  QString uri;
  QString base;
  Decomposer(uri, base);
  // Emptied before connecting: if the connection or the search fails, no line of an earlier run
  // can be read.
  FEntrees.clear();
  FDonneesEnCours = false;
  FNoLigne = -1;
  std::unique_ptr<TConnexionLDAP> connexion;
  try {
    connexion = std::make_unique<TConnexionLDAP>(Parametres());
  } catch (const EErreurLDAP& e) {
    throw EErreurRechercheLDAP(e.Message());
  }
  if (FTypes.isEmpty()) {
    try {
      const TSchemaLDAP schema = connexion->LireSchema();
      for (auto it = schema.Syntaxes.constBegin(); it != schema.Syntaxes.constEnd(); ++it)
        FTypes.insert(it.key(), TypeAttributDeSyntaxe(it.value()));
    } catch (const EErreurLDAP& e) {
      throw EErreurRechercheLDAP(e.Message());
    }
  }
  try {
    // A limit of 0 or below becomes 0, which means no cap.
    FEntrees = connexion->Rechercher(base, FFiltreRequete, {}, FNombreLignes > 0 ? FNombreLignes : 0);
  } catch (const EErreurLDAP&) {
    throw EErreurRechercheLDAP(ChargerChaine(ImportLDAP_RS_ErrRechercheInterrompue));
  }
  if (IProgression* progression = Progression()) {
    // With a limit set, the maximum is that limit, even if fewer entries came.
    progression->SetValeurMax(uint32_t(FNombreLignes > 0 ? FNombreLignes : int32_t(FEntrees.size())));
    progression->SetValeur(0);
  }
}

bool TSourceImportLDAP::ProchainTupleImport() {
  if (!FDonneesEnCours) {
    FDonneesEnCours = true;
    FNoLigne = 0;
  } else if (FNoLigne < int32_t(FEntrees.size())) {
    ++FNoLigne;
  }
  return FNoLigne < int32_t(FEntrees.size());
}

QString TSourceImportLDAP::TexteAttribut(const QString& attribut) const {
  if (FNoLigne < 0 || FNoLigne >= int32_t(FEntrees.size())) return QString();
  const QList<QByteArray>* valeurs = FEntrees[std::size_t(FNoLigne)].Valeurs(attribut);
  if (!valeurs) return QString();
  // FTypes is keyed in lower case. An attribute whose syntax is not known counts as Autre and
  // gives an empty text.
  return TexteValeurLDAP(FTypes.value(attribut.toLower(), TypeAttributLDAP::Autre), *valeurs);
}

void TSourceImportLDAP::ImporterTuple(TCorrespondanceImport& correspondance) {
  for (int32_t i = 0; i < correspondance.NbChampsSources(); ++i) {
    const QString champ = correspondance.GetChampSource(i);
    // Notified for each source field even when the entry lacks the attribute; the text is then
    // empty.
    correspondance.NotifierDonneeImport(champ, *GetOptionsFormat(), TexteAttribut(champ));
  }
  if (IProgression* progression = Progression()) progression->SetValeur(uint32_t(FNoLigne));
}

QStringList TSourceImportLDAP::GetEntreeCourante() {
  QStringList valeurs;
  for (const QString& champ : ChampsSource()) valeurs << TexteAttribut(champ);
  return valeurs;
}
