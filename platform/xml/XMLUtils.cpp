/*
 * Reads typed values from a DOM by XPath, writes simple elements and attributes, and edits
 * children while keeping the tab indentation stored in the tree's text nodes. The typed reads
 * select a node first and fall back on the caller's default. The plain writers add no indentation;
 * the TXMLFormateur insertions do, and they converge on the AjouterElement overload that takes the
 * node to insert before. The formatter keeps no state, since depth is counted from the parents at
 * each call. Child positions count text nodes too, so an edit can make an index stale.
 */
#include "platform/xml/XMLUtils.h"

#include "foundation/reflexion/Comparaisons.h"

namespace {

QString Retrait(int tabulations) { return QStringLiteral("\r\n") + QString(tabulations, QLatin1Char('\t')); }

// The null test lets the sibling walks below stop at the end of the list without a check of their
// own.
bool EstTexte(const TNoeudXML& n) { return n && n.Type() == TypeNoeudXML::Texte; }
bool EstCommentaire(const TNoeudXML& n) { return n && n.Type() == TypeNoeudXML::Commentaire; }

// Skips text of any content, not just blanks, and gives null when nothing else precedes.
TNoeudXML PrecedentSignificatif(const TNoeudXML& n) {
  TNoeudXML p = n.FrerePrecedent();
  while (EstTexte(p)) p = p.FrerePrecedent();
  return p;
}

TNoeudXML SuivantSignificatif(const TNoeudXML& n) {
  TNoeudXML s = n.FrereSuivant();
  while (EstTexte(s)) s = s.FrereSuivant();
  return s;
}

// An index out of range becomes null, which AjouterElement reads as "at the end".
TNoeudXML NoeudALaPosition(const TNoeudXML& parent, int position) {
  if (position < 0 || position >= parent.NombreFils()) return {};
  return parent.Fils(position);
}

}  // namespace

QList<TNoeudXML> SelectionnerNoeuds(const TNoeudXML& noeud, const QString& chemin) {
  return noeud.SelectionnerNoeuds(chemin);
}

TNoeudXML SelectionnerNoeud(const TNoeudXML& noeud, const QString& chemin) { return noeud.SelectionnerNoeud(chemin); }

bool NoeudExiste(const TNoeudXML& noeud, const QString& chemin) { return bool(noeud.SelectionnerNoeud(chemin)); }

// An element has an empty Valeur, so the path must end on a text node or an attribute, such as
// "b/text()" or "@id".
QString ValeurNoeud(const TNoeudXML& noeud, const QString& chemin) {
  const TNoeudXML n = noeud.SelectionnerNoeud(chemin);
  return n ? n.Valeur() : QString();
}

// Looks at direct text children only: <a><b>x</b></a> gives an empty string for a.
QString TexteDuNoeud(const TNoeudXML& noeud) { return ValeurNoeud(noeud, QStringLiteral("text()")); }

// The default stands for a missing node only; a node present without text gives an empty string.
// The path must lead to an element, as an attribute has no text() child.
QString LireTexteNoeud(const TNoeudXML& noeud, const QString& chemin, const QString& defaut) {
  const TNoeudXML n = noeud.SelectionnerNoeud(chemin);
  return n ? TexteDuNoeud(n) : defaut;
}

int LireEntierNoeud(const TNoeudXML& noeud, const QString& chemin, int defaut) {
  const TNoeudXML n = noeud.SelectionnerNoeud(chemin);
  if (!n) return defaut;
  bool ok = false;
  // " 12 " reads as 12, while "12px", an empty text or a number too large for int gives the
  // default.
  const int v = TexteDuNoeud(n).trimmed().toInt(&ok);
  return ok ? v : defaut;
}

// A missing node and an empty one both give the default. Other text is true only when it spells
// "true" in any case, so "1" reads as false whatever the default.
bool LireBooleenNoeud(const TNoeudXML& noeud, const QString& chemin, bool defaut) {
  const QString texte = LireTexteNoeud(noeud, chemin, QString());
  if (texte.isEmpty()) return defaut;
  return texte.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// An empty string is still a value: the attribute stays, with nothing in it. Only nullopt removes
// it.
void EcrireAttribut(TNoeudXML noeud, const QString& nom, const std::optional<QString>& valeur) {
  if (!noeud) return;
  if (valeur) noeud.DefinirAttribut(nom, *valeur);
  else noeud.SupprimerAttribut(nom);
}

TNoeudXML AjouterElementTexte(TNoeudXML parent, const QString& nom, const QString& texte) {
  const TDocumentXML doc = parent.Document();
  TNoeudXML element = doc.CreerElement(nom);
  // No text node is made for an empty text, so the element has no children and PremierFils stays
  // null.
  if (!texte.isEmpty()) element.AjouterFils(doc.CreerTexte(texte));
  return parent.AjouterFils(element);
}

TNoeudXML AjouterElementBooleen(TNoeudXML parent, const QString& nom, bool valeur) {
  return AjouterElementTexte(parent, nom, valeur ? QStringLiteral("true") : QStringLiteral("false"));
}

TNoeudXML AjouterElementEntier(TNoeudXML parent, const QString& nom, int64_t valeur) {
  return AjouterElementTexte(parent, nom, QString::number(valeur));
}

// ------------------------------------------------------------------ TXMLFormateur

int TXMLFormateur::Indentation(const TNoeudXML& noeud) {
  // The count starts at the parent: the document element gives 0, its children 1. For a detached
  // subtree it stops at the top of that subtree.
  int profondeur = 0;
  for (TNoeudXML p = noeud.Parent(); p && p.Type() != TypeNoeudXML::Document; p = p.Parent()) ++profondeur;
  return profondeur;
}

// Keeps the indentation invariant on insertion. In an empty parent at depth 1 it writes a break
// with two tabs, the node, then a break with one tab for the closing tag. `avant`, when given,
// must be a child of `parent`.
TNoeudXML TXMLFormateur::AjouterElement(TNoeudXML parent, const TNoeudXML& noeud, const TNoeudXML& avant) {
  const TDocumentXML doc = parent.Document();
  const int d = Indentation(parent);
  if (!parent.PremierFils()) {
    parent.AjouterFils(doc.CreerTexte(Retrait(d + 1)));
  } else if (!avant) {
    TNoeudXML dernier = parent.DernierFils();
    // The last text was the indentation of the closing tag, one tab short for a child; one more
    // tab makes it the new node's indentation.
    if (EstTexte(dernier)) dernier.DefinirValeur(dernier.Valeur() + QLatin1Char('\t'));
  }
  if (avant) {
    // The new node takes over the indentation that stood before `avant`, so the fresh break goes
    // between the two.
    parent.InsererAvant(noeud, avant);
    parent.InsererAvant(doc.CreerTexte(Retrait(d + 1)), avant);
  } else {
    parent.AjouterFils(noeud);
    parent.AjouterFils(doc.CreerTexte(Retrait(d)));
  }
  return noeud;
}

TNoeudXML TXMLFormateur::AjouterElement(TNoeudXML parent, const TNoeudXML& noeud, int position) {
  return AjouterElement(parent, noeud, NoeudALaPosition(parent, position));
}

TNoeudXML TXMLFormateur::AjouterElement(TNoeudXML parent, const QString& balise, int position) {
  return AjouterElement(parent, parent.Document().CreerElement(balise), position);
}

TNoeudXML TXMLFormateur::AjouterElement(TNoeudXML parent, const QString& balise, const TNoeudXML& avant) {
  return AjouterElement(parent, parent.Document().CreerElement(balise), avant);
}

TNoeudXML TXMLFormateur::AjouterElement(TNoeudXML parent, const QString& balise, int position, const QString& valeur) {
  TNoeudXML element = parent.Document().CreerElement(balise);
  element.AjouterFils(parent.Document().CreerTexte(valeur));
  return AjouterElement(parent, element, position);
}

TNoeudXML TXMLFormateur::AjouterCommentaire(TNoeudXML parent, const QString& texte, const TNoeudXML& avant) {
  QString contenu = texte;
  // Each level counts as four columns, so rules at different depths end at the same place: 69
  // asterisks under a parent at depth 0, 61 at depth 2. Other text loses "--", which XML forbids
  // inside a comment.
  if (texte == QLatin1String("*")) contenu = QString(std::max(0, 69 - 4 * Indentation(parent)), QLatin1Char('*'));
  else contenu.replace(QStringLiteral("--"), QStringLiteral("=="));
  return AjouterElement(parent, parent.Document().CreerCommentaire(contenu), avant);
}

// Three comments inserted before the same node, so they come out in call order: rule, title, rule.
void TXMLFormateur::AjouterCommentaireTitre(TNoeudXML parent, const QString& texte, const TNoeudXML& avant) {
  AjouterCommentaire(parent, QStringLiteral("*"), avant);
  if (!texte.isEmpty()) {
    // Pads the title to the width of the rules. At depth 1 a title of 10 characters gets 51
    // blanks, and with its two margins of 2 makes 65, like the rule. A longer title gets no
    // padding and sticks out.
    const int blancs = std::max(0, 65 - 4 * Indentation(parent) - int(texte.size()));
    AjouterCommentaire(parent, QStringLiteral("  ") + texte + QStringLiteral("  ") + QString(blancs, QLatin1Char(' ')),
                       avant);
  }
  AjouterCommentaire(parent, QStringLiteral("*"), avant);
}

void TXMLFormateur::AjouterXML(TNoeudXML parent, const QString& fragment) {
  TDocumentXML source;
  try {
    // The wrapper lets a fragment have several top-level nodes. Parsing comes before any change,
    // so a failure leaves the parent as it was.
    source = TDocumentXML::DepuisTexte(QStringLiteral("<root>") + fragment + QStringLiteral("</root>"));
  } catch (const EExceptionXML&) {
    return;
  }
  const TDocumentXML doc = parent.Document();
  for (const TNoeudXML& fils : source.ElementDocument().Fils())
    AjouterElement(parent, doc.ImporterNoeud(fils, true), TNoeudXML());
}

// Removes a node with the indentation that belonged to it. A following comment goes too when the
// node is first or itself preceded by a comment; a preceding one goes when the node is last.
// Neighbours are read before any removal, because a detached node has no siblings left.
void TXMLFormateur::SupprimerElement(TNoeudXML noeud) {
  TNoeudXML parent = noeud.Parent();
  if (!parent) return;
  const TNoeudXML precedent = noeud.FrerePrecedent();
  const TNoeudXML suivant = noeud.FrereSuivant();
  const TNoeudXML precedentSignificatif = PrecedentSignificatif(noeud);
  const TNoeudXML suivantSignificatif = SuivantSignificatif(noeud);
  if (precedent && !suivant && EstTexte(precedent)) {
    TNoeudXML p = precedent;
    // Nothing follows the node, so the text before it becomes the indentation of the parent's
    // closing tag.
    p.DefinirValeur(Retrait(Indentation(parent)));
    parent.RetirerFils(noeud);
  } else if (EstCommentaire(suivantSignificatif) && (EstCommentaire(precedentSignificatif) || !precedent)) {
    while (EstTexte(noeud.FrereSuivant())) parent.RetirerFils(noeud.FrereSuivant());
    SupprimerElement(suivantSignificatif);
    parent.RetirerFils(noeud);
  } else if (EstCommentaire(precedentSignificatif) && !suivant) {
    while (EstTexte(noeud.FrerePrecedent())) parent.RetirerFils(noeud.FrerePrecedent());
    SupprimerElement(precedentSignificatif);
    parent.RetirerFils(noeud);
  } else {
    // With a break on both sides one is surplus, as adjacent text nodes are never merged; leaving
    // both would show an empty line.
    if (EstTexte(precedent) && EstTexte(suivant)) parent.RetirerFils(precedent);
    parent.RetirerFils(noeud);
  }
}

// Moves an element with its comment, looking for one just after it, then just before, with or
// without a text between. The comment moves first and becomes the anchor for the element.
void TXMLFormateur::DeplacerElement(TNoeudXML noeud, int position) {
  TNoeudXML parent = noeud.Parent();
  if (!parent) return;
  const TNoeudXML suivant = noeud.FrereSuivant();
  const TNoeudXML precedent = noeud.FrerePrecedent();
  // The place is taken before anything moves; a place that moves away becomes the end.
  TNoeudXML cible = NoeudALaPosition(parent, position);
  if (cible == noeud) return;
  // Evaluated at the time of use, after the removals: InsererAvant needs a reference that is still
  // a child of the parent.
  auto enPlace = [&] {
    if (cible && cible.Parent() != parent) cible = TNoeudXML();
    return cible;
  };
  TNoeudXML ancre;
  if (EstTexte(suivant) && EstCommentaire(suivant.FrereSuivant())) {
    TNoeudXML commentaire = suivant.FrereSuivant();
    // The comment is about to leave the list, so the place aimed at passes to its next sibling.
    if (cible == commentaire) cible = commentaire.FrereSuivant();
    parent.RetirerFils(commentaire);
    ancre = AjouterElement(parent, commentaire, enPlace());
    // Taking the comment out left two texts side by side after the element; one is dropped.
    if (EstTexte(noeud.FrereSuivant())) parent.RetirerFils(noeud.FrereSuivant());
  } else if (EstCommentaire(suivant)) {
    if (cible == suivant) cible = suivant.FrereSuivant();
    parent.RetirerFils(suivant);
    ancre = AjouterElement(parent, suivant, enPlace());
  } else if (EstTexte(precedent) && EstCommentaire(precedent.FrerePrecedent())) {
    TNoeudXML commentaire = precedent.FrerePrecedent();
    if (cible == commentaire) cible = commentaire.FrereSuivant();
    parent.RetirerFils(commentaire);
    ancre = AjouterElement(parent, commentaire, enPlace());
    if (EstTexte(noeud.FrerePrecedent())) parent.RetirerFils(noeud.FrerePrecedent());
  } else if (EstCommentaire(precedent)) {
    if (cible == precedent) cible = precedent.FrereSuivant();
    parent.RetirerFils(precedent);
    ancre = AjouterElement(parent, precedent, enPlace());
  }
  // The copy lands before the moved comment, or at the place when there is none.
  AjouterElement(parent, noeud.Cloner(true), ancre ? ancre : enPlace());
  // The tree now holds a copy. The caller's handle still points to the original, which is out of
  // the tree, and must not be used to go on editing the moved element.
  SupprimerElement(noeud);
}

// Makes one move per pass, then starts again on a fresh list of children, until a pass finds
// everything in order. With b, c, a the first pass moves a before b, and the second moves nothing.
bool TXMLFormateur::TrierNoeudsFils(TNoeudXML parent, const QString& attribut) {
  bool deplace = false;
  for (bool encore = true; encore;) {
    encore = false;
    QStringList vus;  // sorted, ignoring case
    const QList<TNoeudXML> fils = parent.Fils();
    for (int i = 0; i < fils.size(); ++i) {
      const TNoeudXML& n = fils[i];
      if (n.Type() != TypeNoeudXML::Element) continue;
      // An element without the attribute sorts as if its value were empty.
      const QString valeur = n.Attribut(attribut).value_or(QString());
      auto avant = [&](const QString& a, const QString& b) { return ComparerTexteUtilisateur(a, b, true) < 0; };
      // upper_bound skips equal values, so elements with the same value are not moved past one
      // another.
      const auto place = std::upper_bound(vus.begin(), vus.end(), valeur, avant);
      if (place != vus.end()) {
        // The first element seen that sorts after this one.
        const QString& suivante = *place;
        for (int j = 0; j < i; ++j)
          if (fils[j].Type() == TypeNoeudXML::Element &&
              ComparerTexteUtilisateur(fils[j].Attribut(attribut).value_or(QString()), suivante, true) == 0) {
            DeplacerElement(n, j);
            break;
          }
        deplace = encore = true;
        // The move has changed the children, so the indexes of `fils` no longer hold.
        break;
      }
      // Here `place` is the end, so the insertion keeps `vus` sorted; a value equal to the last
      // one is not stored twice.
      if (vus.isEmpty() || ComparerTexteUtilisateur(vus.last(), valeur, true) != 0) vus.insert(place, valeur);
    }
  }
  return deplace;
}

// An element is indented whole or left alone, since the children are checked before the first
// insertion. Existing indentation is text too, so a second call adds nothing to an element already
// done, nor does it go below it.
void TXMLFormateur::Indenter(TNoeudXML element) {
  const QList<TNoeudXML> fils = element.Fils();
  if (fils.isEmpty()) return;
  for (const TNoeudXML& f : fils)
    if (f.Type() != TypeNoeudXML::Element && !EstCommentaire(f)) return;
  const TDocumentXML doc = element.Document();
  const int d = Indentation(element);
  // `fils` was taken before the insertions, so the new text nodes are not visited.
  for (const TNoeudXML& f : fils) {
    element.InsererAvant(doc.CreerTexte(Retrait(d + 1)), f);
    if (f.Type() == TypeNoeudXML::Element) Indenter(f);
  }
  element.AjouterFils(doc.CreerTexte(Retrait(d)));
}
