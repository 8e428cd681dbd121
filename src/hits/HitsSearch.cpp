/*
 * Runs a search on a thread of its own and hands its hits to the window in batches. The run calls
 * WindowSink, which cuts each block down to a HitsPart, gathers the parts and passes them to
 * deliver(), which posts them to the object's thread. Each run has its own Job, shared by the
 * thread and the posted calls, so that what is still under way from an earlier run can be told
 * from the current one. The job's count of queued batches also slows the search down when the
 * window falls behind.
 */
#include "hits/HitsSearch.h"

#include "run/HitRun.h"
#include "widgets/ErrorText.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <exception>

namespace {

// A block's lines as the window keeps them; groups when context lines are asked for.
HitsPart keptPart(std::size_t file, const HitBlock& block, bool groups)
{
    HitsPart part;
    part.file = file;
    part.rows.reserve(block.allLines().size());
    for (const HitBlock::Line& line : block.allLines()) {
        std::string_view text = block.text(line);
        std::size_t from = 0;
        if (text.size() > HitsPart::KeptBytes) {
            // In a line longer than KeptBytes whose first mark is at byte 1000, from is 744 and
            // bytes 744 to 4839 are kept, with the mark now at 256. A mark within the first 256
            // bytes, or none, keeps the line's start.
            const std::size_t first = line.markCount > 0 ? block.mark(line, 0).first : 0;
            from = first > HitsPart::KeptBefore ? first - HitsPart::KeptBefore : 0;
        }
        const std::string_view kept = text.substr(from, HitsPart::KeptBytes);
        HitsPart::Row row{line.number, static_cast<std::uint32_t>(part.bytes.size()),
            static_cast<std::uint32_t>(kept.size()), static_cast<std::uint32_t>(part.marks.size()),
            static_cast<std::uint32_t>(from), 0, line.isContext, from + kept.size() < text.size(),
            groups && line.startsGroup, false};
        for (std::size_t i = 0; i < line.markCount; ++i) {
            const auto [offset, length] = block.mark(line, i);
            // Marks outside the kept bytes are dropped, and one that runs over their end is cut
            // there.
            if (offset < from || offset >= from + kept.size())
                continue;
            part.marks.emplace_back(static_cast<std::uint32_t>(offset - from),
                static_cast<std::uint32_t>(std::min(length, from + kept.size() - offset)));
            ++row.markCount;
        }
        part.bytes.append(kept);
        part.rows.push_back(row);
    }
    return part;
}

// Gathers parts into batches; the last one goes out by flush() at the run's end.
class WindowSink final : public HitSink {
public:
    WindowSink(bool groups, std::function<void(std::vector<HitsPart>)> deliver, std::function<bool()> keepGoing)
        : groups(groups)
        , send(std::move(deliver))
        , goOn(std::move(keepGoing))
    {
    }
    void hits(std::size_t file, const HitBlock& block) override
    {
        batch.push_back(keptPart(file, block, groups));
        // The row records count as well, so that many short lines also fill a batch.
        bytes += batch.back().bytes.size() + batch.back().rows.size() * sizeof(HitsPart::Row);
        flushWhenDue();
    }
    void fileDone(std::size_t file, std::uint64_t, HitFinder::Result result) override
    {
        HitsPart part;
        part.file = file;
        part.fileDone = true;
        part.unreadable = result == HitFinder::Result::NotOpened;
        batch.push_back(std::move(part));
        flushWhenDue();
    }
    bool keepGoing() override { return goOn(); }

    void flush()
    {
        if (!batch.empty())
            send(std::move(batch));
        // A vector that was moved from has no promised content, so it is emptied before it is used
        // again.
        batch.clear();
        bytes = 0;
        last = std::chrono::steady_clock::now();
    }

private:
    // Runs only when a part comes in; no timer sends a waiting batch.
    void flushWhenDue()
    {
        if (bytes >= HitsSearch::BatchBytes || std::chrono::steady_clock::now() - last >= HitsSearch::BatchInterval)
            flush();
    }

    bool groups;
    std::function<void(std::vector<HitsPart>)> send;
    std::function<bool()> goOn;
    std::vector<HitsPart> batch;
    std::size_t bytes = 0;
    // The first rows go out at once.
    std::chrono::steady_clock::time_point last{};
};

} // namespace

// The thread uses this object, so it has to end first. Destroying the jthread would join it too,
// but without setting stopped, which is what the run looks at.
HitsSearch::~HitsSearch()
{
    cancel();
}

bool HitsSearch::isRunning() const
{
    // Until the window has taken the last batch too.
    return job && (job->running || job->queued > 0);
}

void HitsSearch::start(const SearchRequest& request, std::vector<std::string> paths)
{
    cancel();
    current = std::make_shared<std::vector<std::string>>(std::move(paths));
    job = std::make_shared<Job>();
    // The thread holds its own references to the paths and the job, so they last as long as the
    // run even if the members are replaced.
    thread = std::jthread([this, request, files = current, runJob = job] {
        const bool groups = request.contextBefore > 0 || request.contextAfter > 0;
        WindowSink sink(
            groups, [this, &runJob](std::vector<HitsPart> parts) { deliver(runJob, std::move(parts)); },
            [&runJob] {
                // The window takes its parts as fast as it paints; wait until it has.
                while (runJob->queued.load() >= MostQueued && !runJob->stopped)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return !runJob->stopped.load();
            });
        QString error;
        try {
            HitRun run;
            run.run(
                request, files->size(), [&files](std::size_t file) { return std::string_view((*files)[file]); },
                sink);
            sink.flush();
        } catch (const std::exception& failure) {
            error = errorText(failure);
        }
        // Cleared before the end is posted. The batches were posted earlier and are taken first,
        // so isRunning() is already false when finished() is emitted.
        runJob->running = false;
        QMetaObject::invokeMethod(
            this, [this, runJob, error] {
                // A later start() has replaced the job, so this end is not reported. After a mere
                // cancel() the job is the same and finished() still comes.
                if (runJob != job)
                    return;
                if (!error.isEmpty())
                    emit failed(error);
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

void HitsSearch::deliver(const std::shared_ptr<Job>& runJob, std::vector<HitsPart> parts)
{
    // Raised on the search's thread before the call is posted, so the window cannot lower it
    // first.
    runJob->queued.fetch_add(1);
    auto shared = std::make_shared<std::vector<HitsPart>>(std::move(parts));
    QMetaObject::invokeMethod(
        this, [this, runJob, shared] {
            // Lowered for a stopped or replaced run too, whose parts are then dropped; each job
            // counts its own batches.
            runJob->queued.fetch_sub(1);
            if (runJob == job && !runJob->stopped)
                emit partsReady(*shared);
        },
        Qt::QueuedConnection);
}

void HitsSearch::cancel()
{
    // Has to be set before the join, which would otherwise wait for the whole search. With no job
    // or a thread already joined, nothing happens, so repeated calls do no harm.
    if (job)
        job->stopped = true;
    if (thread.joinable())
        thread.join();
}
