/*
 * Carries SIGTERM and SIGINT out of signal context through a socket pair: the handler writes the
 * number to one end, and a notifier on the other end has readSignal() pass it to the callback from
 * the event loop. The pair is shared by the whole file because a plain handler has no object to
 * reach. It must exist before the handlers are installed, and the destructor takes everything down
 * in reverse order.
 */
#include "qt/termination_signals.h"

#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace ruvize {
namespace {

int signalSockets[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

extern "C" void forwardSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // write() is async-signal-safe; a full socket only means a signal is already waiting.
    [[maybe_unused]] const ssize_t ignored = ::write(signalSockets[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> ended) : ended_(std::move(ended))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        throw std::runtime_error("The signal socket could not be created.");
    notifier_ = std::make_unique<QSocketNotifier>(signalSockets[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readSignal(); });
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
    notifier_.reset();
    for (int &socket : signalSockets) {
        ::close(socket);
        socket = -1;
    }
}

void TerminationSignals::readSignal()
{
    // One byte is taken per activation; bytes still queued make the notifier fire again.
    unsigned char byte = 0;
    if (::read(signalSockets[0], &byte, 1) == 1 && ended_)
        ended_(byte);
}

} // namespace ruvize
