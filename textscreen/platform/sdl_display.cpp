#include "sdl_display.h"

#include <SDL.h>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sdl_library.h"
#include "txt_backend.h"

bool TXT_OnRealDisplay() {
  char name[64] = "";
  if (SDL_VideoDriverName(name, sizeof name) == nullptr || name[0] == '\0') {
    return false;
  }
  for (const char* nowhere : {"aalib", "caca", "dummy", "offscreen"}) {
    if (std::strcmp(name, nowhere) == 0) {
      return false;
    }
  }
  return true;
}

namespace {

// Opens SDL's video on the driver SDL_VIDEODRIVER names now; false with the reason otherwise.
bool OpenNamedDriver(bool only_a_real_display, std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
    *why = SDL_GetError();
    // sdl12-compat keeps part of a start that failed: the next driver would seem to open and
    // draw nowhere. On the original SDL 1.2 this does nothing.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (only_a_real_display && !TXT_OnRealDisplay()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *why = "draws on no display";
    return false;
  }
  return true;
}

}  // namespace

bool TXT_OpenRealDisplay(txt_display_need_t need, std::string* why) {
  why->clear();
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
    return OpenNamedDriver(need == txt_display_need_t::answers, why);
  }
  const std::vector<const char*> drivers =
      TXT_RealDisplayDrivers(TXT_LibraryIsSdl12Compat(), std::getenv("WAYLAND_DISPLAY"));
  for (const char* driver : drivers) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string reason;
    const bool opened = OpenNamedDriver(true, &reason);
    unsetenv("SDL_VIDEODRIVER");
    if (opened) {
      why->clear();
      return true;
    }
    *why += (why->empty() ? "" : "; ") + std::string(driver) + ": " + reason;
  }
  return false;
}

int TXT_SdlOpenDisplayForAnswers(std::string* why) {
  return TXT_OpenRealDisplay(txt_display_need_t::answers, why) ? 1 : 0;
}

namespace {

// Where the compositor listens, as libwayland finds it: WAYLAND_DISPLAY as a path of its own, or
// a name in XDG_RUNTIME_DIR ("wayland-0" when unset).
std::string WaylandSocketPath() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || name[0] == '\0') name = "wayland-0";
  if (name[0] == '/') return name;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return "";
  return std::string(runtime) + "/" + name;
}

bool ConnectedTo(int fd, const std::string& path) {
  sockaddr_un peer {};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) {
    return false;
  }
  const std::size_t path_length = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
  const std::string peer_path(peer.sun_path, strnlen(peer.sun_path, path_length));
  return peer_path == path;
}

}  // namespace

int TXT_FindWaylandConnection() {
  char driver[32] = "";
  if (SDL_VideoDriverName(driver, sizeof driver) == nullptr || std::strcmp(driver, "wayland") != 0) {
    return -1;
  }
  const std::string path = WaylandSocketPath();
  if (path.empty()) return -1;
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return -1;
  int found = -1;
  while (const dirent* entry = readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == dirfd(fds)) continue;
    if (ConnectedTo(static_cast<int>(fd), path)) {
      found = static_cast<int>(fd);
      break;
    }
  }
  closedir(fds);
  return found;
}

bool TXT_ConnectionHungUp(int fd, int wait_ms) {
  // Asked for no event: poll reports only a hang-up or an error, and takes nothing that SDL's
  // own reading of the connection would then miss.
  pollfd connection = {fd, 0, 0};
  return poll(&connection, 1, wait_ms) > 0 && (connection.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TXT_EndOnLostDisplay() {
  std::exit(1);
}
