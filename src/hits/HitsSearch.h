#pragma once

#include "hits/HitsPart.h"
#include "run/SearchRequest.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Finds the hits of a list of files on threads of its own (HitRun), off the window's thread,
// and hands them to the window's thread in batches of parts through partsReady, a batch every
// BatchInterval or BatchBytes. At most MostQueued batches wait for the window at a time, so a
// file with a hit on every line cannot flood it.
class HitsSearch : public QObject {
    Q_OBJECT

public:
    static constexpr int MostQueued = 4;
    static constexpr std::size_t BatchBytes = 512 * 1024;
    static constexpr std::chrono::milliseconds BatchInterval{20};

    using QObject::QObject;
    ~HitsSearch() override;

    // Cancels what runs, then searches paths; parts name their file by its index in paths.
    void start(const SearchRequest& request, std::vector<std::string> paths);
    // Returns once the threads have stopped; parts already sent are dropped.
    void cancel();
    bool isRunning() const;
    const std::string& path(std::size_t file) const { return (*current)[file]; }

signals:
    void partsReady(const std::vector<HitsPart>& parts);
    // The run stopped on an error, such as memory running out; finished follows.
    void failed(const QString& message);
    void finished();

private:
    struct Job {
        std::atomic<bool> stopped{false};
        std::atomic<int> queued{0};
        std::atomic<bool> running{true};
    };

    void deliver(const std::shared_ptr<Job>& job, std::vector<HitsPart> parts);

    std::shared_ptr<std::vector<std::string>> current = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Job> job;
    std::jthread thread;
};
