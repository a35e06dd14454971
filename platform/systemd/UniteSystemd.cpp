/*
 * Converts a service description to the text of a systemd unit and back. EcrireUniteService checks
 * and escapes each value before composing the text; LireUniteService walks the lines, keeps the
 * current section and picks out the keys that carry the description. The escaping and unescaping
 * functions work in pairs, so a change to one needs the same change in the other.
 */
#include "platform/systemd/UniteSystemd.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(UniteSystemd_RS_TexteInvalide,
               "Le texte \"%s\" ne peut pas être écrit dans la définition du service (caractère de contrôle ou "
               "barre oblique inverse finale).");
RESOURCESTRING(UniteSystemd_RS_NomInvalide,
               "L'identifiant de service \"%s\" n'est pas valide (lettres, chiffres, \"_\", \".\", \":\" et \"-\").");
RESOURCESTRING(UniteSystemd_RS_CommandeVide, "La commande du service est vide.");

namespace {

// systemd ignores keys that begin with "X-", so these two can carry texts meant for
// LireUniteService alone.
const QString CleDescriptif = QStringLiteral("X-Brenmoor-Descriptif");
const QString CleGroupe = QStringLiteral("X-Brenmoor-Groupe");

bool AUnCaractereDeControle(const QString& texte) {
  for (QChar c : texte)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

// A line break would end the value and make the rest a line of its own; a final backslash would
// join the next line to the value.
void VerifierTexte(const QString& texte) {
  if (AUnCaractereDeControle(texte) || texte.endsWith(u'\\'))
    throw EArgumentException(Format(ChargerChaine(UniteSystemd_RS_TexteInvalide), {texte}));
}

// A "%" starts a specifier in a unit, so "50%" is written "50%%".
QString EchapperTexte(const QString& texte) {
  VerifierTexte(texte);
  QString resultat = texte;
  return resultat.replace(u'%', QStringLiteral("%%"));
}

QString DesechapperTexte(const QString& texte) {
  QString resultat = texte;
  return resultat.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

}  // namespace

// The name becomes a file name and a systemctl argument: without "/" it stays in the unit folder,
// and a leading "-" would read as an option. With ".service", 200 characters make 208, under the
// usual limit of 255 bytes.
bool EstNomUniteValide(const QString& nom) {
  if (nom.isEmpty() || nom.size() > 200 || nom.startsWith(u'.') || nom.startsWith(u'-')) return false;
  for (QChar c : nom) {
    const bool permis = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                        c == u'.' || c == u':' || c == u'-';
    if (!permis) return false;
  }
  return true;
}

// The quotes keep spaces and empty words whole, and doubling "$" prevents the expansion of
// variables. For example the word a"b $5 becomes "a\"b $$5".
QString EchapperMotExec(const QString& mot) {
  VerifierTexte(mot);
  QString resultat;
  resultat.reserve(mot.size() + 2);
  resultat += u'"';
  for (QChar c : mot) {
    if (c == u'\\' || c == u'"') resultat += u'\\';
    if (c == u'%') resultat += u'%';
    if (c == u'$') resultat += u'$';
    resultat += c;
  }
  resultat += u'"';
  return resultat;
}

// Undoes EchapperMotExec and accepts bare words too: /bin/x "a b" 50%% gives /bin/x, then a b,
// then 50%. On false, `mots` keeps the words read before the unclosed quote.
bool DecouperLigneExec(const QString& ligne, QStringList& mots) {
  mots.clear();
  qsizetype i = 0;
  const qsizetype n = ligne.size();
  while (i < n) {
    while (i < n && ligne[i] == u' ') ++i;
    if (i >= n) break;
    QString mot;
    const bool entreGuillemets = ligne[i] == u'"';
    if (entreGuillemets) ++i;
    // A bare word needs no closing mark; a quoted one must meet its own, and "" gives an empty
    // word.
    bool ferme = !entreGuillemets;
    while (i < n) {
      const QChar c = ligne[i];
      if (entreGuillemets && c == u'"') {
        ferme = true;
        ++i;
        break;
      }
      if (!entreGuillemets && c == u' ') break;
      // The next character is taken literally, so an escaped quote does not end the word.
      if (c == u'\\' && i + 1 < n) {
        mot += ligne[i + 1];
        i += 2;
        continue;
      }
      if ((c == u'%' || c == u'$') && i + 1 < n && ligne[i + 1] == c) {
        mot += c;
        i += 2;
        continue;
      }
      mot += c;
      ++i;
    }
    if (!ferme) return false;
    mots.append(mot);
  }
  return true;
}

QString EcrireUniteService(const TypeUniteService& unite) {
  if (!EstNomUniteValide(unite.Nom))
    throw EArgumentException(Format(ChargerChaine(UniteSystemd_RS_NomInvalide), {unite.Nom}));
  if (unite.Commande.isEmpty()) throw EArgumentException(ChargerChaine(UniteSystemd_RS_CommandeVide));
  QStringList mots;
  for (const QString& mot : unite.Commande) mots.append(EchapperMotExec(mot));

  QString texte;
  texte += QStringLiteral("[Unit]\n");
  texte += QStringLiteral("Description=") + EchapperTexte(unite.NomAffiche) + u'\n';
  if (!unite.Description.isEmpty()) texte += CleDescriptif + u'=' + EchapperTexte(unite.Description) + u'\n';
  if (!unite.Groupe.isEmpty()) texte += CleGroupe + u'=' + EchapperTexte(unite.Groupe) + u'\n';
  // Zero turns off systemd's limit on repeated starts, so the restarts set below, 60 seconds after
  // a failure, go on however many there are.
  texte += QStringLiteral("StartLimitIntervalSec=0\n\n");
  texte += QStringLiteral("[Service]\n");
  // systemd holds the unit as activating until READY=1 arrives, which MessageNotificationEtat
  // gives for Lance; NotifyAccess=main accepts it from the main process only.
  texte += QStringLiteral("Type=notify\n");
  texte += QStringLiteral("NotifyAccess=main\n");
  texte += QStringLiteral("ExecStart=") + mots.join(u' ') + u'\n';
  texte += QStringLiteral("Restart=on-failure\n");
  texte += QStringLiteral("RestartSec=60\n\n");
  texte += QStringLiteral("[Install]\n");
  texte += QStringLiteral("WantedBy=multi-user.target\n");
  return texte;
}

bool LireUniteService(const QString& texte, TypeUniteService& unite) {
  unite = TypeUniteService{};
  bool aCommande = false, aNom = false;
  QString section;
  for (const QString& brute : texte.split(u'\n')) {
    const QString ligne = brute.trimmed();
    if (ligne.isEmpty() || ligne.startsWith(u'#') || ligne.startsWith(u';')) continue;
    if (ligne.startsWith(u'[')) {
      section = ligne;
      continue;
    }
    // The first "=" ends the key, so a value may contain others.
    const qsizetype egal = ligne.indexOf(u'=');
    if (egal < 0) continue;
    const QString cle = ligne.left(egal).trimmed();
    const QString valeur = ligne.mid(egal + 1).trimmed();
    if (section == QLatin1String("[Unit]")) {
      if (cle == QLatin1String("Description")) {
        unite.NomAffiche = DesechapperTexte(valeur);
        aNom = true;
      } else if (cle == CleDescriptif) {
        unite.Description = DesechapperTexte(valeur);
      } else if (cle == CleGroupe) {
        unite.Groupe = DesechapperTexte(valeur);
      }
    } else if (section == QLatin1String("[Service]") && cle == QLatin1String("ExecStart")) {
      // With several ExecStart lines the last one decides, even when it is empty or cannot be
      // split.
      aCommande = DecouperLigneExec(valeur, unite.Commande) && !unite.Commande.isEmpty();
    }
  }
  // Description has only to be present: an empty one passes, since EcrireUniteService accepts an
  // empty NomAffiche.
  return aCommande && aNom;
}
