/*
 * Decides from a value's name whether the value must be hidden. Mots strips accents and cuts the
 * name into lower-case words, EstMotSecret judges each word alone, and EstNomDeSecret also looks
 * for "passe" spread over neighbouring words. MasquerSiSecret applies the verdict. Nothing here
 * looks at the value itself.
 */
#include "foundation/journal/ValeursSecretes.h"

#include <QStringList>
#include <utility>

namespace {

QString SansAccents(const QString& texte) {
  // Form D splits an accented letter into its base and a combining mark, and the loop drops the
  // mark: "Clé" becomes "Cle", which the word lists can match.
  QString out;
  for (QChar c : texte.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out;
}

// Words in lower case: a new word at each case rise, digit or other character.
QStringList Mots(const QString& nom) {
  QStringList mots;
  QString mot;
  const QString texte = SansAccents(nom);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (!c.isLetter()) {
      // The empty test keeps runs of separators from adding empty words: "cle__2" gives just
      // "cle".
      if (!mot.isEmpty()) mots.append(std::exchange(mot, QString()));
      continue;
    }
    // "MotDePasse": a capital after a small letter; "AESKey": a capital before a small one.
    const bool hausse =
        c.isUpper() && i > 0 &&
        (texte[i - 1].isLower() || (texte[i - 1].isUpper() && i + 1 < texte.size() && texte[i + 1].isLower()));
    // In "AESKey", S follows a capital but precedes K, so there is no cut; K precedes "e", so
    // "aes" is closed and "key" begins.
    if (hausse && !mot.isEmpty()) mots.append(std::exchange(mot, QString()));
    mot += c.toLower();
  }
  if (!mot.isEmpty()) mots.append(mot);
  return mots;
}

bool EstMotSecret(const QString& mot) {
  static const QStringList exacts = {QStringLiteral("login"),  QStringLiteral("logins"), QStringLiteral("pwd"),
                                     QStringLiteral("mdp"),    QStringLiteral("cle"),    QStringLiteral("cles"),
                                     QStringLiteral("clef"),   QStringLiteral("clefs"),  QStringLiteral("key"),
                                     QStringLiteral("keys"),   QStringLiteral("token"),  QStringLiteral("tokens"),
                                     QStringLiteral("secret"), QStringLiteral("secrets")};
  // These short words must match whole: searched inside a word, "cle" would also hide "article"
  // and "key" would hide "keyboard".
  if (exacts.contains(mot)) return true;
  // Compounds written in one word: "userpassword", "motdepasse", "adminlogin".
  for (const char* racine : {"password", "passwd", "motdepasse", "motspasse", "motsdepasse", "motpasse", "login"})
    if (mot.contains(QLatin1String(racine))) return true;
  return false;
}

}  // namespace

bool EstNomDeSecret(const QString& nom) {
  const QStringList mots = Mots(nom);
  for (qsizetype i = 0; i < mots.size(); ++i) {
    // "MotDePasse" arrives here as mot, de, passe and is caught by the sequence test below;
    // "motdepasse" is a single word and is caught by its root.
    if (EstMotSecret(mots[i])) return true;
    // "mot de passe", "mots de passe", "mot passe".
    if ((mots[i] == u"mot" || mots[i] == u"mots") &&
        ((i + 1 < mots.size() && mots[i + 1] == u"passe") ||
         (i + 2 < mots.size() && mots[i + 1] == u"de" && mots[i + 2] == u"passe")))
      return true;
  }
  return false;
}

QString MasqueSecret() { return QStringLiteral("********"); }

QString MasquerSiSecret(const QString& nom, const QString& valeur) {
  // An empty value under a secret name is masked too, so the trace does not show that it was
  // empty.
  return EstNomDeSecret(nom) ? MasqueSecret() : valeur;
}
