// The head of the HTML journal page: a style sheet, the script that collects
// and shows the events, and the body, left open for the event lines.

#include "foundation/journal/JournalEvenements.h"

QString TJournalEvenementsHTML::EnTete() {
  static const QString texte = QString::fromUtf8(R"HTML(<HTML>
<HEAD>
<META charset="utf-8">
<TITLE>Journal d'évènements</TITLE>
<STYLE>
body { font-family: Verdana, Arial, sans-serif; font-size: 10pt; color: #202020; }
h2 { font-size: 11pt; color: #2A4F7A; }
table { border-collapse: collapse; }
th { background: #2A4F7A; color: white; padding: 3px 6px; text-align: left; }
td { border-bottom: 1px solid #D0D8E0; padding: 2px 6px; vertical-align: top; }
td.detail { white-space: pre-wrap; }
input.nombre { width: 2.5em; }
</STYLE>
<SCRIPT>
var evenements = [];
function AjouterEvenement(processus, categorie, priorite, description, detail, date, heure) {
  var d = date.split("/"), h = heure.split(":");
  var instant = new Date(parseInt(d[2], 10), parseInt(d[1], 10) - 1, parseInt(d[0], 10),
                         parseInt(h[0], 10), parseInt(h[1], 10), parseInt(h[2], 10), parseInt(h[3], 10));
  evenements.push({processus: processus, categorie: categorie, priorite: priorite, description: description,
                   detail: detail, date: date, heure: heure, instant: instant.getTime(), ordre: evenements.length});
}
</SCRIPT>
<SCRIPT>
function valeursDistinctes(champ) {
  var vues = [];
  for (var i = 0; i < evenements.length; i++)
    if (vues.indexOf(evenements[i][champ]) < 0) vues.push(evenements[i][champ]);
  return vues;
}
function remplirChoix(id, champ) {
  var liste = document.getElementById(id), valeurs = valeursDistinctes(champ);
  liste.options.length = 0;
  liste.options.add(new Option("", ""));
  for (var i = 0; i < valeurs.length; i++) liste.options.add(new Option(valeurs[i], valeurs[i]));
}
function lireBorne(prefixe, finDeJournee) {
  var jour = document.getElementById(prefixe + "-jour").value, mois = document.getElementById(prefixe + "-mois").value,
      annee = document.getElementById(prefixe + "-annee").value;
  if (jour === "" || mois === "" || annee === "") return null;
  var heure = document.getElementById(prefixe + "-heure").value, minute = document.getElementById(prefixe + "-minute").value;
  if (heure === "") heure = finDeJournee ? "23" : "0";
  if (minute === "") minute = finDeJournee ? "59" : "0";
  var fin = finDeJournee ? 59999 : 0;
  return new Date(2000 + parseInt(annee, 10), parseInt(mois, 10) - 1, parseInt(jour, 10),
                  parseInt(heure, 10), parseInt(minute, 10), 0, 0).getTime() + fin;
}
function cellule(ligne, texte, classe) {
  var c = ligne.insertCell(-1);
  c.appendChild(document.createTextNode(texte));
  if (classe) c.className = classe;
}
function Appliquer() {
  var processus = document.getElementById("filtre-processus").value,
      categorie = document.getElementById("filtre-categorie").value,
      priorite = document.getElementById("filtre-priorite").value,
      debut = lireBorne("debut", false), fin = lireBorne("fin", true);
  var corps = document.getElementById("evenements").tBodies[0];
  while (corps.rows.length) corps.deleteRow(0);
  for (var i = 0; i < evenements.length; i++) {
    var e = evenements[i];
    if (processus !== "" && e.processus !== processus) continue;
    if (categorie !== "" && e.categorie !== categorie) continue;
    if (priorite !== "" && e.priorite !== priorite) continue;
    if (debut !== null && e.instant < debut) continue;
    if (fin !== null && e.instant > fin) continue;
    var ligne = corps.insertRow(-1);
    cellule(ligne, e.processus); cellule(ligne, e.categorie); cellule(ligne, e.priorite);
    cellule(ligne, e.description); cellule(ligne, e.detail, "detail"); cellule(ligne, e.date); cellule(ligne, e.heure);
  }
  return false;
}
window.onload = function () {
  evenements.sort(function (a, b) { return b.instant - a.instant || a.ordre - b.ordre; });
  remplirChoix("filtre-processus", "processus");
  remplirChoix("filtre-categorie", "categorie");
  remplirChoix("filtre-priorite", "priorite");
  document.getElementById("journal").style.display = "";
  Appliquer();
};
</SCRIPT>
</HEAD>
<BODY>
<NOSCRIPT><P>Pour afficher le journal d'évènements vous devez activer le Javascript.</P></NOSCRIPT>
<DIV id="journal" style="display: none">
<H2>Choisissez les filtres à appliquer sur les évènements du journal :</H2>
<FORM onsubmit="return Appliquer();">
<TABLE>
<TR><TH>ProcessID</TH><TH>Catégorie</TH><TH>Priorité</TH><TH>Date de début</TH><TH>Date de  fin</TH><TH></TH></TR>
<TR>
<TD><SELECT id="filtre-processus"></SELECT></TD>
<TD><SELECT id="filtre-categorie"></SELECT></TD>
<TD><SELECT id="filtre-priorite"></SELECT></TD>
<TD><INPUT id="debut-jour" class="nombre">/<INPUT id="debut-mois" class="nombre">/<INPUT id="debut-annee" class="nombre"> à <INPUT id="debut-heure" class="nombre">:<INPUT id="debut-minute" class="nombre"></TD>
<TD><INPUT id="fin-jour" class="nombre">/<INPUT id="fin-mois" class="nombre">/<INPUT id="fin-annee" class="nombre"> à <INPUT id="fin-heure" class="nombre">:<INPUT id="fin-minute" class="nombre"></TD>
<TD><INPUT type="submit" id="valider" value="Valider"></TD>
</TR>
</TABLE>
</FORM>
<H2>Liste des évènements correspondants aux filtres appliqués :</H2>
<TABLE id="evenements">
<THEAD><TR><TH>ProcessID</TH><TH>Catégorie</TH><TH>Priorité</TH><TH>Description</TH><TH>Detail</TH><TH>Date</TH><TH>Heure</TH></TR></THEAD>
<TBODY></TBODY>
</TABLE>
</DIV>)HTML");
  return texte;
}
