// A network peer for the transport tests, driven line by line on its
// standard input; each command answers one line on its standard output.
// It only moves bytes: the tests build the frames with their own writer.
//
//   tampon <octets>                 receive buffer of the next socket (SO_RCVBUF)
//   connecter <ip> <port> [<ip locale>]  -> ok | erreur <errno>
//   envoyer <hexa>                  -> ok | erreur <errno>
//   lire <n>                        exactly n bytes -> <hexa> | fin <hexa> | delai <hexa>
//   jusqua_fin                      everything up to the peer's close -> fin <hexa> | delai <hexa>
//   ecouter <port>                  listen on 127.0.0.1 -> <port taken> | erreur <errno>
//   accepter                        -> ok | delai
//   fermer                          -> ok
//   udp <ip> <port>                 bind a datagram socket -> <port taken> | erreur <errno>
//   envoyer_udp <ip> <port> <hexa>  -> ok | erreur <errno>
//   lire_udp                        one datagram -> <ip> <port> <hexa> | delai
// Every wait gives up after 20 s (a watchdog, never reached by a passing test).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int DelaiMs = 20000;

std::string Hexa(const std::vector<unsigned char>& o) {
  static const char* chiffres = "0123456789abcdef";
  std::string s;
  for (unsigned char c : o) {
    s += chiffres[c >> 4];
    s += chiffres[c & 15];
  }
  return s;
}

std::vector<unsigned char> DepuisHexa(const std::string& s) {
  std::vector<unsigned char> o;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2)
    o.push_back((unsigned char)std::strtoul(s.substr(i, 2).c_str(), nullptr, 16));
  return o;
}

sockaddr_in Adresse(const std::string& ip, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
  return a;
}

bool Attendre(int s, short evenement) {
  pollfd p{s, evenement, 0};
  return ::poll(&p, 1, DelaiMs) > 0;
}

void Repondre(const std::string& ligne) { std::cout << ligne << std::endl; }
}  // namespace

int main() {
  int connexion = -1, ecoute = -1, datagrammes = -1, tampon = 0;
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    std::istringstream mots(ligne);
    std::string commande;
    mots >> commande;
    if (commande == "tampon") {
      mots >> tampon;
      Repondre("ok");
    } else if (commande == "connecter") {
      std::string ip, locale;
      int port = 0;
      mots >> ip >> port >> locale;
      connexion = ::socket(AF_INET, SOCK_STREAM, 0);
      if (tampon > 0) ::setsockopt(connexion, SOL_SOCKET, SO_RCVBUF, &tampon, sizeof tampon);
      if (!locale.empty()) {
        const sockaddr_in l = Adresse(locale, 0);
        ::bind(connexion, reinterpret_cast<const sockaddr*>(&l), sizeof l);
      }
      const sockaddr_in a = Adresse(ip, port);
      if (::connect(connexion, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        Repondre("erreur " + std::to_string(errno));
      else Repondre("ok");
    } else if (commande == "envoyer") {
      std::string h;
      mots >> h;
      const auto o = DepuisHexa(h);
      std::size_t fait = 0;
      while (fait < o.size()) {
        const ssize_t n = ::send(connexion, o.data() + fait, o.size() - fait, MSG_NOSIGNAL);
        if (n <= 0) break;
        fait += std::size_t(n);
      }
      Repondre(fait == o.size() ? "ok" : "erreur " + std::to_string(errno));
    } else if (commande == "lire" || commande == "jusqua_fin") {
      long n = -1;
      if (commande == "lire") mots >> n;
      std::vector<unsigned char> o;
      std::string fin = "";
      while (n < 0 || long(o.size()) < n) {
        if (!Attendre(connexion, POLLIN)) {
          fin = "delai ";
          break;
        }
        unsigned char b[65536];
        const std::size_t voulu = n < 0 ? sizeof b : std::min<std::size_t>(sizeof b, std::size_t(n) - o.size());
        const ssize_t r = ::recv(connexion, b, voulu, 0);
        if (r <= 0) {
          fin = "fin ";
          break;
        }
        o.insert(o.end(), b, b + r);
      }
      Repondre(fin + Hexa(o));
    } else if (commande == "ecouter") {
      int port = 0;
      mots >> port;
      ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
      const int un = 1;
      ::setsockopt(ecoute, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
      sockaddr_in a = Adresse("127.0.0.1", port);
      if (::bind(ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ecoute, 4) != 0) {
        Repondre("erreur " + std::to_string(errno));
        continue;
      }
      socklen_t t = sizeof a;
      ::getsockname(ecoute, reinterpret_cast<sockaddr*>(&a), &t);
      Repondre(std::to_string(ntohs(a.sin_port)));
    } else if (commande == "accepter") {
      if (!Attendre(ecoute, POLLIN)) {
        Repondre("delai");
        continue;
      }
      connexion = ::accept(ecoute, nullptr, nullptr);
      Repondre(connexion >= 0 ? "ok" : "erreur " + std::to_string(errno));
    } else if (commande == "fermer") {
      if (connexion >= 0) ::close(connexion);
      if (ecoute >= 0) ::close(ecoute);
      connexion = ecoute = -1;
      Repondre("ok");
    } else if (commande == "udp") {
      std::string ip;
      int port = 0;
      mots >> ip >> port;
      datagrammes = ::socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in a = Adresse(ip, port);
      if (::bind(datagrammes, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        Repondre("erreur " + std::to_string(errno));
        continue;
      }
      socklen_t t = sizeof a;
      ::getsockname(datagrammes, reinterpret_cast<sockaddr*>(&a), &t);
      Repondre(std::to_string(ntohs(a.sin_port)));
    } else if (commande == "envoyer_udp") {
      std::string ip, h;
      int port = 0;
      mots >> ip >> port >> h;
      const auto o = DepuisHexa(h);
      const sockaddr_in a = Adresse(ip, port);
      const ssize_t n = ::sendto(datagrammes, o.data(), o.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
      Repondre(n == ssize_t(o.size()) ? "ok" : "erreur " + std::to_string(errno));
    } else if (commande == "lire_udp") {
      if (!Attendre(datagrammes, POLLIN)) {
        Repondre("delai");
        continue;
      }
      unsigned char b[65536];
      sockaddr_in de{};
      socklen_t t = sizeof de;
      const ssize_t r = ::recvfrom(datagrammes, b, sizeof b, 0, reinterpret_cast<sockaddr*>(&de), &t);
      char ip[INET_ADDRSTRLEN] = "";
      inet_ntop(AF_INET, &de.sin_addr, ip, sizeof ip);
      Repondre(std::string(ip) + " " + std::to_string(ntohs(de.sin_port)) + " " +
               Hexa(std::vector<unsigned char>(b, b + (r > 0 ? r : 0))));
    } else {
      Repondre("inconnu");
    }
  }
  return 0;
}
