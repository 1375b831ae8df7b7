/*
 * Latches SIGINT or SIGTERM in a flag that Raised reads; nothing here clears it, so a stop request
 * stays raised.
 */
#include "Host/StopSignal.h"

#include <csignal>

namespace Velmora::Host {
namespace {
volatile std::sig_atomic_t g_raised = 0;

void OnSignal(int) {
    g_raised = 1;
}
} // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::Raised() {
    return g_raised != 0;
}

} // namespace Velmora::Host
