#pragma once
// Running a program with administrator rights.
//
// A process of root runs the program itself; otherwise it goes through
// pkexec when that is installed (which asks for the password). The program
// and its arguments are passed as an argument array: nothing goes through a
// shell. Main thread only (waits block).

#include <QString>
#include <QStringList>

bool EstAdministrateur();
// The program and the arguments that start `programme` elevated: itself for
// root, pkexec in front of it otherwise; empty when neither can be done.
QStringList CommandeElevee(const QString& programme, const QStringList& arguments);
// Starts the program elevated; with a wait, waits up to that many
// milliseconds for it to end. Whether the start succeeded.
bool LancerEnAdministrateur(const QString& programme, const QStringList& arguments, int attenteMs);
