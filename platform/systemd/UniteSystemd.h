#pragma once
// The systemd unit of a service of the maker.
//
//   [Unit]
//   Description=<display name>                 "Brenmoor - " + title
//   X-Brenmoor-Descriptif=<description>        (only when not empty)
//   X-Brenmoor-Groupe=<load-order group>       (only when not empty)
//   StartLimitIntervalSec=0
//
//   [Service]
//   Type=notify
//   NotifyAccess=main
//   ExecStart="<program>" "<parameter>" ... "-svc"
//   Restart=on-failure
//   RestartSec=60
//
//   [Install]
//   WantedBy=multi-user.target
//
// Texts are written the way systemd reads them: "%" doubled (specifiers);
// each ExecStart word double-quoted with "\" and "\"" escaped and "$" doubled
// (variables). A text with a control character or ending with "\" (a line
// continuation) cannot be written. Restarts come 60 seconds after a failure,
// without limit (the service manager of Debian 12 cannot lengthen the delay).

#include <QString>
#include <QStringList>

struct TypeUniteService {
  QString Nom;  // the unit's name without ".service"
  QString NomAffiche;
  QString Description;
  QString Groupe;
  QStringList Commande;
};

// A unit name that this layer writes: ASCII letters, digits, "_", ".", ":",
// "-", not starting with "." or "-", at most 200 characters.
bool EstNomUniteValide(const QString& nom);

// The text of the unit; raises EArgumentException naming the text that cannot be written.
QString EcrireUniteService(const TypeUniteService& unite);
// Reads a unit written by EcrireUniteService; false when it has no ExecStart or Description.
bool LireUniteService(const QString& texte, TypeUniteService& unite);

QString EchapperMotExec(const QString& mot);
// The words of an ExecStart value (quoted, unquoted, escapes undone); false when malformed.
bool DecouperLigneExec(const QString& ligne, QStringList& mots);
