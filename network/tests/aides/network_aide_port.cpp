// Holds a port on 127.0.0.1 until its standard input closes.
// Usage: network_aide_port tcp|udp [port]; prints the port taken, then a line break.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool tcp = std::strcmp(argv[1], "tcp") == 0;
  const int s = ::socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
  if (s < 0) return 1;
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(argc > 2 ? uint16_t(std::atoi(argv[2])) : 0);
  if (::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) return 1;
  if (tcp && ::listen(s, 1) != 0) return 1;
  socklen_t taille = sizeof adresse;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille);
  std::printf("%u\n", unsigned(ntohs(adresse.sin_port)));
  std::fflush(stdout);
  char c;
  while (::read(0, &c, 1) > 0) {}
  ::close(s);
  return 0;
}
