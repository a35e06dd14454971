// A server component over a user-base file, in its own process, for the
// two-process tests and the benchmarks:
//   kv_serveur_essai <fichier> [--utilisateur <login> <nom>]... [--administrateur <login> <nom>]...
//                    [--utilisateurs <n>] [--limite-ajout <octets>] [--sans-replication]
// The password of the users it adds is read from KV_ESSAI_MOT_DE_PASSE.
// It opens (or creates) the file, adds the users it is given that the base
// lacks (--utilisateurs: n users "u1".."un", named "Nom 1"...), writes the
// base, then listens on 127.0.0.1 and prints "pret <port udp> <port tcp>".
// --limite-ajout: the files it writes may grow by that many bytes at most
// (RLIMIT_FSIZE), so that an append fails. Every change is replicated to
// the logged-in peers as the controller does (--sans-replication: none).
// It prints each journal entry ("journal <category> | <label> | <text>"),
// "arret" when its TCP transport stops, and on the input line "stats" the
// group commit's counts ("stats <syncs> <changes>"). It ends when its input closes.

#include <QCoreApplication>

#include "network/tests/ServeurProcessusEssai.h"

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const int code = ExecuterServeurEssai(QCoreApplication::arguments().mid(1));
  ListeFinaliseurs::ExecuterFinaliseurs();
  return code;
}
