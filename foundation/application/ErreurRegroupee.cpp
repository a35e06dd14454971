/*
 * Builds an error that gathers several others, through the installed creator when there is one and
 * as a TErreurRegroupee otherwise.
 */
#include "foundation/application/ErreurRegroupee.h"

namespace {
TCreateurErreurRegroupee g_createur = nullptr;
}  // namespace

TErreurRegroupee::TErreurRegroupee(QString message, QList<TErreurService> details)
    : TImplemente(true), FMessage(std::move(message)), FDetails(std::move(details)) {}

void DefinirCreateurErreurRegroupee(TCreateurErreurRegroupee createur) { g_createur = createur; }

TErreurService CreerErreurRegroupee(const QString& message, const QList<TErreurService>& details) {
  if (g_createur) return g_createur(message, details);
  // The cast settles which interface of the new object is handed to VersIInterface.
  return TErreurService(VersIInterface(static_cast<IErreurRegroupee*>(Creer<TErreurRegroupee>(message, details))));
}
