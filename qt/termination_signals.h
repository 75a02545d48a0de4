#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace ruvize {

// Turns SIGTERM and SIGINT into a call from the event loop, so the program can end cleanly (its
// work kept, its private directories removed) instead of dying where the signal struck. The
// handler only writes the signal number into a socket; everything else happens in `ended`.
// One instance per process.
class TerminationSignals final : public QObject {
public:
    explicit TerminationSignals(std::function<void(int signal)> ended);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void readSignal();

    std::function<void(int)> ended_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace ruvize
