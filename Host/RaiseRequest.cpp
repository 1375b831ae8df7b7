/*
 * Turns SIGUSR1 into a flag to be polled: the handler only sets it, Pending peeks at it and Take
 * clears it.
 */
#include "Host/RaiseRequest.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

namespace Velmora::Host {
namespace {
volatile std::sig_atomic_t g_requested = 0;

void OnSignal(int) {
    g_requested = 1;
}

std::filesystem::path Executable(const std::string& process) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + process + "/exe", error);
}
} // namespace

void RaiseRequest::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

bool RaiseRequest::Send(pid_t holder) {
    // Only a copy of this game handles the signal; any other process would be ended by it.
    if (holder <= 0) return false;
    const auto self = Executable("self");
    // An unreadable link gives an empty path; without the first test, two failed reads would
    // compare equal and the signal would go out.
    if (self.empty() || Executable(std::to_string(holder)) != self) return false;
    return ::kill(holder, SIGUSR1) == 0;
}

bool RaiseRequest::Take() {
    if (!g_requested) return false;
    // Requests share one flag, so several arriving between two calls yield a single true.
    g_requested = 0;
    return true;
}

bool RaiseRequest::Pending() {
    return g_requested != 0;
}

} // namespace Velmora::Host
