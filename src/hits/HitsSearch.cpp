#include "hits/HitsSearch.h"

#include "run/HitRun.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace {

// A block's lines as the window keeps them.
HitsPart keptPart(std::size_t file, const HitBlock& block)
{
    HitsPart part;
    part.file = file;
    part.rows.reserve(block.allLines().size());
    for (const HitBlock::Line& line : block.allLines()) {
        std::string_view text = block.text(line);
        std::size_t from = 0;
        if (text.size() > HitsPart::KeptBytes) {
            const std::size_t first = line.markCount > 0 ? block.mark(line, 0).first : 0;
            from = first > HitsPart::KeptBefore ? first - HitsPart::KeptBefore : 0;
        }
        const std::string_view kept = text.substr(from, HitsPart::KeptBytes);
        HitsPart::Row row{line.number, static_cast<std::uint32_t>(part.bytes.size()),
            static_cast<std::uint32_t>(kept.size()), static_cast<std::uint32_t>(part.marks.size()),
            static_cast<std::uint32_t>(from), 0, line.isContext, from + kept.size() < text.size()};
        for (std::size_t i = 0; i < line.markCount; ++i) {
            const auto [offset, length] = block.mark(line, i);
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

class WindowSink final : public HitSink {
public:
    WindowSink(std::function<void(HitsPart)> deliver, std::function<bool()> keepGoing)
        : send(std::move(deliver))
        , goOn(std::move(keepGoing))
    {
    }

    void hits(std::size_t file, const HitBlock& block) override { send(keptPart(file, block)); }
    void fileDone(std::size_t file, std::uint64_t, HitFinder::Result result) override
    {
        HitsPart part;
        part.file = file;
        part.fileDone = true;
        part.unreadable = result == HitFinder::Result::NotOpened;
        send(std::move(part));
    }
    bool keepGoing() override { return goOn(); }

private:
    std::function<void(HitsPart)> send;
    std::function<bool()> goOn;
};

} // namespace

HitsSearch::~HitsSearch()
{
    cancel();
}

bool HitsSearch::isRunning() const
{
    return job && job->running;
}

void HitsSearch::start(const SearchRequest& request, std::vector<std::string> paths)
{
    cancel();
    current = std::make_shared<std::vector<std::string>>(std::move(paths));
    job = std::make_shared<Job>();
    thread = std::jthread([this, request, files = current, runJob = job] {
        WindowSink sink([this, &runJob](HitsPart part) { deliver(runJob, std::move(part)); },
            [&runJob] {
                // The window takes its parts as fast as it paints; wait until it has.
                while (runJob->queued.load() >= MostQueued && !runJob->stopped)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return !runJob->stopped.load();
            });
        HitRun run;
        run.run(request, files->size(), [&files](std::size_t file) { return std::string_view((*files)[file]); }, sink);
        runJob->running = false;
        QMetaObject::invokeMethod(this, [this, runJob] {
            if (runJob == job)
                emit finished();
        }, Qt::QueuedConnection);
    });
}

void HitsSearch::deliver(const std::shared_ptr<Job>& runJob, HitsPart part)
{
    runJob->queued.fetch_add(1);
    auto shared = std::make_shared<HitsPart>(std::move(part));
    QMetaObject::invokeMethod(this, [this, runJob, shared] {
        runJob->queued.fetch_sub(1);
        if (runJob == job && !runJob->stopped)
            emit partReady(*shared);
    }, Qt::QueuedConnection);
}

void HitsSearch::cancel()
{
    if (job)
        job->stopped = true;
    if (thread.joinable())
        thread.join();
}
